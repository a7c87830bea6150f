/*
 * Shows a message box as a single popup window with its own modal loop. The buttons are not child
 * windows but rectangles that Layout places, Paint draws and Handle tests for clicks. MessageBox
 * builds the object on the stack and calls Run, which disables the owner and passes messages to
 * Handle until Finish records a result. Handle takes the box's keys and clicks before they are
 * dispatched, leaving Proc mainly painting and closing. The window's extra bytes hold a pointer to
 * the object, so the object must outlive the window.
 */
#include "MessageBoxWindow.h"

#include "DialogScripts.h"

#include <platform/images.h>
#include <platform/wingdi.h>
#include <platform/winuser.h>

#include <algorithm>
#include <cwctype>

namespace platform::dialogs {

namespace {

const wchar_t kClass[] = L"QuiltraMessageBox";
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kIconSize = 32;
constexpr int kMaxTextWidth = 420;

void RegisterBoxClass()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = MessageBoxWindow::Proc;
    // Room for the object pointer that Run stores at offset 0 and that Proc and FromWindow read
    // back.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    done = true;
}

// Takes the letter after the first ampersand, so "&Try Again" gives 't'. A label without one, or
// ending in it, gives 0.
wchar_t Mnemonic(const std::wstring& label)
{
    size_t amp = label.find(L'&');
    return amp != std::wstring::npos && amp + 1 < label.size()
               ? static_cast<wchar_t>(std::towlower(label[amp + 1]))
               : 0;
}

} // namespace

MessageBoxWindow::MessageBoxWindow(HWND owner, const std::wstring& text, const std::wstring& caption,
                                   UINT type)
    : m_owner(owner), m_text(text), m_caption(caption), m_type(type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        m_buttons = {{IDOK, L"OK", {}}, {IDCANCEL, L"Cancel", {}}};
        break;
    case MB_ABORTRETRYIGNORE:
        m_buttons = {{IDABORT, L"&Abort", {}}, {IDRETRY, L"&Retry", {}}, {IDIGNORE, L"&Ignore", {}}};
        break;
    case MB_YESNOCANCEL:
        m_buttons = {{IDYES, L"&Yes", {}}, {IDNO, L"&No", {}}, {IDCANCEL, L"Cancel", {}}};
        break;
    case MB_YESNO:
        m_buttons = {{IDYES, L"&Yes", {}}, {IDNO, L"&No", {}}};
        break;
    case MB_RETRYCANCEL:
        m_buttons = {{IDRETRY, L"&Retry", {}}, {IDCANCEL, L"Cancel", {}}};
        break;
    case MB_CANCELTRYCONTINUE:
        m_buttons = {
            {IDCANCEL, L"Cancel", {}}, {IDTRYAGAIN, L"&Try Again", {}}, {IDCONTINUE, L"&Continue", {}}};
        break;
    default:
        m_buttons = {{IDOK, L"OK", {}}};
        break;
    }
    // The default button is a number in bits 8 to 11: MB_DEFBUTTON2 is 0x100 and gives index 1. An
    // index past the last button, such as the third of two, falls back to the first.
    int def = static_cast<int>((type & MB_DEFMASK) >> 8);
    m_focus = def < static_cast<int>(m_buttons.size()) ? def : 0;
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        m_icon = LoadIcon(nullptr, IDI_HAND);
        break;
    case MB_ICONQUESTION:
        m_icon = LoadIcon(nullptr, IDI_QUESTION);
        break;
    case MB_ICONEXCLAMATION:
        m_icon = LoadIcon(nullptr, IDI_EXCLAMATION);
        break;
    case MB_ICONASTERISK:
        m_icon = LoadIcon(nullptr, IDI_ASTERISK);
        break;
    default:
        break;
    }
    NONCLIENTMETRICS ncm{};
    ncm.cbSize = sizeof(ncm);
    LOGFONT lf{};
    // Uses the system's message font, or the stock GUI font when the metrics cannot be read.
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        lf = ncm.lfMessageFont;
    else
        GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    m_font = CreateFontIndirect(&lf);
}

MessageBoxWindow::~MessageBoxWindow()
{
    // Run normally destroys the window and clears the handle itself; this covers leaving it by an
    // exception, for instance from a script.
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    if (m_font)
        DeleteObject(m_font);
}

bool MessageBoxWindow::HasButton(int id) const
{
    for (const Button& b : m_buttons)
        if (b.id == id)
            return true;
    return false;
}

// Gives the result for Escape and the close button. 0 means the box cannot be dismissed that way,
// as with Yes and No, where the user has to choose.
int MessageBoxWindow::CancelId() const
{
    if (HasButton(IDCANCEL))
        return IDCANCEL;
    // A box with the OK button alone closes with it.
    if (m_buttons.size() == 1 && m_buttons[0].id == IDOK)
        return IDOK;
    return 0;
}

