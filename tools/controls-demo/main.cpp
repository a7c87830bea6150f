// Shows the colour palette, two colour boxes, a list control with headers and a drop-down tree in one
// window. The window's title reports what the controls tell their parent.

#include <afx/CWinApp.h>
#include <afx/CWnd.h>
#include <afx/afxmsgmap.h>
#include <ctrlkit/CCLColourComboBox.h>
#include <ctrlkit/CCLColourPlace.h>
#include <ctrlkit/CCLDropDownTree.h>
#include <ctrlkit/CCLListControl.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitImage.h>
#include <ctrlkit/ctrlkitres.h>
#include <platform/paths.h>
#include <platform/windowtesting.h>

#include <cstring>
#include <string>

// Just a pointer to the frame passes through here, so the class need not be complete.
class CFrameWnd;
CFrameWnd* MakePropertyDemo(const std::string& shot); // PropertyDemo.cpp

namespace {

std::string g_shot; // where --shot saves the window, empty for a normal run
std::string g_propertiesShot; // the same for the property controls' window (--shot-properties)

// A grid whose cells show their row and column, the selected ones highlighted.
class DemoList : public CCLListControl
{
public:
    // Fills the whole cell before writing, so nothing of an earlier state shows through. Rows and
    // columns count from 0 and are shown from 1: the top-left cell reads "cell 1, 1".
    void OnDrawItem(CDC* pDC, CRect& rect, long row, long col, BOOL selected, LONG_PTR, UINT_PTR) override
    {
        const CTRLKIT_DATA_VALUES& d = ctrlkitData;
        pDC->FillSolidRect(&rect, selected ? d.clrHighlight : d.clrWindow);
        pDC->SetTextColor(selected ? d.clrHighlightText : d.clrWindowText);
        CString text;
        text.Format(L"cell %ld, %ld", row + 1, col + 1);
        // The margins are taken off a copy, because rect is a reference to the caller's rectangle.
        CRect r = rect;
        r.DeflateRect(static_cast<int>(GetMarginX()), static_cast<int>(GetMarginY()));
        pDC->DrawText(text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
};

class DemoWnd : public CWnd
{
public:
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0, ctrlkitData.hcurArrow, ctrlkitData.hbrBtnFace), L"Controls",
                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 760, 500), nullptr, 0);
    }

