/*
 * Caches system colours, brushes, metrics, fonts and cursors in one global object, with the menu
 * colours, pens and brushes derived from them. UpdateAll fills it and may be called again to
 * refresh; DeleteAll releases the created fonts, pens and brushes. Tables of member pointers drive
 * the colour, brush and metric loops, so a new value needs a member and a table row. The custom
 * menu part reads colours and metrics, so it must be updated after them. Stock and system objects
 * are merely referenced.
 */
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include "CtrlkitModule.h"

#include <ctrlkit/ctrlkitres.h>
#include <platform/gdiobjects.h>
#include <platform/input.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>

#include <cstdlib>

// Built during static initialisation with null handles; the values arrive with UpdateAll.
CTRLKIT_DATA_VALUES ctrlkitData;

namespace {

// The 25 colours and brushes in member order, with their system index.
template <class T> struct SysColorSlot
{
    // A pointer to member, so one loop can fill different fields of the same type.
    T CTRLKIT_DATA_VALUES::*member;
    int index;
};

// Some rows share a system index, for instance COLOR_3DFACE and COLOR_BTNFACE, so those members
// end up equal.
constexpr SysColorSlot<COLORREF> kColors[] = {
    {&CTRLKIT_DATA_VALUES::clrBtnShadow, COLOR_BTNSHADOW},
    {&CTRLKIT_DATA_VALUES::clrBtnDkShadow, COLOR_3DDKSHADOW},
    {&CTRLKIT_DATA_VALUES::clrBtnFace, COLOR_BTNFACE},
    {&CTRLKIT_DATA_VALUES::clrBtnHilite, COLOR_BTNHIGHLIGHT},
    {&CTRLKIT_DATA_VALUES::clrActiveBorder, COLOR_ACTIVEBORDER},
    {&CTRLKIT_DATA_VALUES::clrActiveCaption, COLOR_ACTIVECAPTION},
    {&CTRLKIT_DATA_VALUES::clrInactiveBorder, COLOR_INACTIVEBORDER},
    {&CTRLKIT_DATA_VALUES::clrInactiveCaption, COLOR_INACTIVECAPTION},
    {&CTRLKIT_DATA_VALUES::clrBackground, COLOR_BACKGROUND},
    {&CTRLKIT_DATA_VALUES::clrCaptionText, COLOR_CAPTIONTEXT},
    {&CTRLKIT_DATA_VALUES::clrWindow, COLOR_WINDOW},
    {&CTRLKIT_DATA_VALUES::clrWindowFrame, COLOR_WINDOWFRAME},
    {&CTRLKIT_DATA_VALUES::clrWindowText, COLOR_WINDOWTEXT},
    {&CTRLKIT_DATA_VALUES::clrGrayText, COLOR_GRAYTEXT},
    {&CTRLKIT_DATA_VALUES::clrHighlightText, COLOR_HIGHLIGHTTEXT},
    {&CTRLKIT_DATA_VALUES::clrBtnText, COLOR_BTNTEXT},
    {&CTRLKIT_DATA_VALUES::clrMenuText, COLOR_MENUTEXT},
    {&CTRLKIT_DATA_VALUES::clrMenu, COLOR_MENU},
    {&CTRLKIT_DATA_VALUES::clrMenuHilight, COLOR_MENUHILIGHT},
    {&CTRLKIT_DATA_VALUES::clrMenuBar, COLOR_MENUBAR},
    {&CTRLKIT_DATA_VALUES::clr3DShadow, COLOR_3DSHADOW},
    {&CTRLKIT_DATA_VALUES::clr3DHilight, COLOR_3DHILIGHT},
    {&CTRLKIT_DATA_VALUES::clr3DLight, COLOR_3DLIGHT},
    {&CTRLKIT_DATA_VALUES::clr3DFace, COLOR_3DFACE},
    {&CTRLKIT_DATA_VALUES::clrHighlight, COLOR_HIGHLIGHT},
};

// The constructor also walks this table to null the brushes, so a row left out here would leave
// its member unset.
constexpr SysColorSlot<HBRUSH> kBrushes[] = {
    {&CTRLKIT_DATA_VALUES::hbrBtnShadow, COLOR_BTNSHADOW},
    {&CTRLKIT_DATA_VALUES::hbrBtnDkShadow, COLOR_3DDKSHADOW},
    {&CTRLKIT_DATA_VALUES::hbrBtnFace, COLOR_BTNFACE},
    {&CTRLKIT_DATA_VALUES::hbrBtnHilite, COLOR_BTNHIGHLIGHT},
    {&CTRLKIT_DATA_VALUES::hbrActiveBorder, COLOR_ACTIVEBORDER},
    {&CTRLKIT_DATA_VALUES::hbrActiveCaption, COLOR_ACTIVECAPTION},
    {&CTRLKIT_DATA_VALUES::hbrInactiveBorder, COLOR_INACTIVEBORDER},
    {&CTRLKIT_DATA_VALUES::hbrInactiveCaption, COLOR_INACTIVECAPTION},
    {&CTRLKIT_DATA_VALUES::hbrBackground, COLOR_BACKGROUND},
    {&CTRLKIT_DATA_VALUES::hbrCaptionText, COLOR_CAPTIONTEXT},
    {&CTRLKIT_DATA_VALUES::hbrWindow, COLOR_WINDOW},
    {&CTRLKIT_DATA_VALUES::hbrWindowFrame, COLOR_WINDOWFRAME},
    {&CTRLKIT_DATA_VALUES::hbrWindowText, COLOR_WINDOWTEXT},
    {&CTRLKIT_DATA_VALUES::hbrGrayText, COLOR_GRAYTEXT},
    {&CTRLKIT_DATA_VALUES::hbrHighlightText, COLOR_HIGHLIGHTTEXT},
    {&CTRLKIT_DATA_VALUES::hbrBtnText, COLOR_BTNTEXT},
    {&CTRLKIT_DATA_VALUES::hbrMenuText, COLOR_MENUTEXT},
    {&CTRLKIT_DATA_VALUES::hbrMenu, COLOR_MENU},
    {&CTRLKIT_DATA_VALUES::hbrMenuHilight, COLOR_MENUHILIGHT},
    {&CTRLKIT_DATA_VALUES::hbrMenuBar, COLOR_MENUBAR},
    {&CTRLKIT_DATA_VALUES::hbr3DShadow, COLOR_3DSHADOW},
    {&CTRLKIT_DATA_VALUES::hbr3DHilight, COLOR_3DHILIGHT},
    {&CTRLKIT_DATA_VALUES::hbr3DLight, COLOR_3DLIGHT},
    {&CTRLKIT_DATA_VALUES::hbr3DFace, COLOR_3DFACE},
    {&CTRLKIT_DATA_VALUES::hbrHighlight, COLOR_HIGHLIGHT},
};

struct MetricSlot
{
    int CTRLKIT_DATA_VALUES::*member;
    int index;
};

// cxBorder2 and cyBorder2 are derived, not read.
constexpr MetricSlot kMetrics[] = {
    {&CTRLKIT_DATA_VALUES::cxIcon, SM_CXICON},
    {&CTRLKIT_DATA_VALUES::cyIcon, SM_CYICON},
    {&CTRLKIT_DATA_VALUES::cxSmIcon, SM_CXSMICON},
    {&CTRLKIT_DATA_VALUES::cySmIcon, SM_CYSMICON},
    {&CTRLKIT_DATA_VALUES::cxBorder, SM_CXBORDER},
    {&CTRLKIT_DATA_VALUES::cyBorder, SM_CYBORDER},
    {&CTRLKIT_DATA_VALUES::cxEdge, SM_CXEDGE},
    {&CTRLKIT_DATA_VALUES::cyEdge, SM_CYEDGE},
    {&CTRLKIT_DATA_VALUES::cxDlgFrame, SM_CXDLGFRAME},
    {&CTRLKIT_DATA_VALUES::cyDlgFrame, SM_CYDLGFRAME},
    {&CTRLKIT_DATA_VALUES::cxFixedFrame, SM_CXFIXEDFRAME},
    {&CTRLKIT_DATA_VALUES::cyFixedFrame, SM_CYFIXEDFRAME},
    {&CTRLKIT_DATA_VALUES::cxFrame, SM_CXFRAME},
    {&CTRLKIT_DATA_VALUES::cyFrame, SM_CYFRAME},
    {&CTRLKIT_DATA_VALUES::cxSizeFrame, SM_CXSIZEFRAME},
    {&CTRLKIT_DATA_VALUES::cySizeFrame, SM_CYSIZEFRAME},
    {&CTRLKIT_DATA_VALUES::cxSize, SM_CXSIZE},
    {&CTRLKIT_DATA_VALUES::cySize, SM_CYSIZE},
    {&CTRLKIT_DATA_VALUES::cxSmSize, SM_CXSMSIZE},
    {&CTRLKIT_DATA_VALUES::cySmSize, SM_CYSMSIZE},
    {&CTRLKIT_DATA_VALUES::cxVScroll, SM_CXVSCROLL},
    {&CTRLKIT_DATA_VALUES::cyHScroll, SM_CYHSCROLL},
    {&CTRLKIT_DATA_VALUES::cyMenu, SM_CYMENU},
    {&CTRLKIT_DATA_VALUES::cxMenuCheck, SM_CXMENUCHECK},
    {&CTRLKIT_DATA_VALUES::cyMenuCheck, SM_CYMENUCHECK},
    {&CTRLKIT_DATA_VALUES::cxMenuSize, SM_CXMENUSIZE},
    {&CTRLKIT_DATA_VALUES::cyMenuSize, SM_CYMENUSIZE},
    {&CTRLKIT_DATA_VALUES::cxHThumb, SM_CXHTHUMB},
    {&CTRLKIT_DATA_VALUES::cyVThumb, SM_CYVTHUMB},
    {&CTRLKIT_DATA_VALUES::cyCaption, SM_CYCAPTION},
    {&CTRLKIT_DATA_VALUES::cySmCaption, SM_CYSMCAPTION},
};

// Cursors are stored as groups, hence RT_GROUP_CURSOR for the search. The search starts from the
// current module state, so callers switch to this library's state first.
HCURSOR LoadLibraryCursor(UINT id)
{
    return ::LoadCursor(AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_CURSOR), MAKEINTRESOURCE(id));
}

