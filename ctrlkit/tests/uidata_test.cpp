// The shared UI data read back against the system, and re-read when the system colours change.

#include "support/CtrlkitStarted.h"

#include <afx/CWnd.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/gdiobjects.h>
#include <platform/images.h>
#include <platform/input.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>
#include <platform/window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// Ties one colour field and one brush field, through member pointers, to the system index both
// must come from, so a single loop can check the whole table.
struct ColorCase
{
    const char* name;
    COLORREF CTRLKIT_DATA_VALUES::*colour;
    HBRUSH CTRLKIT_DATA_VALUES::*brush;
    int index;
};

// Several rows share an index on purpose: BtnFace and 3DFace both read COLOR_BTNFACE, and the
// shadow and highlight pairs do likewise. A field that is not listed here is not checked by the
// loop.
const ColorCase kColors[] = {
    {"BtnShadow", &CTRLKIT_DATA_VALUES::clrBtnShadow, &CTRLKIT_DATA_VALUES::hbrBtnShadow, COLOR_BTNSHADOW},
    {"BtnDkShadow", &CTRLKIT_DATA_VALUES::clrBtnDkShadow, &CTRLKIT_DATA_VALUES::hbrBtnDkShadow,
     COLOR_3DDKSHADOW},
    {"BtnFace", &CTRLKIT_DATA_VALUES::clrBtnFace, &CTRLKIT_DATA_VALUES::hbrBtnFace, COLOR_BTNFACE},
    {"BtnHilite", &CTRLKIT_DATA_VALUES::clrBtnHilite, &CTRLKIT_DATA_VALUES::hbrBtnHilite, COLOR_BTNHIGHLIGHT},
    {"ActiveCaption", &CTRLKIT_DATA_VALUES::clrActiveCaption, &CTRLKIT_DATA_VALUES::hbrActiveCaption,
     COLOR_ACTIVECAPTION},
    {"CaptionText", &CTRLKIT_DATA_VALUES::clrCaptionText, &CTRLKIT_DATA_VALUES::hbrCaptionText,
     COLOR_CAPTIONTEXT},
    {"Window", &CTRLKIT_DATA_VALUES::clrWindow, &CTRLKIT_DATA_VALUES::hbrWindow, COLOR_WINDOW},
    {"WindowFrame", &CTRLKIT_DATA_VALUES::clrWindowFrame, &CTRLKIT_DATA_VALUES::hbrWindowFrame,
     COLOR_WINDOWFRAME},
    {"WindowText", &CTRLKIT_DATA_VALUES::clrWindowText, &CTRLKIT_DATA_VALUES::hbrWindowText,
     COLOR_WINDOWTEXT},
    {"GrayText", &CTRLKIT_DATA_VALUES::clrGrayText, &CTRLKIT_DATA_VALUES::hbrGrayText, COLOR_GRAYTEXT},
    {"Menu", &CTRLKIT_DATA_VALUES::clrMenu, &CTRLKIT_DATA_VALUES::hbrMenu, COLOR_MENU},
    {"MenuHilight", &CTRLKIT_DATA_VALUES::clrMenuHilight, &CTRLKIT_DATA_VALUES::hbrMenuHilight,
     COLOR_MENUHILIGHT},
    {"MenuBar", &CTRLKIT_DATA_VALUES::clrMenuBar, &CTRLKIT_DATA_VALUES::hbrMenuBar, COLOR_MENUBAR},
    {"3DShadow", &CTRLKIT_DATA_VALUES::clr3DShadow, &CTRLKIT_DATA_VALUES::hbr3DShadow, COLOR_BTNSHADOW},
    {"3DHilight", &CTRLKIT_DATA_VALUES::clr3DHilight, &CTRLKIT_DATA_VALUES::hbr3DHilight, COLOR_BTNHIGHLIGHT},
    {"3DLight", &CTRLKIT_DATA_VALUES::clr3DLight, &CTRLKIT_DATA_VALUES::hbr3DLight, COLOR_3DLIGHT},
    {"3DFace", &CTRLKIT_DATA_VALUES::clr3DFace, &CTRLKIT_DATA_VALUES::hbr3DFace, COLOR_BTNFACE},
    {"Highlight", &CTRLKIT_DATA_VALUES::clrHighlight, &CTRLKIT_DATA_VALUES::hbrHighlight, COLOR_HIGHLIGHT},
};

// The same idea for sizes: a member pointer and the GetSystemMetrics index its value must equal.
struct MetricCase
{
    const char* name;
    int CTRLKIT_DATA_VALUES::*field;
    int index;
};

