/*
 * Paints menu items with an image column, keeps an image store filled from toolbars, and runs
 * command updating over a menu. MeasureItem gives an item's size and DrawItem paints it; both
 * split the text with ProcessMenuText and take sizes from ctrlkitData, so their layout sums must
 * stay in step. AppendImages2Storage copies toolbar images into two static lists shared by all
 * menus, and DrawItem finds them by command id through FindImage. ctrlkitData must be filled
 * before anything is measured or drawn.
 */
#include <ctrlkit/CCtrlkitMenu.h>

#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>
#include <afx/CFrameWnd.h>
#include <afx/CImageList.h>
#include <afx/CToolBar.h>
#include <afx/CWnd.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/ctltoolbar.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/gditext.h>
#include <platform/images.h>

#include <algorithm>

// Command id to image index. One index is valid in both lists below, so the map and the lists must
// be filled and emptied together.
std::map<UINT, int> CCtrlkitMenu::s_mapImages;
HIMAGELIST CCtrlkitMenu::s_hImages = nullptr;
HIMAGELIST CCtrlkitMenu::s_hDisabledImages = nullptr;

namespace {

// Buffer size in characters with the terminator, so a longer label is cut to 259 characters.
const int kTextMax = 260;
// Asks a target whether it updates the menu item itself, before the ordinary update.
const int kUpdateQueryCode = static_cast<int>(0xBD1100FF);

// The width of the image column.
int ImageColumnWidth()
{
    // The image plus a margin on either side: a 16 pixel image with a dialog frame of 3 and a
    // border of 1 gives 16 + 2 * 4 = 24.
    return ctrlkitData.cyMenuImage + 2 * (ctrlkitData.cyDlgFrame + ctrlkitData.cyBorder);
}

// Measures with the font currently selected into hdc, so callers select the menu font first.
SIZE TextSize(HDC hdc, const wchar_t* text, long length)
{
    SIZE size{0, 0};
    if (length > 0)
        GetTextExtentPoint32(hdc, text, static_cast<int>(length), &size);
    else {
        // An empty label still has the font's height.
        GetTextExtentPoint32(hdc, L" ", 1, &size);
        size.cx = 0;
    }
    return size;
}

// The image drawn transparently over the background, then stretched into the image column.
void DrawStoredImage(HDC hdc, HIMAGELIST list, int index, HBRUSH background, const RECT& r, int columnWidth)
{
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(list, &cx, &cy) || cx <= 0 || cy <= 0)
        return;
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP bitmap = CreateCompatibleBitmap(hdc, cx, cy);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all{0, 0, cx, cy};
    // The background goes in before the image because ILD_TRANSPARENT leaves masked pixels
    // untouched, and a new bitmap has undefined content.
    FillRect(mem, &all, background);
    ImageList_Draw(list, index, mem, 0, 0, ILD_TRANSPARENT);
    const int w = ctrlkitData.cxMenuImage;
    const int h = ctrlkitData.cyMenuImage;
    const int x = r.left + (columnWidth - w) / 2;
    const int y = r.top + (r.bottom - r.top - h) / 2;
    const int oldMode = SetStretchBltMode(hdc, COLORONCOLOR);
    StretchBlt(hdc, x, y, w, h, mem, 0, 0, cx, cy, SRCCOPY);
    SetStretchBltMode(hdc, oldMode);
    // The bitmap has to leave the DC first, as DeleteObject fails on a bitmap that is still
    // selected.
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

// The check mark drawn black on white and combined by AND, so only its strokes reach the item.
void DrawCheckMark(HDC hdc, const RECT& box, BOOL enabled)
{
    const int w = ctrlkitData.cxMenuCheck;
    const int h = ctrlkitData.cyMenuCheck;
    if (w <= 0 || h <= 0)
        return;
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP bitmap = CreateCompatibleBitmap(hdc, w, h);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all{0, 0, w, h};
    FillRect(mem, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawFrameControl(mem, &all, DFC_MENU, DFCS_MENUCHECK | (enabled ? 0u : static_cast<UINT>(DFCS_INACTIVE)));
    const int x = box.left + (box.right - box.left - w) / 2;
    const int y = box.top + (box.bottom - box.top - h) / 2;
    BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCAND);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

void DrawLabel(HDC hdc, const wchar_t* text, long length, int x, const RECT& r, BOOL enabled)
{
    if (length <= 0)
        return;
    const SIZE size = TextSize(hdc, text, length);
    const int y = r.top + (r.bottom - r.top - size.cy) / 2;
    DrawState(hdc, nullptr, nullptr, reinterpret_cast<LPARAM>(text), static_cast<WPARAM>(length), x, y,
              size.cx, size.cy, DST_PREFIXTEXT | (enabled ? DSS_NORMAL : DSS_DISABLED));
}

// Appends image k of the list as a new image of the storage list; the index, or -1.
int CopyImage(HIMAGELIST from, int k, HIMAGELIST to)
{
    // The icon is a temporary copy with picture and mask; the storage list copies it in turn, so
    // it is destroyed whether or not the add succeeded.
    HICON icon = ImageList_GetIcon(from, k, ILD_NORMAL);
    if (!icon)
        return -1;
    const int index = ImageList_AddIcon(to, icon);
    DestroyIcon(icon);
    return index;
}

} // namespace

// Works in place and splits at the first tab. "&Open\tCtrl+O" with nLength 12 has its tab at 5, so
// the shortcut becomes "Ctrl+O" with length 6 and the label "&Open" with length 5, or "Open" with
// 4 once ampersands go. The shortcut buffer may be null; otherwise it must hold the whole tail and
// a terminator.
void CCtrlkitMenu::ProcessMenuText(BOOL bRemoveAmpersands, wchar_t* lpszText, long& nLength,
                                   wchar_t* lpszShortcut, long& nShortcutLength)
{
    nShortcutLength = 0;
    if (lpszShortcut)
        lpszShortcut[0] = L'\0';
    long tab = 0;
    while (tab < nLength && lpszText[tab] != L'\t')
        ++tab;
    if (tab < nLength) {
        if (lpszShortcut) {
            nShortcutLength = nLength - tab - 1;
            std::copy(lpszText + tab + 1, lpszText + nLength, lpszShortcut);
            lpszShortcut[nShortcutLength] = L'\0';
        }
        lpszText[tab] = L'\0';
        nLength = tab;
    }
    if (bRemoveAmpersands) {
        long kept = 0;
        for (long i = 0; i < nLength; ++i)
            if (lpszText[i] != L'&')
                lpszText[kept++] = lpszText[i];
        lpszText[kept] = L'\0';
        nLength = kept;
    }
}

// Returns the length without the terminator, 0 when nothing is found. nMax must be at least 1,
// since the buffer is emptied before the lookup.
long CCtrlkitMenu::GetItemText(UINT nItemID, wchar_t* lpszText, int nMax) const
{
    lpszText[0] = L'\0';
    int length = GetMenuString(nItemID, lpszText, nMax, MF_BYCOMMAND);
    if (length <= 0) {
        // A pop-up item carries its pop-up's handle as its id.
        const int count = GetMenuItemCount();
        for (int pos = 0; pos < count; ++pos) {
            // Items without a pop-up yield a null handle here, so an id of 0 is excluded;
            // otherwise it would match the first plain item.
            if (reinterpret_cast<UINT_PTR>(::GetSubMenu(m_hMenu, pos)) == static_cast<UINT_PTR>(nItemID) &&
                nItemID != 0) {
                length = GetMenuString(static_cast<UINT>(pos), lpszText, nMax, MF_BYPOSITION);
                break;
            }
        }
    }
    return std::max(length, 0);
}

// With a label 60 wide, a shortcut 40 wide, a column of 24, frames of 3 and a scroll bar of 17,
// the width is 24 + 60 + 12 + 40 + 12 + 17 = 165.
void CCtrlkitMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (!lpMeasureItemStruct)
        return;
    if (lpMeasureItemStruct->itemID == 0) {
        // Id 0 is a separator: with cyBorder2 at 2 its height is 5. The width is left as the
        // caller set it.
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(2 * ctrlkitData.cyBorder2 + 1);
        return;
    }
    wchar_t text[kTextMax];
    wchar_t shortcut[kTextMax];
    long length = GetItemText(lpMeasureItemStruct->itemID, text, kTextMax);
    long shortcutLength = 0;
    ProcessMenuText(TRUE, text, length, shortcut, shortcutLength);

