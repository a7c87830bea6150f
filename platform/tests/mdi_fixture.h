/*
 * Builds the windows an MDI test needs and gives it helpers to make children and read back their
 * state. SetUp registers the classes, makes the menus, then the frame that carries them, and last
 * the client, which needs both the frame and the Window menu. What the frame and the children
 * receive goes through MessageSequence::Dispatch, with the MDI default procedures behind it, and a
 * child's WM_CREATE is noted in `created` as well. A derived fixture has to run this SetUp before
 * it touches the client.
 */
#pragma once
// A fixture for tests of the multiple-document interface: a shown, active frame of a recording class
// that passes what it leaves to DefFrameProc, with a File and a Window menu, an MDI client filling it,
// and children of a recording class that passes what it leaves to DefMDIChildProc.

#include "support/MessageSequence.h"
#include "support/WindowFixture.h"

#include <platform/menus.h>
#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <string>
#include <vector>

class MdiTest : public WindowTest
{
protected:
    // Children are numbered upwards from here, so the menu commands have to stay below it:
    // DefFrameProc takes commands from this number on as a choice of child.
    static constexpr UINT kFirstChild = 0xFF00;
    static constexpr UINT kOpen = 101;
    static constexpr UINT kCascade = 201;

    void SetUp() override
    {
        WindowTest::SetUp();
        RegisterClasses();
        // Static, so entries of the test before would still be in it.
        created.clear();
        bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, kOpen, L"&Open");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
        windowMenu = CreatePopupMenu();
        AppendMenu(windowMenu, MF_STRING, kCascade, L"&Cascade");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu), L"&Window");
        frame = CreateWindowEx(0, kFrameClass, L"Editor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 60, 40, 640,
                               480, nullptr, bar, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        seq().Name(frame, "frame");
        m_windows.push_back(frame);
        client = MakeClient(ClientStyle());
        ASSERT_NE(client, nullptr);
        // Shown after the client exists, so messages that come from showing the frame find it.
        ShowWindow(frame, SW_SHOW);
        SetActiveWindow(frame);
        SetFocus(frame);
        // Empties the queue so that late messages of the set-up do not turn up in a test's
        // sequence.
        platform::testing::PumpUntilIdle();
    }

    void TearDown() override
    {
        seq().Unignore(kPainting);
        WindowTest::TearDown();
    }

    // Styles of the client beyond WS_CHILD, WS_CLIPCHILDREN and WS_VISIBLE.
    virtual DWORD ClientStyle() const { return 0; }

    HWND MakeClient(DWORD style)
    {
        // The client lists its children in windowMenu. The struct may be a local, as it is read
        // while CreateWindowEx runs.
        CLIENTCREATESTRUCT ccs{windowMenu, kFirstChild};
        HWND h = CreateWindowEx(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | style, 0, 0, 0, 0, frame,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(0xCAC)), nullptr, &ccs);
        if (!h)
            return nullptr;
        seq().Name(h, "client");
        m_windows.push_back(h);
        // The client fills the frame, as the frame's WM_SIZE passed to DefFrameProc has it.
        RECT rc;
        GetClientRect(frame, &rc);
        SendMessage(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
        return h;
    }

    // A child made through WM_MDICREATE; `name` labels it in sequence tables.
    HWND NewChild(const char* name, LPCWSTR title, DWORD style = 0,
                  RECT r = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, LPARAM param = 0)
    {
        // r.left alone decides. With CW_USEDEFAULT there, the width must not be worked out: 0 -
        // CW_USEDEFAULT does not fit in an int.
        bool useDefault = r.left == CW_USEDEFAULT;
        MDICREATESTRUCT mcs{kChildClass,
                            title,
                            nullptr,
                            static_cast<int>(r.left),
                            static_cast<int>(r.top),
                            useDefault ? CW_USEDEFAULT : static_cast<int>(r.right - r.left),
                            useDefault ? CW_USEDEFAULT : static_cast<int>(r.bottom - r.top),
                            style,
                            param};
        HWND h = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        EXPECT_NE(h, nullptr) << name;
        Adopt(h, name);
        return h;
    }

    void Adopt(HWND h, const char* name)
    {
        // A null handle is passed over, so NewChild can report a failed creation and still return.
        if (!h)
            return;
        seq().Name(h, name);
        m_windows.push_back(h);
    }

    HWND Active(BOOL* maximized = nullptr) const
    {
        return reinterpret_cast<HWND>(
            SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }

    // The children of the client from the top of the z-order down.
    std::vector<HWND> ZOrder() const
    {
        std::vector<HWND> out;
        for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            out.push_back(c);
        return out;
    }

    RECT RectInClient(HWND child) const
    {
        RECT r;
        GetWindowRect(child, &r);
        // A RECT is laid out as two POINTs, so its two corners are mapped in one call, from the
        // screen to the client.
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    static std::wstring Text(HWND h)
    {
        int n = GetWindowTextLength(h);
        // One more for the terminator GetWindowText writes, cut off again below: "Editor" needs 7
        // and ends as 6.
        std::wstring s(static_cast<size_t>(n) + 1, L'\0');
        GetWindowText(h, s.data(), n + 1);
        s.resize(static_cast<size_t>(n));
        return s;
    }

    static std::wstring MenuText(HMENU menu, UINT position)
    {
        wchar_t buffer[128] = {};
        GetMenuString(menu, position, buffer, 128, MF_BYPOSITION);
        return buffer;
    }

    // Messages of painting and of the mouse's whereabouts, which the tables leave out.
    void IgnorePainting() { seq().Ignore(kPainting); }

    // What each child's WM_CREATE found in its CREATESTRUCT and the MDICREATESTRUCT it points to.
    struct Creation
    {
        HWND hwnd;
        HWND parent;
        // Says no more than that lpCreateParams was not null.
        bool hasMdiCreateStruct;
        std::wstring title;
        LPARAM lParam;
        DWORD style;
        DWORD exStyle;
    };
    // Static because ChildProc, a plain callback, has no fixture object to reach.
    static inline std::vector<Creation> created;

    static constexpr LPCWSTR kFrameClass = L"MdiFrameTest";
    static constexpr LPCWSTR kChildClass = L"MdiChildTest";

    HMENU bar = nullptr;
    HMENU windowMenu = nullptr;
    HWND frame = nullptr;
    HWND client = nullptr;

private:
    static inline const std::initializer_list<UINT> kPainting = {
        WM_PAINT,     WM_NCPAINT,       WM_ERASEBKGND,   WM_GETICON,   WM_NCHITTEST,
        WM_SETCURSOR, WM_NCMOUSEMOVE,   WM_MOUSEMOVE,    WM_ENTERIDLE, WM_CAPTURECHANGED,
        WM_GETTEXT,   WM_GETTEXTLENGTH, WM_MOUSEACTIVATE};

    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return msgseq::MessageSequence::Dispatch(hwnd, message, wParam, lParam,
                                                 [](HWND h, UINT m, WPARAM w, LPARAM l) {
                                                     // Looked up for each message, as a static callback
                                                     // cannot read the member. During the frame's own
                                                     // creation it is null, and DefFrameProc then acts as
                                                     // the default window procedure.
                                                     HWND c = FindWindowEx(h, nullptr, L"MDICLIENT", nullptr);
                                                     return DefFrameProc(h, c, m, w, l);
                                                 });
    }

    static LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // For an MDI child the caller's own parameter lies one level down, in the lParam of
            // this struct.
            const auto* mcs = static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams);
            Creation c{hwnd,         cs->hwndParent, mcs != nullptr, {}, 0, static_cast<DWORD>(cs->style),
                       cs->dwExStyle};
            if (mcs) {
                // Copied into a string, since the caller's text need not outlive the creation.
                c.title = mcs->szTitle ? mcs->szTitle : L"";
                c.lParam = mcs->lParam;
            }
            created.push_back(c);
        }
        return msgseq::MessageSequence::Dispatch(hwnd, message, wParam, lParam, DefMDIChildProc);
    }

    static void RegisterClasses()
    {
        // A static local runs its initialiser once in the process; a second RegisterClass under
        // the same name would fail.
        static bool done = [] {
            WNDCLASS wc{};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = FrameProc;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            // A system colour can stand for a brush when 1 is added, which keeps colour 0 apart
            // from no brush.
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
            wc.lpszClassName = kFrameClass;
            RegisterClass(&wc);
            wc.lpfnWndProc = ChildProc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
            wc.lpszClassName = kChildClass;
            RegisterClass(&wc);
            return true;
        }();
        (void)done;
    }
};
