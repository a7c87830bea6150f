// Reading a document from document XML: the file's bytes in either encoding, the text, the tree and
// its eqnpairs element, which names the template the document is rebuilt on.

#include "DocumentXmlMessages.h"

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>

#include <afx/CFile.h>
#include <qkernel/AST_TXML_Tag.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/LS_CompileXML.h>
#include <qkernel/QKHelpers.h>
#include <qkernel/QKXmlBlanks.h>

#include <cstring>
#include <vector>

namespace {

// Pairs and positions are 16-bit numbers; elements past them have no cell.
constexpr unsigned long kLastKey = 0xFFFF;

std::wstring textOf(const CString& text)
{
    return std::wstring(text.GetString(), std::size_t(text.GetLength()));
}

AST_TXML_Tag* asTag(AST_TXML_Node* node)
{
    // The node type is tested before the cast, since static_cast checks nothing itself. Null and
    // nodes of other kinds, such as plain text, give null, which lets the loops below skip them.
    return node && node->getNodeType() == TXML_NODE_TAG ? static_cast<AST_TXML_Tag*>(node) : nullptr;
}

// The element's text with its white space normalised; empty for an absent element.
bool readProperty(AST_TXML_Tag* root, const wchar_t* name, bool normalise, std::wstring& out)
{
    AST_TXML_Tag* tag = root->getFirstTag(name);
    // An absent element leaves the output untouched. The caller has run Create before, which
    // empties these fields, so the result is then an empty text.
    if (tag == nullptr)
        return false;
    if (normalise)
        tag->formatBlank();
    out = textOf(tag->getText());
    // Markup inside the element comes back as its text, comments and all: their blanks are made one
    // as well, so that the text saved reads back the same.
    if (normalise)
        out = QKCollapseXmlBlanks(out);
    return true;
}

} // namespace

int DOZ_ZevereDocumentData::LoadXML(const wchar_t* path, DOZ_ZevereDocumentCollection* collection,
                                    DRMessageManager& messages, long level)
{
    // A null path is never opened. It ends in the message for a file that can't be opened, with an
    // empty name.
    const wchar_t* name = path ? path : L"";
    std::vector<unsigned char> bytes;
    bool read = false;
    {
        CFile file;
        if (path != nullptr && file.Open(path, CFile::modeRead | CFile::typeBinary)) {
            // The success mark is set last, after the file has been closed, so an exception from
            // any step before it leaves the read counted as failed. The buffer is cut to the bytes
            // actually read, which may be fewer than the length asked for.
            TRY
            {
                const ULONGLONG length = file.GetLength();
                bytes.resize(std::size_t(length));
                const UINT got = bytes.empty() ? 0 : file.Read(bytes.data(), UINT(bytes.size()));
                bytes.resize(got);
                file.Close();
                read = true;
            }
            CATCH_ALL(e)
            {
                // Abort closes the file without throwing, which Close might do again after a
                // failed read.
                file.Abort();
            }
            END_CATCH_ALL
        }
    }
    if (!read) {
        messages.AddLine(level, kDocCantOpenFile, name, -1, L"", -1);
        return -1;
    }

    std::wstring text;
    data_to_str(bytes.data(), bytes.size(), text);
    // Assigning a new vector gives the memory back, which clear() would not do. The file's bytes
    // are then not held beside the text and the tree during parsing.
    bytes = std::vector<unsigned char>();

    // While the text is parsed, messages that carry no file name of their own take this one. The
    // former default is put back afterwards, so later messages are not tied to this file.
    const CString previous = messages.getDefaultProperty_FileName();
    messages.setDefaultProperty_FileName(name);
    const int result = SetXML(text.c_str(), collection, messages, level);
    messages.setDefaultProperty_FileName(previous.GetString());
    // This line comes in addition to messages the parser or loader has already added, and after
    // them.
    if (result == -1)
        messages.AddLine(level, kDocCorrupted, name, -1, L"", -1);
    return result;
}

