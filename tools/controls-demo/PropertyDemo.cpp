// A second window of the demonstration: a frame with a property bar docked at the left that edits two
// shapes' parameters (one of each editor kind), and a pane with flat tabs and a property tab of three
// dialog pages. Its title reports what the property bar writes.

#include "properties_ids.h"

#include <afx/CFrameWnd.h>
#include <afx/CPropertyPage.h>
#include <afx/afxmsgmap.h>
#include <afx/afxres.h>
#include <ctrlkit/CCLFixTabCtrl.h>
#include <ctrlkit/CCLPropertyBar.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/CtrlkitPropertyTab.h>
#include <ctrlkit/ctrlkitImage.h>
#include <platform/paths.h>
#include <platform/windowtesting.h>
#include <qkernel/QKVisualParameterBar.h>

#include <string>
#include <vector>

// shot: where to save the window once it shows, then close it; empty for a normal run.
CFrameWnd* MakePropertyDemo(const std::string& shot);

namespace {

// Keeps the order of the items, which matters to a caller that lists its entries two by two.
QKParameterList Pairs(std::initializer_list<QKParameter> items)
{
    QKParameterList list;
    for (const QKParameter& p : items)
        list.add(p);
    return list;
}

// Describes one shape to the bar. The pages come first because each parameter's last argument is
// the index of its page: 0 for General, 1 for Looks.
void FillShape(QKVisualParameterBar& bar, const wchar_t* name, LONG width, COLORREF colour,
               const wchar_t* font)
{
    bar.setName(name);
    bar.setTitle(std::wstring(L"Shape: ") + name);
    bar.setKind(L"tree");
    bar.addPage(L"General");
    bar.addPage(L"Looks");
    QKVisualParameter w(L"Width", QKParameter::makeLong(width), QKVisualParameter::editorEdit, 0);
    // The limits are set before the parameter is handed to the bar; both starting widths, 120 and
    // 80, lie between 1 and 500.
    w.setMin(QKParameter::makeLong(1));
    w.setMax(QKParameter::makeLong(500));
    // DoDataExchange looks this parameter up by the same key and uses the result directly, so the
    // two names have to stay equal.
    bar.setParameter(L"width", w);
    bar.setParameter(L"scale", QKVisualParameter(L"Scale", QKParameter::makeDouble(1.25), 1, 0));
    bar.setParameter(L"filled", QKVisualParameter(L"Filled", QKParameter::makeBool(1), 1, 0));
    bar.setParameter(L"picture", QKVisualParameter(L"Picture", QKParameter::makeString(L"/tmp"), 3, 0));
    bar.setParameter(L"kind", QKVisualParameter(L"Kind", QKParameter::makeString(name), 0, 0));
    QKVisualParameter f(L"Font", QKParameter::makeString(font), QKVisualParameter::editorChoice, 1);
    // Two entries in a row make one choice, so these six give three fonts.
    f.setChoices(Pairs({QKParameter::makeString(L"Sans"), QKParameter::makeString(L"Sans"),
                        QKParameter::makeString(L"Serif"), QKParameter::makeString(L"Serif"),
                        QKParameter::makeString(L"Mono"), QKParameter::makeString(L"Mono")}));
    bar.setParameter(L"font", f);
    bar.setParameter(L"colour", QKVisualParameter(L"Colour", QKParameter::makeLong(static_cast<LONG>(colour)),
                                                  QKVisualParameter::editorColour, 1));
}

class FlatTabs : public CCLFixTabCtrl
{
    DECLARE_MESSAGE_MAP()
};
// The class has no OnPaint of its own; the entry sends WM_PAINT to the one it inherits.
BEGIN_MESSAGE_MAP(FlatTabs, CCLFixTabCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

// The pane: flat tabs above a property tab.
class Pane : public CWnd
{
public:
    // An ordinary method, not a message handler: the frame calls it once the pane has a window,
    // which the children need as their parent.
    BOOL OnCreateChildren()
    {
        if (!m_Flat.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 40), this, 1))
            return FALSE;
        // Inserting at the current count appends, so the tabs keep the order of the list.
        for (const wchar_t* t : {L"Shapes", L"Slots", L"Pages"})
            m_Flat.InsertItem(m_Flat.GetItemCount(), t);
        m_Tab.AddPage(&m_Shape, IDD_DEMO_PAGE_SHAPE);
        m_Tab.AddPage(&m_Slots, IDD_DEMO_PAGE_SLOTS);
        m_Tab.AddPage(&m_Notes, IDD_DEMO_PAGE_NOTES);
        return m_Tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 50, 400, 260), this, 2);
    }

