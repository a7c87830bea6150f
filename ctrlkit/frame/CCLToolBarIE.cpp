// The library's flat toolbar with true-colour images, drop-down arrows, texts and the dock-side menu.
#include <ctrlkit/CCLFrameEmulator.h>
#include <ctrlkit/CCLToolBarIE.h>
#include <ctrlkit/ctrlkitres.h>

#include "CtrlkitModule.h"

#include <afx/CBitmap.h>
#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <afx/afxres.h>

#include <platform/CString.h>

#include <vector>

// Extends the MFC toolbar with image lists it owns, drop-down arrows, texts beside the pictures,
// queries for the docking side and a menu to change it. For images, a new list goes to the control
// first and only then replaces the stored one, so the control is not left drawing with a freed
// list. The text and image calls resize the buttons, and OnDestroy detaches the lists from the
// control before deleting them. Derived bars reuse the creation, list and position handling.
const wchar_t* const __CTRLKIT_BUTTON_SEPARATOR__ = L"@b@Separator@";
// The names are compared by content, so a toolbar or button bearing one of these texts is treated
// as a marker wherever the code checks for it.
const wchar_t* const __CTRLKIT_BUTTON_EMPTY__ = L"@b@Empty@";
const wchar_t* const __CTRLKIT_TOOLBAR_SEPARATOR__ = L"@t@Separator@";

IMPLEMENT_DYNAMIC(CCLToolBarIE, CToolBar)

namespace {

constexpr UINT kPrevButton = 12323;
constexpr UINT kNextButton = 12324;

// The items of the dock-side menu by position, and the side each stands for.
constexpr DWORD kMenuSides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_LEFT, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_RIGHT};
// Runs parallel to kMenuSides: the same index must mean the same side in both tables, and in the
// popup's item order.
constexpr UINT kMenuCommands[] = {IDM_CTRLKIT_BAR_TOP, IDM_CTRLKIT_BAR_LEFT, IDM_CTRLKIT_BAR_BOTTOM,
                                  IDM_CTRLKIT_BAR_RIGHT};

// Climbs the whole parent chain, since a docked bar usually sits inside a dock bar and not
// directly in the frame. Only windows with a permanent object are considered, so no temporary
// wrappers are created; null means no such frame above.
CCLFrameEmulator* EmulatorAbove(const CWnd* pWnd)
{
    for (HWND h = ::GetParent(pWnd->m_hWnd); h; h = ::GetParent(h)) {
        CWnd* p = CWnd::FromHandlePermanent(h);
        if (p && p->IsKindOf(RUNTIME_CLASS(CCLFrameEmulator)))
            return static_cast<CCLFrameEmulator*>(p);
    }
    return nullptr;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CCLToolBarIE, CToolBar)
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_WM_WINDOWPOSCHANGED()
    ON_COMMAND(kPrevButton, OnPrevNext)
    ON_COMMAND(kNextButton, OnPrevNext)
    ON_UPDATE_COMMAND_UI(kPrevButton, OnUpdatePrevNext)
    ON_UPDATE_COMMAND_UI(kNextButton, OnUpdatePrevNext)
END_MESSAGE_MAP()
// clang-format on

CCLToolBarIE::CCLToolBarIE()
    : m_bScrollButton(FALSE), m_bDockMenu(FALSE), m_pImageList_n(nullptr), m_pImageList_h(nullptr),
      m_pImageList_d(nullptr)
{
}

// Covers lists still held when no OnDestroy ran; after OnDestroy the pointers are already null and
// these calls do nothing.
CCLToolBarIE::~CCLToolBarIE()
{
    DeleteImageList(m_pImageList_n);
    DeleteImageList(m_pImageList_h);
    DeleteImageList(m_pImageList_d);
}

BOOL CCLToolBarIE::PreCreateWindow(CREATESTRUCT& cs)
{
    // The flat style has to be in place when the control is created; the clip styles keep it from
    // painting over siblings and children.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_FLAT;
    return CToolBar::PreCreateWindow(cs);
}

