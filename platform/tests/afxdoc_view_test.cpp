// Views as children of plain windows: joining their document, painting through OnDraw, updates, the
// command route on to the document, going with their windows, the focus, frame titles and the printing
// hooks' defaults.

#include <afx/CDC.h>
#include <afx/CFrameWnd.h>
#include "support/WindowFixture.h"

#include <afx/CCreateContext.h>
#include <afx/CDocument.h>
#include <afx/CPrintInfo.h>
#include <afx/CView.h>

#include <platform/gdidc.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/paint.h>
#include <platform/sysmetrics.h>

#include <functional>
#include <string>
#include <vector>

using platform::testing::MouseClick;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

namespace {

// Which message maps hold a number decides its route: 100 is in the document's map, 101 in both,
// 102 in the document's along with an update handler that disables it, and 103 in neither. The
// numbers show up as text in the log, as in "document 100".
constexpr UINT ID_DOC_ONLY = 100;
constexpr UINT ID_BOTH = 101;
constexpr UINT ID_DISABLED = 102;
constexpr UINT ID_NOBODY = 103;
constexpr COLORREF kRed = RGB(255, 0, 0);

// The command handlers belong to classes that know nothing of the fixture, so they reach its log
// through this pointer. It is null outside a running test, and then Log drops the entry.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& entry)
{
    if (g_log)
        g_log->push_back(entry);
}

} // namespace

// A document that logs the commands it handles and reports its own destruction, so a test can tell
// who handled a command and whether closing really deleted the object.
class CViewTestDoc : public CDocument
{
public:
    ~CViewTestDoc() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }
    // Optional flag owned by the test, set by the destructor. It has to outlive the document; null
    // means nobody is asking.
    bool* m_pDeleted = nullptr;

protected:
    void OnDocOnly() { Log("document " + std::to_string(ID_DOC_ONLY)); }
    void OnBoth() { Log("document " + std::to_string(ID_BOTH)); }
    void OnDisabled() { Log("document " + std::to_string(ID_DISABLED)); }
    // With this handler in the map, a menu-style command 102 is expected to stop before
    // OnDisabled, so a "document 102" entry in the log would mean the enabled state was not asked
    // for.
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CViewTestDoc, CDocument)
    ON_COMMAND(ID_DOC_ONLY, OnDocOnly)
    ON_COMMAND(ID_BOTH, OnBoth)
    ON_COMMAND(ID_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
END_MESSAGE_MAP()
// clang-format on

// A view that notes what it is asked to do, and paints a red square at the origin that OnPrepareDC sets.
class CViewTestView : public CView
{
public:
    struct Call
    {
        std::string what;
        // Kept to compare identity after the call. The DC itself may be gone by then, which is why
        // the window is looked up while the call runs.
        CDC* pDC;
        CPrintInfo* pInfo;
        HWND hwndOfDC; // the window the DC paints, while it is in use
    };
    struct Update
    {
        CView* pSender;
        LPARAM lHint;
        CObject* pHint;
    };

    ~CViewTestView() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }

    // The call is recorded before m_paint is looked at, so a test that switches painting off can
    // still count draws.
    void OnDraw(CDC* pDC) override
    {
        m_calls.push_back({"draw", pDC, nullptr, WindowOf(pDC)});
        if (!m_paint)
            return;
        HBRUSH red = ::CreateSolidBrush(kRed);
        // Logical coordinates. FillRect leaves out the right and bottom edges, so with the origin
        // moved to (10, 5) the red covers x 10 to 29 and y 5 to 24.
        RECT square{0, 0, 20, 20};
        ::FillRect(pDC->m_hDC, &square, red);
        ::DeleteObject(red);
    }
    // With m_paint off no GDI call is made here, which is what lets the printing test pass a null
    // DC.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_calls.push_back({"prepare", pDC, pInfo, WindowOf(pDC)});
        if (m_paint)
            ::SetViewportOrgEx(pDC->m_hDC, 10, 5, nullptr);
        // The base class decides whether printing continues when pInfo is given; the printing test
        // reads that result, so this call must stay.
        CView::OnPrepareDC(pDC, pInfo);
    }
    // Records the arguments first, then lets the base class invalidate the view, which the update
    // test checks through the update rectangle.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        m_updates.push_back({pSender, lHint, pHint});
        CView::OnUpdate(pSender, lHint, pHint);
    }

    // The printing hooks, reached from the test.
    using CView::OnPreparePrinting;
    using CView::OnPrint;

    // Accepts null because the printing test prepares pages without a DC.
    static HWND WindowOf(CDC* pDC) { return pDC ? ::WindowFromDC(pDC->m_hDC) : nullptr; }

    bool m_paint = true;
    std::vector<Call> m_calls;
    std::vector<Update> m_updates;
    bool* m_pDeleted = nullptr;