    HDC screen = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(screen, ctrlkitData.fontMenu.GetSafeHandle());
    const int column = ImageColumnWidth();
    const int pad = 2 * (ctrlkitData.cyDlgFrame + ctrlkitData.cyBorder);
    const SIZE label = TextSize(screen, text, length);
    // The row is at least as high as the column is wide, so the image keeps its margins above and
    // below too.
    int height = std::max(static_cast<int>(label.cy) + pad, column);
    int width = column + label.cx + 4 * ctrlkitData.cxDlgFrame;
    if (shortcutLength > 0) {
        const SIZE keys = TextSize(screen, shortcut, shortcutLength);
        width += keys.cx + 4 * ctrlkitData.cxDlgFrame;
        height = std::max(height, static_cast<int>(keys.cy) + pad);
    }
    width += ctrlkitData.cxVScroll;
    SelectObject(screen, oldFont);
    ReleaseDC(nullptr, screen);
    lpMeasureItemStruct->itemWidth = static_cast<UINT>(width);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(height);
}

// Paints in layers: both backgrounds, the divider, the selection frame, the image or check mark,
// then the text. Later layers cover earlier ones, so the order matters. Pens, brushes and fonts
// are put back before returning, as the DC belongs to the caller.
void CCtrlkitMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !lpDrawItemStruct->hDC)
        return;
    HDC hdc = lpDrawItemStruct->hDC;
    const RECT r = lpDrawItemStruct->rcItem;
    const UINT state = lpDrawItemStruct->itemState;
    const UINT id = lpDrawItemStruct->itemID;
    const BOOL selected = (state & ODS_SELECTED) != 0;
    const BOOL enabled = (state & (ODS_GRAYED | ODS_DISABLED)) == 0;
    const int column = ImageColumnWidth();

    RECT left = r;
    left.right = std::min(r.right, r.left + column);
    FillRect(hdc, &left, ctrlkitData.hbrMenuImageBack);
    RECT rest = r;
    rest.left = left.right;
    FillRect(hdc, &rest, ctrlkitData.hbrMenuBack);
    HGDIOBJ oldPen = SelectObject(hdc, ctrlkitData.hpenMenuDivider);
    MoveToEx(hdc, r.left + column, r.top, nullptr);
    LineTo(hdc, r.left + column, r.bottom);

    if (id == 0) {
        const int y = (r.top + r.bottom) / 2;
        const int from =
            r.left + ctrlkitData.cyMenuImage + 4 * (ctrlkitData.cyDlgFrame + ctrlkitData.cyBorder);
        RECT line{from, y, r.right, y + 1};
        const COLORREF oldBk = SetBkColor(hdc, ctrlkitData.clr3DShadow);
        ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
        SetBkColor(hdc, oldBk);
        SelectObject(hdc, oldPen);
        return;
    }

    // Stays null until a brush is replaced, so that the restore below knows whether there is
    // anything to put back.
    HGDIOBJ oldBrush = nullptr;
    if (selected) {
        SelectObject(hdc, ctrlkitData.hpenMenuSelFrame);
        oldBrush = SelectObject(hdc, enabled ? ctrlkitData.hbrMenuSelBack : ctrlkitData.hbrMenuBack);
        Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    }

    // A stored image takes precedence: a checked item that has one shows the image and gets no
    // check box.
    const int image = FindImage(id);
    if (image >= 0) {
        HIMAGELIST list = enabled ? s_hImages : s_hDisabledImages;
        // Must match what was just painted in the column, because the image is copied over it as
        // an opaque block.
        HBRUSH background = !selected ? ctrlkitData.hbrMenuImageBack
                            : enabled ? ctrlkitData.hbrMenuSelBack
                                      : ctrlkitData.hbrMenuBack;
        DrawStoredImage(hdc, list, image, background, r, column);
    } else if (state & ODS_CHECKED) {
        RECT box{r.left, r.top, r.left + column, r.bottom};
        InflateRect(&box, -ctrlkitData.cxBorder2, -ctrlkitData.cyBorder2);
        SelectObject(hdc, ctrlkitData.hpenMenuSelFrame);
        HBRUSH fill = enabled    ? ctrlkitData.hbrMenuSelBack
                      : selected ? ctrlkitData.hbrMenuBack
                                 : ctrlkitData.hbrMenuImageBack;
        HGDIOBJ before = SelectObject(hdc, fill);
        // On a selected item the original brush was saved above, and before is then merely the
        // selection brush.
        if (!oldBrush)
            oldBrush = before;
        Rectangle(hdc, box.left, box.top, box.right, box.bottom);
        DrawCheckMark(hdc, box, enabled);
    }
    if (oldBrush)
        SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);

    wchar_t text[kTextMax];
    wchar_t shortcut[kTextMax];
    long length = GetItemText(id, text, kTextMax);
    long shortcutLength = 0;
    ProcessMenuText(TRUE, text, length, shortcut, shortcutLength);

    const COLORREF oldBk = SetBkColor(hdc, selected ? ctrlkitData.clrMenuSelBack : ctrlkitData.clrMenuBack);
    const CFont& font = (state & ODS_DEFAULT) ? ctrlkitData.fontMenuBold : ctrlkitData.fontMenu;
    HGDIOBJ oldFont = SelectObject(hdc, font.GetSafeHandle());
    DrawLabel(hdc, text, length, r.left + column + 4 * ctrlkitData.cxDlgFrame, r, enabled);
    if (shortcutLength > 0) {
        const SIZE keys = TextSize(hdc, shortcut, shortcutLength);
        // Right-aligned, leaving free at the edge the scroll bar width that MeasureItem added.
        DrawLabel(hdc, shortcut, shortcutLength, r.right - ctrlkitData.cxVScroll - keys.cx, r, enabled);
    }
    SelectObject(hdc, oldFont);
    SetBkColor(hdc, oldBk);
}