// ---- Images --------------------------------------------------------------------------------------------

void CCLToolBarIE::DeleteImageList(CImageList*& pList)
{
    delete pList;
    pList = nullptr;
}

// Takes ownership of the list and frees the one held before. Callers hand the new list to the
// control first, because the old one may be deleted here.
void CCLToolBarIE::StoreImageList4Delete_n(CImageList* pList)
{
    // Storing the list already held must not delete it, as the pointer would then dangle.
    if (pList != m_pImageList_n)
        DeleteImageList(m_pImageList_n);
    m_pImageList_n = pList;
}

void CCLToolBarIE::StoreImageList4Delete_h(CImageList* pList)
{
    if (pList != m_pImageList_h)
        DeleteImageList(m_pImageList_h);
    m_pImageList_h = pList;
}

void CCLToolBarIE::StoreImageList4Delete_d(CImageList* pList)
{
    if (pList != m_pImageList_d)
        DeleteImageList(m_pImageList_d);
    m_pImageList_d = pList;
}

// Kind 1 is the normal list, 2 the hot one, and any other value the disabled one, so callers check
// the range themselves. The control only borrows the handle; a null list detaches the current one.
void CCLToolBarIE::SetControlList(int nKind, CImageList* pList)
{
    if (!m_hWnd)
        return;
    const LPARAM h = reinterpret_cast<LPARAM>(pList ? pList->GetSafeHandle() : nullptr);
    const UINT msg = nKind == 1 ? TB_SETIMAGELIST : nKind == 2 ? TB_SETHOTIMAGELIST : TB_SETDISABLEDIMAGELIST;
    SendMessage(msg, 0, h);
}

// Cuts the bitmap into equal pictures, one per command button already on the bar, so the buttons
// must be in place before the call. The new list is owned by this object and replaces the one of
// the same kind.
BOOL CCLToolBarIE::SetImageList_TrueColor(UINT nBitmapID, int nKind, DWORD dwMaskColor)
{
    // An unknown kind changes nothing at all, not even the button size.
    if (nBitmapID == 0 || nKind < 1 || nKind > 3 || !m_hWnd)
        return FALSE;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapID))
        return FALSE;
    BITMAP info{};
    if (!bitmap.GetBitmap(&info))
        return FALSE;
    int commands = 0;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        // Separators and buttons without a number have no picture in the bitmap and are left out
        // of the count.
        if (!(b.fsStyle & TBSTYLE_SEP) && b.idCommand != 0)
            ++commands;
    }
    // Also guards the division below.
    if (commands == 0)
        return FALSE;
    // A bitmap of 160 by 16 with 10 commands gives 16 by 16 pictures and, with the added 7,
    // buttons of 23 by 23. A remainder in the division is dropped.
    const CSize image(info.bmWidth / commands, info.bmHeight);
    if (image.cx <= 0 || image.cy <= 0)
        return FALSE;
    SetSizes(CSize(image.cx + 7, image.cy + 7), image);
    auto* pList = new CImageList;
    if (!pList->Create(image.cx, image.cy, ILC_COLOR24 | ILC_MASK, 0, 8)) {
        delete pList;
        return FALSE;
    }
    pList->Add(&bitmap, static_cast<COLORREF>(dwMaskColor));
    // The control must switch to the new list before the store call below deletes the old one.
    SetControlList(nKind, pList);
    if (nKind == 1)
        StoreImageList4Delete_n(pList);
    else if (nKind == 2)
        StoreImageList4Delete_h(pList);
    else
        StoreImageList4Delete_d(pList);
    Invalidate();
    return TRUE;
}

// ---- Drop-down buttons ---------------------------------------------------------------------------------

