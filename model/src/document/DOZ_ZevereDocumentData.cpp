// Document data: the cells made from a template, their two indexes, the texts and the settings.

#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <algorithm>
#include <vector>

namespace {

constexpr unsigned kInitialCells = 128;
// Pairs and positions are 16-bit numbers in the cell keys; the counts above them must fit too.
constexpr unsigned long kMaxPairs = 0xFFFF;
// One below the 16-bit limit because Create stores the largest position plus one: 0xFFFE + 1 =
// 0xFFFF still fits, while 0xFFFF + 1 would wrap to 0.
constexpr unsigned long kMaxPosition = 0xFFFE;

long positionKey(unsigned short option, unsigned short position)
{
    // The option fills the upper 16 bits and the position the lower, so no two pairs share a key.
    // Option 2 with position 3 gives 2 * 65536 + 3 = 131075.
    return (long(option) << 16) | long(position);
}

} // namespace

DOZ_ZevereDocumentData::DOZ_ZevereDocumentData() : MArray<DOZ_ZevereDocumentDataRecord>(kInitialCells, 0, 128)
{
    // Sets the counts and settings to their defaults through the same path as a later reset.
    Flush();
}

DOZ_ZevereDocumentData::DOZ_ZevereDocumentData(const DOZ_ZevereDocumentData& other) = default;

DOZ_ZevereDocumentData& DOZ_ZevereDocumentData::operator=(const DOZ_ZevereDocumentData& other) = default;

DOZ_ZevereDocumentData::~DOZ_ZevereDocumentData()
{
    Flush();
}

void DOZ_ZevereDocumentData::resetSettings()
{
    m_scale = 1.0;
    // The whole flag is replaced, so the landscape bit goes as well. Create relies on this: it
    // sets that bit for a landscape template and never has to clear it.
    m_flag = QKFlag<long>(ZEVERE_DOC_ZOOM_SCALE);
    m_width = 0;
    m_height = 0;
    m_leftMargin = m_topMargin = m_rightMargin = m_bottomMargin = 0.0;
    m_activeView.clear();
    m_activeOption.clear();
}

void DOZ_ZevereDocumentData::Flush()
{
    MArray<DOZ_ZevereDocumentDataRecord>::Flush();
    // The three indexes hold positions in the record array emptied above, so they must be cleared
    // along with it.
    m_idIndex.clear();
    m_positionIndex.clear();
    m_pageIndex.clear();
    m_maxOptionNo = 0;
    m_maxPageNo = 0;
    m_author.clear();
    m_institution.clear();
    m_comments.clear();
    m_background.clear();
    m_templateID.clear();
    resetSettings();
}

void DOZ_ZevereDocumentData::allocateDataElement(DOZ_ZeverePageObject* page, long pageIDX,
                                                 unsigned short option, unsigned short position)
{
    // Made in place: a copy would write the new formula out and parse it again.
    DOZ_ZevereDocumentDataRecord& cell = emplace_back();
    // The new cell is the last one, and this number is what all three indexes store. It stays
    // valid because cells are only appended until the next Flush.
    const long index = long(size() - 1);
    cell.setPageIDX(pageIDX);
    cell.setOptionNo(option);
    cell.setPageNo(position);
    // Without a page object the cell keeps an empty formula and gets no identifier entry, but it
    // can still be reached by position and by page index.
    if (page)
        cell.setMMLText(page->getInitialStringValue());
    // Assignment lets a later cell with the same key replace the earlier entry, in contrast to the
    // identifier index below.
    m_positionIndex[positionKey(option, position)] = index;
    m_pageIndex[pageIDX] = index;
    // Two pages with one identifier: the first keeps it, as in the template's own identifier table,
    // so that a slot whose source is the first page finds the first page's cell.
    if (page)
        m_idIndex.emplace(page->getID(), index);
}