// Takes the handle by reference so that nulling reaches the member; a second call then does
// nothing. The object must not be selected into a DC at that time.
template <class H> void DeleteOwned(H& handle)
{
    if (handle) {
        ::DeleteObject(handle);
        handle = nullptr;
    }
}

} // namespace

CTRLKIT_DATA_VALUES::CTRLKIT_DATA_VALUES()
{
    // Raw handles start out null because the first UpdateAll deletes before it creates and would
    // otherwise act on garbage. Colours and metrics get their values from the update methods.
    for (const auto& slot : kBrushes)
        this->*slot.member = nullptr;
    hcurWait = hcurArrow = hcurIBeam = hcurSize = hcurSizeAll = nullptr;
    hcurSizeNESW = hcurSizeNS = hcurSizeNWSE = hcurSizeWE = nullptr;
    hcurSplitRow = hcurSplitColumn = hcurSplitCross = hcurArrowMove = hcurCross = nullptr;
    hfontAnsiFixed = hfontAnsiVar = hfontGui = nullptr;
    hbrMenuImageBack = hbrMenuBack = hbrMenuSelFrame = hbrMenuSelBack = nullptr;
    hpenMenuDivider = hpenMenuSelFrame = nullptr;
}

// Does not release the raw pens and brushes, so DeleteAll has to run before, as ExitInstance does.
CTRLKIT_DATA_VALUES::~CTRLKIT_DATA_VALUES() = default;