void CCLToolBarIE::SetDropDownButtons(UINT* pIDs, UINT nCount)
{
    if (!m_hWnd)
        return;
    // The current extended style is read first and only added to, because the message sets the
    // whole value and other bits would be lost.
    const DWORD ex = static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE));
    SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(ex | TBSTYLE_EX_DRAWDDARROWS));
    // With no list of numbers only arrow drawing is switched on; no button changes its style.
    if (!pIDs)
        return;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        if ((b.fsStyle & TBSTYLE_SEP) || b.idCommand == 0)
            continue;
        for (UINT k = 0; k < nCount; ++k) {
            if (pIDs[k] != static_cast<UINT>(b.idCommand))
                continue;
            TBBUTTONINFO bi{};
            bi.cbSize = sizeof(bi);
            // By index, the message takes its first parameter as a position and not as a command
            // number.
            bi.dwMask = TBIF_BYINDEX | TBIF_STYLE;
            // The old style bits are kept and the drop-down bit is added. Buttons missing from the
            // list are not changed, so a repeated call adds to the earlier ones and removes none.
            bi.fsStyle = static_cast<BYTE>(b.fsStyle | TBSTYLE_DROPDOWN);
            SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&bi));
            break;
        }
    }
    Invalidate();
}

// With a null array it only counts, so a caller can ask for the size first and fetch the numbers
// next. On entry nCount is the room in the array, and on return the number written. With three
// drop-down buttons and room for two, two numbers are stored and nCount is 2.
void CCLToolBarIE::GetDropDownButtons(UINT* pIDs, UINT& nCount)
{
    const UINT room = pIDs ? nCount : 0;
    UINT found = 0;
    // Without a window there are no buttons, and nCount comes back as 0.
    const int count = m_hWnd ? GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        if ((b.fsStyle & TBSTYLE_SEP) || !(b.fsStyle & TBSTYLE_DROPDOWN))
            continue;
        if (pIDs) {
            // Never past the caller's array.
            if (found >= room)
                break;
            pIDs[found] = static_cast<UINT>(b.idCommand);
        }
        ++found;
    }
    nCount = found;
}

// ---- Button texts --------------------------------------------------------------------------------------

void CCLToolBarIE::LoadButtonText(UINT* pIDs, UINT nCount)
{
    if (!m_hWnd)
        return;
    // List style puts the text to the right of the picture instead of below it.
    ModifyStyle(0, TBSTYLE_LIST);
    // The usual button size while the texts change, so that the control measures the texts itself.
    SetSizes(CSize(m_sizeImage.cx + 7, m_sizeImage.cy + 7), m_sizeImage);
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const UINT id = GetItemID(i);
        if (id == 0)
            continue;
        // A null array means that every button gets its text; otherwise only the listed numbers
        // do.
        if (pIDs) {
            bool listed = false;
            for (UINT k = 0; k < nCount && !listed; ++k)
                listed = pIDs[k] == id;
            if (!listed)
                continue;
        }
        CString text;
        if (!text.LoadString(id))
            continue;
        // The text is the part after the first line break of the string resource with the button's
        // number. "Open a file\nOpen" gives "Open"; a string without a break, or no string at all,
        // leaves the button as it was.
        const int nl = text.Find(L'\n');
        if (nl < 0)
            continue;
        SetButtonText(i, text.Mid(nl + 1));
    }
    CRect first;
    if (count > 0) {
        // Once the texts are in, the first button's measured rectangle is taken as the size for
        // the bar, replacing the provisional one set above.
        GetItemRect(0, &first);
        SetSizes(first.Size(), m_sizeImage);
    }
    Invalidate();
}

void CCLToolBarIE::UnloadButtonText()
{
    if (!m_hWnd)
        return;
    // As in LoadButtonText, the plain size is set before the texts change and the first button is
    // measured again afterwards.
    SetSizes(CSize(m_sizeImage.cx + 7, m_sizeImage.cy + 7), m_sizeImage);
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (GetItemID(i) != 0)
            SetButtonText(i, L"");
    CRect first;
    if (count > 0) {
        GetItemRect(0, &first);
        SetSizes(first.Size(), m_sizeImage);
    }
    Invalidate();
}

// ---- Docking side --------------------------------------------------------------------------------------