// cxDlgFrame and cxFixedFrame are two fields for one metric, SM_CXDLGFRAME, so they must be equal.
const MetricCase kMetrics[] = {
    {"cxIcon", &CTRLKIT_DATA_VALUES::cxIcon, SM_CXICON},
    {"cySmIcon", &CTRLKIT_DATA_VALUES::cySmIcon, SM_CYSMICON},
    {"cxBorder", &CTRLKIT_DATA_VALUES::cxBorder, SM_CXBORDER},
    {"cyEdge", &CTRLKIT_DATA_VALUES::cyEdge, SM_CYEDGE},
    {"cxDlgFrame", &CTRLKIT_DATA_VALUES::cxDlgFrame, SM_CXDLGFRAME},
    {"cxFixedFrame", &CTRLKIT_DATA_VALUES::cxFixedFrame, SM_CXDLGFRAME},
    {"cySizeFrame", &CTRLKIT_DATA_VALUES::cySizeFrame, SM_CYFRAME},
    {"cxVScroll", &CTRLKIT_DATA_VALUES::cxVScroll, SM_CXVSCROLL},
    {"cyHScroll", &CTRLKIT_DATA_VALUES::cyHScroll, SM_CYHSCROLL},
    {"cyMenu", &CTRLKIT_DATA_VALUES::cyMenu, SM_CYMENU},
    {"cxMenuCheck", &CTRLKIT_DATA_VALUES::cxMenuCheck, SM_CXMENUCHECK},
    {"cyVThumb", &CTRLKIT_DATA_VALUES::cyVThumb, SM_CYVTHUMB},
    {"cyCaption", &CTRLKIT_DATA_VALUES::cyCaption, SM_CYCAPTION},
    {"cySmCaption", &CTRLKIT_DATA_VALUES::cySmCaption, SM_CYSMCAPTION},
};

TEST(SharedUiData, ColoursAndBrushesAreTheSystems)
{
    // Each test begins with this call so that the shared record is filled whichever test runs
    // first or alone.
    EnsureCtrlkitStarted();
    for (const ColorCase& c : kColors) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ctrlkitData.*c.colour, ::GetSysColor(c.index));
        // The handles themselves are compared: GetSysColorBrush returns the system's own brush, so
        // the record borrows these and must not delete them.
        EXPECT_EQ(ctrlkitData.*c.brush, ::GetSysColorBrush(c.index));
    }
}

TEST(SharedUiData, MetricsAreTheSystemsAndDerivedOnesFollow)
{
    EnsureCtrlkitStarted();
    for (const MetricCase& m : kMetrics) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(ctrlkitData.*m.field, ::GetSystemMetrics(m.index));
    }
    // From here on the values are computed from metrics, not read directly.
    EXPECT_EQ(ctrlkitData.cxBorder2, 2 * ::GetSystemMetrics(SM_CXBORDER));
    // For example, a dialog frame of 3 and a border of 1 give a gripper line of 3 + 4 * 1 = 7.
    EXPECT_EQ(ctrlkitData.cxGripperLine, ctrlkitData.cxDlgFrame + 4 * ctrlkitData.cxBorder);
    // Menu images have at least 16 pixels: a check mark of 15 gives 16, one of 20 gives 20.
    EXPECT_EQ(ctrlkitData.cxMenuImage, std::max(16, ::GetSystemMetrics(SM_CXMENUCHECK)));
    EXPECT_EQ(ctrlkitData.cyMenuImage, std::max(16, ::GetSystemMetrics(SM_CYMENUCHECK)));
    // A fixed colour of the library, the same whatever the system colours are.
    EXPECT_EQ(ctrlkitData.clrMenuSelBack, RGB(255, 225, 172));
}