private:
    FlatTabs m_Flat;
    CtrlkitPropertyTab m_Tab;
    // Each page is built with the same template id that AddPage is given for it, so a changed id
    // has to change in both places.
    CPropertyPage m_Shape{IDD_DEMO_PAGE_SHAPE}, m_Slots{IDD_DEMO_PAGE_SLOTS}, m_Notes{IDD_DEMO_PAGE_NOTES};
};

class PropertyFrame : public CFrameWnd
{
public:
    // The parameters are filled in before any window exists, so OnCreate can hand finished lists
    // to the bar.
    PropertyFrame()
    {
        FillShape(m_Rect, L"Rectangle", 120, RGB(0xCC, 0x33, 0x33), L"Serif");
        FillShape(m_Ellipse, L"Ellipse", 80, RGB(0x33, 0x66, 0xCC), L"Sans");
    }
    // Moves no dialog data: it reads both widths back from the parameter bars and puts them in the
    // title. With the starting values that gives "Properties: rectangle width 120, ellipse width
    // 80".
    void DoDataExchange(CDataExchange*) override
    {
        const QKVisualParameter* w = m_Rect.findParameter(L"width");
        const QKVisualParameter* v = m_Ellipse.findParameter(L"width");
        CString title;
        title.Format(L"Properties: rectangle width %d, ellipse width %d", static_cast<int>(w->getLong()),
                     static_cast<int>(v->getLong()));
        SetWindowText(title);
    }

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        // The empty rectangle is enough, because the frame's layout stretches the child with the
        // id AFX_IDW_PANE_FIRST over the space the bars leave free.
        if (!m_Pane.CreateEx(0, AfxRegisterWndClass(0, ctrlkitData.hcurArrow, ctrlkitData.hbrBtnFace),
                             nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST) ||
            !m_Pane.OnCreateChildren())
            return -1;
        // Docking has to be enabled on the frame and on the bar before DockControlBar can attach
        // one to the other.
        EnableDocking(CBRS_ALIGN_ANY);
        if (!m_Bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0xE890))
            return -1;
        m_Bar.m_szVert = CSize(260, 450);
        m_Bar.EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_Bar, AFX_IDW_DOCKBAR_LEFT);
        m_Bar.SetOwnerWnd(this);
        // The bar is given the addresses of members, and both are added before anything is
        // selected.
        m_Bar.AddListeeItem(&m_Rect);
        m_Bar.AddListeeItem(&m_Ellipse);
        m_Bar.Add2Selection(1L);
        return 0;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        // A timer repeats until it is killed, and one picture is wanted.
        KillTimer(1);
        const platform::testing::WindowPixels pixels = platform::testing::ReadWindowPixels(m_hWnd);
        std::vector<DWORD> bits;
        // A COLORREF has red in its lowest byte, a 32-bit bitmap pixel has blue there. RGB(0xCC,
        // 0x33, 0x33) is 0x3333CC and becomes 0xCC3333.
        for (COLORREF c : pixels.pixels)
            bits.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        CBitmap bitmap;
        if (pixels.width > 0 && bitmap.CreateBitmap(pixels.width, pixels.height, 1, 32, bits.data()))
            SaveImage(platform::WidePath(m_strShot).c_str(), &bitmap, nullptr, 96);
        // This ends in PostNcDestroy, which deletes the object, so no member may be used after it.
        DestroyWindow();
    }
    void PostNcDestroy() override
    {
        // The bar and pane are members; the window object itself goes with its window.
        delete this;
    }
    DECLARE_MESSAGE_MAP()

public:
    std::string m_strShot;

protected:
    // Members are destroyed in reverse order, so m_Bar goes first, while the two parameter bars it
    // was given still exist.
    QKVisualParameterBar m_Rect, m_Ellipse;
    Pane m_Pane;
    CCLPropertyBar m_Bar;
};

BEGIN_MESSAGE_MAP(PropertyFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_TIMER()
END_MESSAGE_MAP()

} // namespace

CFrameWnd* MakePropertyDemo(const std::string& shot)
{
    auto* frame = new PropertyFrame;
    frame->m_strShot = shot;
    // WM_CREATE is handled inside Create, so the pane and the bar are in place when it returns
    // TRUE.
    if (!frame->Create(nullptr, L"Properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(80, 80, 800, 560))) {
        delete frame;
        return nullptr;
    }
    frame->RecalcLayout();
    // Without a file name no timer is started and the window stays until the user closes it. The
    // delay gives the window time to draw, and the id 1 is the one OnTimer kills.
    if (!shot.empty())
        frame->SetTimer(1, 150, nullptr);
    return frame;
}
