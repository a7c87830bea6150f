// The toolbar driven by messages and the mouse: its size arithmetic, the buttons and their states,
// clicks, check buttons and groups, drop-downs, hot tracking and the look of a flat button.

#include "controls_fixture.h"
#include "data/ctl/ctl_ids.h"

#include <platform/commctrl.h>
#include <platform/gdibitmap.h>
#include <platform/gdiregion.h>
#include <platform/imagelist.h>
#include <platform/images.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>

using namespace platform::testing;

namespace {

// Builds toolbars, feeds them buttons and input, and checks layout, state, notifications and drawn
// pixels against worked-out values. Free helpers make TBBUTTON records, rectangles, image lists
// and text measurements; the fixture creates the bar and, when asked, records the parent's
// WM_NOTIFY data. A typical test makes a bar, sets sizes or styles, adds buttons, paints, sends
// input, pumps the queue and then reads the result. Much of the arithmetic starts from the default
// 24 x 22 button, so a change to default padding or image size shows up in many tests at once.
constexpr BYTE kEnabled = TBSTATE_ENABLED;

// A text of -1 means no string. From 0 up it is an index into the strings added to the bar, and a
// pointer to text may be passed in its place.
TBBUTTON Btn(int image, int id, BYTE style = TBSTYLE_BUTTON, BYTE state = kEnabled, INT_PTR text = -1)
{
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = id;
    b.fsState = state;
    b.fsStyle = style;
    b.iString = text;
    return b;
}

// A separator reads iBitmap as its width, and 0 asks for the default of 8. Its command id is 0, so
// it cannot be looked up by command.
TBBUTTON Sep(int width = 0, BYTE state = 0)
{
    return Btn(width, 0, TBSTYLE_SEP, state);
}

// Records a failure if the toolbar gives no rectangle, as for a hidden button; tests that expect
// this send TB_GETITEMRECT themselves.
RECT ItemRect(HWND tb, int index)
{
    RECT r{};
    EXPECT_TRUE(SendMessage(tb, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
    return r;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// A list of `count` images of `cx` x `cy`, each one solid colour.
HIMAGELIST SolidImages(int cx, int cy, std::initializer_list<COLORREF> colours)
{
    // The caller owns the list and must destroy it.
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32, static_cast<int>(colours.size()), 1);
    HDC screen = GetDC(nullptr);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP strip = CreateCompatibleBitmap(screen, cx * static_cast<int>(colours.size()), cy);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, strip);
    int x = 0;
    for (COLORREF c : colours) {
        RECT r{x, 0, x + cx, cy};
        HBRUSH brush = CreateSolidBrush(c);
        FillRect(memory, &r, brush);
        DeleteObject(brush);
        x += cx;
    }
    // The strip has to leave the DC before the image list reads it and before it can be deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // The list cuts the strip into pieces cx wide and copies the pixels, so one call adds an image
    // for each colour and the strip can go right after.
    ImageList_Add(list, strip, nullptr);
    DeleteObject(strip);
    return list;
}

// Measures with the stock system font, so the expected sizes hold for a toolbar that has not been
// given another. DT_CALCRECT draws nothing and only moves the right and bottom edges; as left is
// 0, right is the width.
int TextWidth(HWND hwnd, const wchar_t* text)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    RECT r{0, 0, 0, 0};
    DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return r.right;
}

int TextHeight(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return tm.tmHeight;
}

// Keeps copies of the notifications beside the base fixture's own records. Recording starts only
// when a test calls RecordNotifications, so tests usually do that after the buttons are in place.
class ToolbarTest : public ControlTest
{
protected:
    // CCS_NODIVIDER is in the default style so that the first button starts at y = 0; a divider
    // would push it down by 2.
    HWND MakeBar(DWORD style = TBSTYLE_FLAT | CCS_NODIVIDER, int id = 100)
    {
        HWND tb = Make(TOOLBARCLASSNAME, L"", style, {0, 0, 300, 30}, id);
        // States the size of the TBBUTTON records to come, and so is sent before any button is
        // added.
        SendMessage(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        return tb;
    }

    // ASSERT_TRUE needs a void function. When it fails it leaves Add, not the calling test, which
    // carries on without the buttons.
    void Add(HWND tb, std::initializer_list<TBBUTTON> buttons)
    {
        std::vector<TBBUTTON> v(buttons);
        ASSERT_TRUE(SendMessage(tb, TB_ADDBUTTONS, v.size(), reinterpret_cast<LPARAM>(v.data())));
    }

    // The WM_NOTIFY records the parent received with `code`, copied as they arrived.
    template <class T> std::vector<T> Notifications(UINT code) const
    {
        // T must be the structure that RecordNotifications stores for this code, as the bytes are
        // simply read as a T: NMTOOLBAR for TBN_DROPDOWN, NMTBHOTITEM for TBN_HOTITEMCHANGE and
        // NMHDR for the rest. A larger T would read past the end of the copy.
        std::vector<T> out;
        for (const auto& n : m_notes)
            if (n.first == code)
                out.push_back(*reinterpret_cast<const T*>(n.second.data()));
        return out;
    }

    // The answer function decides what the parent returns for a notification, and without one it
    // returns 0. It runs after the copy is made, so a refused change is recorded too.
    void RecordNotifications(std::function<LRESULT(NMHDR*)> answer = nullptr)
    {
        seq().SetHandler(m_parent, [this, answer](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            if (m != WM_NOTIFY)
                return std::nullopt;
            auto* hdr = reinterpret_cast<NMHDR*>(l);
            // The header does not carry the length of the structure, so it is chosen by code. A
            // test that needs more than the header of another notification must add its size here.
            size_t size = hdr->code == TBN_DROPDOWN        ? sizeof(NMTOOLBAR)
                          : hdr->code == TBN_HOTITEMCHANGE ? sizeof(NMTBHOTITEM)
                                                           : sizeof(NMHDR);
            const BYTE* p = reinterpret_cast<const BYTE*>(l);
            // The structure belongs to the sender and is good only while the message is handled,
            // hence the copy of its bytes.
            m_notes.emplace_back(hdr->code, std::vector<BYTE>(p, p + size));
            return answer ? answer(hdr) : 0;
        });
    }

    void TearDown() override
    {
        // The handler refers to this fixture and so is removed before the base class takes its
        // turn.
        seq().SetHandler(m_parent, nullptr);
        ControlTest::TearDown();
    }

    // The code and raw bytes of notifications in order of arrival. Nothing clears the list, so
    // later counts include earlier entries.
    std::vector<std::pair<UINT, std::vector<BYTE>>> m_notes;
};

TEST_F(ToolbarTest, ButtonSizeFollowsBitmapSizePaddingAndSetSize)
{
    struct Case
    {
        const char* name;
        SIZE bitmap;   // 0: the default
        SIZE padding;  // 0: the default
        SIZE setSize;  // 0: not set
        SIZE expected; // TB_GETBUTTONSIZE
    };
    // A button is the image plus the padding plus 1: 16 + 7 + 1 = 24 wide and 15 + 6 + 1 = 22
    // high. Padding of 3 and 2 gives 20 x 18, and 20 x 20 images give 28 x 27. A size set by
    // message acts as a lower bound, so 40 x 30 is taken and 10 x 10 is not.
    const Case cases[] = {
        {"default 16 x 15 images", {0, 0}, {0, 0}, {0, 0}, {24, 22}},
        {"bigger images", {20, 20}, {0, 0}, {0, 0}, {28, 27}},
        {"less padding", {0, 0}, {3, 2}, {0, 0}, {20, 18}},
        {"set size wins when larger", {0, 0}, {0, 0}, {40, 30}, {40, 30}},
        {"set size smaller than the face", {0, 0}, {0, 0}, {10, 10}, {24, 22}},
    };
    for (const Case& c : cases) {
        HWND tb = MakeBar();
        // A zero width sends no message at all, which leaves the toolbar's own default in force.
        if (c.bitmap.cx)
            SendMessage(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(c.bitmap.cx, c.bitmap.cy));
        if (c.padding.cx)
            SendMessage(tb, TB_SETPADDING, 0, MAKELPARAM(c.padding.cx, c.padding.cy));
        if (c.setSize.cx)
            SendMessage(tb, TB_SETBUTTONSIZE, 0, MAKELPARAM(c.setSize.cx, c.setSize.cy));
        Add(tb, {Btn(0, 1)});
        LRESULT size = SendMessage(tb, TB_GETBUTTONSIZE, 0, 0);
        EXPECT_EQ(LOWORD(size), c.expected.cx) << c.name;
        EXPECT_EQ(HIWORD(size), c.expected.cy) << c.name;
        // The rectangle is checked as well as the reported size, so the layout must really use the
        // value that the message returns.
        EXPECT_TRUE(SameRect(ItemRect(tb, 0), RECT{0, 0, c.expected.cx, c.expected.cy})) << c.name;
        DestroyWindow(tb);
    }
    HWND tb = MakeBar();
    EXPECT_EQ(SendMessage(tb, TB_GETPADDING, 0, 0), MAKELONG(7, 6));
}

TEST_F(ToolbarTest, ButtonsSeparatorsAndRowsAreLaidOutLeftToRight)
{
    struct Case
    {
        const char* name;
        DWORD style;
        int width; // of the toolbar (CCS_NORESIZE)
        std::vector<TBBUTTON> buttons;
        std::vector<RECT> rects; // TB_GETITEMRECT of each
        int rows;
    };
    // Buttons are 24 x 22 throughout. At width 60 two of them reach 48 and a third would reach 72,
    // so it starts a new row. A wrapping separator takes a strip 8 high below its row: the first
    // row ends at 22, the gap at 30, and the next button runs from 30 to 52. The strip does not
    // count as a row of its own.
    const Case cases[] = {
        {"separators 8 wide or iBitmap",
         0,
         300,
         {Btn(0, 1), Sep(), Sep(12), Btn(1, 2)},
         {{0, 0, 24, 22}, {24, 0, 32, 22}, {32, 0, 44, 22}, {44, 0, 68, 22}},
         1},
        {"divider above", 0, 300, {Btn(0, 1), Btn(1, 2)}, {{0, 2, 24, 24}, {24, 2, 48, 24}}, 1},
        {"a wrapping button ends its row",
         0,
         300,
         {Btn(0, 1, 0, kEnabled | TBSTATE_WRAP), Btn(1, 2), Btn(2, 3)},
         {{0, 0, 24, 22}, {0, 22, 24, 44}, {24, 22, 48, 44}},
         2},
        {"a wrapping separator is a gap between rows",
         0,
         300,
         {Btn(0, 1), Sep(0, TBSTATE_WRAP), Btn(1, 2)},
         {{0, 0, 24, 22}, {0, 22, 24, 30}, {0, 30, 24, 52}},
         2},
        {"wrapable bars wrap at their width",
         TBSTYLE_WRAPABLE,
         60,
         {Btn(0, 1), Btn(1, 2), Btn(2, 3), Btn(3, 4), Btn(4, 5)},
         {{0, 0, 24, 22}, {24, 0, 48, 22}, {0, 22, 24, 44}, {24, 22, 48, 44}, {0, 44, 24, 66}},
         3},
        {"hidden buttons take no room",
         0,
         300,
         {Btn(0, 1), Btn(1, 2, 0, kEnabled | TBSTATE_HIDDEN), Btn(2, 3)},
         {{0, 0, 24, 22}, {0, 0, 0, 0}, {24, 0, 48, 22}},
         1},
    };
    for (const Case& c : cases) {
        // Compared as a std::string, so by content and not by address. The divider case is
        // recognised by this name alone, so renaming it in the table means renaming it here.
        const bool divider = c.name == std::string("divider above");
        HWND tb =
            Make(TOOLBARCLASSNAME, L"",
                 TBSTYLE_FLAT | CCS_NORESIZE | CCS_NOPARENTALIGN | c.style | (divider ? 0 : CCS_NODIVIDER),
                 {0, 0, c.width, 100});
        ASSERT_TRUE(
            SendMessage(tb, TB_ADDBUTTONS, c.buttons.size(), reinterpret_cast<LPARAM>(c.buttons.data())));
        for (size_t i = 0; i < c.rects.size(); ++i) {
            RECT r{};
            BOOL got = static_cast<BOOL>(SendMessage(tb, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)));
            // A right edge of 0 in the table marks a hidden button, for which TB_GETITEMRECT must
            // return FALSE.
            if (c.rects[i].right == 0) {
                EXPECT_FALSE(got) << c.name << " item " << i << " is hidden";
                continue;
            }
            EXPECT_TRUE(SameRect(r, c.rects[i])) << c.name << " item " << i << ": " << Show(r);
        }
        EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), c.rows) << c.name;
        SIZE max{};
        SendMessage(tb, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
        // The largest right and bottom edges of the expected rectangles give the size the toolbar
        // should report.
        LONG right = 0, bottom = 0;
        for (const RECT& r : c.rects) {
            right = std::max(right, r.right);
            bottom = std::max(bottom, r.bottom);
        }
        EXPECT_EQ(max.cx, right) << c.name;
        // The 2 rows of the divider shift the buttons down but are not part of the maximum size: a
        // bottom edge of 24 gives a height of 22.
        EXPECT_EQ(max.cy, bottom - (divider ? 2 : 0)) << c.name;
        DestroyWindow(tb);
    }
}