TEST(SharedUiData, LibraryCursorsComeFromItsResourcesWithTheirHotSpots)
{
    EnsureCtrlkitStarted();
    struct Case
    {
        // The record's field, the resource id of the cursor and the hot spot its image must carry.
        HCURSOR CTRLKIT_DATA_VALUES::*field;
        int id;
        DWORD x, y;
    } cases[] = {
        {&CTRLKIT_DATA_VALUES::hcurSplitRow, 4005, 15, 14},
        {&CTRLKIT_DATA_VALUES::hcurSplitColumn, 4001, 15, 15},
        {&CTRLKIT_DATA_VALUES::hcurSplitCross, 4002, 15, 15},
        {&CTRLKIT_DATA_VALUES::hcurArrowMove, 4003, 14, 12},
        {&CTRLKIT_DATA_VALUES::hcurCross, 4000, 15, 15},
    };
    // The hot spot is read from the cursor's image in the library's resources (the handle keeps it
    // inside the window layer).
    HMODULE library = ::GetModuleHandle(L"ctrlkit");
    // The resources are looked up in the library's module, not in the test program, so the module
    // has to be loaded under this name.
    ASSERT_NE(library, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_NE(ctrlkitData.*c.field, nullptr);
        // A cursor resource is stored in two steps: the group under the known id lists the images,
        // and each image is a resource of its own with its own id.
        HRSRC group = ::FindResource(library, MAKEINTRESOURCE(c.id), RT_GROUP_CURSOR);
        ASSERT_NE(group, nullptr);
        const BYTE* dir = static_cast<const BYTE*>(::LockResource(::LoadResource(library, group)));
        // The group starts with a 6-byte header, followed by 14-byte entries that end in the image
        // id. For the first entry that is offset 6 + 12 = 18, low byte first.
        const WORD imageId = static_cast<WORD>(dir[18] | (dir[19] << 8));
        HRSRC image = ::FindResource(library, MAKEINTRESOURCE(imageId), RT_CURSOR);
        ASSERT_NE(image, nullptr);
        const BYTE* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(library, image)));
        // Image data of a cursor begins with two 16-bit numbers, the x and then the y of the hot
        // spot, low byte first; bytes 15, 0, 14, 0 mean (15, 14).
        EXPECT_EQ(static_cast<DWORD>(bytes[0] | (bytes[1] << 8)), c.x);
        EXPECT_EQ(static_cast<DWORD>(bytes[2] | (bytes[3] << 8)), c.y);
    }
    // Predefined cursors are shared by the system, so loading one again gives the same handle and
    // equality is a fair check.
    EXPECT_EQ(ctrlkitData.hcurArrow, ::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(ctrlkitData.hcurSizeWE, ::LoadCursor(nullptr, IDC_SIZEWE));
}

