/*
 * Trims text and turns each inner run of XML blanks into one space.
 */
#include <qkernel/QKXmlBlanks.h>

std::wstring QKCollapseXmlBlanks(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    bool pending = false;
    for (wchar_t c : text) {
        if (QKIsXmlBlank(c)) {
            // A blank is only noted, and written when a further character follows, so blanks at
            // either end vanish.
            pending = !out.empty();
            continue;
        }
        if (pending)
            out.push_back(L' ');
        pending = false;
        out.push_back(c);
    }
    return out;
}