int CCtrlkitMenu::FindImage(UINT nID)
{
    const auto found = s_mapImages.find(nID);
    return found == s_mapImages.end() ? -1 : found->second;
}

// The first bar to bring a command wins; later images for the same id are ignored. FALSE means
// that the bar or its images were unusable or the lists could not be made; TRUE does not promise
// that anything was added.
BOOL CCtrlkitMenu::AppendImages2Storage(CToolBar* pBar)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return FALSE;
    CToolBarCtrl& ctrl = pBar->GetToolBarCtrl();
    CImageList* normal = ctrl.GetImageList();
    if (!normal || !normal->GetSafeHandle() || normal->GetImageCount() == 0)
        return FALSE;
    CImageList* disabled = ctrl.GetDisabledImageList();
    HIMAGELIST hNormal = normal->GetSafeHandle();
    HIMAGELIST hDisabled = disabled && disabled->GetSafeHandle() ? disabled->GetSafeHandle() : hNormal;

    if (!s_hImages || !s_hDisabledImages) {
        // Duplicating and then emptying yields lists with the bar's image size and colour depth,
        // so the first bar sets the stored size for later ones.
        HIMAGELIST a = ImageList_Duplicate(hNormal);
        HIMAGELIST b = ImageList_Duplicate(hDisabled);
        if (!a || !b) {
            if (a)
                ImageList_Destroy(a);
            if (b)
                ImageList_Destroy(b);
            return FALSE;
        }
        ImageList_RemoveAll(a);
        ImageList_RemoveAll(b);
        s_hImages = a;
        s_hDisabledImages = b;
    }

    const int normalCount = ImageList_GetImageCount(hNormal);
    const int disabledCount = ImageList_GetImageCount(hDisabled);
    const int buttons = ctrl.GetButtonCount();
    int k = 0;
    for (int i = 0; i < buttons; ++i) {
        TBBUTTON button{};
        if (!ctrl.GetButton(i, &button) || (button.fsStyle & TBSTYLE_SEP))
            continue;
        // Images are counted by position among the non-separator buttons, not taken from the
        // button's own image number: in New, separator, Open, the command Open gets image 1. The
        // count advances even for commands skipped below, or later ones would take the wrong
        // picture.
        const int image = k++;
        const UINT id = static_cast<UINT>(button.idCommand);
        if (s_mapImages.count(id))
            continue;
        // A command past the end of the lists has no image rather than someone else's.
        if (image >= normalCount || image >= disabledCount)
            continue;
        const int index = CopyImage(hNormal, image, s_hImages);
        if (index < 0)
            continue;
        // Both lists keep the same number of images, so one index serves both.
        if (CopyImage(hDisabled, image, s_hDisabledImages) != index) {
            // The image to undo was the last one appended, so removing it shifts no index already
            // in the map; the disabled list is then cut to the same length.
            ImageList_Remove(s_hImages, index);
            ImageList_SetImageCount(s_hDisabledImages, static_cast<UINT>(ImageList_GetImageCount(s_hImages)));
            continue;
        }
        s_mapImages[id] = index;
    }
    return TRUE;
}