TEST(SharedUiData, FontsFollowTheMenuFont)
{
    EnsureCtrlkitStarted();
    NONCLIENTMETRICS ncm = {};
    // The size has to be set before the call, as SystemParametersInfo uses it to tell which layout
    // of the structure is meant.
    ncm.cbSize = NONCLIENTMETRICS_PLATFORM_SIZE_NO_PADDING;
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
    // Font heights are usually negative, meaning the height of the characters, and the record
    // keeps the size without the sign: -12 becomes 12. The Verdana font below is made with the
    // sign put back.
    EXPECT_EQ(ctrlkitData.nMenuFontHeight, std::abs(ncm.lfMenuFont.lfHeight));
    LOGFONT bold = {}, verdana = {};
    ASSERT_TRUE(ctrlkitData.fontMenuBold.GetLogFont(&bold));
    EXPECT_EQ(bold.lfWeight, 700);
    ASSERT_TRUE(ctrlkitData.fontVerdana.GetLogFont(&verdana));
    EXPECT_STREQ(verdana.lfFaceName, L"Verdana");
    EXPECT_EQ(verdana.lfHeight, -ctrlkitData.nMenuFontHeight);
    EXPECT_EQ(ctrlkitData.hfontGui, reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

TEST(SharedUiData, CustomObjectsAreReplacedNotAccumulated)
{
    EnsureCtrlkitStarted();
    // The old handles are kept before the update, since the record's fields are overwritten by it.
    const HBRUSH firstBrush = ctrlkitData.hbrMenuSelBack;
    const HPEN firstPen = ctrlkitData.hpenMenuDivider;
    ASSERT_EQ(::GetObjectType(firstBrush), static_cast<DWORD>(OBJ_BRUSH));
    ctrlkitData.UpdateCustomUI();
    // Handles may be re-used: an old one is either gone or now one of the new set.
    const void* fresh[] = {ctrlkitData.hbrMenuImageBack, ctrlkitData.hbrMenuBack,
                           ctrlkitData.hpenMenuDivider,  ctrlkitData.hbrMenuSelFrame,
                           ctrlkitData.hpenMenuSelFrame, ctrlkitData.hbrMenuSelBack};
    for (const void* old : {static_cast<const void*>(firstBrush), static_cast<const void*>(firstPen)}) {
        const bool reused = std::find(std::begin(fresh), std::end(fresh), old) != std::end(fresh);
        // GetObjectType returns 0 for a handle that no longer names an object, which is the sign
        // that the old one was deleted.
        EXPECT_TRUE(reused || ::GetObjectType(static_cast<HGDIOBJ>(const_cast<void*>(old))) == 0u);
    }
    EXPECT_EQ(::GetObjectType(ctrlkitData.hbrMenuSelBack), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(SharedUiData, DeleteAllOnAnEmptyRecordAndRefillAfterDeleteAll)
{
    EnsureCtrlkitStarted();
    // A record of its own is used, so that DeleteAll does not take the cursors and fonts from the
    // shared one that other tests read.
    CTRLKIT_DATA_VALUES empty;
    // Deleting before anything was filled in must be harmless and leave the handles null.
    empty.DeleteAll();
    EXPECT_EQ(empty.hcurCross, nullptr);
    EXPECT_EQ(empty.fontMenu.GetSafeHandle(), nullptr);
    EXPECT_EQ(empty.hbrMenuBack, nullptr);

    empty.UpdateAll();
    // Remembered to compare after the refill: the arrow is the system's shared cursor, so the same
    // handle must come back.
    const HCURSOR arrow = empty.hcurArrow;
    ASSERT_NE(empty.hcurCross, nullptr);
    empty.DeleteAll();
    EXPECT_EQ(empty.hcurArrow, nullptr);
    EXPECT_EQ(empty.hfontGui, nullptr);
    // The record forgets its handle to the stock font, but the font itself must live on for the
    // rest of the process.
    EXPECT_EQ(::GetObjectType(::GetStockObject(DEFAULT_GUI_FONT)), static_cast<DWORD>(OBJ_FONT))
        << "stock fonts are never deleted";
    empty.UpdateAll();
    EXPECT_EQ(empty.hcurArrow, arrow);
    EXPECT_NE(empty.hcurCross, nullptr);
    EXPECT_NE(empty.fontVerdana.GetSafeHandle(), nullptr);
}

// A top-level window that refreshes the record as the frames do.
class ColourListener : public CWnd
{
public:
    // Counts the messages, so the test can tell one notice for the whole change from one per
    // colour.
    int changes = 0;

protected:
    // Colours, system brushes and the library's own objects are refreshed by separate calls.
    // Without the last one hbrMenuBack, checked in the test below, would not be replaced.
    afx_msg void OnSysColorChange()
    {
        ++changes;
        ctrlkitData.UpdateColors();
        ctrlkitData.UpdateBrushes();
        ctrlkitData.UpdateCustomUI();
    }
    DECLARE_MESSAGE_MAP()
};

// The handler is reached through this map; without the entry the message would go to the default
// handling and the record would stay old.
BEGIN_MESSAGE_MAP(ColourListener, CWnd)
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

TEST(SharedUiData, ASystemColourChangeIsReadAgain)
{
    EnsureCtrlkitStarted();
    ColourListener listener;
    // It is a popup without a parent because WM_SYSCOLORCHANGE goes to top-level windows; a child
    // would have to be told by its parent.
    ASSERT_TRUE(
        listener.CreateEx(0, AfxRegisterWndClass(0), L"listener", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));

    const INT indices[] = {COLOR_BTNFACE, COLOR_MENU, COLOR_MENUHILIGHT, COLOR_WINDOW};
    // Every new value is different, so a field filled from the wrong index would show.
    COLORREF before[4], changed[4] = {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), RGB(1, 2, 3)};
    for (int i = 0; i < 4; ++i)
        before[i] = ::GetSysColor(indices[i]);
    // No messages are pumped after this call: the checks rely on the listener having run before it
    // returns.
    ASSERT_TRUE(::SetSysColors(4, indices, changed));

    EXPECT_EQ(listener.changes, 1);
    // One index can feed several fields: COLOR_BTNFACE sets both clrBtnFace and clr3DFace,
    // COLOR_MENU sets clrMenuBack, and COLOR_MENUHILIGHT sets clrMenuSelFrame.
    EXPECT_EQ(ctrlkitData.clrBtnFace, RGB(10, 20, 30));
    EXPECT_EQ(ctrlkitData.clr3DFace, RGB(10, 20, 30));
    EXPECT_EQ(ctrlkitData.clrMenuBack, RGB(40, 50, 60));
    EXPECT_EQ(ctrlkitData.clrMenuSelFrame, RGB(70, 80, 90));
    EXPECT_EQ(ctrlkitData.clrWindow, RGB(1, 2, 3));
    LOGBRUSH brush = {};
    // The colour is read out of the brush itself, which proves that the brush was made anew and
    // not just the colour field.
    ASSERT_TRUE(::GetObject(ctrlkitData.hbrMenuBack, sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, RGB(40, 50, 60));

    ::SetSysColors(4, indices, before);
    // The old colours are restored while the listener still exists, so the shared record is
    // brought back as well and later tests find it matching the system.
    EXPECT_EQ(ctrlkitData.clrBtnFace, before[0]);
    listener.DestroyWindow();
}

} // namespace