// Colours and metrics must come before the last step, which derives its colours, pens and sizes
// from them.
void CTRLKIT_DATA_VALUES::UpdateAll()
{
    UpdateColors();
    UpdateBrushes();
    UpdateMetrics();
    UpdateFonts();
    UpdateCursors();
    UpdateCustomUI();
}

void CTRLKIT_DATA_VALUES::UpdateColors()
{
    for (const auto& slot : kColors)
        this->*slot.member = ::GetSysColor(slot.index);
}

// GetSysColorBrush returns brushes owned by the system, so they are simply overwritten and not
// passed to DeleteObject.
void CTRLKIT_DATA_VALUES::UpdateBrushes()
{
    for (const auto& slot : kBrushes)
        this->*slot.member = ::GetSysColorBrush(slot.index);
}

void CTRLKIT_DATA_VALUES::UpdateMetrics()
{
    for (const auto& slot : kMetrics)
        this->*slot.member = ::GetSystemMetrics(slot.index);
    // Twice the border just read: a border of 1 gives 2.
    cxBorder2 = 2 * cxBorder;
    cyBorder2 = 2 * cyBorder;
}

// The old fonts go first because a CFont that still holds a handle cannot take a new one.
void CTRLKIT_DATA_VALUES::UpdateFonts()
{
    DeleteFonts();
    CreateFonts();
}

