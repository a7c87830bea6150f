/*
 * Keeps a frame's window placement in the application profile and supplies stateless helpers for
 * indicator texts and docking rectangles. StorePlacement writes the placement through
 * FormatWindowPos, and RestorePlacement reads it back through ParseWindowPos, so the two text
 * functions must agree on the order of the ten numbers. MenuCommandText finds the text of a
 * command that SetIndicatorPane can then put in a status bar pane. DockRectBeside turns the place
 * of a neighbouring bar into a rectangle for docking.
 */
#include "CCLFrameShared.h"

#include <afx/CMenu.h>
#include <afx/CStatusBar.h>
#include <afx/CToolBar.h>

#include <cerrno>
#include <climits>
#include <cwchar>

namespace ctrlkit_frame {

namespace {

// Section and entry names shared by storing and restoring; they must stay the same for saved
// placements to be found.
const wchar_t kSection[] = L"Settings";
const wchar_t kWindowPos[] = L"WindowPos";
const wchar_t kShowMax[] = L"ShowMax";

// Window coordinates stay within what a 16-bit position can say; anything beyond is a damaged value.
constexpr long kCoordLimit = 32767;

} // namespace

// The numbers are flags, show command, minimised x and y, maximised x and y, then left, top, right
// and bottom. "0,1,-1,-1,-1,-1,100,100,900,700" is a normal window of 800 by 600. On failure
// placement is left untouched.
BOOL ParseWindowPos(const CString& text, WINDOWPLACEMENT& placement)
{
    long values[10] = {};
    const wchar_t* p = text;
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            if (*p != L',')
                return FALSE;
            ++p;
        }
        // wcstol would skip leading blanks; the written form has none.
        if (!(*p == L'-' || (*p >= L'0' && *p <= L'9')))
            return FALSE;
        wchar_t* end = nullptr;
        // wcstol sets errno only on an error, so an old ERANGE would otherwise reject a good
        // number. The test of end catches a lone minus sign.
        errno = 0;
        const long v = std::wcstol(p, &end, 10);
        if (end == p || errno == ERANGE)
            return FALSE;
        values[i] = v;
        p = end;
    }
    // Anything after the tenth number, even a trailing comma, makes the text invalid.
    if (*p != L'\0')
        return FALSE;
    // Starts at 2 because flags and show command are not coordinates. 40000 fails here, -32767
    // just passes.
    for (int i = 2; i < 10; ++i)
        if (values[i] < -kCoordLimit || values[i] > kCoordLimit)
            return FALSE;
    // Flags and show command are replaced when the placement is applied; only the positions matter.
    if (values[8] <= values[6] || values[9] <= values[7])
        return FALSE;
    placement = WINDOWPLACEMENT{};
    // SetWindowPlacement requires the length to be filled in.
    placement.length = sizeof(WINDOWPLACEMENT);
    placement.flags = static_cast<UINT>(values[0]);
    placement.showCmd = static_cast<UINT>(values[1]);
    placement.ptMinPosition.x = static_cast<int>(values[2]);
    placement.ptMinPosition.y = static_cast<int>(values[3]);
    placement.ptMaxPosition.x = static_cast<int>(values[4]);
    placement.ptMaxPosition.y = static_cast<int>(values[5]);
    placement.rcNormalPosition.left = static_cast<int>(values[6]);
    placement.rcNormalPosition.top = static_cast<int>(values[7]);
    placement.rcNormalPosition.right = static_cast<int>(values[8]);
    placement.rcNormalPosition.bottom = static_cast<int>(values[9]);
    return TRUE;
}

CString FormatWindowPos(const WINDOWPLACEMENT& wp)
{
    CString text;
    text.Format(L"%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", wp.flags, wp.showCmd, wp.ptMinPosition.x,
                wp.ptMinPosition.y, wp.ptMaxPosition.x, wp.ptMaxPosition.y, wp.rcNormalPosition.left,
                wp.rcNormalPosition.top, wp.rcNormalPosition.right, wp.rcNormalPosition.bottom);
    return text;
}