protected:
    void OnBoth() { Log("view " + std::to_string(ID_BOTH)); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CViewTestView, CView)
    ON_COMMAND(ID_BOTH, OnBoth)
END_MESSAGE_MAP()
// clang-format on


namespace {

// Connects the handlers' log to the running test and builds views in the windows that the base
// fixture makes.
class ViewTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        g_log = &m_log;
    }
    void TearDown() override
    {
        // Unhooked before the base class cleans up, so a command handled during that cleanup
        // leaves no entry.
        g_log = nullptr;
        WindowTest::TearDown();
    }

    // A view made the way a frame makes one: on the heap, with the document in the creation context.
    CViewTestView* MakeView(HWND parent, CDocument* pDoc, RECT rect = {10, 10, 110, 90},
                            DWORD style = WS_CHILD | WS_VISIBLE, bool* pDeleted = nullptr)
    {
        // It must be on the heap: the view deletes itself when its window is destroyed, and tests
        // that create its window do not delete it.
        auto* view = new CViewTestView;
        view->m_pDeleted = pDeleted;
        // The context is gone when this function returns, so the view has to join its document
        // during Create.
        CCreateContext context;
        context.m_pCurrentDoc = pDoc;
        context.m_pNewViewClass = view->GetRuntimeClass();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. On failure the view is still returned, without a usable window.
        EXPECT_TRUE(view->Create(nullptr, L"", style, rect, CWnd::FromHandle(parent), 1, &context));
        return view;
    }
    // GetNextView moves pos on and makes it null after the last view. The views come in the order
    // in which they joined, which callers compare against.
    static std::vector<CView*> ViewsOf(const CDocument& doc)
    {
        std::vector<CView*> views;
        for (POSITION pos = doc.GetFirstViewPosition(); pos;)
            views.push_back(doc.GetNextView(pos));
        return views;
    }

    std::vector<std::string> m_log;
};

TEST_F(ViewTest, AViewJoinsTheDocumentOfItsCreationContext)
{
    HWND parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {50, 50, 250, 200});
    CViewTestDoc doc;
    // The document is on the stack, so it must not delete itself when its last view leaves. The
    // other tests with a local document do the same.
    doc.m_bAutoDelete = FALSE;

    CViewTestView* first = MakeView(parent, &doc);
    CViewTestView* second = MakeView(parent, &doc, {10, 95, 110, 140}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    EXPECT_EQ(first->GetDocument(), &doc);
    EXPECT_EQ(second->GetDocument(), &doc);
    EXPECT_EQ(ViewsOf(doc), (std::vector<CView*>{first, second}));
    EXPECT_EQ(::GetParent(first->m_hWnd), parent);
    // A view's border is the sunken client edge.
    EXPECT_TRUE(second->GetExStyle() & WS_EX_CLIENTEDGE);
    // The border style is traded for the extended edge, not kept beside it.
    EXPECT_FALSE(second->GetStyle() & WS_BORDER);

    // Without a document in the context (or without a context) the view stands alone.
    CViewTestView* alone = MakeView(parent, nullptr);
    EXPECT_EQ(alone->GetDocument(), nullptr);
    auto* bare = new CViewTestView;
    // No context is passed at all here, unlike the view before, which had one with a null
    // document.
    ASSERT_TRUE(bare->Create(nullptr, L"", WS_CHILD, CRect(0, 0, 10, 10), CWnd::FromHandle(parent), 2));
    EXPECT_EQ(bare->GetDocument(), nullptr);
    // Still the first two: neither of the lone views has slipped into the list.
    EXPECT_EQ(ViewsOf(doc).size(), 2u);
    EXPECT_FALSE(first->IsSelected(&doc));
}