TEST_F(ToolbarTest, TextWidensButtonsBelowOrBesideTheImage)
{
    // This bar exists only to lend its DC for measuring, so that the expected sizes follow the
    // real font.
    HWND probe = MakeBar();
    const int longW = TextWidth(probe, L"Longer label"), shortW = TextWidth(probe, L"Go");
    const int textH = TextHeight(probe);
    DestroyWindow(probe);
    struct Case
    {
        const char* name;
        DWORD style;
        BYTE buttonStyle;
        DWORD exStyle;
        SIZE first;  // size of the first button ("Longer label")
        SIZE second; // size of the second ("Go")
    };
    // The 8 and 7 are the default padding plus 1, the 4 is the gap between image and text in list
    // style, and the 14 is the drop-down arrow. If the long label measured 80, text below would
    // give 80 + 8 = 88, list style 16 + 4 + 80 + 8 = 108, and the arrow 88 + 14 = 102. Only
    // autosize buttons let the short label have a width of its own.
    const Case cases[] = {
        {"text below: the widest text sets every width",
         0,
         0,
         0,
         {std::max(16, longW) + 8, 15 + textH + 7},
         {std::max(16, longW) + 8, 15 + textH + 7}},
        {"list: text beside the image",
         TBSTYLE_LIST,
         0,
         0,
         {16 + 4 + longW + 8, std::max(15, textH) + 7},
         {16 + 4 + longW + 8, std::max(15, textH) + 7}},
        {"autosize buttons fit their own text",
         TBSTYLE_LIST,
         TBSTYLE_AUTOSIZE,
         0,
         {16 + 4 + longW + 8, std::max(15, textH) + 7},
         {16 + 4 + shortW + 8, std::max(15, textH) + 7}},
        {"drop-down arrows add their width",
         0,
         TBSTYLE_DROPDOWN,
         TBSTYLE_EX_DRAWDDARROWS,
         {std::max(16, longW) + 8 + 14, 15 + textH + 7},
         {std::max(16, longW) + 8 + 14, 15 + textH + 7}},
    };
    for (const Case& c : cases) {
        HWND tb = MakeBar(TBSTYLE_FLAT | CCS_NODIVIDER | c.style);
        SendMessage(tb, TB_SETEXTENDEDSTYLE, 0, c.exStyle);
        // The strings stand one after another, closed by an empty one: the literal's written zero
        // ends Go, and its implicit zero ends the list. The result is the index of the first new
        // string, so the labels are 0 and 1.
        const LRESULT first =
            SendMessage(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Longer label\0Go\0"));
        EXPECT_EQ(first, 0) << c.name;
        Add(tb, {Btn(0, 1, c.buttonStyle, kEnabled, 0), Btn(1, 2, c.buttonStyle, kEnabled, 1)});
        RECT a = ItemRect(tb, 0), b = ItemRect(tb, 1);
        EXPECT_EQ(a.right - a.left, c.first.cx) << c.name;
        EXPECT_EQ(a.bottom - a.top, c.first.cy) << c.name;
        EXPECT_EQ(b.right - b.left, c.second.cx) << c.name;
        // The second button must start where the first ends, also when their widths differ.
        EXPECT_EQ(b.left, a.right) << c.name;
        DestroyWindow(tb);
    }
}

TEST_F(ToolbarTest, AutoSizeFollowsTheParentAsTheBarStylesSay)
{
    // Read from the real parent, so that the expected bars stretch to whatever client size it has.
    RECT pc;
    GetClientRect(m_parent, &pc);
    struct Case
    {
        DWORD style;
        RECT expected; // in the parent's client coordinates
    };
    // The bar starts at 10,40 with a size of 100 x 50, and one row of buttons needs 22, or 24 with
    // the divider. CCS_NOMOVEY keeps the top at 40 but takes the parent's width. CCS_NOPARENTALIGN
    // keeps position and width and fits only the height, 40 + 22 = 62. CCS_NORESIZE leaves the 50
    // as well.
    const Case cases[] = {
        {CCS_TOP | CCS_NODIVIDER, {0, 0, pc.right, 22}},
        {CCS_TOP, {0, 0, pc.right, 24}},
        {CCS_BOTTOM | CCS_NODIVIDER, {0, pc.bottom - 22, pc.right, pc.bottom}},
        {CCS_NOMOVEY | CCS_NODIVIDER, {0, 40, pc.right, 62}},
        {CCS_NOPARENTALIGN | CCS_NODIVIDER, {10, 40, 110, 62}},
        {CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, {10, 40, 110, 90}},
    };
    for (const Case& c : cases) {
        HWND tb = Make(TOOLBARCLASSNAME, L"", TBSTYLE_FLAT | c.style, {10, 40, 110, 90});
        Add(tb, {Btn(0, 1), Btn(1, 2)});
        SendMessage(tb, TB_AUTOSIZE, 0, 0);
        RECT r;
        GetWindowRect(tb, &r);
        // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points brings
        // both corners into the parent's client area.
        MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(SameRect(r, c.expected)) << "style " << std::hex << c.style << ": " << Show(r);
        DestroyWindow(tb);
    }
}

TEST_F(ToolbarTest, ButtonsRoundTripThroughTheirMessages)
{
    HWND tb = MakeBar();
    Add(tb, {Btn(0, 10), Sep(), Btn(1, 11, TBSTYLE_CHECK)});
    EXPECT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 3);
    TBBUTTON inserted = Btn(5, 12, TBSTYLE_DROPDOWN, kEnabled);
    inserted.dwData = 0xABCD;
    // Inserting at 1 puts 12 between 10 and the separator, so the order becomes 10, 12, separator,
    // 11.
    ASSERT_TRUE(SendMessage(tb, TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&inserted)));
    EXPECT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 4);
    struct Expect
    {
        int id;
        int image;
        BYTE style;
    };
    const Expect order[] = {
        {10, 0, 0}, {12, 5, TBSTYLE_DROPDOWN}, {0, 0, TBSTYLE_SEP}, {11, 1, TBSTYLE_CHECK}};
    for (int i = 0; i < 4; ++i) {
        TBBUTTON b{};
        ASSERT_TRUE(SendMessage(tb, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)));
        EXPECT_EQ(b.idCommand, order[i].id) << i;
        EXPECT_EQ(b.iBitmap, order[i].image) << i;
        EXPECT_EQ(b.fsStyle, order[i].style) << i;
        // The separator's id is 0, so there is no command to find it by.
        if (order[i].id) {
            EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, order[i].id, 0), i);
        }
    }
    TBBUTTON b{};
    SendMessage(tb, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(b.dwData, 0xABCDu);
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, 99, 0), -1);
    // Four buttons end at index 3, so 4 is the first index that must fail.
    EXPECT_FALSE(SendMessage(tb, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&b)));

    ASSERT_TRUE(SendMessage(tb, TB_DELETEBUTTON, 0, 0));
    EXPECT_FALSE(SendMessage(tb, TB_DELETEBUTTON, 7, 0));
    EXPECT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 3);
    // With button 10 gone, 12 has moved to index 0, and the lookup by command must see that.
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, 12, 0), 0);
    EXPECT_EQ(ItemRect(tb, 0).left, 0) << "the rest moved up";

    // Button information by command and by index, with text.
    wchar_t text[32] = L"Paste";
    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT | TBIF_IMAGE | TBIF_LPARAM | TBIF_COMMAND;
    info.pszText = text;
    info.iImage = 7;
    info.lParam = 42;
    info.idCommand = 13;
    // The button is found by command 12, and the same call changes that command to 13. From here
    // on 12 is unknown.
    ASSERT_TRUE(SendMessage(tb, TB_SETBUTTONINFO, 12, reinterpret_cast<LPARAM>(&info)));
    TBBUTTONINFO back{};
    wchar_t buffer[32] = {};
    back.cbSize = sizeof(back);
    // TBIF_BYINDEX makes the 0 in the next call an index and not a command. The call returns the
    // index of the button, so 0 means success here and -1 failure.
    back.dwMask = TBIF_BYINDEX | TBIF_TEXT | TBIF_IMAGE | TBIF_LPARAM | TBIF_COMMAND | TBIF_STYLE | TBIF_SIZE;
    back.pszText = buffer;
    back.cchText = 32;
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONINFO, 0, reinterpret_cast<LPARAM>(&back)), 0);
    EXPECT_STREQ(buffer, L"Paste");
    EXPECT_EQ(back.iImage, 7);
    EXPECT_EQ(back.lParam, 42u);
    EXPECT_EQ(back.idCommand, 13);
    EXPECT_EQ(back.fsStyle, TBSTYLE_DROPDOWN);
    RECT r = ItemRect(tb, 0);
    EXPECT_EQ(back.cx, r.right - r.left);
    // Without TBIF_BYINDEX the 12 is a command again, and no button has it any more.
    back.dwMask = TBIF_IMAGE;
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONINFO, 12, reinterpret_cast<LPARAM>(&back)), -1) << "the id changed";
    // The result is the length of the text without its terminating zero.
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONTEXT, 13, reinterpret_cast<LPARAM>(buffer)), 5);

    // Text as a pointer, copied when the button is added.
    wchar_t label[] = L"Own";
    TBBUTTON own = Btn(0, 20, 0, kEnabled, reinterpret_cast<INT_PTR>(label));
    SendMessage(tb, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&own));
    // Changed after the button was added: if the toolbar had kept the pointer, the text read back
    // would begin with X.
    label[0] = L'X';
    SendMessage(tb, TB_GETBUTTONTEXT, 20, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, L"Own");
}

