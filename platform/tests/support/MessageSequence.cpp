/*
 * Records the messages that reach test windows and compares them with a table. A message enters
 * through RecordingProc or Dispatch, is noted by Record, then goes to the window's handler and, if
 * that gives no answer, to the default procedure. One shared instance holds the recording, the
 * window names and the handlers, the last two keyed by window handle. A test calls Start before
 * the operation and Check after it; names must be given before Check, which looks them up as it
 * compares.
 */
#include "MessageSequence.h"

#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>

#include <sstream>

namespace msgseq {

MessageSequence::MessageSequence() = default;

MessageSequence& MessageSequence::Get()
{
    static MessageSequence s;
    return s;
}

LPCWSTR MessageSequence::ClassName()
{
    // The initialiser of a static local runs once, so the class is registered on the first call
    // and later calls just return the name.
    static bool registered = [] {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &MessageSequence::RecordingProc;
        wc.cbWndExtra = 16;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = L"MessageSequenceTest";
        return RegisterClassEx(&wc) != 0;
    }();
    (void)registered;
    return L"MessageSequenceTest";
}

LRESULT CALLBACK MessageSequence::RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Dispatch(hwnd, message, wParam, lParam, DefWindowProc);
}

LRESULT MessageSequence::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                  const DefaultProc& def)
{
    MessageSequence& s = Get();
    // Recording comes before the handler and the default procedure, so a message stands in the
    // list ahead of those sent while it is being processed.
    s.Record(hwnd, message, wParam, lParam);
    auto it = s.m_handlers.find(hwnd);
    if (it != s.m_handlers.end()) {
        // The handler is copied because it may replace or remove its own map entry, through
        // SetHandler or Forget, while it is running.
        Handler h = it->second;
        // The test asks whether there is an answer, not whether it is nonzero: a handler that
        // returns 0 has answered, and the default procedure is skipped.
        if (auto r = h(hwnd, message, wParam, lParam))
            return *r;
    }
    // This is the last message a window gets, and its handle may be used again for a new window,
    // which must not inherit the handler. The name stays until Forget, so Check can still name a
    // window that has been destroyed.
    if (message == WM_NCDESTROY)
        s.m_handlers.erase(hwnd);
    // A counter is needed because default procedures nest. If one sends a message to a recording
    // window, that message is noted at depth 1 and its own default processing raises the depth to
    // 2; on return it is 1 again, so further messages from the outer call are still marked.
    ++s.m_defDepth;
    LRESULT r = def(hwnd, message, wParam, lParam);
    --s.m_defDepth;
    return r;
}

// For handlers that want the default processing in the middle of their own work. Calling
// DefWindowProc directly would leave m_defDepth unchanged, and the messages it sends would not be
// marked as defwinproc.
LRESULT MessageSequence::DefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageSequence& s = Get();
    ++s.m_defDepth;
    LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
    --s.m_defDepth;
    return r;
}

void MessageSequence::Start()
{
    m_messages.clear();
    m_recording = true;
}

void MessageSequence::Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Ignored messages are left out of the list but still reach the handler and the default
    // procedure.
    if (!m_recording || m_ignored.count(message))
        return;
    // Whether the message was posted is asked on arrival, as it is a property of the message being
    // handled at this moment.
    m_messages.push_back(
        {hwnd, message, wParam, lParam, platform::testing::CurrentMessageIsPosted(), m_defDepth > 0});
}

void MessageSequence::Ignore(std::initializer_list<UINT> messages)
{
    // Adds to the messages already ignored; Start and Check leave the set as it is.
    m_ignored.insert(messages.begin(), messages.end());
}

void MessageSequence::Unignore(std::initializer_list<UINT> messages)
{
    for (UINT m : messages)
        m_ignored.erase(m);
}

void MessageSequence::Forget(HWND hwnd)
{
    m_names.erase(hwnd);
    m_handlers.erase(hwnd);
}

// A null hwnd counts the message for all windows.
int MessageSequence::Count(UINT message, HWND hwnd) const
{
    int n = 0;
    for (const auto& r : m_messages)
        if (r.message == message && (!hwnd || r.hwnd == hwnd))
            ++n;
    return n;
}