int DOZ_ZevereDocumentData::Create(DOZ_ZevereDocumentTemplate* docTemplate)
{
    if (docTemplate == nullptr)
        return -1;
    DOZ_ZevereTemplateObject* root = docTemplate->getRootObject();
    DOZ_ZevereBasicObject* editView = docTemplate->getEditView();
    // Nothing has been changed at this point, so a failed call leaves the current document as it
    // was.
    if (root == nullptr || editView == nullptr)
        return -1;

    // The cells are planned first, so that a template the keys cannot hold changes nothing.
    struct Planned
    {
        DOZ_ZeverePageObject* page;
        long index;
        unsigned long pair;
        unsigned long position;
    };
    std::vector<Planned> plan;
    unsigned long pairs = 0;
    unsigned long largest = 0;
    for (long c = 0; c < editView->getChildNumber(); ++c) {
        const long index = editView->getChildIdx(c);
        DOZ_ZevereBasicObject* object = docTemplate->getObject(index);
        if (object == nullptr)
            continue;
        // An option groups its pages into one pair. The position is the child's place among all
        // children, not just among the pages: for page, other, page the positions are 0 and 2, and
        // position 1 has no cell.
        if (object->getType() == ZEVERE_TYPE_OPTION) {
            for (long k = 0; k < object->getChildNumber(); ++k) {
                const long pageIndex = object->getChildIdx(k);
                DOZ_ZevereBasicObject* child = docTemplate->getObject(pageIndex);
                if (child == nullptr || child->getType() != ZEVERE_TYPE_PAGE)
                    continue;
                plan.push_back(
                    {dynamic_cast<DOZ_ZeverePageObject*>(child), pageIndex, pairs, (unsigned long)k});
                largest = std::max(largest, (unsigned long)k);
            }
            // The option uses up a pair number even if it holds no page, so the numbers follow the
            // order of the edit view's children.
            ++pairs;
        } else if (object->getType() == ZEVERE_TYPE_PAGE) {
            // A page directly under the edit view forms a pair of its own, with the single
            // position 0.
            plan.push_back({dynamic_cast<DOZ_ZeverePageObject*>(object), index, pairs, 0});
            ++pairs;
        }
    }
    // Past this test the casts to 16 bits below lose nothing.
    if (pairs > kMaxPairs || largest > kMaxPosition)
        return -1;

    // From here on the old document is gone: cells, texts and settings. The template's identifier
    // and sizes have to be set after this call, or it would wipe them.
    Flush();
    m_templateID = root->getID();
    // Room for every cell at once: growing would copy, and so re-parse, the cells made so far.
    reserve(std::max<std::size_t>(plan.size(), kInitialCells));
    for (const Planned& p : plan)
        allocateDataElement(p.page, p.index, (unsigned short)p.pair, (unsigned short)p.position);
    m_maxOptionNo = (unsigned short)pairs;
    // This is a bound, one past the largest position, and not a count of cells. With positions 0
    // and 2 it is 3; a template without pages gives 1.
    m_maxPageNo = (unsigned short)(largest + 1);

    m_width = root->getWidth();
    m_height = root->getHeight();
    if (root->getFlag().test(ZEVERE_FLAG_LANDSCAPE))
        m_flag.set(ZEVERE_DOC_LANDSCAPE);
    m_leftMargin = root->getLeftMargin();
    m_topMargin = root->getTopMargin();
    m_rightMargin = root->getRightMargin();
    m_bottomMargin = root->getBottomMargin();
    return 0;
}

long DOZ_ZevereDocumentData::checkedIdx(long index) const
{
    // Turns an index outside the array into -1, so callers need one test for both a failed lookup
    // and a bad index.
    return (index < 0 || index >= long(size())) ? -1 : index;
}

long DOZ_ZevereDocumentData::getDataIdx(unsigned short option, unsigned short position) const
{
    const long* found = m_positionIndex.is_find(positionKey(option, position));
    return found ? *found : -1;
}

long DOZ_ZevereDocumentData::getDataIdx(const std::wstring& id) const
{
    const long* found = m_idIndex.is_find(id);
    return found ? *found : -1;
}

long DOZ_ZevereDocumentData::getDataIdxBySlot(DOZ_ZevereDocumentTemplate* docTemplate, long slot) const
{
    if (docTemplate == nullptr)
        return -1;
    DOZ_ZevereBasicObject* object = docTemplate->getObject(slot);
    if (object == nullptr || !object->isGraphicsObject())
        return -1;
    auto* shape = dynamic_cast<DOZ_ZevereObjectObject*>(object);
    if (shape == nullptr)
        return -1;
    // A slot names its source page by object index. Both -1 and 0 mean no source; 0 could never be
    // a page, being the template's placeholder.
    const long src = shape->getSrc();
    if (src == -1 || src == 0)
        return -1;
    DOZ_ZevereBasicObject* page = docTemplate->getObject(src);
    if (page == nullptr || page->getType() != ZEVERE_TYPE_PAGE)
        return -1;
    // By the page itself, not its identifier, which another page may share.
    const long* found = m_pageIndex.is_find(src);
    return found ? *found : -1;
}

