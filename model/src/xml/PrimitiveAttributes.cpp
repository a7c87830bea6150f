// readAttr and addAttr of the four parts of a shape or slot, and the points of a spline.

#include "AttributeSource.h"
#include "ColorAttributes.h"
#include "TemplateXmlMessages.h"

#include <model/DOZ_ZeverePrimitive.h>
#include <qkernel/AST_TXML_Tag.h>
#include <qkernel/DRMessageManager.h>

#include <memory>
#include <type_traits>

using namespace zevere_xml;

namespace {

// A number read into a field; a value that is no number is reported and leaves the field alone.
template <class Part, class Value>
void ReadNumber(const AttributeSource& source, const wchar_t* name, Part& part, void (Part::*set)(Value),
                DRMessageManager& messages, long level)
{
    // The setter's parameter type picks the conversion: long reads a whole number, anything else a
    // real. Changing a setter's signature therefore also changes which texts are accepted. Part is
    // deduced from the object and the setter together, so the setter must be declared in the
    // object's own class, not inherited.
    if constexpr (std::is_same_v<Value, long>) {
        long value = 0;
        NumberValue found = source.integer(name, value);
        if (found == NumberValue::Valid)
            (part.*set)(value);
        else if (found == NumberValue::Invalid)
            source.report(messages, level, kNumberExpected);
    } else {
        double value = 0.0;
        NumberValue found = source.real(name, value);
        if (found == NumberValue::Valid)
            (part.*set)(value);
        else if (found == NumberValue::Invalid)
            source.report(messages, level, kNumberExpected);
    }
}

// Reads what an element and the map have in common for the base part. The line colour is left to
// the callers, because the two sources treat it differently.
void ReadBaseValues(DOZ_ZeverePrimitive_Base& base, const AttributeSource& source, DRMessageManager& messages,
                    long level)
{
    // A fractional width is a width: read as a whole number, 0.5 would turn into 0 and hide the shape.
    ReadNumber(source, L"width", base, &DOZ_ZeverePrimitive_Base::setWidth, messages, level);
    // Runs whether or not a width was given, so the field is not negative from here on: -2 becomes
    // 0.
    if (base.getWidth() < 0.0)
        base.setWidth(0.0);

    // The fill is one whole number in COLORREF layout, not a colour word: 65280 is 256 * 255, full
    // green. When absent, the present fill stays, which for a new object is ZEVERE_NO_FILL.
    long fill = 0;
    NumberValue found = source.integer(L"bkcolor", fill);
    if (found == NumberValue::Valid)
        base.setBkColor(COLORREF(fill));
    else if (found == NumberValue::Invalid)
        source.report(messages, level, kNumberExpected);

    // Ties each edge name to its setter, so that the loop below treats the four sides alike.
    struct Edge
    {
        const wchar_t* name;
        void (DOZ_ZeverePrimitive_Base::*set)(double);
    };
    const Edge edges[] = {{L"left", &DOZ_ZeverePrimitive_Base::setLeft},
                          {L"top", &DOZ_ZeverePrimitive_Base::setTop},
                          {L"right", &DOZ_ZeverePrimitive_Base::setRight},
                          {L"bottom", &DOZ_ZeverePrimitive_Base::setBottom}};
    for (const Edge& edge : edges) {
        double value = 0.0;
        found = source.real(edge.name, value);
        if (found == NumberValue::Valid) {
            (base.*edge.set)(value);
        } else if (found == NumberValue::Invalid) {
            // An edge may hold a word instead of a number. The word fails the conversion first, so
            // the text is fetched again here: "inscribed" is stored as -1.0, and any other text is
            // reported and leaves the edge alone. A plain "-1" ends up as the same value.
            std::wstring text;
            source.text(edge.name, text);
            if (text == L"inscribed")
                (base.*edge.set)(-1.0);
            else
                source.report(messages, level, kNumberExpected);
        }
    }
}

// The margins are passed on as given, with no range check here. The src and bound texts are stored
// unparsed.
void ReadSlotValues(DOZ_ZeverePrimitive_Slot& slot, const AttributeSource& source, DRMessageManager& messages,
                    long level)
{
    ReadNumber(source, L"left-margin", slot, &DOZ_ZeverePrimitive_Slot::setLeftMargin, messages, level);
    ReadNumber(source, L"top-margin", slot, &DOZ_ZeverePrimitive_Slot::setTopMargin, messages, level);
    ReadNumber(source, L"right-margin", slot, &DOZ_ZeverePrimitive_Slot::setRightMargin, messages, level);
    ReadNumber(source, L"bottom-margin", slot, &DOZ_ZeverePrimitive_Slot::setBottomMargin, messages, level);
    std::wstring text;
    if (source.text(L"src", text))
        slot.setSrcStr(text);
    if (source.text(L"bound", text))
        slot.setBoundStr(text);
}

// Keeps the cut between 0 and 1 after reading: 1.5 becomes 1.0 and -0.2 becomes 0.0. The
// out-of-range number is adjusted without a message; only a text that is no number is reported.
void ReadCutValues(DOZ_ZeverePrimitive_Cut& cut, const AttributeSource& source, DRMessageManager& messages,
                   long level)
{
    ReadNumber(source, L"cut", cut, &DOZ_ZeverePrimitive_Cut::setCut, messages, level);
    if (cut.getCut() < 0.0)
        cut.setCut(0.0);
    else if (cut.getCut() > 1.0)
        cut.setCut(1.0);
}

// Angles go to their setters without being brought into a range, so 450 is passed on as 450.
void ReadSegmentValues(DOZ_ZeverePrimitive_Segmented& segmented, const AttributeSource& source,
                       DRMessageManager& messages, long level)
{
    ReadNumber(source, L"start-angle", segmented, &DOZ_ZeverePrimitive_Segmented::setStartAngle, messages,
               level);
    ReadNumber(source, L"segment-angle", segmented, &DOZ_ZeverePrimitive_Segmented::setSegmentAngle, messages,
               level);
    ReadNumber(source, L"number", segmented, &DOZ_ZeverePrimitive_Segmented::setSegmentNumber, messages,
               level);
    // A negative count is turned into 0, so code that loops over the segments need not expect one.
    if (segmented.getSegmentNumber() < 0)
        segmented.setSegmentNumber(0);
}

} // namespace