UINT CCLToolBarIE::GetDockID() const
{
    // The side is read from the parent window, because docking makes the bar a child of a dock bar
    // with a fixed number per side. Without a window or parent the result is 0, which matches no
    // side.
    HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return hParent ? static_cast<UINT>(::GetDlgCtrlID(hParent)) : 0;
}

BOOL CCLToolBarIE::IsTopDocked() const
{
    return GetDockID() == AFX_IDW_DOCKBAR_TOP;
}

BOOL CCLToolBarIE::IsBottomDocked() const
{
    return GetDockID() == AFX_IDW_DOCKBAR_BOTTOM;
}

BOOL CCLToolBarIE::IsLeftDocked() const
{
    return GetDockID() == AFX_IDW_DOCKBAR_LEFT;
}

BOOL CCLToolBarIE::IsRightDocked() const
{
    return GetDockID() == AFX_IDW_DOCKBAR_RIGHT;
}

// Not the opposite of IsVertDocked: for a floating bar, or one without a window, both are false.
BOOL CCLToolBarIE::IsHorzDocked() const
{
    return IsTopDocked() || IsBottomDocked();
}

BOOL CCLToolBarIE::IsVertDocked() const
{
    return IsLeftDocked() || IsRightDocked();
}

CSize CCLToolBarIE::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CToolBar::CalcFixedLayout(bStretch, bHorz);
}

CSize CCLToolBarIE::CalcDynamicLayout(int nLength, DWORD nMode)
{
    return CToolBar::CalcDynamicLayout(nLength, nMode);
}

// ---- Messages ------------------------------------------------------------------------------------------

void CCLToolBarIE::OnDestroy()
{
    // The control must not draw with lists that go with this object.
    SetControlList(1, nullptr);
    SetControlList(2, nullptr);
    SetControlList(3, nullptr);
    // Deleting also nulls the pointers, so the destructor does not free the lists a second time.
    DeleteImageList(m_pImageList_n);
    DeleteImageList(m_pImageList_h);
    DeleteImageList(m_pImageList_d);
    CToolBar::OnDestroy();
}

void CCLToolBarIE::OnContextMenu(CWnd*, CPoint point)
{
    // The menu is offered only when the flag is set and a frame emulator is found above the bar.
    if (!m_bDockMenu)
        return;
    CCLFrameEmulator* pEmulator = EmulatorAbove(this);
    if (!pEmulator)
        return;
    CMenu menu;
    {
        // The menu resource belongs to the library's module, so its state is made current for the
        // load. The inner block ends the switch before the menu is shown.
        AFX_MANAGE_STATE(CtrlkitModuleState());
        if (!menu.LoadMenu(IDR_CTRLKIT_BAR_LAYOUT))
            return;
    }
    CMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // The side is taken once before the menu opens and serves both for the check mark and for
    // recognising an unchanged choice.
    const DWORD side = m_dwStyle & CBRS_ALIGN_ANY;
    for (int i = 0; i < 4; ++i)
        if (side == kMenuSides[i])
            pPopup->CheckMenuItem(static_cast<UINT>(i), MF_BYPOSITION | MF_CHECKED);
    // The choice comes back as the return value and no command message is sent. A menu closed
    // without a choice returns 0.
    const UINT choice = static_cast<UINT>(
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, m_hWnd));
    for (int i = 0; i < 4; ++i) {
        // Picking the side the bar already has changes nothing and causes no new layout.
        if (choice != kMenuCommands[i] || side == kMenuSides[i])
            continue;
        // Only the alignment bits are replaced and the rest of the bar style is kept; the frame
        // then has to lay out its bars again for the new side to show.
        SetBarStyle((m_dwStyle & ~CBRS_ALIGN_ANY) | kMenuSides[i]);
        pEmulator->RecalcLayout();
    }
    menu.DestroyMenu();
}

void CCLToolBarIE::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // Goes straight to CWnd, whose default handling derives the size and move messages from this
    // one.
    CWnd::OnWindowPosChanged(lpwndpos);
}

void CCLToolBarIE::OnPrevNext() {}

void CCLToolBarIE::OnUpdatePrevNext(CCmdUI*) {}