long DOZ_ZevereDocumentData::getDataIdxBySlot(DOZ_ZevereDocumentTemplate* docTemplate,
                                              const std::wstring& name) const
{
    if (docTemplate == nullptr)
        return -1;
    // The name is first turned into an object index through the template's table, and the overload
    // above does the rest, with all its checks.
    const long* index = docTemplate->getVarTable().is_find(name);
    return index ? getDataIdxBySlot(docTemplate, *index) : -1;
}

DOZ_ZevereDocumentDataRecord*
DOZ_ZevereDocumentData::getDocDataRecBySlot(DOZ_ZevereDocumentTemplate* docTemplate, long slot)
{
    const long index = checkedIdx(getDataIdxBySlot(docTemplate, slot));
    // The pointer leads into the record array and must not be kept across Create or Flush.
    return index < 0 ? nullptr : &(*this)[unsigned(index)];
}

// Forms the whole body of a getter: it evaluates the lookup once and returns the text, or an empty
// string if no cell is found. An empty result therefore does not tell a missing cell from an empty
// one.
#define ZEVERE_MML_GET(lookup)                                                                               \
    const long index = checkedIdx(lookup);                                                                   \
    return index < 0 ? std::wstring() : at(std::size_t(index)).getMMLText();

// The setters' counterpart. When no cell is found the text is dropped without a sign to the
// caller.
#define ZEVERE_MML_SET(lookup)                                                                               \
    const long index = checkedIdx(lookup);                                                                   \
    if (index >= 0)                                                                                          \
        at(std::size_t(index)).setMMLText(std::move(text));

std::wstring DOZ_ZevereDocumentData::getMMLData(unsigned short option, unsigned short position) const
{
    ZEVERE_MML_GET(getDataIdx(option, position))
}

void DOZ_ZevereDocumentData::setMMLData(std::wstring text, unsigned short option,
                                        unsigned short position){ZEVERE_MML_SET(getDataIdx(option, position))}

std::wstring DOZ_ZevereDocumentData::getMMLData(const std::wstring& id) const
{
    ZEVERE_MML_GET(getDataIdx(id))
}

void DOZ_ZevereDocumentData::setMMLData(std::wstring text,
                                        const std::wstring& id){ZEVERE_MML_SET(getDataIdx(id))}

std::wstring DOZ_ZevereDocumentData::getMMLDataBySlot(DOZ_ZevereDocumentTemplate* docTemplate,
                                                      long slot) const
{
    ZEVERE_MML_GET(getDataIdxBySlot(docTemplate, slot))
}

void DOZ_ZevereDocumentData::setMMLDataBySlot(std::wstring text, DOZ_ZevereDocumentTemplate* docTemplate,
                                              long slot){ZEVERE_MML_SET(getDataIdxBySlot(docTemplate, slot))}

std::wstring DOZ_ZevereDocumentData::getMMLDataBySlot(DOZ_ZevereDocumentTemplate* docTemplate,
                                                      const std::wstring& name) const
{
    ZEVERE_MML_GET(getDataIdxBySlot(docTemplate, name))
}

void DOZ_ZevereDocumentData::setMMLDataBySlot(std::wstring text, DOZ_ZevereDocumentTemplate* docTemplate,
                                              const std::wstring& name)
{
    ZEVERE_MML_SET(getDataIdxBySlot(docTemplate, name))
}

#undef ZEVERE_MML_GET
#undef ZEVERE_MML_SET

void DOZ_ZevereDocumentData::setScale(double scale)
{
    // The scale is held between 0.5 and 5.0: 0.1 becomes 0.5 and 8 becomes 5.0, while 1.25 is
    // kept.
    if (scale < 0.5)
        m_scale = 0.5;
    else if (scale > 5.0)
        m_scale = 5.0;
    else
        m_scale = scale;
}

void DOZ_ZevereDocumentData::setScaleFlag(long bits)
{
    // The three zoom modes exclude each other, so all are cleared before the new one is set. Other
    // bits, such as landscape, are left alone.
    m_flag.clear(ZEVERE_DOC_ZOOM_SCALE | ZEVERE_DOC_ZOOM_FIT_PAGE | ZEVERE_DOC_ZOOM_FIT_WIDTH);
    m_flag.set(bits);
}

void DOZ_ZevereDocumentData::setActiveOption(std::wstring view, std::wstring option)
{
    m_activeOption[std::move(view)] = std::move(option);
}

const wchar_t* DOZ_ZevereDocumentData::getActiveOption(std::wstring view) const
{
    // Null means that no option was recorded for the view, which differs from a recorded empty
    // one. The pointer belongs to the stored string and holds only until that entry changes.
    const std::wstring* found = m_activeOption.is_find(view);
    return found ? found->c_str() : nullptr;
}