void CTRLKIT_DATA_VALUES::UpdateCursors()
{
    DeleteCursors();
    CreateCursors();
}

void CTRLKIT_DATA_VALUES::UpdateCustomUI()
{
    // Releases the previous set before the handles are overwritten, or each refresh would leak six
    // GDI objects.
    DeleteCustomUI();
    cxSplitter = 5;
    // With a dialog frame of 3 and cxBorder2 at 2 this is 3 + 2 * 2 = 7.
    cxGripperLine = cxDlgFrame + 2 * cxBorder2;
    // Follows the check mark size but does not fall below 16: a check of 13 gives 16, one of 20
    // gives 20.
    cxMenuImage = cxMenuCheck >= 16 ? cxMenuCheck : 16;
    cyMenuImage = cyMenuCheck >= 16 ? cyMenuCheck : 16;
    clrMenuBack = clrMenu;
    clrMenuImageBack = clrMenuBar;
    clrMenuSelFrame = clrMenuHilight;
    // Fixed, unlike the three copied above, so the selection background does not follow the system
    // colours.
    clrMenuSelBack = RGB(255, 225, 172);
    CreateCustomUI();
}

// Leaves colours, metrics and system brushes alone. Handles are nulled as they go, so a second
// call finds nothing to delete and UpdateAll can fill the object again.
void CTRLKIT_DATA_VALUES::DeleteAll()
{
    DeleteFonts();
    DeleteCursors();
    DeleteCustomUI();
}

void CTRLKIT_DATA_VALUES::CreateFonts()
{
    hfontGui = reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    hfontAnsiFixed = reinterpret_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT));
    hfontAnsiVar = reinterpret_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));

    // Zeroed first: a failed call then leaves defaults, not whatever the stack held.
    NONCLIENTMETRICS ncm = {};
    // The system uses this size to tell which structure layout the caller has, so the field and
    // the call's argument must agree.
    ncm.cbSize = NONCLIENTMETRICS_PLATFORM_SIZE_NO_PADDING;
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, NONCLIENTMETRICS_PLATFORM_SIZE_NO_PADDING, &ncm, 0);

    fontMenu.CreateFontIndirect(&ncm.lfMenuFont);
    // lfHeight is negative when it gives the character height, so -12 is kept as 12; fontVerdana
    // negates it again to match the menu font.
    nMenuFontHeight = std::abs(ncm.lfMenuFont.lfHeight);
    // The same structure is reused, so the normal font has to be created before the weight is
    // changed.
    ncm.lfMenuFont.lfWeight = FW_BOLD;
    fontMenuBold.CreateFontIndirect(&ncm.lfMenuFont);
    fontVerdana.CreateFont(-nMenuFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                           L"Verdana");
}