void MessageBoxWindow::Layout()
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, m_font);
    // Only the width limits the text; DT_CALCRECT then sets the size really needed. The flags
    // match those in Paint, so the lines break at the same places.
    RECT r{0, 0, kMaxTextWidth, 0};
    DrawText(dc, m_text.c_str(), static_cast<int>(m_text.size()), &r,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    int textW = r.right - r.left, textH = r.bottom - r.top;
    int iconW = m_icon ? kIconSize + kMargin : 0;
    int x = kMargin + iconW;
    int y = kMargin;
    // Text lower than the icon is centred beside it: a height of 16 starts at 12 + (32 - 16) / 2 =
    // 20.
    if (m_icon && textH < kIconSize)
        y += (kIconSize - textH) / 2;
    m_textRect = RECT{x, y, x + textW, y + textH};
    int contentH = std::max(textH, m_icon ? kIconSize : 0);
    // There is one gap fewer than buttons: three take 3 * 81 - 6 = 237.
    int buttonsW = static_cast<int>(m_buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    // The wider of the text row and the button row decides. Text 100 wide without an icon and
    // three buttons give max(124, 261) = 261, and the buttons start at 12.
    int width = std::max(kMargin * 2 + iconW + textW, kMargin * 2 + buttonsW);
    int by = kMargin + contentH + kMargin;
    int bx = (width - buttonsW) / 2;
    for (Button& b : m_buttons) {
        b.rect = RECT{bx, by, bx + kButtonWidth, by + kButtonHeight};
        bx += kButtonWidth + kButtonGap;
    }
    // This is the client area; Run adds the frame and caption.
    m_client = SIZE{width, by + kButtonHeight + kMargin};
}

void MessageBoxWindow::Paint(HDC dc)
{
    RECT client{0, 0, m_client.cx, m_client.cy};
    // Proc reports the background as erased without drawing it, so the whole client area has to be
    // filled here.
    FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
    if (m_icon)
        DrawIcon(dc, kMargin, kMargin, m_icon);
    HGDIOBJ old = SelectObject(dc, m_font);
    int mode = SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT tr = m_textRect;
    DrawText(dc, m_text.c_str(), static_cast<int>(m_text.size()), &tr,
             DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        RECT br = m_buttons[i].rect;
        // One index serves as both focus and default button, so Enter and Space press the same
        // button.
        bool focused = static_cast<int>(i) == m_focus;
        if (focused) {
            // The default button's dark outer frame.
            FrameRect(dc, &br, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&br, -1, -1);
        }
        DrawFrameControl(dc, &br, DFC_BUTTON, DFCS_BUTTONPUSH);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        RECT lr = m_buttons[i].rect;
        DrawText(dc, m_buttons[i].label.c_str(), -1, &lr, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (focused) {
            RECT fr = m_buttons[i].rect;
            InflateRect(&fr, -4, -4);
            DrawFocusRect(dc, &fr);
        }
    }
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

// The first result wins. An id of 0 is ignored, so callers can pass CancelId straight in. The
// window is not destroyed here; Run does that once its loop sees `m_done`.
void MessageBoxWindow::Finish(int id)
{
    if (!id || m_done)
        return;
    m_result = id;
    m_done = true;
}

void MessageBoxWindow::OnKey(UINT vk)
{
    int n = static_cast<int>(m_buttons.size());
    switch (vk) {
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_LEFT:
    case VK_UP: {
        bool back = vk == VK_LEFT || vk == VK_UP || (vk == VK_TAB && GetKeyState(VK_SHIFT) < 0);
        // Stepping back adds `n - 1` so the value never goes negative: from 0 of 3 buttons it
        // gives 2.
        m_focus = (m_focus + (back ? n - 1 : 1)) % n;
        InvalidateRect(m_hwnd, nullptr, TRUE);
        break;
    }
    case VK_RETURN:
    case VK_SPACE:
        Finish(m_buttons[static_cast<size_t>(m_focus)].id);
        break;
    case VK_ESCAPE:
        Finish(CancelId());
        break;
    default:
        break;
    }
}

// Reached with and without Alt, so both "y" and Alt+Y choose Yes.
void MessageBoxWindow::OnChar(wchar_t ch)
{
    wchar_t key = static_cast<wchar_t>(std::towlower(ch));
    for (const Button& b : m_buttons)
        if (Mnemonic(b.label) == key) {
            Finish(b.id);
            return;
        }
}

// Messages of other windows go through the normal dispatch at the end, so those windows keep
// painting while the box is open.
void MessageBoxWindow::Handle(MSG& msg)
{
    bool mine = msg.hwnd == m_hwnd;
    switch (msg.message) {
    case WM_KEYDOWN:
        if (!mine)
            break;
        // Translated here because the return below skips the general call, and without it no
        // WM_CHAR would arrive for the mnemonics. Enter, Escape and Tab act as keys and need no
        // character.
        if (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE && msg.wParam != VK_TAB)
            TranslateMessage(&msg);
        OnKey(static_cast<UINT>(msg.wParam));
        return;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (!mine)
            break;
        OnChar(static_cast<wchar_t>(msg.wParam));
        return;
    case WM_KEYUP:
        if (mine)
            return;
        break;
    case WM_LBUTTONUP:
        if (mine) {
            // The mouse position is in client coordinates, as are the button rectangles. These do
            // not overlap, so one button at most matches.
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            for (const Button& b : m_buttons)
                if (PtInRect(&b.rect, p))
                    Finish(b.id);
            return;
        }
        break;
    default:
        break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

LRESULT CALLBACK MessageBoxWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages sent during creation, since Run stores the pointer only after
    // CreateWindowEx returns.
    auto* box = reinterpret_cast<MessageBoxWindow*>(GetWindowLongPtr(hwnd, 0));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (box)
            box->Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    // Not passed on to DefWindowProc, which would destroy the window. When CancelId is 0, closing
    // does nothing.
    case WM_CLOSE:
        if (box)
            box->Finish(box->CancelId());
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

const MessageBoxWindow* MessageBoxWindow::FromWindow(HWND hwnd)
{
    wchar_t name[64] = {};
    // The class has to match before the extra bytes are read, because another class may keep
    // something else there.
    if (!hwnd || !IsWindow(hwnd) || GetClassName(hwnd, name, 64) == 0 || std::wstring(name) != kClass)
        return nullptr;
    return reinterpret_cast<const MessageBoxWindow*>(GetWindowLongPtr(hwnd, 0));
}

int MessageBoxWindow::Run()
{
    RegisterBoxClass();
    Layout();
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | ((m_type & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
    RECT r{0, 0, m_client.cx, m_client.cy};
    // Turns the client size from Layout into the size of the whole window.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int w = r.right - r.left, h = r.bottom - r.top;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The box is centred on the work area, or on the whole screen if that cannot be read; an
    // owner's rectangle replaces both.
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    if (m_owner)
        GetWindowRect(m_owner, &area);
    m_hwnd = CreateWindowEx(exStyle, kClass, m_caption.c_str(), style, (area.left + area.right - w) / 2,
                            (area.top + area.bottom - h) / 2, w, h, m_owner, nullptr, nullptr, nullptr);
    // Fails before the owner is disabled, so there is nothing to undo.
    if (!m_hwnd)
        return 0;
    SetWindowLongPtr(m_hwnd, 0, reinterpret_cast<LONG_PTR>(this));
    // An owner that was already disabled, perhaps by another modal window, must stay so
    // afterwards.
    bool ownerEnabled = m_owner && IsWindowEnabled(m_owner);
    if (ownerEnabled)
        EnableWindow(m_owner, FALSE);
    ShowWindow(m_hwnd, SW_SHOWNORMAL);
    SetFocus(m_hwnd);
    UpdateWindow(m_hwnd);
    bool scripted = false;
    // A queued result is used before any dialog script. An id the box has no button for still
    // closes it, which is why `m_done` is set by hand: Finish ignores 0.
    if (std::optional<int> answer = TakeMessageBoxAnswer()) {
        Finish(HasButton(*answer) ? *answer : 0);
        m_done = true;
    } else if (auto script = TakeDialogScript()) {
        scripted = true;
        script(m_hwnd);
    }
    // Also ends when something else destroys the window, in which case Finish may never have been
    // called.
    while (!m_done && IsWindow(m_hwnd)) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A script's input is used up: nothing more will come.
            if (scripted)
                break;
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
        } else if (msg.message == WM_QUIT) {
            // WM_QUIT is posted again so that the loop outside the box sees it too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        Handle(msg);
    }
    // The owner is enabled before the box goes away; otherwise Windows could not activate it and
    // might bring another program to the front.
    if (ownerEnabled && IsWindow(m_owner))
        EnableWindow(m_owner, TRUE);
    if (IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
    return m_result;
}

} // namespace platform::dialogs

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    // The top-level window is taken so that the whole of it is disabled, not just the control
    // passed in. Without a valid owner the thread's active window is used.
    if (owner && IsWindow(owner))
        owner = GetAncestor(owner, GA_ROOT);
    else
        owner = GetActiveWindow();
    platform::dialogs::MessageBoxWindow box(owner, text ? text : L"", caption ? caption : L"Error", type);
    return box.Run();
}

namespace platform::testing {

// Meant for the scripts, which receive the box's handle. A window that is not a message box gives
// an empty string.
std::wstring MessageBoxText(HWND box)
{
    const platform::dialogs::MessageBoxWindow* window = platform::dialogs::MessageBoxWindow::FromWindow(box);
    return window ? window->Text() : std::wstring();
}

} // namespace platform::testing