TEST_F(ToolbarTest, StateMessagesSetAndReportEachBit)
{
    HWND tb = MakeBar();
    Add(tb, {Btn(0, 1), Btn(1, 2, TBSTYLE_CHECK)});
    struct Case
    {
        UINT set;
        UINT is; // 0: none
        BYTE bit;
    };
    // Pairs the message that sets a state bit with the one that reports it, and names the bit that
    // must show up in TB_GETSTATE as well.
    const Case cases[] = {
        {TB_ENABLEBUTTON, TB_ISBUTTONENABLED, TBSTATE_ENABLED},
        {TB_CHECKBUTTON, TB_ISBUTTONCHECKED, TBSTATE_CHECKED},
        {TB_PRESSBUTTON, TB_ISBUTTONPRESSED, TBSTATE_PRESSED},
        {TB_HIDEBUTTON, TB_ISBUTTONHIDDEN, TBSTATE_HIDDEN},
        {TB_INDETERMINATE, TB_ISBUTTONINDETERMINATE, TBSTATE_INDETERMINATE},
    };
    for (const Case& c : cases) {
        // The flag is the low word of lParam.
        ASSERT_TRUE(SendMessage(tb, c.set, 2, MAKELPARAM(TRUE, 0)));
        EXPECT_TRUE(SendMessage(tb, c.is, 2, 0)) << c.set;
        EXPECT_TRUE(SendMessage(tb, TB_GETSTATE, 2, 0) & c.bit) << c.set;
        // Clearing the bit undoes the case before the next one runs. For the first case that
        // leaves button 2 disabled, so the others also show that their bits can be set on a
        // disabled button.
        ASSERT_TRUE(SendMessage(tb, c.set, 2, MAKELPARAM(FALSE, 0)));
        EXPECT_FALSE(SendMessage(tb, c.is, 2, 0)) << c.set;
        EXPECT_FALSE(SendMessage(tb, TB_GETSTATE, 2, 0) & c.bit) << c.set;
        EXPECT_FALSE(SendMessage(tb, c.set, 77, MAKELPARAM(TRUE, 0))) << "unknown id";
    }
    // TB_SETSTATE replaces the whole state byte, so the enabled bit must be passed along or the
    // button would be disabled.
    ASSERT_TRUE(SendMessage(tb, TB_SETSTATE, 1, MAKELPARAM(TBSTATE_CHECKED | TBSTATE_ENABLED, 0)));
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, 1, 0), TBSTATE_CHECKED | TBSTATE_ENABLED);
    // An unknown command gives -1, which cannot be mistaken for a button whose state is 0.
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, 77, 0), -1);

    // Hiding the first button moves the second to the left edge.
    SendMessage(tb, TB_HIDEBUTTON, 1, TRUE);
    EXPECT_EQ(ItemRect(tb, 1).left, 0);

    // Styles and the lists of images come back as set; each setter returns what it replaces.
    EXPECT_EQ(SendMessage(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS), 0);
    EXPECT_EQ(SendMessage(tb, TB_GETEXTENDEDSTYLE, 0, 0), TBSTYLE_EX_DRAWDDARROWS);
    EXPECT_TRUE(SendMessage(tb, TB_GETSTYLE, 0, 0) & TBSTYLE_FLAT);
    HIMAGELIST normal = SolidImages(16, 15, {RGB(255, 0, 0)}), hot = SolidImages(16, 15, {RGB(0, 255, 0)});
    struct ListCase
    {
        UINT set, get;
        HIMAGELIST list;
    };
    for (ListCase c : {ListCase{TB_SETIMAGELIST, TB_GETIMAGELIST, normal},
                       ListCase{TB_SETHOTIMAGELIST, TB_GETHOTIMAGELIST, hot},
                       ListCase{TB_SETDISABLEDIMAGELIST, TB_GETDISABLEDIMAGELIST, hot}}) {
        // The first set finds no list and returns 0. The second passes null, returns the list just
        // set and leaves the bar without one, so the same handle can serve two of the cases.
        EXPECT_EQ(SendMessage(tb, c.set, 0, reinterpret_cast<LPARAM>(c.list)), 0);
        EXPECT_EQ(SendMessage(tb, c.get, 0, 0), reinterpret_cast<LRESULT>(c.list));
        EXPECT_EQ(SendMessage(tb, c.set, 0, 0), reinterpret_cast<LRESULT>(c.list));
    }
    DestroyWindow(tb);
    // The image lists belong to the test, not to the toolbar, and are destroyed once the window
    // that used them is gone.
    ImageList_Destroy(normal);
    ImageList_Destroy(hot);
}

