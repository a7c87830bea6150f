// readAttr and addAttr of shapes and slots: the page-object attributes, the four parts, the bound-as
// words, and the segment and point elements inside the object element.

#include "AttributeSource.h"
#include "TemplateXmlMessages.h"

#include <model/DOZ_ZevereObjectObject.h>
#include <qkernel/AST_TXML_Tag.h>

using namespace zevere_xml;

namespace {

struct BoundWord
{
    const wchar_t* word;
    long bit;
};

const BoundWord kBoundWords[] = {
    {L"square", ZEVERE_FLAG_BOUND_SQUARE},
    {L"equilateral triangle", ZEVERE_FLAG_BOUND_TRIANGLE},
    {L"rectangle", ZEVERE_FLAG_BOUND_RECTANGLE},
    {L"line", ZEVERE_FLAG_BOUND_LINE},
};

// Bits are only ever added, so the element's and the apply-attr values add up.
void ReadBoundAs(DOZ_ZevereObjectObject& object, const AttributeSource& source)
{
    std::wstring text;
    if (!source.text(L"bound-as", text))
        return;
    for (const BoundWord& word : kBoundWords)
        if (text == word.word) {
            object.getFlag().set(word.bit);
            return;
        }
}

} // namespace

void DOZ_ZevereObjectObject::readAttr(AST_TXML_Tag* tag, std::wstring prefix, long parent,
                                      DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return;
    DOZ_ZeverePageObject::readAttr(tag, prefix, parent, messages, level);
    DOZ_ZeverePrimitive_Base::readAttr(tag, messages, level);
    DOZ_ZeverePrimitive_Slot::readAttr(tag, messages, level);
    DOZ_ZeverePrimitive_Cut::readAttr(tag, messages, level);
    ReadBoundAs(*this, ElementAttributes(tag));

    // Only the points that were taken are counted, so that a refused point leaves no gap: a refused
    // first or second point would otherwise leave a box corner with no point type in the path.
    long pointElements = 0;
    long taken = 0;
    if (AST_TXML_Compound* children = tag->getTags()) {
        for (long i = 0; i < children->getChildNumber(); ++i) {
            AST_TXML_Node* node = children->getChild(i);
            if (node == nullptr || node->getNodeType() != TXML_NODE_TAG)
                continue;
            auto* child = static_cast<AST_TXML_Tag*>(node);
            if (child->getTagName().View() == L"segment") {
                DOZ_ZeverePrimitive_Segmented::readAttr(child, messages, level);
            } else if (child->getTagName().View() == L"point") {
                ++pointElements;
                taken += readAttr_Point(taken, child, messages, level);
            }
        }
    }
    if ((pointElements > 0 || getType() == ZEVERE_TYPE_SPLINE) &&
        (taken < 2 || !isValidSpline() || getPointNumber() < 2))
        Report(messages, level, kTooFewPoints, tag->getLine());
}

void DOZ_ZevereObjectObject::addAttr(CDSRMap<std::wstring, std::wstring>& attributes, std::wstring prefix,
                                     DRMessageManager& messages, long level, long line)
{
    DOZ_ZeverePageObject::addAttr(attributes, prefix, messages, level, line);
    DOZ_ZeverePrimitive_Base::addAttr(attributes, messages, level, line);
    DOZ_ZeverePrimitive_Slot::addAttr(attributes, messages, level, line);
    DOZ_ZeverePrimitive_Cut::addAttr(attributes, messages, level, line);
    DOZ_ZeverePrimitive_Segmented::addAttr(attributes, messages, level, line);
    ReadBoundAs(*this, ApplyAttributes(attributes, line));
}
