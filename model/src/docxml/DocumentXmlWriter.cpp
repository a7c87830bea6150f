// Writing a document as document XML: the header comment, the properties, the page set-up, the
// user-interface state and the MathML of every cell, pair by pair.

#include "DocumentXmlMessages.h"
#include "DocumentXmlText.h"

#include <model/DOZ_ZevereDocumentData.h>

#include <eqlib/MathMLWriter.h>
#include <qkernel/DRMessageManager.h>

using namespace ZevereDocXml;

namespace {

// Builds the document text from the inside out: the finished text of inner elements is handed as
// content to the tag helper that wraps it, and the result goes into one eqnpairs element behind
// this fixed header. GetXML makes the text from the members of the document; StoreXML calls it,
// turns the text into bytes and lets replaceFile put them on disk. No file is touched until the
// whole text exists in memory.
const wchar_t* const kHeader = L"<!--\n"
                               L"\n"
                               L"  Equarion Quiltra\n"
                               L"  Puzzle document of the Quiltra puzzle editor\n"
                               L"  Written by the editor; the format is described in its help\n"
                               L"\n"
                               L"  This file holds summary information about the puzzle document.\n"
                               L"\n"
                               L"  The program adds information about the saved puzzle document\n"
                               L"  to this file and removes it from this file\n"
                               L"  each time the puzzle document is saved.\n"
                               L"  Editing the generated text by hand\n"
                               L"  may cause incorrect behaviour of the program.\n"
                               L"\n"
                               L"-->\n"
                               L"\n";

// Appends one attribute with a leading blank, so that calls can be chained: id and then width give
// " id='a' width='5'". The value goes in unchanged, so free text must first pass through escape
// with attribute set, or an apostrophe in it would end the value early.
void appendAttribute(std::wstring& out, const wchar_t* name, const std::wstring& value)
{
    out += L' ';
    out += name;
    out += L"='";
    out += value;
    out += L'\'';
}

} // namespace

int DOZ_ZevereDocumentData::GetXML(std::wstring& out, DOZ_ZevereDocumentCollection*, DRMessageManager&, long)
{
    // Text the caller already has in out becomes the first content of eqnpairs, ahead of the
    // author. Passing the result of an earlier call would therefore nest that whole document,
    // header included, inside the new one.
    std::wstring content = std::move(out);
    content += mml_tag_no_nl(L"author", L"", escape(m_author, false).c_str(), 1);
    content += mml_tag_no_nl(L"institution", L"", escape(m_institution, false).c_str(), 1);
    // Only the comments ask for keepBreaks, so their line breaks and tabs are written as character
    // references.
    content += mml_tag_no_nl(L"comments", L"", escape(m_comments, false, true).c_str(), 1);
    content += mml_tag_no_nl(L"background", L"", escape(m_background, false).c_str(), 1);

    std::wstring attributes;
    appendAttribute(attributes, L"id", escape(m_templateID, true));
    appendAttribute(attributes, L"left-margin", formatFixed2(m_leftMargin));
    appendAttribute(attributes, L"top-margin", formatFixed2(m_topMargin));
    appendAttribute(attributes, L"right-margin", formatFixed2(m_rightMargin));
    appendAttribute(attributes, L"bottom-margin", formatFixed2(m_bottomMargin));
    appendAttribute(attributes, L"width", formatLong(m_width));
    appendAttribute(attributes, L"height", formatLong(m_height));
    // The first flag that is set decides, so a numeric scale wins over both fit modes; with none
    // of the three set, the attribute is left out.
    if (m_flag.test(ZEVERE_DOC_ZOOM_SCALE))
        appendAttribute(attributes, L"scale", formatFixed2(m_scale));
    else if (m_flag.test(ZEVERE_DOC_ZOOM_FIT_PAGE))
        appendAttribute(attributes, L"scale", L"fit page");
    else if (m_flag.test(ZEVERE_DOC_ZOOM_FIT_WIDTH))
        appendAttribute(attributes, L"scale", L"fit width");
    appendAttribute(attributes, L"orientation",
                    m_flag.test(ZEVERE_DOC_LANDSCAPE) ? L"landscape" : L"portrait");
    content += mml_tag_self_nl(L"template", attributes.c_str(), 1);

    std::wstring settings;
    attributes.clear();
    appendAttribute(attributes, L"view-id", escape(m_activeView, true));
    settings += mml_tag_self_nl(L"active-view", attributes.c_str(), 2);
    std::wstring view, option;
    // The walk ends when there is no further entry or when get fails, so a failed read also drops
    // the entries after it.
    for (bool more = m_activeOption.tofirst(); more && m_activeOption.get(view, option);
         more = m_activeOption.tonext()) {
        attributes.clear();
        appendAttribute(attributes, L"view-id", escape(view, true));
        appendAttribute(attributes, L"option-id", escape(option, true));
        settings += mml_tag_self_nl(L"active-option", attributes.c_str(), 2);
    }
    content += mml_tag_nl(L"gui-settings", L"", settings.c_str(), 1);

    std::wstring pair;
    // One eqnpair is written per option, holding its cells in page order. An option without any
    // cell still gets an empty element, which keeps the position of the later pairs: if only
    // option 1 of 0 to 2 is empty, three elements are still written.
    for (unsigned long o = 0; o < m_maxOptionNo; ++o) {
        pair.clear();
        for (unsigned long p = 0; p < m_maxPageNo; ++p) {
            const long index = checkedIdx(getDataIdx((unsigned short)o, (unsigned short)p));
            // The skip must come before the cast below, which would turn a negative index into a
            // huge one.
            if (index < 0)
                continue;
            const DOZ_ZevereDocumentDataRecord& cell = at(std::size_t(index));
            // The cell's text is already markup and goes in without escape; an image only gets an
            // element of its own around it.
            if (cell.getIsImage())
                pair += mml_tag_nl(L"image", L"", cell.getMMLText().c_str(), 1);
            else
                pair += cell.getMMLText();
        }
        content += mml_tag_nl(L"eqnpair", L"", pair.c_str(), 1);
    }

    out = kHeader;
    out += mml_tag_nl(L"eqnpairs", L"", content.c_str(), 0);
    return 0;
}

// Returns 0 on success and -1, with a message naming the path, when the file can't be replaced.
// Any encoding other than ZEVERE_XML_UTF16 gives the 8-bit form. A null path needs no check here:
// replaceFile refuses it and the message then carries an empty name.
int DOZ_ZevereDocumentData::StoreXML(const wchar_t* path, DOZ_ZevereDocumentCollection* collection,
                                     DRMessageManager& messages, long level, int encoding)
{
    std::wstring text;
    GetXML(text, collection, messages, level);
    const std::string bytes = encoding == ZEVERE_XML_UTF16 ? utf16Bytes(text) : ansiBytes(text);
    if (!replaceFile(path, bytes)) {
        messages.AddLine(level, kDocCantCreateFile, path ? path : L"", -1, L"", -1);
        return -1;
    }
    return 0;
}