TEST_F(ToolbarTest, AddBitmapCutsImagesFromAModuleOrABitmap)
{
    HWND tb = MakeBar();
    // Sent before the bitmaps are added, because the image size decides where a strip is cut.
    SendMessage(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(4, 4));
    TBADDBITMAP fromModule{GetModuleHandle(nullptr), IDB_CTL_STRIP};
    EXPECT_EQ(SendMessage(tb, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&fromModule)), 0);
    HBITMAP strip = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_CTL_STRIP));
    ASSERT_NE(strip, nullptr);
    // With a null module the second field is the bitmap handle itself; with a module it is a
    // resource id.
    TBADDBITMAP fromHandle{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    // The result is the index of the first image added. The module's strip took 0 to 2, so this
    // one starts at 3 and the list ends with 6.
    EXPECT_EQ(SendMessage(tb, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&fromHandle)), 3);
    // The test has set no image list, so this one is the toolbar's own, made to hold the added
    // bitmaps.
    auto list = reinterpret_cast<HIMAGELIST>(SendMessage(tb, TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    TBADDBITMAP missing{GetModuleHandle(nullptr), 9999};
    EXPECT_EQ(SendMessage(tb, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&missing)), -1);
    // Strings from the module's string table.
    EXPECT_EQ(
        SendMessage(tb, TB_ADDSTRING, reinterpret_cast<WPARAM>(GetModuleHandle(nullptr)), IDS_CTL_LABEL), 0);
    // Image 1 of the strip with string 0, the one just loaded.
    Add(tb, {Btn(1, 1, 0, kEnabled, 0)});
    wchar_t buffer[32];
    SendMessage(tb, TB_GETBUTTONTEXT, 1, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, L"Label");
    // The green image is drawn at its place (the magenta corner is the only other colour).
    Paint();
    RECT r = ItemRect(tb, 0);
    bool green = false;
    // Looks for a single green pixel anywhere in the button, so the test does not depend on
    // exactly where the image is placed. Both loops stop at the first hit.
    for (int y = r.top; y < r.bottom && !green; ++y)
        for (int x = r.left; x < r.right && !green; ++x)
            green = ReadClientPixel(tb, x, y) == RGB(0, 255, 0);
    EXPECT_TRUE(green);
    // The toolbar was given the strip's handle, so it goes before the bitmap does.
    DestroyWindow(tb);
    DeleteObject(strip);
}