TEST_F(ViewTest, WmPaintDrawsThroughOnDrawAfterOnPrepareDC)
{
    HWND parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {50, 50, 250, 200});
    CViewTestDoc doc;
    doc.m_bAutoDelete = FALSE;
    CViewTestView* view = MakeView(parent, &doc);
    // WM_PAINT arrives once the queue has nothing else, so nothing is recorded reliably until the
    // queue has been emptied.
    PumpUntilIdle();

    // Exactly one prepare and one draw, so a second paint or a skipped hook fails here before the
    // entries are indexed.
    ASSERT_EQ(view->m_calls.size(), 2u);
    EXPECT_EQ(view->m_calls[0].what, "prepare");
    EXPECT_EQ(view->m_calls[0].pInfo, nullptr) << "drawing on the screen, not printing";
    EXPECT_EQ(view->m_calls[1].what, "draw");
    EXPECT_EQ(view->m_calls[1].pDC, view->m_calls[0].pDC) << "one DC for both";
    EXPECT_EQ(view->m_calls[0].hwndOfDC, view->m_hWnd) << "the view's own paint DC";

    // The square lands where OnPrepareDC put the origin; the rest is the view's window colour.
    COLORREF background = ::GetSysColor(COLOR_WINDOW);
    // The points sit on the edges of the square: (29, 24) is its last red pixel, 10 + 19 and 5 +
    // 19, while (30, 10) is just right of it and (15, 25) just below. (99, 79) is the last pixel
    // of the 100 by 80 view.
    struct Pixel
    {
        int x, y;
        COLORREF colour;
    } pixels[] = {
        {10, 5, kRed},        {29, 24, kRed},       {5, 3, background},
        {30, 10, background}, {15, 25, background}, {99, 79, background},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(ReadClientPixel(view->m_hWnd, p.x, p.y), p.colour) << p.x << "," << p.y;

    // Each paint goes the same way.
    view->m_calls.clear();
    // A second paint must set the origin again, as it gets a DC of its own; the red pixel at (12,
    // 7) shows that it did.
    view->Invalidate();
    PumpUntilIdle();
    ASSERT_EQ(view->m_calls.size(), 2u);
    EXPECT_EQ(view->m_calls[0].what, "prepare");
    EXPECT_EQ(view->m_calls[1].what, "draw");
    EXPECT_EQ(ReadClientPixel(view->m_hWnd, 12, 7), kRed);
}

