/*
 * Turns key events from a surface into queued key messages and keeps two tables of key state.
 * KeyInput updates the shared table as a key arrives, stores the text it typed and posts a message
 * to the thread of the target window. When that thread takes the message, InputMessageTaken brings
 * the thread's own table up to the same point. TakeKeyText then finds the stored text by key
 * number and lParam, or derives a character from the thread's table, so InputMessageTaken has to
 * come first for Shift and Ctrl to count.
 */
#include "Keyboard.h"

#include "Internal.h"
#include "MessageQueue.h"

#include <platform/input.h>
#include <platform/system.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>
#include <cstring>

#include <deque>

namespace platform::window {

namespace {

// The state as input arrives (GetAsyncKeyState), shared by every thread.
BYTE g_keys[256] = {};
// The state as of the input message a thread last took from its queue (GetKeyState).
thread_local BYTE t_keys[256] = {};

// A key or button going down toggles its low bit (unless the key repeats) and sets the high one.
void Press(BYTE* keys, UINT vk, bool down, bool repeat)
{
    // From 0, a press gives 0x81, the release 0x01, the next press 0x80 and its release 0. A
    // repeat keeps the low bit, so holding a key down does not flip its toggle.
    if (down)
        keys[vk] = static_cast<BYTE>(0x80 | (repeat ? (keys[vk] & 1) : ((keys[vk] & 1) ^ 1)));
    else
        keys[vk] &= 1;
    // The input does not tell left from right, so a modifier is mirrored to its left key and the
    // right one is not set.
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        UINT left = vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        keys[left] = keys[vk];
    }
}

// The text of one key press, with the two message values by which TakeKeyText finds it again.
struct TypedText
{
    UINT vk;
    LPARAM lParam;
    std::wstring text;
};
std::deque<TypedText> g_typed;

struct KeyPair
{
    int qt;
    UINT vk;
};

// Both lookups take the first match, so the order matters where a virtual key appears twice:
// VK_TAB maps back to Key_Tab and not Key_Backtab, VK_OEM_PLUS to Key_Plus and not Key_Equal.
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Help, VK_HELP},
    {Qt::Key_Menu, VK_APPS},         {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_OEM_PLUS},     {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},   {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},       {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_QuoteLeft, VK_OEM_3},   {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},   {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    // Shifted symbols arrive as keys of their own; they stand for the key that types them on the
    // usual layout, so that their text is not dropped with a key of number 0.
    {Qt::Key_Exclam, '1'},           {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},       {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},          {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},        {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},       {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Equal, VK_OEM_PLUS},    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Less, VK_OEM_COMMA},    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Question, VK_OEM_2},    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BraceLeft, VK_OEM_4},   {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BraceRight, VK_OEM_6},  {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Builds the lParam of a key message. For 'A' (0x41) a first press gives 0x00410001, a repeat
// 0x40410001 and the release 0xC0410001; Alt adds 0x20000000.
LPARAM KeyLParam(UINT vk, bool down, bool repeat, bool alt)
{
    LPARAM l = 1;
    l |= static_cast<LPARAM>(vk & 0xFF) << 16; // the scan code stands in as the key number
    if (alt)
        l |= 1L << 29;
    // Bit 30 says that the key was down before, which holds for a release as well as for a repeat.
    if (repeat || !down)
        l |= 1L << 30;
    if (!down)
        l |= static_cast<LPARAM>(1L) << 31;
    // Going through DWORD clears the upper half of a 64-bit LPARAM, so bit 31 is not carried on as
    // a sign.
    return static_cast<LPARAM>(static_cast<DWORD>(l));
}

// Uses the calling thread's table, so the modifiers are those of the last message taken. Ctrl wins
// over Shift for letters (Ctrl+C gives 3), Caps Lock is not looked at, and 0 means that the key
// has no character here, as for a shifted digit.
wchar_t CharOfKey(UINT vk)
{
    bool shift = (t_keys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (t_keys[VK_CONTROL] & 0x80) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return static_cast<wchar_t>(vk - 'A' + 1);
        return static_cast<wchar_t>(shift ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9' && !shift)
        return static_cast<wchar_t>(vk);
    switch (vk) {
    case VK_SPACE:
        return L' ';
    case VK_RETURN:
        return L'\r';
    case VK_BACK:
        return 8;
    case VK_TAB:
        return L'\t';
    case VK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

} // namespace

// Qt numbers letters and digits by their ASCII codes, as virtual keys do, so they pass unchanged.
// An unknown key gives 0, which KeyInput drops.
UINT VirtualKeyFromQt(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<UINT>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    for (const auto& k : kKeys)
        if (k.qt == qtKey)
            return k.vk;
    return 0;
}

int QtKeyFromVirtualKey(UINT vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<int>(vk);
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    for (const auto& k : kKeys)
        if (k.vk == vk)
            return k.qt;
    return Qt::Key_unknown;
}

void KeyInput(Window* top, bool down, UINT vk, bool autoRepeat, const std::wstring& text, bool alt)
{
    if (vk == 0 || vk > 255)
        return;
    // This comes before the search for a target, so GetAsyncKeyState is right even when no message
    // can be posted.
    Press(g_keys, vk, down, autoRepeat);
    Window* target = FocusWindow();
    bool system = alt || !target;
    if (!target)
        target = ActiveWindow();
    if (!target)
        target = top;
    // F10 and Alt count as system keys even when a window has the focus.
    if (vk == VK_F10 || vk == VK_MENU)
        system = true;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = KeyLParam(vk, down, autoRepeat, alt);
    // The text is stored before the message is posted, so it is there when the receiving thread
    // looks for it. Control characters 1 to 27 are kept; 0 and 28 to 31 are dropped.
    if (down && !text.empty()) {
        std::wstring typed;
        for (wchar_t ch : text)
            if (ch >= 32 || ch == L'\r' || ch == L'\t' || ch == 8 || ch == 27 || (ch >= 1 && ch <= 26))
                typed += ch;
        if (!typed.empty())
            g_typed.push_back({vk, lParam, typed});
        // Text that nobody takes would pile up, so the oldest entry goes once there are more than
        // 64.
        if (g_typed.size() > 64)
            g_typed.pop_front();
    }
    // The window may belong to another thread, so its queue is used and not the caller's.
    MessageQueue* q = MessageQueue::OfThread(target->threadId);
    if (!q)
        return;
    POINT pt;
    GetCursorPos(&pt);
    q->PostInput(MSG{target->handle, message, vk, lParam, GetTickCount(), pt});
}

// `button` is 0 for left, 1 for right and 2 for middle; other values are ignored. Only the down
// bit changes, as GetAsyncKeyState does not report the toggle bit.
void MouseButtonState(int button, bool down)
{
    static const UINT vks[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    if (button < 0 || button > 2)
        return;
    if (down)
        g_keys[vks[button]] |= 0x80;
    else
        g_keys[vks[button]] &= 1;
}

void InputMessageTaken(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // wParam becomes an index into a table of 256 entries, and a program can post any value,
        // so the range is checked first.
        if (msg.wParam > 0 && msg.wParam < 256)
            Press(t_keys, static_cast<UINT>(msg.wParam),
                  msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN, (msg.lParam & (1L << 30)) != 0);
        return;
    // A double-click message takes the place of the second button-down message, so it counts as a
    // press too.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        Press(t_keys, VK_LBUTTON, true, false);
        return;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        Press(t_keys, VK_LBUTTON, false, false);
        return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
        Press(t_keys, VK_RBUTTON, true, false);
        return;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        Press(t_keys, VK_RBUTTON, false, false);
        return;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        Press(t_keys, VK_MBUTTON, true, false);
        return;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
        Press(t_keys, VK_MBUTTON, false, false);
        return;
    default:
        return;
    }
}

std::wstring TakeKeyText(UINT vk, LPARAM lParam)
{
    // Repeats of a held key have equal lParams, so the search runs from the oldest entry and
    // removes what it finds: each message gets its own text, in the order typed.
    for (auto it = g_typed.begin(); it != g_typed.end(); ++it)
        if (it->vk == vk && it->lParam == lParam) {
            std::wstring t = it->text;
            g_typed.erase(it);
            return t;
        }
    wchar_t ch = CharOfKey(vk);
    return ch ? std::wstring(1, ch) : std::wstring();
}

} // namespace platform::window

using namespace platform::window;

SHORT GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    BYTE b = t_keys[virtualKey];
    // The down bit moves to the sign bit, so callers can test for a negative value: 0x81 becomes
    // 0x8001.
    return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 1));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return (g_keys[virtualKey] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetKeyboardState(BYTE* keyState)
{
    if (!keyState)
        return FALSE;
    // The caller's buffer must hold 256 bytes.
    std::memcpy(keyState, t_keys, sizeof t_keys);
    return TRUE;
}

void MessageBeep(UINT)
{
    // The beep needs a QApplication; with no application, or one of another class, the call does
    // nothing.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}