TEST_F(ToolbarTest, HitTestGivesButtonsAndNegativeOtherwise)
{
    HWND tb = MakeBar(TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN);
    Add(tb, {Btn(0, 1), Sep(), Btn(1, 2), Sep(), Btn(2, 3)});
    // Buttons at 0-24, 32-56 and 64-88; separators at 24-32 and 56-64.
    struct Case
    {
        POINT p;
        LRESULT index;
    };
    // Over a button the result is its index; elsewhere it is the negated index of a nearby item.
    // Since 0 has no negative, a point below button 0 gives -1, the same answer as the separator
    // at index 1, so a caller can rely on the sign but not on the number.
    const Case cases[] = {
        {{5, 5}, 0},    {{40, 10}, 2}, {{87, 21}, 4}, // on buttons
        {{26, 5}, -1},                                // the separator at index 1
        {{60, 5}, -3},                                // the separator at index 3
        {{200, 5}, -4},                               // right of everything: the last button
        {{10, 25}, -1},                               // below the first button (index 0)
    };
    for (const Case& c : cases) {
        // TB_HITTEST takes a pointer to a changeable POINT, so the constant table entry is copied
        // first.
        POINT p = c.p;
        EXPECT_EQ(SendMessage(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)), c.index) << p.x << "," << p.y;
    }
}

