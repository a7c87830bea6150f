// The toolbars of one group and their pictures.
#include <ctrlkit/CCLSubSet.h>
#include <ctrlkit/CCLToolBarIE.h>
#include <ctrlkit/ctrlkitImage.h>

#include <qkernel/QKToolBar.h>
#include <qkernel/QKToolBarSet.h>

#include <afx/CBitmap.h>
#include <afx/CDC.h>

#include <platform/wingdi.h>

#include <string>
#include <vector>

namespace {

// Builds, for one group of a toolbar set, a list of items that point back into the set by
// position, and loads the pictures that go with them. SetQKToolBarSet does all the work: it clears
// the old state, picks the group's toolbars, loads each one's button strips and finally fills
// three carrier lists, one per look. The getters then translate an item number into a toolbar or a
// list, so they give useful answers only after that call. The set itself is borrowed, while the
// items and lists belong to the sub-set.
constexpr DWORD kMask = 0xFF00FF;

// A fully transparent image of the list's size, standing for a picture that could not be read.
void AddBlankImage(CImageList& list)
{
    // Without an existing list there is no image size to copy, so the call adds nothing;
    // FillCarrierList counts such places and fills them later.
    int cx = 0, cy = 0;
    if (!list.GetSafeHandle() || !list.GetIconSize(&cx, &cy) || cx <= 0 || cy <= 0)
        return;
    HDC screen = ::GetDC(nullptr);
    CBitmap bitmap;
    bitmap.Attach(::CreateCompatibleBitmap(screen, cx, cy));
    HDC memory = ::CreateCompatibleDC(screen);
    // The bitmap must be out of the memory DC again before it is added to the list, which is why
    // the old object is selected back first. Filling it wholly with the mask colour makes every
    // pixel transparent.
    HGDIOBJ old = ::SelectObject(memory, bitmap.GetSafeHandle());
    HBRUSH brush = ::CreateSolidBrush(kMask);
    RECT all{0, 0, cx, cy};
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    list.Add(&bitmap, static_cast<COLORREF>(kMask));
}

// The carrier images of one look: one per file, in order; a file that is not named or cannot be read
// gets an empty image, so that every later toolbar keeps its own picture.
void FillCarrierList(CImageList& list, const std::vector<CString>& paths)
{
    // Counts the unreadable pictures met before the list exists. With paths {empty, a, b}, the
    // first leaves pending at 1, a creates the list, the list is rebuilt as blank, a, and b then
    // lands at index 2. If no path is readable, the list stays without a handle.
    int pending = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const bool had = list.GetSafeHandle() != nullptr;
        // Zero from AddImage2ImageList means success. An empty path is never tried and counts as
        // unreadable.
        const bool ok = !paths[i].IsEmpty() && AddImage2ImageList(paths[i], &list, kMask) == 0;
        if (!ok) {
            if (had)
                AddBlankImage(list);
            else
                ++pending;
            continue;
        }
        if (!had && pending > 0) {
            // The first readable picture sets the size; the unreadable ones before it get their places.
            int cx = 0, cy = 0;
            list.GetIconSize(&cx, &cy);
            // The picture just added sits at index 0, where a blank belongs, so the list is
            // recreated at the same size and the picture is added again after the blanks.
            list.DeleteImageList();
            list.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 0, 8);
            for (int k = 0; k < pending; ++k)
                AddBlankImage(list);
            AddImage2ImageList(paths[i], &list, kMask);
            pending = 0;
        }
    }
}

// Marker buttons take a place in the toolbar but are left out of the count used to load a strip.
bool IsMarker(const std::wstring& name)
{
    return name == __CTRLKIT_BUTTON_EMPTY__ || name == __CTRLKIT_BUTTON_SEPARATOR__;
}

} // namespace

// ---- Item ----------------------------------------------------------------------------------------------

CCLSubSetItem::CCLSubSetItem()
    : m_nIndex(static_cast<DWORD>(-1)), m_pImageList_n(nullptr), m_pImageList_h(nullptr),
      m_pImageList_d(nullptr)
{
}

// The item owns its three strip lists, so pointers handed out by the sub-set's indexed getters die
// with it.
CCLSubSetItem::~CCLSubSetItem()
{
    delete m_pImageList_n;
    delete m_pImageList_h;
    delete m_pImageList_d;
}

// ---- Sub-set -------------------------------------------------------------------------------------------

CCLSubSet::CCLSubSet() : m_pSet(nullptr) {}

CCLSubSet::~CCLSubSet()
{
    ClearQKToolBarSet();
}

// Also runs at the start of each SetQKToolBarSet, so item numbers and item lists obtained earlier
// must not be used across that call. The set is only forgotten, not deleted.
void CCLSubSet::ClearQKToolBarSet()
{
    for (CCLSubSetItem* pItem : m_items)
        delete pItem;
    m_items.clear();
    m_pSet = nullptr;
    m_strGroup.Empty();
    m_strImagesFolder.Empty();
    m_imageList_n.DeleteImageList();
    m_imageList_h.DeleteImageList();
    m_imageList_d.DeleteImageList();
}