TEST_F(ViewTest, InitialAndDocumentUpdatesReachOnUpdateAndInvalidate)
{
    HWND parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {50, 50, 250, 200});
    CViewTestDoc doc;
    doc.m_bAutoDelete = FALSE;
    CViewTestView* view = MakeView(parent, &doc);
    // Serves as the sender in the third case and as the hint in the second. Its own updates are
    // not looked at.
    CViewTestView* other = MakeView(parent, &doc, {120, 10, 190, 90});
    CObject* hint = other; // any object will do as a hint

    struct Case
    {
        const char* what;
        std::function<void()> trigger;
        CViewTestView::Update expected;
    } cases[] = {
        {"WM_INITIALUPDATE", [&] { view->SendMessage(WM_INITIALUPDATE); }, {nullptr, 0, nullptr}},
        {"an update from the document", [&] { doc.UpdateAllViews(nullptr, 3, hint); }, {nullptr, 3, hint}},
        {"an update from another view", [&] { doc.UpdateAllViews(other, 4); }, {other, 4, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Paints what the previous case left invalid. Without this the update rectangle would
        // already be full and the check after the trigger would prove nothing.
        PumpUntilIdle();
        RECT update{};
        ASSERT_FALSE(::GetUpdateRect(view->m_hWnd, &update, FALSE));
        view->m_updates.clear();
        c.trigger();
        ASSERT_EQ(view->m_updates.size(), 1u);
        EXPECT_EQ(view->m_updates[0].pSender, c.expected.pSender);
        EXPECT_EQ(view->m_updates[0].lHint, c.expected.lHint);
        EXPECT_EQ(view->m_updates[0].pHint, c.expected.pHint);
        // The default OnUpdate leaves the whole view to paint again.
        ASSERT_TRUE(::GetUpdateRect(view->m_hWnd, &update, FALSE));
        EXPECT_EQ(update.left, 0);
        EXPECT_EQ(update.top, 0);
        // The view was made from (10, 10) to (110, 90) without a border, so its client area is 100
        // by 80.
        EXPECT_EQ(update.right, 100);
        EXPECT_EQ(update.bottom, 80);
    }
}

TEST_F(ViewTest, CommandsGoToTheViewFirstThenToItsDocument)
{
    HWND parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {50, 50, 250, 200});
    CViewTestDoc doc;
    doc.m_bAutoDelete = FALSE;
    CViewTestView* view = MakeView(parent, &doc);
    CViewTestView* alone = MakeView(parent, nullptr, {120, 10, 190, 90});

    // An empty list means that no handler ran. For command 101 the view's entry stands alone,
    // because the route ends at the first handler and the document is not asked.
    struct Case
    {
        CViewTestView* target;
        UINT id;
        std::vector<std::string> handled;
    } cases[] = {
        {view, ID_DOC_ONLY, {"document 100"}},
        {view, ID_BOTH, {"view 101"}},
        {view, ID_DISABLED, {}}, // the document's update handler disables it
        {view, ID_NOBODY, {}},
        {alone, ID_DOC_ONLY, {}},
        {alone, ID_BOTH, {"view 101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.target == view ? "view with document " : "view alone ") << c.id);
        m_log.clear();
        // A zero lParam and notification code make this a menu command, for which the framework
        // asks the update handlers before it runs anything. That is how 102 gets stopped.
        c.target->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        EXPECT_EQ(m_log, c.handled);
    }

    // Asking who would handle a command names the target and calls nobody.
    m_log.clear();
    // Given a handler info, OnCmdMsg fills in the target instead of calling the handler, so the
    // log must still be empty at the end.
    AFX_CMDHANDLERINFO info{};
    ASSERT_TRUE(view->OnCmdMsg(ID_DOC_ONLY, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &doc);
    ASSERT_TRUE(view->OnCmdMsg(ID_BOTH, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, view);
    EXPECT_FALSE(view->OnCmdMsg(ID_NOBODY, CN_COMMAND, nullptr, &info));
    EXPECT_TRUE(m_log.empty());

    // A view that outlives its document routes to itself alone.
    auto* gone = new CViewTestDoc;
    // The test deletes this document itself, while the view is still attached.
    gone->m_bAutoDelete = FALSE;
    CViewTestView* orphan = MakeView(parent, gone, {10, 95, 60, 140});
    delete gone;
    // The document's destructor has to clear the view's pointer, or the next command would be
    // routed into freed memory.
    EXPECT_EQ(orphan->GetDocument(), nullptr);
    orphan->SendMessage(WM_COMMAND, MAKEWPARAM(ID_DOC_ONLY, 0), 0);
    orphan->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BOTH, 0), 0);
    // Command 100 has left no trace, and 101 was handled by the view. The log was last cleared
    // before the handler queries, which add nothing.
    EXPECT_EQ(m_log, (std::vector<std::string>{"view 101"}));
}

TEST_F(ViewTest, ClosingTheDocumentThroughItsViewTakesTheViewAlong)
{
    HWND parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {50, 50, 250, 200});
    bool docDeleted = false, viewDeleted = false;
    auto* doc = new CViewTestDoc;
    // Auto-delete is left at its default here, so the document is expected to delete itself, and
    // the test must not.
    doc->m_pDeleted = &docDeleted;
    CViewTestView* view = MakeView(parent, doc, {10, 10, 110, 90}, WS_CHILD | WS_VISIBLE, &viewDeleted);
    // Taken beforehand, since the view object no longer exists after the close.
    HWND hwndView = view->m_hWnd;
    ::SendMessage(hwndView, WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
    EXPECT_TRUE(viewDeleted);
    EXPECT_TRUE(docDeleted);
    EXPECT_FALSE(::IsWindow(hwndView));
    EXPECT_TRUE(::IsWindow(parent));
}

// Runs the three ways of losing the views against both auto-delete settings, six passes with new
// windows and objects. The views must go in all six; the document must go just when it deletes
// itself.
TEST_F(ViewTest, AViewGoesWithItsWindowAndLeavesItsDocument)
{
    enum How
    {
        DestroyEachView,
        DestroyTheParent,
        CloseTheDocument
    };
    for (How how : {DestroyEachView, DestroyTheParent, CloseTheDocument}) {
        for (BOOL autoDelete : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << "how " << how << ", auto-delete " << autoDelete);
            HWND parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {50, 50, 250, 200});
            bool docDeleted = false, firstDeleted = false, secondDeleted = false;
            auto* doc = new CViewTestDoc;
            doc->m_pDeleted = &docDeleted;
            doc->m_bAutoDelete = autoDelete;
            CViewTestView* first =
                MakeView(parent, doc, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE, &firstDeleted);
            CViewTestView* second =
                MakeView(parent, doc, {70, 10, 120, 60}, WS_CHILD | WS_VISIBLE, &secondDeleted);
            // The handles outlive the objects, so the windows can still be checked once the views
            // are deleted.
            HWND hwndFirst = first->m_hWnd, hwndSecond = second->m_hWnd;

            switch (how) {
            case DestroyEachView:
                ::DestroyWindow(hwndFirst);
                EXPECT_TRUE(firstDeleted);
                EXPECT_FALSE(secondDeleted);
                // Fatal, because the next line reads the document. With one of two views gone,
                // even an auto-deleting document must stay.
                ASSERT_FALSE(docDeleted) << "a view is left";
                EXPECT_EQ(ViewsOf(*doc), (std::vector<CView*>{second}));
                ::DestroyWindow(hwndSecond);
                break;
            case DestroyTheParent:
                ::DestroyWindow(parent);
                break;
            case CloseTheDocument:
                doc->OnCloseDocument();
                // Closing takes the views' windows, not the window they sit in.
                EXPECT_TRUE(::IsWindow(parent));
                break;
            }
            EXPECT_TRUE(firstDeleted);
            EXPECT_TRUE(secondDeleted);
            EXPECT_FALSE(::IsWindow(hwndFirst));
            EXPECT_FALSE(::IsWindow(hwndSecond));
            EXPECT_EQ(docDeleted, autoDelete != FALSE)
                << "the last view's going closes an auto-deleting document";
            // Without auto-delete the document survives its views and still belongs to the test;
            // with it, doc is a dangling pointer by now.
            if (!docDeleted) {
                EXPECT_TRUE(ViewsOf(*doc).empty());
                delete doc;
            }
        }
    }
}