TEST_F(ToolbarTest, ClickSendsTheCommandOnceOnReleaseInside)
{
    HWND tb = MakeBar();
    // State 0 lacks TBSTATE_ENABLED. The buttons cover 0 to 24 and 24 to 48, which places the
    // clicks below.
    Add(tb, {Btn(0, 41), Btn(1, 42, 0, 0)}); // the second is disabled
    Paint();
    Listen();
    MouseDown(tb, 10, 10);
    PumpUntilIdle();
    EXPECT_TRUE(SendMessage(tb, TB_ISBUTTONPRESSED, 41, 0));
    // The capture lets the bar see moves and the release even outside its window. It must be given
    // back afterwards, or other windows would get no mouse input.
    EXPECT_EQ(GetCapture(), tb);
    EXPECT_TRUE(Codes(41).empty()) << "nothing before the release";
    // Released at a different point of the same button, which still counts as a click.
    MouseUp(tb, 12, 12);
    PumpUntilIdle();
    EXPECT_EQ(Codes(41), std::vector<int>{BN_CLICKED});
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONPRESSED, 41, 0));
    EXPECT_EQ(GetCapture(), nullptr);
    // The command's lParam is the toolbar.
    int fromToolbar = 0;
    for (const auto& r : seq().Messages())
        if (r.hwnd == m_parent && r.message == WM_COMMAND && reinterpret_cast<HWND>(r.lParam) == tb)
            ++fromToolbar;
    EXPECT_EQ(fromToolbar, 1);

    // Pressed, dragged off (the button pops up), released outside: nothing.
    Listen();
    MouseDown(tb, 10, 10);
    // x = 100 lies past both buttons, which end at 48. The capture holds, so moving back presses
    // the button again.
    MouseMove(tb, 100, 10, MK_LBUTTON);
    PumpUntilIdle();
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONPRESSED, 41, 0));
    MouseMove(tb, 10, 10, MK_LBUTTON);
    PumpUntilIdle();
    EXPECT_TRUE(SendMessage(tb, TB_ISBUTTONPRESSED, 41, 0)) << "back over it, pressed again";
    MouseMove(tb, 100, 10, MK_LBUTTON);
    MouseUp(tb, 100, 10);
    PumpUntilIdle();
    EXPECT_TRUE(Codes(41).empty());
    // A disabled button does nothing.
    MouseClick(tb, 30, 10);
    PumpUntilIdle();
    EXPECT_TRUE(Codes(42).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ToolbarTest, CommandsGoToTheOwnerSetWithSetParent)
{
    HWND other = MakeChild("other", m_parent, {0, 100, 50, 150});
    HWND tb = MakeBar();
    Add(tb, {Btn(0, 41)});
    // Returns the owner it replaces. The bar stays a child of m_parent and only its commands are
    // sent elsewhere.
    EXPECT_EQ(SendMessage(tb, TB_SETPARENT, reinterpret_cast<WPARAM>(other), 0),
              reinterpret_cast<LRESULT>(m_parent));
    Paint();
    Listen();
    MouseClick(tb, 10, 10);
    PumpUntilIdle();
    EXPECT_TRUE(Codes(41).empty());
    EXPECT_EQ(seq().Count(WM_COMMAND, other), 1);
}

TEST_F(ToolbarTest, CheckButtonsToggleAndGroupsKeepOneChecked)
{
    HWND tb = MakeBar();
    // A run of neighbouring group buttons forms one group and a separator ends it: 2, 3 and 4
    // belong together, and 5 is alone.
    Add(tb, {Btn(0, 1, TBSTYLE_CHECK), Sep(), Btn(1, 2, TBSTYLE_CHECKGROUP), Btn(2, 3, TBSTYLE_CHECKGROUP),
             Btn(3, 4, TBSTYLE_CHECKGROUP), Sep(), Btn(4, 5, TBSTYLE_CHECKGROUP)});
    // Checked in advance, so that 5 disappearing from any later result would show the groups
    // mixing.
    SendMessage(tb, TB_CHECKBUTTON, 5, TRUE);
    Paint();
    // Finds the button by command and clicks 5 pixels inside its corner, so the steps can speak of
    // ids and not of positions.
    auto click = [&](int id) {
        RECT r = ItemRect(tb, static_cast<int>(SendMessage(tb, TB_COMMANDTOINDEX, id, 0)));
        MouseClick(tb, r.left + 5, r.top + 5);
        PumpUntilIdle();
    };
    auto checked = [&] {
        std::vector<int> ids;
        for (int id = 1; id <= 5; ++id)
            if (SendMessage(tb, TB_ISBUTTONCHECKED, id, 0))
                ids.push_back(id);
        return ids;
    };
    struct Step
    {
        int click;
        std::vector<int> checked;
    };
    // The steps are cumulative: the checked set after one is the start of the next.
    const Step steps[] = {
        {1, {1, 5}}, // a check button toggles on
        {1, {5}},    // and off
        {2, {2, 5}}, // a group button checks; the other group is apart
        {4, {4, 5}}, // another of the group takes over
        {4, {4, 5}}, // a checked group button stays checked
        {3, {3, 5}},
    };
    Listen();
    for (const Step& s : steps) {
        click(s.click);
        EXPECT_EQ(checked(), s.checked) << "after clicking " << s.click;
    }
    // Button 4 was clicked twice. The second click changed nothing but must still send its
    // command.
    EXPECT_EQ(Codes(4), (std::vector<int>{BN_CLICKED, BN_CLICKED}));
    // TB_CHECKBUTTON on a group button unchecks the rest of its group too.
    SendMessage(tb, TB_CHECKBUTTON, 2, TRUE);
    EXPECT_EQ(checked(), (std::vector<int>{2, 5}));
}