BOOL CCLSubSet::SetQKToolBarSet(QKToolBarSet* pSet, const wchar_t* lpszGroup, const wchar_t* lpszImagesFolder)
{
    ClearQKToolBarSet();
    m_pSet = pSet;
    m_strGroup = lpszGroup ? lpszGroup : L"";
    m_strImagesFolder = lpszImagesFolder ? lpszImagesFolder : L"";
    // Leaves before GDI+ is started, so the start and shutdown calls below stay paired.
    if (!pSet)
        return TRUE;
    ctrlkitStartUpGdiPlus();
    const std::wstring group(m_strGroup.GetString());
    std::vector<CString> icons[3];
    for (long i = 0, n = pSet->getToolBarCount(); i < n; ++i) {
        QKToolBar* pBar = pSet->getToolBar(i);
        if (!pBar || !pBar->isInUse() || pBar->getGroup() != group)
            continue;
        auto* pItem = new CCLSubSetItem;
        // The position in the whole set is kept, not the toolbar pointer. If the group's toolbars
        // stand at positions 2 and 5, they become items 0 and 1, and GetToolBar(1) asks the set
        // for position 5.
        pItem->m_nIndex = static_cast<DWORD>(i);
        // A separator still gets an item but no carrier picture, so picture numbers run behind
        // item numbers after it. The carrier counts its images by the same rule.
        if (pBar->getName() != __CTRLKIT_TOOLBAR_SEPARATOR__) {
            for (long look = 0; look < 3; ++look) {
                const std::wstring& icon = pBar->getIconFile(look);
                // An entry is pushed even for a missing icon, which keeps the three looks equally
                // long and their indexes aligned.
                icons[look].push_back(icon.empty() ? CString() : m_strImagesFolder + icon.c_str());
            }
            UINT real = 0;
            for (long b = 0, nb = pBar->getButtonCount(); b < nb; ++b)
                if (!IsMarker(pBar->getButton(b)->getName()))
                    ++real;
            CImageList** lists[3] = {&pItem->m_pImageList_n, &pItem->m_pImageList_h, &pItem->m_pImageList_d};
            for (long look = 0; look < 3; ++look) {
                const std::wstring& strip = pBar->getStripFile(look);
                // A strip is loaded only when there are real buttons to share it; otherwise the
                // item's list stays null.
                if (!strip.empty() && real > 0)
                    *lists[look] = LoadImageList(m_strImagesFolder + strip.c_str(), real, kMask);
            }
        }
        m_items.Add(pItem);
    }
    FillCarrierList(m_imageList_n, icons[0]);
    FillCarrierList(m_imageList_h, icons[1]);
    FillCarrierList(m_imageList_d, icons[2]);
    ctrlkitShutDownGdiPlus();
    return TRUE;
}

QKToolBar* CCLSubSet::GetToolBar(DWORD i) const
{
    // The item count bounds the number; an index past the end, or a sub-set without a set, gives
    // null.
    if (!m_pSet || i >= m_items.size())
        return nullptr;
    return m_pSet->getToolBar(static_cast<long>(m_items[i]->m_nIndex));
}

// Gives one toolbar's own strip list, still owned by its item; null when the number is out of
// range or no strip was loaded.
CImageList* CCLSubSet::GetImageList_n(DWORD i) const
{
    return i < m_items.size() ? m_items[i]->m_pImageList_n : nullptr;
}

CImageList* CCLSubSet::GetImageList_h(DWORD i) const
{
    return i < m_items.size() ? m_items[i]->m_pImageList_h : nullptr;
}

CImageList* CCLSubSet::GetImageList_d(DWORD i) const
{
    return i < m_items.size() ? m_items[i]->m_pImageList_d : nullptr;
}

// The first item with the name wins, and i receives its item number, not its position in the set.
// On a miss i equals the item count.
QKToolBar* CCLSubSet::GetToolBarNo(const wchar_t* lpszName, DWORD& i) const
{
    const std::wstring name(lpszName ? lpszName : L"");
    for (i = 0; i < m_items.size(); ++i) {
        QKToolBar* pBar = GetToolBar(i);
        if (pBar && pBar->getName() == name)
            return pBar;
    }
    i = static_cast<DWORD>(m_items.size());
    return nullptr;
}

QKToolBarButton* CCLSubSet::GetToolBarButtonNo(const wchar_t* lpszToolBar, const wchar_t* lpszButton,
                                               DWORD& i) const
{
    DWORD item = 0;
    QKToolBar* pBar = GetToolBarNo(lpszToolBar, item);
    if (!pBar)
        return nullptr;
    // On entry i is the button position where the search starts, and on success it becomes the
    // position found. A failed search leaves it unchanged, so a caller can step through equal
    // names by adding one after each hit.
    const long found = pBar->findButton(lpszButton ? lpszButton : L"", static_cast<long>(i));
    if (found < 0)
        return nullptr;
    i = static_cast<DWORD>(found);
    return pBar->getButton(found);
}
