/*
 * Copies attribute values into views, options, pages and the root, whether they come from an
 * element or from the applied values. Each reader asks the source for a fixed set of names and
 * calls the matching setter only for what is present, so absent attributes keep what the object
 * already has. Invalid numbers are reported, and some also reset their field. Within the template
 * reader, the size has to be handled before the orientation, which turns it.
 */
#include "CommonAttributes.h"

#include "AttributeSource.h"
#include "TemplateXmlMessages.h"

#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

namespace zevere_xml {

namespace {

// Pairs a word of the type attribute with the object type it selects; the match is exact, case
// included.
struct TypeWord
{
    const wchar_t* word;
    long type;
};

const TypeWord kShapeTypes[] = {
    {L"rectangle", ZEVERE_TYPE_RECTANGLE}, {L"line", ZEVERE_TYPE_LINE},
    {L"ellipse", ZEVERE_TYPE_ELLIPSE},     {L"circle", ZEVERE_TYPE_CIRCLE},
    {L"spline", ZEVERE_TYPE_SPLINE},       {L"equilateral triangle", ZEVERE_TYPE_TRIANGLE},
    {L"slot", ZEVERE_TYPE_SLOT},
};

// Pairs a paper name with its row in the root's tables, so both lists must keep the same order.
struct PaperSize
{
    const wchar_t* name;
    long index; // into the root's paper table
};

const PaperSize kPaperSizes[] = {{L"A1", 0}, {L"A2", 1}, {L"A3", 2}, {L"A4", 3}, {L"A5", 4}};
// Stands in for a paper name that is not in the list.
constexpr long kA4 = 3;

// The setter is passed as a member pointer, so one routine serves all four margins. An invalid
// number is reported and the old margin stays.
void ReadMargin(const AttributeSource& source, const wchar_t* name, DOZ_ZevereTemplateObject& root,
                void (DOZ_ZevereTemplateObject::*set)(double), DRMessageManager& messages, long level)
{
    double value = 0.0;
    switch (source.real(name, value)) {
    case NumberValue::Valid:
        (root.*set)(value);
        break;
    case NumberValue::Invalid:
        source.report(messages, level, kNumberExpected);
        break;
    case NumberValue::Absent:
        break;
    }
}

} // namespace

// An empty prefix adds no dot: "" and "b" give "b", while "a" and "b" give "a.b".
std::wstring ComposeID(const std::wstring& prefix, const std::wstring& id)
{
    return prefix.empty() ? id : prefix + L"." + id;
}

void ReadBasicAttributes(DOZ_ZevereBasicObject& object, const AttributeSource& source,
                         const std::wstring& prefix, bool dropPrefix, DRMessageManager& messages, long level)
{
    std::wstring text;
    if (source.text(L"id", text))
        object.setID(dropPrefix ? text : ComposeID(prefix, text));
    if (source.text(L"tip", text))
        object.setTip(text);
    if (source.text(L"name", text))
        object.setName(text);
    if (source.text(L"group", text))
        object.setGroup(text);
    if (source.text(L"visible", text)) {
        // Other words than yes and no leave the visibility as it is, without a message.
        if (text == L"yes")
            object.setVisible(1);
        else if (text == L"no")
            object.setVisible(0);
    }
    if (source.text(L"type", text)) {
        // The same attribute has two meanings. For a graphics object it picks the shape, and an
        // unknown word changes nothing; for the others "edit" gives 0 and every other word 1.
        if (object.isGraphicsObject()) {
            for (const TypeWord& word : kShapeTypes)
                if (text == word.word) {
                    object.setType(word.type);
                    break;
                }
        } else {
            object.setObjectType(text == L"edit" ? 0 : 1);
        }
    }
    if (source.text(L"option-filter", text))
        object.setFilterMenu(text);

    long whole = 0;
    switch (source.integer(L"disable-mode", whole)) {
    case NumberValue::Valid:
        object.setFilterDisable(whole);
        break;
    case NumberValue::Invalid:
        // Unlike a margin, an invalid number here does not keep the old value but sets -1.
        object.setFilterDisable(-1);
        source.report(messages, level, kNumberExpected);
        break;
    case NumberValue::Absent:
        break;
    }

    double real = 0.0;
    switch (source.real(L"max-scale", real)) {
    case NumberValue::Valid:
        object.setMaxScale(real);
        break;
    case NumberValue::Invalid:
        // An invalid scale falls back to 0.0. On an option that is below the 0.01 limit in
        // getMaxScale of the page, so the view's scale is used.
        object.setMaxScale(0.0);
        source.report(messages, level, kNumberExpected);
        break;
    case NumberValue::Absent:
        break;
    }

    if (source.text(L"transform", text)) {
        // Flags are only set here; a later value adds its flag and does not clear the other one.
        if (text == L"mirroring")
            object.getFlag().set(ZEVERE_FLAG_MIRRORING);
        else if (text == L"rotating")
            object.getFlag().set(ZEVERE_FLAG_ROTATING);
    }
}

void ReadTemplateAttributes(DOZ_ZevereTemplateObject& root, const AttributeSource& source,
                            DRMessageManager& messages, long level)
{
    ReadMargin(source, L"left-margin", root, &DOZ_ZevereTemplateObject::setLeftMargin, messages, level);
    ReadMargin(source, L"top-margin", root, &DOZ_ZevereTemplateObject::setTopMargin, messages, level);
    ReadMargin(source, L"right-margin", root, &DOZ_ZevereTemplateObject::setRightMargin, messages, level);
    ReadMargin(source, L"bottom-margin", root, &DOZ_ZevereTemplateObject::setBottomMargin, messages, level);

    std::wstring text;
    if (source.text(L"size", text)) {
        long index = -1;
        for (const PaperSize& size : kPaperSizes)
            if (text == size.name)
                index = size.index;
        // An unknown name is reported and the page still gets a definite size, A4 with 210 by 297.
        if (index < 0) {
            index = kA4;
            source.report(messages, level, kUnknownPageSize, text.c_str());
        }
        root.setSize(DOZ_ZevereTemplateObject::getPaperWidth(index),
                     DOZ_ZevereTemplateObject::getPaperHeight(index));
    }
    if (source.text(L"orientation", text)) {
        if (text == L"landscape") {
            root.getFlag().set(ZEVERE_FLAG_LANDSCAPE);
            // Swaps the size that is set at this moment, so size must be read first: A4 at 210 by
            // 297 becomes 297 by 210. Read the other way round, the size step would put the
            // portrait measures back.
            root.rotateSize();
        } else {
            root.getFlag().clear(ZEVERE_FLAG_LANDSCAPE);
            if (text != L"portrait")
                source.report(messages, level, kUnknownOrientation, text.c_str());
        }
    }
    if (source.text(L"image", text))
        root.setImage(text);
    if (source.text(L"image-title", text))
        root.setImageTitle(text);
    if (source.text(L"image-group", text))
        root.setImageGroup(text);
}

// Takes over the initial text; an attribute that is present but empty still replaces the old one.
void ReadPageAttributes(DOZ_ZeverePageObject& page, const AttributeSource& source)
{
    std::wstring text;
    if (source.text(L"initial", text))
        page.setInitialStringValue(text);
}

} // namespace zevere_xml