TEST_F(ToolbarTest, DropDownArrowSendsTheNotificationWithTheButtonRectangle)
{
    HWND tb = MakeBar();
    // Without this style a drop-down button has no separate arrow to click and is not widened for
    // one.
    SendMessage(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    Add(tb, {Btn(0, 1), Btn(1, 7, TBSTYLE_DROPDOWN), Btn(2, 8, BTNS_WHOLEDROPDOWN)});
    Paint();
    RecordNotifications();
    const RECT split = ItemRect(tb, 1), whole = ItemRect(tb, 2);
    // A default button of 24 plus 14 for the arrow.
    EXPECT_EQ(split.right - split.left, 24 + 14);
    EXPECT_EQ(whole.right - whole.left, 24 + 14);
    Listen();
    // Five pixels from the right edge falls within the 14 of the arrow.
    MouseClick(tb, split.right - 5, 10); // on the arrow
    PumpUntilIdle();
    auto drops = Notifications<NMTOOLBAR>(TBN_DROPDOWN);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].hdr.hwndFrom, tb);
    EXPECT_EQ(drops[0].hdr.idFrom, 100u);
    EXPECT_EQ(drops[0].iItem, 7);
    EXPECT_EQ(drops[0].tbButton.idCommand, 7);
    // The rectangle is that of the whole button and not of the arrow, so a menu can be lined up
    // with the button's left edge.
    EXPECT_TRUE(SameRect(drops[0].rcButton, split)) << Show(drops[0].rcButton);
    EXPECT_TRUE(Codes(7).empty()) << "the arrow sends no command";

    MouseClick(tb, split.left + 5, 10); // on the button part
    PumpUntilIdle();
    EXPECT_EQ(Codes(7), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(Notifications<NMTOOLBAR>(TBN_DROPDOWN).size(), 1u);

    MouseClick(tb, whole.left + 5, 10); // a whole drop-down drops anywhere
    PumpUntilIdle();
    // The list still holds the first drop-down, so the new one is the second entry.
    drops = Notifications<NMTOOLBAR>(TBN_DROPDOWN);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[1].iItem, 8);
    EXPECT_TRUE(Codes(8).empty());
}

TEST_F(ToolbarTest, HotTrackingRepaintsOnlyTheButtonsThatChange)
{
    HWND tb = MakeBar(TBSTYLE_FLAT | CCS_NODIVIDER);
    SendMessage(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(5, 5));
    // The size follows the usual sum, 5 + 6 + 1 = 12, so 6 pixels in from the corner below is the
    // middle of a button.
    SendMessage(tb, TB_SETPADDING, 0, MAKELPARAM(6, 6)); // 12 x 12 buttons
    std::vector<TBBUTTON> buttons;
    for (int i = 0; i < 30; ++i)
        buttons.push_back(Btn(0, 1 + i));
    SendMessage(tb, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    RecordNotifications();
    Paint();
    // GetUpdateRgn and CombineRgn fill regions that already exist, so both are created empty here.
    HRGN update = CreateRectRgn(0, 0, 0, 0), expected = CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < 30; ++i) {
        const RECT r = ItemRect(tb, i);
        MouseMove(tb, r.left + 6, r.top + 6);
        MSG msg;
        // Only mouse moves are taken out and dispatched. Pumping everything would also handle
        // WM_PAINT and empty the update region before it can be read.
        while (PeekMessage(&msg, tb, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
            DispatchMessage(&msg);
        EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), i);
        GetUpdateRgn(tb, update, FALSE);
        SetRectRgn(expected, r.left, r.top, r.right, r.bottom);
        // The button that was hot has to be redrawn too, so its rectangle is added. On the first
        // step there is none.
        if (i > 0) {
            const RECT before = ItemRect(tb, i - 1);
            HRGN old = CreateRectRgn(before.left, before.top, before.right, before.bottom);
            CombineRgn(expected, expected, old, RGN_OR);
            DeleteObject(old);
        }
        // An exact match: a bar that repaints itself whole would fail as surely as one that
        // forgets the old button.
        EXPECT_TRUE(EqualRgn(update, expected)) << "step " << i;
        // Paints now, so that the next step starts with an empty update region and not with the
        // leftovers of this one.
        Paint();
    }
    DeleteObject(update);
    DeleteObject(expected);
    auto changes = Notifications<NMTBHOTITEM>(TBN_HOTITEMCHANGE);
    // One notification for each of the 30 steps, with nothing repeated while the mouse is on the
    // same button.
    ASSERT_EQ(changes.size(), 30u);
    // The notification carries command ids, which are the index plus 1 here. The first has no old
    // button and says so with an id of 0 and HICF_ENTERING; entry 5 is the move from index 4 to 5,
    // so from id 5 to 6.
    EXPECT_EQ(changes[0].idOld, 0);
    EXPECT_EQ(changes[0].idNew, 1);
    EXPECT_TRUE(changes[0].dwFlags & HICF_ENTERING);
    EXPECT_EQ(changes[5].idOld, 5);
    EXPECT_EQ(changes[5].idNew, 6);
    EXPECT_TRUE(changes[5].dwFlags & HICF_MOUSE);

    // Leaving the bar clears the hot button.
    MouseMove(m_parent, 200, 200);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), -1);
}

TEST_F(ToolbarTest, TheOwnerMayRefuseAHotItemChange)
{
    HWND tb = MakeBar();
    Add(tb, {Btn(0, 1), Btn(1, 2)});
    RecordNotifications([](NMHDR* hdr) -> LRESULT {
        // The comparison yields 1 for a change to command 2 and 0 otherwise, and a nonzero answer
        // refuses the change.
        return hdr->code == TBN_HOTITEMCHANGE && reinterpret_cast<NMTBHOTITEM*>(hdr)->idNew == 2;
    });
    EXPECT_EQ(SendMessage(tb, TB_SETHOTITEM, 0, 0), -1);
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), 0);
    // The message takes an index, and index 1 is command 2, the refused one. It returns the
    // previous hot item, 0, which then has to stay hot.
    EXPECT_EQ(SendMessage(tb, TB_SETHOTITEM, 1, 0), 0);
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), 0) << "refused";
}