void RestorePlacement(CWnd* pFrame, CWinApp* pApp)
{
    if (!pApp)
        return;
    // Only 0 and 1 are ever written; anything else counts as the first start's default.
    UINT showMax = pApp->GetProfileInt(kSection, kShowMax, 1);
    if (showMax > 1)
        showMax = 1;
    const CString text = pApp->GetProfileString(kSection, kWindowPos, L"");
    WINDOWPLACEMENT wp{};
    if (!text.IsEmpty() && ParseWindowPos(text, wp)) {
        // Never come back minimised or hidden: the program's own show command decides.
        wp.flags = 0;
        // Uses the show command as the program was started with; it is changed only below. The
        // frame thus gets its normal rectangle first and returns to it when it leaves the
        // maximised state.
        wp.showCmd = static_cast<UINT>(pApp->m_nCmdShow);
        pFrame->SetWindowPlacement(&wp);
    }
    if (showMax != 0)
        pApp->m_nCmdShow = SW_SHOWMAXIMIZED;
}

void StorePlacement(CWnd* pFrame, CWinApp* pApp)
{
    if (!pApp)
        return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    // If the placement cannot be read, the values stored earlier stay.
    if (!pFrame->GetWindowPlacement(&wp))
        return;
    // A frame closed while minimised is stored as not maximised. The rectangle written next is the
    // normal one, even when the frame is maximised.
    pApp->WriteProfileInt(kSection, kShowMax, wp.showCmd == SW_SHOWMAXIMIZED ? 1 : 0);
    pApp->WriteProfileString(kSection, kWindowPos, FormatWindowPos(wp));
}

BOOL MenuCommandText(HMENU hMenu, UINT nCommandID, CString& text)
{
    if (!hMenu || !::IsMenu(hMenu))
        return FALSE;
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        // Top-level entries without a pop-up are skipped; only commands inside pop-ups are
        // searched.
        HMENU hPopup = ::GetSubMenu(hMenu, i);
        if (!hPopup)
            continue;
        CMenu* pPopup = CMenu::FromHandle(hPopup);
        CString item;
        // An empty text counts as not found, and the search goes on in the next pop-up.
        if (pPopup->GetMenuString(nCommandID, item, MF_BYCOMMAND) <= 0)
            continue;
        // "&Open\tCtrl+O" becomes "Open". The caller's text is written only on success.
        const int tab = item.Find(L'\t');
        if (tab >= 0)
            item = item.Left(tab);
        item.Remove(L'&');
        text = item;
        return TRUE;
    }
    return FALSE;
}

void SetIndicatorPane(CStatusBar* pBar, const CString& text, UINT nIndicatorID)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    const int index = pBar->CommandToIndex(nIndicatorID);
    // The status bar has no pane for this indicator, so there is nothing to set.
    if (index < 0)
        return;
    CString pane;
    pane.LoadString(nIndicatorID);
    // Trailing blanks in the indicator string, often there to widen the pane, are replaced by one:
    // "Zoom   " and "100%" give "Zoom 100%".
    pane.TrimRight();
    pane += L" ";
    pane += text;
    pBar->SetPaneText(index, pane, TRUE);
    pBar->UpdateWindow();
}

CRect DockRectBeside(CToolBar* pBar, CToolBar* pNeighbour, Beside where)
{
    // Without a neighbour the bar's own present place is the reference.
    CToolBar* pRef = pNeighbour ? pNeighbour : pBar;
    CRect ref;
    pRef->GetWindowRect(&ref);
    if (ref.IsRectEmpty()) {
        // Hidden or not laid out yet: the size it would have, at its corner.
        const CSize size = pRef->CalcFixedLayout(FALSE, TRUE);
        ref.right = ref.left + size.cx;
        ref.bottom = ref.top + size.cy;
    }
    // The size is the bar's own horizontal one; the neighbour only supplies the corner.
    const CSize size = pBar->CalcFixedLayout(FALSE, TRUE);
    CPoint topLeft;
    switch (where) {
    case Beside::Right:
        topLeft = CPoint(ref.right + 1, ref.top);
        break;
    case Beside::Left:
        // Starts one pixel before the neighbour and is not moved by the bar's own width: with the
        // neighbour at 200 and a bar 150 wide it spans 199 to 349.
        topLeft = CPoint(ref.left - 1, ref.top);
        break;
    case Beside::Below:
        topLeft = CPoint(ref.left, ref.bottom + 1);
        break;
    }
    return CRect(topLeft, size);
}

} // namespace ctrlkit_frame