TEST_F(ViewTest, ClickingTheViewGivesItTheFocus)
{
    // The view takes the focus on a click unless a child of it already has it. Being told that it
    // is activated is weaker: it takes the focus only if its top-level window is active, so a
    // background window does not steal it.
    struct Case
    {
        const char* what;
        bool windowActive; // the view's top-level window is the active one beforehand
        bool byClick;      // a click, or the view told it is activated
        bool focusInChild; // the focus is in a child of the view beforehand
        bool viewGetsFocus;
    } cases[] = {
        {"click in the active window", true, true, false, true},
        {"click in a window in the background", false, true, false, true},
        {"click while a child of the view has the focus", true, true, true, false},
        {"activated in the active window", true, false, false, true},
        {"activated in a window in the background", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {50, 50, 250, 200});
        HWND sibling = MakeChild("sibling", top, {120, 10, 190, 90});
        CViewTestView* view = MakeView(top, nullptr);
        view->m_paint = false;
        HWND child = MakeChild("child", view->m_hWnd, {60, 50, 90, 70});
        HWND elsewhere = MakeTopLevel("elsewhere", WS_POPUP | WS_VISIBLE, 0, {300, 50, 400, 150});
        PumpUntilIdle();
        ::SetActiveWindow(c.windowActive ? top : elsewhere);
        // Skipped for the background cases, because SetFocus would also activate the top-level
        // window of the control and undo the setup.
        if (c.windowActive)
            ::SetFocus(c.focusInChild ? child : sibling);
        PumpUntilIdle();
        HWND focusBefore = ::GetFocus();

        if (c.byClick) {
            // The point (20, 20) misses the child, which covers (60, 50) to (90, 70), so the view
            // itself gets the click.
            MouseClick(view->m_hWnd, 20, 20);
            PumpUntilIdle();
        } else {
            // Calls the activation hook directly, without a click, so any change of focus comes
            // from the hook.
            view->OnActivateView(TRUE, view, view);
        }
        if (c.viewGetsFocus) {
            EXPECT_EQ(::GetFocus(), view->m_hWnd);
            EXPECT_EQ(::GetActiveWindow(), top);
        } else {
            EXPECT_EQ(::GetFocus(), focusBefore);
        }
        // The next case needs a known active window and focus, so both windows go now; the view
        // goes with top.
        DestroyWindow(elsewhere);
        DestroyWindow(top);
    }

    // The click's activation message itself: the view activates and takes the focus.
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {50, 50, 250, 200});
    HWND sibling = MakeChild("sibling", top, {120, 10, 190, 90});
    CViewTestView* view = MakeView(top, nullptr);
    view->m_paint = false;
    ::SetActiveWindow(top);
    ::SetFocus(sibling);
    // Sent directly, with no real click behind it: wParam names the top-level window, lParam the
    // hit area and the button message. The result lets the click activate the window and still be
    // delivered.
    EXPECT_EQ(view->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_ACTIVATE);
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
}