void DOZ_ZeverePrimitive_Base::readAttr(AST_TXML_Tag* tag, DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return;
    // Starts at 0 because the colour reader leaves the variable alone for an element without
    // attributes; such an element gets black. Unlike the other values, the colour is thus set on
    // every read.
    COLORREF colour = 0;
    readColorAttributes(tag, colour, messages, level);
    setColor(colour);
    ReadBaseValues(*this, ElementAttributes(tag), messages, level);
}

// Lays the applied values over those the part already has. The colour is handled apart, as its
// four attributes make up one value.
void DOZ_ZeverePrimitive_Base::addAttr(CDSRMap<std::wstring, std::wstring>& attributes,
                                       DRMessageManager& messages, long level, long line)
{
    const wchar_t* const names[] = {L"color", L"color-red", L"color-green", L"color-blue"};
    // Owns the temporary attributes until the end of the call, since the parser only receives
    // plain pointers. A name the map lacks stays null, which the parser accepts.
    std::unique_ptr<AST_TXML_Attribute> given[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        auto it = attributes.find(names[i]);
        if (it != attributes.end()) {
            given[i] = std::make_unique<AST_TXML_Attribute>(names[i], it->second.c_str());
            any = true;
        }
    }
    // The map's colour replaces the element's whole, components it does not give included.
    if (any) {
        // Begins from black, not from the present colour. If the element gave color-red 200 and
        // the map gives only color-green 50, the result is 0, 50, 0, stored as 12800.
        COLORREF colour = 0;
        parseColorValue(given[0].get(), given[1].get(), given[2].get(), given[3].get(), colour, messages,
                        level);
        setColor(colour);
    }
    ReadBaseValues(*this, ApplyAttributes(attributes, line), messages, level);
}