std::string MessageSequence::MessageName(UINT message)
{
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_HSCROLL, "WM_HSCROLL"},
        {WM_VSCROLL, "WM_VSCROLL"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_MOUSEHOVER, "WM_MOUSEHOVER"},
        {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_INITMENU, "WM_INITMENU"},
        {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
        {WM_MENUSELECT, "WM_MENUSELECT"},
        {WM_MENUCHAR, "WM_MENUCHAR"},
        {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"},
        {WM_EXITMENULOOP, "WM_EXITMENULOOP"},
        {WM_MDICREATE, "WM_MDICREATE"},
        {WM_MDIDESTROY, "WM_MDIDESTROY"},
        {WM_MDIACTIVATE, "WM_MDIACTIVATE"},
        {WM_MDIRESTORE, "WM_MDIRESTORE"},
        {WM_MDINEXT, "WM_MDINEXT"},
        {WM_MDIMAXIMIZE, "WM_MDIMAXIMIZE"},
        {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
    };
    auto it = names.find(message);
    if (it != names.end())
        return it->second;
    // A message without an entry is shown by number: 1025 gives 0x401.
    std::ostringstream s;
    s << "0x" << std::hex << message;
    return s.str();
}

std::string MessageSequence::Describe(const Recorded& r) const
{
    std::ostringstream s;
    s << MessageName(r.message) << (r.posted ? " posted" : " sent") << (r.defwinproc ? "|defwinproc" : "")
      << " wParam=0x" << std::hex << r.wParam << " lParam=0x" << r.lParam;
    auto n = m_names.find(r.hwnd);
    s << " to " << (n != m_names.end() ? n->second : "an unnamed window");
    return s.str();
}

// Shows just what the entry demands, so a failure does not suggest that unchecked parameters
// mattered. An entry of WM_SHOWWINDOW with sent | wparam and TRUE reads "WM_SHOWWINDOW sent
// wParam=0x1".
std::string MessageSequence::Describe(const Expected& e) const
{
    std::ostringstream s;
    s << MessageName(e.message);
    if (e.flags & sent)
        s << " sent";
    if (e.flags & posted)
        s << " posted";
    if (e.flags & defwinproc)
        s << "|defwinproc";
    if (e.flags & wparam)
        s << " wParam=0x" << std::hex << e.wParam;
    if (e.flags & lparam)
        s << " lParam=0x" << std::hex << e.lParam;
    if (e.window)
        s << " to " << e.window;
    if (e.flags & optional)
        s << " (optional)";
    return s.str();
}

// Walks the table and the recording side by side in one pass, without going back. The first
// required entry that does not fit ends the comparison, and the failure text lists everything
// received.
testing::AssertionResult MessageSequence::Check(const char* operation, const std::vector<Expected>& expected)
{
    // The list is taken and cleared before comparing, so the next Check starts afresh whatever the
    // result; recording stays on.
    std::vector<Recorded> got = m_messages;
    m_messages.clear();
    // Tests one entry against one message and leaves in why the first difference found.
    auto matches = [this](const Expected& e, const Recorded& r, std::string* why) {
        if (e.message != r.message) {
            *why = "another message";
            return false;
        }
        if (e.window) {
            // Names are compared as text. A window that was never named cannot satisfy an entry
            // that asks for one.
            auto n = m_names.find(r.hwnd);
            if (n == m_names.end() || n->second != e.window) {
                *why = "another window";
                return false;
            }
        }
        // An entry with neither posted nor sent accepts both kinds.
        if ((e.flags & posted) && !r.posted) {
            *why = "sent instead of posted";
            return false;
        }
        if ((e.flags & sent) && r.posted) {
            *why = "posted instead of sent";
            return false;
        }
        // Unlike the other flags this one is compared in both directions: leaving defwinproc out
        // of an entry demands that the message did not come from a default procedure.
        if (((e.flags & defwinproc) != 0) != r.defwinproc) {
            *why = r.defwinproc ? "sent by the default procedure" : "not sent by the default procedure";
            return false;
        }
        if ((e.flags & wparam) && e.wParam != r.wParam) {
            *why = "a different wParam";
            return false;
        }
        if ((e.flags & lparam) && e.lParam != r.lParam) {
            *why = "a different lParam";
            return false;
        }
        return true;
    };
    auto dump = [&] {
        std::ostringstream s;
        s << "\n  received:";
        for (const auto& r : got)
            s << "\n    " << Describe(r);
        return s.str();
    };
    // i is the next received message and k the current entry; i moves on when an entry matches.
    // With A, optional B and C expected and A, C received, A takes the first message, B does not
    // fit and is passed over, and C takes the second, so the check succeeds.
    size_t i = 0;
    for (size_t k = 0; k < expected.size(); ++k) {
        const Expected& e = expected[k];
        std::string why;
        if (i < got.size() && matches(e, got[i], &why)) {
            ++i;
            continue;
        }
        // A missing optional entry uses up no message, so the same one is tried against the next
        // entry.
        if (e.flags & optional)
            continue;
        // The recording has run out while a required entry remains, so there is no message to set
        // beside it.
        if (i >= got.size())
            return testing::AssertionFailure()
                   << operation << ": message " << k << " missing: expected " << Describe(e) << dump();
        return testing::AssertionFailure()
               << operation << ": message " << k << " differs: expected " << Describe(e) << ", received "
               << Describe(got[i]) << " (" << why << ")" << dump();
    }
    // Messages left over after the last entry are a failure too; the table has to account for
    // everything recorded.
    if (i < got.size())
        return testing::AssertionFailure()
               << operation << ": more than expected, first " << Describe(got[i]) << dump();
    return testing::AssertionSuccess();
}

} // namespace msgseq