BOOL CCtrlkitMenu::AppendImages2Storage(CFrameWnd* pFrame)
{
    if (!pFrame || !pFrame->GetSafeHwnd())
        return FALSE;
    POSITION pos = pFrame->m_listControlBars.GetHeadPosition();
    while (pos) {
        auto* bar = static_cast<CObject*>(pFrame->m_listControlBars.GetNext(pos));
        if (bar && bar->IsKindOf(RUNTIME_CLASS(CToolBar)))
            AppendImages2Storage(static_cast<CToolBar*>(bar));
    }
    return TRUE;
}

// Empties the lists but keeps them, so later toolbars reuse the stored image size. The map goes
// too, since its indexes would point at removed images.
BOOL CCtrlkitMenu::ClearImageStorage()
{
    s_mapImages.clear();
    if (s_hImages)
        ImageList_RemoveAll(s_hImages);
    if (s_hDisabledImages)
        ImageList_RemoveAll(s_hDisabledImages);
    return TRUE;
}

// Visits the items of pMenu itself and does not descend into pop-ups. A nonzero answer to the
// query replaces the ordinary update for that item.
void ctrlkitUpdateMenu(CWnd* pTarget, CMenu* pMenu)
{
    if (!pTarget || !pMenu || !pMenu->GetSafeHmenu())
        return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_pOther = pTarget;
    state.m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue;
        const int before = pMenu->GetMenuItemCount();
        if (!pTarget->OnCmdMsg(0, kUpdateQueryCode, &state, nullptr))
            pTarget->OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // A handler that inserted or removed items here: go on after them, never past the end.
        const int change = pMenu->GetMenuItemCount() - before;
        if (change != 0) {
            // If the handler at index 2 adds 3 items, the index becomes 5 and the loop goes on at
            // 6. If it removes the only item at 0, the index is stored as -1 and the increment
            // wraps it back to 0.
            const int next = static_cast<int>(state.m_nIndex) + change;
            state.m_nIndex = static_cast<UINT>(std::max(next, -1));
            state.m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
        }
    }
}

// Searches depth first, so a match inside an earlier pop-up comes before a later one on this
// level. The text must match exactly, with its ampersands and any tab part; null when nothing
// matches.
CMenu* ctrlkitGetSubMenu(CMenu* pMenu, const CString& strText)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return nullptr;
    const int count = pMenu->GetMenuItemCount();
    for (int pos = 0; pos < count; ++pos) {
        CMenu* popup = pMenu->GetSubMenu(pos);
        if (!popup)
            continue;
        CString text;
        pMenu->GetMenuString(static_cast<UINT>(pos), text, MF_BYPOSITION);
        if (text == strText)
            return popup;
        if (CMenu* found = ctrlkitGetSubMenu(popup, strText))
            return found;
    }
    return nullptr;
}