// Reads one point of a spline and stores it as point i. Returns 1 when it was stored and 0 when it
// was refused; a refused point leaves the arrays unchanged.
int DOZ_ZeverePrimitive_Base::readAttr_Point(long i, AST_TXML_Tag* tag, DRMessageManager& messages,
                                             long level)
{
    if (tag == nullptr)
        return 0;
    AST_TXML_Attribute* x = tag->getAttribute(L"x");
    AST_TXML_Attribute* y = tag->getAttribute(L"y");
    AST_TXML_Attribute* type = tag->getAttribute(L"type");
    // All three attributes are required; when one is missing, none is converted and the point gets
    // a single message.
    bool valid = x != nullptr && y != nullptr && type != nullptr;
    unsigned char code = 0;
    if (valid) {
        // Both coordinates are converted even if the first fails, so that each bad one gets its
        // own message. The conversion is also what makes the number available to getFloatValue
        // below.
        if (x->convert2Float() != 0) {
            Report(messages, level, kNumberExpected, tag->getLine());
            valid = false;
        }
        if (y->convert2Float() != 0) {
            Report(messages, level, kNumberExpected, tag->getLine());
            valid = false;
        }
        const std::wstring_view word = type->getText().View();
        // The word decides how the point is reached from the one before it. An unknown word
        // refuses the point just as a bad number does.
        if (word == L"moveto")
            code = ZEVERE_PT_MOVETO;
        else if (word == L"lineto")
            code = ZEVERE_PT_LINETO;
        else if (word == L"splnto")
            code = ZEVERE_PT_BEZIERTO;
        else
            valid = false;
    }
    // This message comes on top of those for the coordinates: a point with two bad numbers gives
    // three in all.
    if (!valid) {
        Report(messages, level, kBadPoint, tag->getLine());
        return 0;
    }
    // Indexes past the present points append, so points read in order from 0 first replace the two
    // zero points of a new object and then extend the arrays.
    setPoint(i, code, x->getFloatValue(), y->getFloatValue());
    return 1;
}

// Fills the slot's own values only; the base part of a shape is read by its own readAttr. A null
// tag changes nothing.
void DOZ_ZeverePrimitive_Slot::readAttr(AST_TXML_Tag* tag, DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return;
    ReadSlotValues(*this, ElementAttributes(tag), messages, level);
}

void DOZ_ZeverePrimitive_Slot::addAttr(CDSRMap<std::wstring, std::wstring>& attributes,
                                       DRMessageManager& messages, long level, long line)
{
    ReadSlotValues(*this, ApplyAttributes(attributes, line), messages, level);
}

void DOZ_ZeverePrimitive_Cut::readAttr(AST_TXML_Tag* tag, DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return;
    ReadCutValues(*this, ElementAttributes(tag), messages, level);
}

// The limits apply to the final value, so a cut from the map is held between 0 and 1 just like one
// from the element.
void DOZ_ZeverePrimitive_Cut::addAttr(CDSRMap<std::wstring, std::wstring>& attributes,
                                      DRMessageManager& messages, long level, long line)
{
    ReadCutValues(*this, ApplyAttributes(attributes, line), messages, level);
}

void DOZ_ZeverePrimitive_Segmented::readAttr(AST_TXML_Tag* tag, DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return;
    ReadSegmentValues(*this, ElementAttributes(tag), messages, level);
}

// Without a number in the map the count read earlier stays, and the same goes for both angles.
void DOZ_ZeverePrimitive_Segmented::addAttr(CDSRMap<std::wstring, std::wstring>& attributes,
                                            DRMessageManager& messages, long level, long line)
{
    ReadSegmentValues(*this, ApplyAttributes(attributes, line), messages, level);
}