TEST_F(ToolbarTest, FlatButtonLooksNormalHotPressedAndDisabled)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   dark = GetSysColor(COLOR_BTNSHADOW), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    HIMAGELIST images = SolidImages(16, 15, {red});
    HIMAGELIST greyed = SolidImages(16, 15, {blue});
    struct Case
    {
        const char* name;
        std::function<void(HWND)> prepare;
        COLORREF topLeft, bottomRight, middle;
    };
    // The corner pixels tell the border: none when flat, light over dark when raised, dark over
    // light when sunken. The middle pixel lies in the image; it stays red until the button is
    // disabled, when it turns to the shadow colour or to the image from the disabled list.
    const Case cases[] = {
        {"normal", [](HWND) {}, face, face, red},
        {"hot", [](HWND tb) { MouseMove(tb, 12, 10); }, light, dark, red},
        {"pressed", [](HWND tb) { SendMessage(tb, TB_PRESSBUTTON, 1, TRUE); }, dark, light, red},
        {"disabled, embossed", [](HWND tb) { SendMessage(tb, TB_ENABLEBUTTON, 1, FALSE); }, face, face, dark},
        {"disabled, from the disabled list",
         [greyed](HWND tb) {
             SendMessage(tb, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(greyed));
             SendMessage(tb, TB_ENABLEBUTTON, 1, FALSE);
         },
         face, face, blue},
    };
    for (const Case& c : cases) {
        HWND tb = MakeBar();
        SendMessage(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
        Add(tb, {Btn(0, 1)});
        // Painted once in its normal look first, so the change made by prepare has to bring about
        // its own repaint.
        Paint();
        c.prepare(tb);
        PumpUntilIdle();
        EXPECT_EQ(ReadClientPixel(tb, 0, 0), c.topLeft) << c.name;
        // The last pixel of a 24 x 22 button that starts at 0,0.
        EXPECT_EQ(ReadClientPixel(tb, 23, 21), c.bottomRight) << c.name;
        EXPECT_EQ(ReadClientPixel(tb, 12, 10), c.middle) << c.name;
        EXPECT_EQ(ReadClientPixel(tb, 40, 10), face) << c.name << ": the bar around the button";
        DestroyWindow(tb);
        PumpUntilIdle();
    }
    // Destroyed only after the loop, since the bars of all cases share the two lists.
    ImageList_Destroy(images);
    ImageList_Destroy(greyed);
}

TEST_F(ToolbarTest, SeparatorsDividerAndPrintClientDraw)
{
    // No CCS_NODIVIDER this time, so rows 0 and 1 hold the divider and the buttons start at y = 2.
    HWND tb = MakeBar(TBSTYLE_FLAT);
    Add(tb, {Btn(0, 1), Sep(), Btn(1, 2)});
    Paint();
    // The divider: a shadow line over a highlight line at the top; a flat separator is etched.
    EXPECT_EQ(ReadClientPixel(tb, 100, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ReadClientPixel(tb, 100, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    const RECT sep = ItemRect(tb, 1);
    // The separator runs from 24 to 32, so mid is 28 - 1 = 27: the shadow line is at 27 and the
    // highlight at 28.
    const int mid = (sep.left + sep.right) / 2 - 1, y = (sep.top + sep.bottom) / 2;
    EXPECT_EQ(ReadClientPixel(tb, mid, y), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ReadClientPixel(tb, mid + 1, y), GetSysColor(COLOR_BTNHIGHLIGHT));

    // WM_PRINTCLIENT paints the same into a memory DC.
    SendMessage(tb, TB_CHECKBUTTON, 1, TRUE);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Compatible with the screen and not with the memory DC, which would give a monochrome bitmap
    // and no colours to compare.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 30);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessage(tb, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), 0);
    EXPECT_EQ(GetPixel(memory, mid, y), GetSysColor(COLOR_BTNSHADOW));
    const RECT first = ItemRect(tb, 0);
    EXPECT_EQ(GetPixel(memory, first.left, first.top), GetSysColor(COLOR_BTNSHADOW)) << "checked: sunken";
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(ToolbarTest, EraseBackgroundFillsTheFaceUnlessTransparent)
{
    // Bars that paint over the control themselves still leave the erasing to it.
    struct Case
    {
        DWORD style;
        COLORREF expected;
    };
    // Fills the bitmap beforehand: if it is still there after the erase, the bar has left the
    // background alone.
    const COLORREF marker = RGB(10, 200, 30);
    const Case cases[] = {{TBSTYLE_FLAT | CCS_NODIVIDER, GetSysColor(COLOR_BTNFACE)},
                          {TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | CCS_NODIVIDER, marker}};
    for (const Case& c : cases) {
        HWND tb = MakeBar(c.style);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 20);
        HGDIOBJ old = SelectObject(memory, bitmap);
        HBRUSH brush = CreateSolidBrush(marker);
        RECT all{0, 0, 40, 20};
        FillRect(memory, &all, brush);
        // Both bars must report the erase as done, including the transparent one that paints
        // nothing.
        EXPECT_TRUE(SendMessage(tb, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0));
        EXPECT_EQ(GetPixel(memory, 5, 5), c.expected) << std::hex << c.style;
        DeleteObject(brush);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        DestroyWindow(tb);
    }
}

TEST_F(ToolbarTest, SetRowsArrangesTheButtons)
{
    HWND tb = MakeBar(TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE);
    std::vector<TBBUTTON> buttons;
    for (int i = 0; i < 6; ++i)
        buttons.push_back(Btn(i, 1 + i));
    SendMessage(tb, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    RECT bounds{};
    // The low word asks for 3 rows, and TRUE allows more if the buttons cannot be split that way.
    // The resulting bounds come back through lParam.
    SendMessage(tb, TB_SETROWS, MAKEWPARAM(3, TRUE), reinterpret_cast<LPARAM>(&bounds));
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 3);
    // Six buttons in three rows make two to a row: 2 * 24 = 48 wide and 3 * 22 = 66 high. Index 5
    // is the second of the last row, so it starts at 24,44.
    EXPECT_TRUE(SameRect(bounds, RECT{0, 0, 48, 66})) << Show(bounds);
    EXPECT_TRUE(SameRect(ItemRect(tb, 5), RECT{24, 44, 48, 66}));
}

TEST_F(ToolbarTest, CommonControlsInitialiseWithAProperRequest)
{
    INITCOMMONCONTROLSEX good{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    // The first field must hold the structure's size, so a request with 3 there is turned down, as
    // is a null pointer.
    INITCOMMONCONTROLSEX wrong{3, ICC_BAR_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&good));
    EXPECT_FALSE(InitCommonControlsEx(&wrong));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
    InitCommonControls();
    WNDCLASS wc{};
    // The name in capitals is there because window class names are matched without regard to case.
    for (LPCWSTR name : {TOOLBARCLASSNAME, TOOLTIPS_CLASS, L"TOOLBARWINDOW32"})
        EXPECT_TRUE(GetClassInfo(nullptr, name, &wc)) << "registered";
}

} // namespace