protected:
    // Each control gets its first settings and contents before its own Create. A result of -1
    // makes the creation of the whole window fail, and Make then returns FALSE.
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        CRect place;
        // The palette states the rectangle it needs before it has a window; that is then moved 10
        // pixels in from the corner.
        m_place.GetPlaceRect(place);
        place.OffsetRect(10, 10);
        m_place.SetColour(RGB(0x33, 0x66, 0xFF));
        if (!m_place.Create(WS_CHILD | WS_VISIBLE, place, this, 100))
            return -1;

        m_plain.SetColour(RGB(0x99, 0x33, 0x00));
        m_text.SetColourBoxStyle(CCLColourComboBox::styleText | CCLColourComboBox::styleNotify);
        // These two codes are what OnCommand receives from this box, so they must match its cases
        // 201 and 202.
        m_text.SetNotifyCodeOk(201);
        m_text.SetNotifyCodeCancel(202);
        if (!m_plain.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 170, 190, 194), this, 101) ||
            !m_text.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 204, 190, 228), this, 102))
            return -1;
        m_text.SetColour(RGB(0xCC, 0xFF, 0xCC));

        m_list.ModifyControlStyle(0, CCLListControl::lcMultiSel);
        // The index -1 appends, so the titles run from "Column 1" to "Column 8" in order; the rows
        // below are added the same way.
        for (long c = 0; c < 8; ++c)
            m_list.InsertCol(-1, (L"Column " + std::to_wstring(c + 1)).c_str(), 4, 90);
        for (long r = 0; r < 200; ++r)
            m_list.InsertRow(-1, (L"Row " + std::to_wstring(r + 1)).c_str(), 1, 20);
        if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, CRect(210, 10, 680, 300), this,
                           103))
            return -1;

        m_tree.SetImageList(IDB_TIP_LIGHTBULB, 16, 1, RGB(255, 0, 255));
        // The two arrays run in parallel: names[i] stands at levels[i], and a row of level 1
        // belongs to the last level 0 row before it, as "Top edge" does to "Slots". A new row
        // needs an entry in both and a higher loop bound.
        const wchar_t* names[] = {L"Shapes",     L"Rectangle", L"Ellipse",     L"Triangle",
                                  L"Slots",      L"Top edge",  L"Bottom edge", L"Left edge",
                                  L"Right edge", L"Pages",     L"Page 1",      L"Page 2"};
        const long levels[] = {0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
        for (int i = 0; i < 12; ++i)
            m_tree.AddItem(names[i], levels[i], levels[i] == 0 ? 0 : 1, 4, 1);
        m_tree.Sel(1, 0);
        if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 250, 190, 274), this, 104))
            return -1;
        return 0;
    }
    // The low word is read as a notification code, not as a control id: OK in the text box arrives
    // as 201, though the box has the id 102. Handled codes return TRUE, the rest go to the base
    // class.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        CString title;
        switch (LOWORD(wParam)) {
        case 1:
        case 2:
            // The number printed is the raw COLORREF, with blue first: the starting colour
            // RGB(0x33, 0x66, 0xFF) shows as ff6633.
            title.Format(L"Palette: %s (%06x)", LOWORD(wParam) == 1 ? L"chosen" : L"cancelled",
                         m_place.GetColour());
            break;
        case 201:
        // The braces give text a scope of its own; without them the jump to default would cross
        // its initialisation, which C++ forbids.
        case 202: {
            CString text;
            m_text.GetColour(text);
            title.Format(L"Colour box: %s \"%s\"", LOWORD(wParam) == 201 ? L"OK" : L"cancelled",
                         static_cast<const wchar_t*>(text));
            break;
        }
        default:
            return CWnd::OnCommand(wParam, lParam);
        }
        SetWindowText(title);
        return TRUE;
    }
    // Reports the tree's selection instead of moving dialog data. The count is tested first, since
    // with several rows selected the current row would name just one of them. With no current row
    // the title becomes empty.
    void DoDataExchange(CDataExchange*) override
    {
        CString title;
        if (m_tree.GetSelCount() > 1)
            title.Format(L"Drop-down tree: %ld rows", m_tree.GetSelCount());
        else if (m_tree.GetCurRow() >= 0)
            title.Format(L"Drop-down tree: %s", m_tree.GetString(m_tree.GetCurRow()));
        SetWindowText(title);
    }
    // Closing this window ends the message loop and with it the program, even if the property
    // window is still open.
    void PostNcDestroy() override
    {
        ::PostQuitMessage(0);
        delete this;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        KillTimer(1);
        CRect window;
        GetWindowRect(&window);
        const platform::testing::WindowPixels shot = platform::testing::ReadWindowPixels(m_hWnd);
        CBitmap bitmap;
        std::vector<DWORD> bits;
        // Swaps red and blue for the bitmap: 0xFF6633, the COLORREF of the palette's starting
        // colour, becomes 0x3366FF.
        for (COLORREF c : shot.pixels)
            bits.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        // If the window gave no pixels, no file is written, but the window still closes.
        if (shot.width > 0 && bitmap.CreateBitmap(shot.width, shot.height, 1, 32, bits.data()))
            SaveImage(platform::WidePath(g_shot).c_str(), &bitmap, nullptr, 96);
        DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()

    CCLColourPlace m_place;
    CCLColourComboBox m_plain, m_text;
    DemoList m_list;
    CCLDropDownTree m_tree;
};

// OnCreate and OnTimer are not virtual here; these entries are what connects them to their
// messages.
BEGIN_MESSAGE_MAP(DemoWnd, CWnd)
ON_WM_CREATE()
ON_WM_TIMER()
END_MESSAGE_MAP()

class DemoApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        auto* wnd = new DemoWnd;
        if (!wnd->Make()) {
            delete wnd;
            return FALSE;
        }
        m_pMainWnd = wnd;
        // The second window opens on every run; an empty name merely means that it takes no
        // picture. The result is not needed, as the program also runs without that window.
        MakePropertyDemo(g_propertiesShot);
        // The 300 ms are longer than the property window's 150: this window's end quits the
        // program, so the other picture has to come first when both are asked for.
        if (!g_shot.empty())
            wnd->SetTimer(1, 300);
        return TRUE;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Stopping one short of the end guarantees that argv[i + 1] exists, so an option without a
    // file name after it is ignored. Unknown arguments are passed over as well.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--shot") == 0)
            g_shot = argv[i + 1];
        else if (std::strcmp(argv[i], "--shot-properties") == 0)
            g_propertiesShot = argv[i + 1];
    // The application object must exist before AfxWinMain, which finds it and calls InitInstance;
    // the file names are set by then.
    DemoApp app;
    return AfxWinMain(argc, argv);
}