TEST_F(ViewTest, TheDocumentTitleGoesToFramesThatShowIt)
{
    // A frame that adds its document's name to its title (and has no title of its own).
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE | FWS_ADDTOTITLE, CRect(50, 50, 250, 200),
                                nullptr, 0));
    HWND plain = MakeTopLevel("plain", WS_POPUP | WS_VISIBLE, 0, {300, 50, 450, 200});
    CViewTestDoc doc;
    doc.m_bAutoDelete = FALSE;
    // The frame finds its document through its active view, so without this the title would not
    // follow. FALSE keeps the view from being notified of the activation.
    frame->SetActiveView(MakeView(frame->m_hWnd, &doc), FALSE);
    MakeView(plain, &doc);

    // SetPathName takes the title from the last part of the path, so "/quilts/star.qlt" becomes
    // "star.qlt". Its FALSE keeps the path off the recent file list.
    struct Case
    {
        std::function<void()> change;
        const wchar_t* title;
    } cases[] = {
        {[&] { doc.SetTitle(L"Log Cabin"); }, L"Log Cabin"},
        {[&] { doc.SetPathName(L"/quilts/star.qlt", FALSE); }, L"star.qlt"},
    };
    for (const Case& c : cases) {
        c.change();
        CString text;
        frame->GetWindowText(text);
        EXPECT_EQ(std::wstring(text), c.title);
        wchar_t plainText[32] = {};
        ::GetWindowText(plain, plainText, 32);
        EXPECT_STREQ(plainText, L"Top") << "a window that is not a frame keeps its own text";
    }
    // Takes the frame's view along while the document still exists. The frame object deletes
    // itself, so there is no delete.
    frame->DestroyWindow();
}

TEST_F(ViewTest, ThePrintingHooksPrintOnePageOfADocumentOfUnknownLength)
{
    // This view gets no window, so nothing deletes it on its own; the test does so at the end.
    auto* view = new CViewTestView;
    // Needed for more than speed: the calls below pass a null DC, and later the screen's, which
    // must not be painted on.
    view->m_paint = false;
    CPrintInfo info;
    EXPECT_FALSE(view->OnPreparePrinting(&info)) << "a view prints only when it says how";

    // Without a maximum, page 1 goes on and page 2 stops. With a maximum of 3 the default hook
    // lets pages 2 and 3 through, the last one included.
    struct Case
    {
        UINT maxPage; // 0: left as it comes
        UINT page;
        BOOL goesOn;
    } cases[] = {
        {0, 1, TRUE},
        {0, 2, FALSE},
        {3, 2, TRUE},
        {3, 3, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxPage << ", page " << c.page);
        CPrintInfo run;
        if (c.maxPage)
            run.SetMaxPage(c.maxPage);
        run.m_nCurPage = c.page;
        view->OnPrepareDC(nullptr, &run);
        EXPECT_EQ(run.m_bContinuePrinting, c.goesOn);
    }

    // A printed page is drawn by OnDraw with the printer's DC.
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(screen);
    CDC* pDC = &dc;
    view->m_calls.clear();
    view->OnPrint(pDC, &info);
    // One entry, and no "prepare": OnPrint goes straight to OnDraw, and preparing the DC is left
    // to its caller.
    ASSERT_EQ(view->m_calls.size(), 1u);
    EXPECT_EQ(view->m_calls[0].what, "draw");
    EXPECT_EQ(view->m_calls[0].pDC, pDC);
    // The CDC destructor would delete a DC it still holds, but one from GetDC has to be given back
    // with ReleaseDC, so it is detached first.
    dc.Detach();
    ::ReleaseDC(nullptr, screen);
    delete view;
}

} // namespace