int DOZ_ZevereDocumentData::SetXML(const wchar_t* text, DOZ_ZevereDocumentCollection* collection,
                                   DRMessageManager& messages, long level)
{
    AST_TXML_Node* tree = nullptr;
    int result = -1;
    // A null text is parsed as an empty one. The tree has to be tested as well as the result code,
    // since loading needs a root to search.
    if (LS_CompileXML(L"quiltra", text ? text : L"", tree, messages, level) == 0 && tree != nullptr)
        result = LoadXML(tree, collection, messages, level);
    // The tree is owned here and freed on success and failure alike; deleting null does nothing.
    // Nothing that is loaded may keep a pointer into it.
    delete tree;
    return result;
}

int DOZ_ZevereDocumentData::LoadXML(AST_TXML_Node* tree, DOZ_ZevereDocumentCollection* collection,
                                    DRMessageManager& messages, long level)
{
    AST_TXML_Tag* root = tree ? tree->getFirstTag(L"eqnpairs") : nullptr;
    if (root == nullptr)
        return -1;
    root->setLevelThrouhTree(0);
    return LoadXML(root, collection, messages, level);
}

int DOZ_ZevereDocumentData::LoadXML(AST_TXML_Tag* root, DOZ_ZevereDocumentCollection* collection,
                                    DRMessageManager& messages, long level)
{
    if (root == nullptr)
        return -1;
    // A failure from here to the end of Create leaves the template identifier empty, while the
    // existing cells remain.
    m_templateID.clear();

    AST_TXML_Tag* templateTag = root->getFirstTag(L"template");
    AST_TXML_Attribute* idAttribute = templateTag ? templateTag->getAttribute(L"id") : nullptr;
    const std::wstring id = idAttribute ? textOf(idAttribute->getText()) : std::wstring();
    // A missing id attribute, a missing collection and an unknown identifier all end as null and
    // lead to the same message.
    DOZ_ZevereDocumentTemplate* docTemplate =
        idAttribute && collection ? collection->getDocumentTemplate(id) : nullptr;
    if (docTemplate == nullptr) {
        messages.AddLine(level, kDocNoTemplate, root->getLine(), L"", -1);
        return -1;
    }
    // This empties the document and fills in the template's sizes, margins and orientation. The
    // attributes read below override those values, so they must come after it.
    if (Create(docTemplate) == -1)
        return -1;
    m_templateID = id;

    readProperty(root, L"author", true, m_author);
    readProperty(root, L"institution", true, m_institution);
    // The comments are taken as written: their line breaks and blanks are the user's.
    readProperty(root, L"comments", false, m_comments);
    readProperty(root, L"background", true, m_background);

    if (AST_TXML_Attribute* scale = templateTag->getAttribute(L"scale")) {
        // A number is tried first, then the two known words; any other text falls back to a scale
        // of 1.0. setScale still applies its limits, so scale="8" gives 5.0.
        if (scale->convert2Float() != -1) {
            setScaleFlag(ZEVERE_DOC_ZOOM_SCALE);
            setScale(scale->getFloatValue());
        } else if (scale->getText() == L"fit page") {
            setScaleFlag(ZEVERE_DOC_ZOOM_FIT_PAGE);
            setScale(1.0);
        } else if (scale->getText() == L"fit width") {
            setScaleFlag(ZEVERE_DOC_ZOOM_FIT_WIDTH);
            setScale(1.0);
        } else {
            setScaleFlag(ZEVERE_DOC_ZOOM_SCALE);
            setScale(1.0);
        }
    }
    const struct
    {
        const wchar_t* name;
        double* field;
    } margins[] = {{L"left-margin", &m_leftMargin},
                   {L"top-margin", &m_topMargin},
                   {L"right-margin", &m_rightMargin},
                   {L"bottom-margin", &m_bottomMargin}};
    for (const auto& margin : margins) {
        AST_TXML_Attribute* a = templateTag->getAttribute(margin.name);
        // A margin that is absent or not a number keeps the value taken from the template. Width
        // and height below follow the same rule.
        if (a && a->convert2Float() != -1)
            *margin.field = a->getFloatValue();
    }
    if (AST_TXML_Attribute* a = templateTag->getAttribute(L"width"); a && a->convert2Integer() != -1)
        m_width = a->getIntValue();
    if (AST_TXML_Attribute* a = templateTag->getAttribute(L"height"); a && a->convert2Integer() != -1)
        m_height = a->getIntValue();
    // Without the attribute the template's orientation stands. If it is present, any text but
    // "landscape" clears the bit, even for a landscape template.
    if (AST_TXML_Attribute* a = templateTag->getAttribute(L"orientation")) {
        if (a->getText() == L"landscape")
            m_flag.set(ZEVERE_DOC_LANDSCAPE);
        else
            m_flag.clear(ZEVERE_DOC_LANDSCAPE);
    }

    if (AST_TXML_Tag* gui = root->getFirstTag(L"gui-settings")) {
        m_activeOption.clear();
        if (AST_TXML_Compound* children = gui->getTags()) {
            for (long i = 0; i < children->getChildNumber(); ++i) {
                AST_TXML_Tag* child = asTag(children->getChild(i));
                if (child == nullptr)
                    continue;
                AST_TXML_Attribute* view = child->getAttribute(L"view-id");
                if (child->getTagName() == L"active-option") {
                    AST_TXML_Attribute* option = child->getAttribute(L"option-id");
                    // Both identifiers are needed, because the view is the key and the option its
                    // value. If a view appears twice, the later entry replaces the earlier.
                    if (view && option)
                        setActiveOption(textOf(view->getText()), textOf(option->getText()));
                } else if (child->getTagName() == L"active-view") {
                    if (view)
                        setActiveView(textOf(view->getText()));
                }
            }
        }
    }

    AST_TXML_Compound* nodes = root->getTags();
    if (nodes == nullptr)
        return -1;
    unsigned long pair = 0;
    // The limit on the pair keeps the cast to 16 bits below exact. Without it pair 65536 would
    // wrap to 0 and overwrite the first pair's cells.
    for (long n = 0; n < nodes->getChildNumber() && pair <= kLastKey; ++n) {
        AST_TXML_Tag* eqnpair = asTag(nodes->getChild(n));
        if (eqnpair == nullptr || eqnpair->getTagName() != L"eqnpair")
            continue;
        AST_TXML_Compound* children = eqnpair->getTags();
        const unsigned short option = (unsigned short)pair;
        // The pair is counted before its children are looked at, so an empty eqnpair still takes
        // its number and the following ones stay matched to their options.
        ++pair;
        if (children == nullptr)
            continue;
        // The writer leaves out the positions that have no cell, so every element fills the next
        // position that has one.
        unsigned long position = 0;
        for (long c = 0; c < children->getChildNumber(); ++c) {
            AST_TXML_Tag* child = asTag(children->getChild(c));
            if (child == nullptr)
                continue;
            const bool math = child->getTagName() == L"math";
            const bool image = child->getTagName() == L"image";
            if (!math && !image)
                continue;
            // Reset for every element, so a cell found for the previous one cannot be used again
            // when the search below finds none.
            long index = -1;
            // With cells at positions 0 and 2, the first element takes 0. The second starts at 1,
            // finds no cell there and moves on to 2. The search ends at m_maxPageNo, which is one
            // past the largest position of the template.
            while (position < m_maxPageNo && position <= kLastKey &&
                   (index = checkedIdx(getDataIdx(option, (unsigned short)position))) < 0)
                ++position;
            // No cell is left in this pair, so its remaining elements are ignored. The next pair
            // starts again at position 0.
            if (index < 0)
                break;
            DOZ_ZevereDocumentDataRecord& cell = at(std::size_t(index));
            child->formatBlank();
            if (math) {
                // The parsed element goes to the formula as it is: writing it out and parsing the
                // text again would give the same formula at twice the cost.
                cell.setMMLElement(*child);
                cell.setIsImage(0);
            } else {
                // An image is kept in the same place as a formula's text; the image mark set next
                // is what tells the two apart.
                cell.setMMLText(textOf(child->getText()));
                cell.setIsImage(1);
            }
            // Moves past the cell just filled, so the next element cannot overwrite it. Elements
            // that are neither math nor image were skipped earlier and use up no position.
            ++position;
        }
    }
    return 0;
}