void CTRLKIT_DATA_VALUES::DeleteFonts()
{
    // Stock fonts belong to the system.
    hfontAnsiFixed = hfontAnsiVar = hfontGui = nullptr;
    if (fontMenu.GetSafeHandle())
        fontMenu.DeleteObject();
    if (fontMenuBold.GetSafeHandle())
        fontMenuBold.DeleteObject();
    if (fontVerdana.GetSafeHandle())
        fontVerdana.DeleteObject();
}

void CTRLKIT_DATA_VALUES::CreateCursors()
{
    // A null module selects the predefined cursors, which are shared by the system, so
    // DeleteCursors just forgets them.
    hcurWait = ::LoadCursor(nullptr, IDC_WAIT);
    hcurArrow = ::LoadCursor(nullptr, IDC_ARROW);
    hcurIBeam = ::LoadCursor(nullptr, IDC_IBEAM);
    hcurSize = ::LoadCursor(nullptr, IDC_SIZE);
    hcurSizeAll = ::LoadCursor(nullptr, IDC_SIZEALL);
    hcurSizeNESW = ::LoadCursor(nullptr, IDC_SIZENESW);
    hcurSizeNS = ::LoadCursor(nullptr, IDC_SIZENS);
    hcurSizeNWSE = ::LoadCursor(nullptr, IDC_SIZENWSE);
    hcurSizeWE = ::LoadCursor(nullptr, IDC_SIZEWE);

    // From here to the end of the function resources are looked up in this library; the previous
    // state returns on exit.
    AFX_MANAGE_STATE(CtrlkitModuleState());
    hcurSplitRow = LoadLibraryCursor(IDC_CTRLKIT_SPLITROW);
    hcurSplitColumn = LoadLibraryCursor(IDC_CTRLKIT_SPLITCOLUMN);
    hcurSplitCross = LoadLibraryCursor(IDC_CTRLKIT_SPLITCROSS);
    hcurArrowMove = LoadLibraryCursor(IDC_CTRLKIT_ARROWMOVE);
    hcurCross = LoadLibraryCursor(IDC_CTRLKIT_CROSS);
}

void CTRLKIT_DATA_VALUES::DeleteCursors()
{
    hcurWait = hcurArrow = hcurIBeam = hcurSize = hcurSizeAll = nullptr;
    hcurSizeNESW = hcurSizeNS = hcurSizeNWSE = hcurSizeWE = nullptr;

    AFX_MANAGE_STATE(CtrlkitModuleState());
    for (HCURSOR* own : {&hcurSplitRow, &hcurSplitColumn, &hcurSplitCross, &hcurArrowMove, &hcurCross}) {
        if (*own) {
            ::DestroyCursor(*own);
            *own = nullptr;
        }
    }
}

void CTRLKIT_DATA_VALUES::CreateCustomUI()
{
    // The handles are overwritten without a check, so DeleteCustomUI must have run since the last
    // creation.
    hbrMenuImageBack = ::CreateSolidBrush(clrMenuImageBack);
    hbrMenuBack = ::CreateSolidBrush(clrMenuBack);
    hpenMenuDivider = ::CreatePen(PS_SOLID, 1, clr3DShadow);
    hbrMenuSelFrame = ::CreateSolidBrush(clrMenuSelFrame);
    hpenMenuSelFrame = ::CreatePen(PS_SOLID, 1, clrMenuSelFrame);
    hbrMenuSelBack = ::CreateSolidBrush(clrMenuSelBack);
}

void CTRLKIT_DATA_VALUES::DeleteCustomUI()
{
    DeleteOwned(hbrMenuImageBack);
    DeleteOwned(hbrMenuBack);
    DeleteOwned(hpenMenuDivider);
    DeleteOwned(hbrMenuSelFrame);
    DeleteOwned(hpenMenuSelFrame);
    DeleteOwned(hbrMenuSelBack);
}
