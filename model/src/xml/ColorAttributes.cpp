#include "ColorAttributes.h"

#include "TemplateXmlMessages.h"

#include <qkernel/AST_TXML_Tag.h>
#include <qkernel/DRMessageManager.h>

#include <string_view>

namespace zevere_xml {

namespace {

struct ColorWord
{
    const wchar_t* word;
    long red, green, blue;
};

// Compared in this order. Red, green and blue are at half intensity, as the templates written for the
// program rely on; a template that wants the full colour gives the component itself.
const ColorWord kColorWords[] = {
    {L"black", 0, 0, 0}, {L"white", 255, 255, 255}, {L"grey", 127, 127, 127},
    {L"red", 127, 0, 0}, {L"green", 0, 127, 0},     {L"blue", 0, 0, 127},
};

// Only a whole number counts; a whole number outside 0..255 is reported and counts as 0.
long Component(AST_TXML_Attribute* attribute, DRMessageManager& messages, long level)
{
    if (attribute == nullptr)
        return 0;
    if (attribute->getValueType() != TXML_VALUE_INTEGER && attribute->convert2Integer() != 0)
        return 0;
    const long value = attribute->getIntValue();
    if (value < 0 || value > 255) {
        messages.AddLine(level, kColorRange, L"", -1, L"", -1);
        return 0;
    }
    return value;
}

} // namespace

void readColorAttributes(AST_TXML_Tag* tag, COLORREF& colour, DRMessageManager& messages, long level)
{
    if (tag == nullptr || tag->getAttributes() == nullptr)
        return;
    parseColorValue(tag->getAttribute(L"color"), tag->getAttribute(L"color-red"),
                    tag->getAttribute(L"color-green"), tag->getAttribute(L"color-blue"), colour, messages,
                    level);
}

void parseColorValue(AST_TXML_Attribute* color, AST_TXML_Attribute* red, AST_TXML_Attribute* green,
                     AST_TXML_Attribute* blue, COLORREF& colour, DRMessageManager& messages, long level)
{
    long r = 0, g = 0, b = 0;
    if (color != nullptr) {
        const ColorWord* found = nullptr;
        for (const ColorWord& word : kColorWords)
            if (color->getText().View() == word.word) {
                found = &word;
                break;
            }
        if (found != nullptr) {
            r = found->red;
            g = found->green;
            b = found->blue;
        } else {
            messages.AddLine(level, kUnknownColor, -1, color->getText().GetString(), -1);
        }
    } else {
        r = Component(red, messages, level);
        g = Component(green, messages, level);
        b = Component(blue, messages, level);
    }
    colour = COLORREF(r + 256 * g + 65536 * b);
}

} // namespace zevere_xml
