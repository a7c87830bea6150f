// Dialogs made from templates: the window in dialog units of its font, its controls, WM_INITDIALOG.
#include "DialogCreate.h"

#include "DialogState.h"
#include "DialogTemplate.h"

#include <platform/ctlbutton.h>
#include <platform/ctledit.h>
#include <platform/menus.h>
#include <platform/wingdi.h>
#include <platform/winuser.h>

#include <cwchar>

namespace platform::dialogs {

namespace {

// Builds a dialog window and its controls from a template and manages which control has the focus
// and which button is the default. The public creation functions all lead to CreateFromTemplate,
// which picks the font, converts dialog units to pixels, creates the window hidden, attaches its
// state, adds the controls and sends WM_INITDIALOG before showing anything. The DialogState
// attached to the window carries the font, base units, default id and saved focus that DefDlgProc
// and SetDialogFocus work with later. Messages sent on the way can destroy the dialog, so window
// and state are checked again after them.
int Scale(int value, int base, int divisor)
{
    // The product is formed in 64 bits so that it can't overflow. Halves round away from zero on
    // both sides: 7 * 6 / 4 is 10.5 and gives 11, and -7 gives -11.
    long long v = static_cast<long long>(value) * base;
    return static_cast<int>(v >= 0 ? (v + divisor / 2) / divisor : -((-v + divisor / 2) / divisor));
}

// Sets owned only for a font created here. The stock font, used when the template names none or
// creation fails, must not be deleted by the dialog.
HFONT FontOf(const DialogTemplate& t, bool& owned)
{
    owned = false;
    if (!t.hasFont)
        return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONT lf{};
    // Points become pixels at 96 per inch: 9 points give 864 / 72 = 12. The minus sign asks for
    // character height, not cell height.
    lf.lfHeight = -Scale(t.pointSize, 96, 72);
    lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
    lf.lfItalic = t.italic;
    lf.lfCharSet = t.charset;
    // Copies at most LF_FACESIZE - 1 characters; the last one stays zero from the initializer, so
    // a long name is cut but still terminated.
    std::wcsncpy(lf.lfFaceName, t.face.c_str(), LF_FACESIZE - 1);
    HFONT f = CreateFontIndirect(&lf);
    if (!f)
        return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    owned = true;
    return f;
}

} // namespace

HWND CreateFromTemplate(HINSTANCE instance, const void* data, size_t size, HWND owner, DLGPROC proc,
                        LPARAM param, bool modal)
{
    DialogTemplate t;
    if (!data || !ReadDialogTemplate(data, size, t))
        return nullptr;
    bool child = (t.style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
    // A popup is owned by a top-level window, so a control passed as owner is replaced by its
    // root. A child dialog keeps the parent it was given.
    if (owner && !child)
        owner = GetAncestor(owner, GA_ROOT);
    bool ownsFont = false;
    HFONT font = FontOf(t, ownsFont);
    int baseX, baseY;
    BaseUnitsOf(font, baseX, baseY);

    // This is the client area: a horizontal unit is a quarter of the base width, a vertical one an
    // eighth of the base height. With base units of 6 by 13, 200 by 100 becomes 300 by 163.
    RECT r{0, 0, Scale(t.cx, baseX, 4), Scale(t.cy, baseY, 8)};
    HMENU menu = nullptr;
    if (!t.menu.Empty())
        menu = LoadMenu(instance, t.menu.ordinal ? MAKEINTRESOURCE(t.menu.ordinal) : t.menu.text.c_str());
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // A dialog inside another one (a page) lets the outer dialog's navigation into its controls.
    if (t.style & DS_CONTROL)
        exStyle |= WS_EX_CONTROLPARENT;
    // Created hidden even if the template says visible, so that the controls and WM_INITDIALOG are
    // done before it appears.
    DWORD style = t.style & ~WS_VISIBLE;
    AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
    // After the adjustment r.left and r.top are zero or negative by the size of the frame, so
    // adding them puts the client area, not the frame, at the template's position.
    int x = Scale(t.x, baseX, 4) + r.left, y = Scale(t.y, baseY, 8) + r.top;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (t.style & DS_CENTER) {
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // Each source overrides the one before: the whole screen, then the work area, then the
        // owner's rectangle.
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        if (owner && !child)
            GetWindowRect(owner, &area);
        x = (area.left + area.right - w) / 2;
        y = (area.top + area.bottom - h) / 2;
    } else if (owner && !child && !(t.style & DS_ABSALIGN)) {
        POINT o{0, 0};
        ClientToScreen(owner, &o);
        x += o.x;
        y += o.y;
    }

    LPCWSTR cls = DialogClassName();
    // Declared out here because cls may point into its buffer until the window is created.
    std::wstring className;
    if (!t.windowClass.Empty()) {
        className = t.windowClass.ordinal ? std::wstring() : t.windowClass.text;
        if (!className.empty())
            cls = className.c_str();
    }
    HWND dlg =
        CreateWindowEx(exStyle, cls, t.caption.c_str(), style, x, y, w, h, owner, menu, instance, nullptr);
    // No window has taken over the font and menu yet, so they are released here. Later, the menu
    // goes with the window and the font is tracked by ownsFont.
    if (!dlg) {
        if (ownsFont)
            DeleteObject(font);
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    DialogState& st = NewState(dlg);
    st.font = font;
    st.ownsFont = ownsFont;
    st.baseX = baseX;
    st.baseY = baseY;
    st.modal = modal;
    // Set only after creation, so the procedure doesn't see the messages sent from inside
    // CreateWindowEx.
    SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (t.hasFont)
        SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    for (const DialogItemTemplate& item : t.items) {
        // An ordinal with no known class gives an empty name; creating that control fails and is
        // handled below like any other failure.
        std::wstring itemClass = item.windowClass.ordinal
                                     ? std::wstring(StandardClassName(item.windowClass.ordinal)
                                                        ? StandardClassName(item.windowClass.ordinal)
                                                        : L"")
                                     : item.windowClass.text;
        LPCWSTR title = item.title.ordinal ? MAKEINTRESOURCE(item.title.ordinal) : item.title.text.c_str();
        // Controls are created in template order, which is also their tab order. The creation data
        // points into t and is valid only during this call.
        HWND ctl = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, itemClass.c_str(), title,
                                  item.style | WS_CHILD, Scale(item.x, baseX, 4), Scale(item.y, baseY, 8),
                                  Scale(item.cx, baseX, 4), Scale(item.cy, baseY, 8), dlg,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                  item.data.empty() ? nullptr : const_cast<BYTE*>(item.data.data()));
        if (!ctl) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            DestroyWindow(dlg);
            return nullptr;
        }
        SendMessage(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first default push button in the template wins; later ones don't replace it.
        if (!st.defId && IsButtonClass(ctl) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            st.defId = item.id;
    }

    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    LRESULT focusFirst = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dlg))
        return nullptr;
    // Fetched again because the procedure may have ended or destroyed the dialog; the reference st
    // must not be used from here on.
    DialogState* s = StateOf(dlg);
    if (!s)
        return nullptr;
    if (focusFirst) {
        // Looked up anew, since the procedure may have disabled, hidden or added controls since
        // first was found.
        s->savedFocus = GetNextDlgTabItem(dlg, nullptr, FALSE);
    } else {
        HWND f = GetFocus();
        s->savedFocus = IsChild(dlg, f) ? f : nullptr;
    }
    // A dialog ended from WM_INITDIALOG is never shown.
    if (((t.style & WS_VISIBLE) || modal) && !s->ended) {
        // The focus the dialog manager chose selects the text of its control first, so that typing
        // replaces a default value; a focus the procedure placed is left as it is.
        HWND focus = s->savedFocus;
        if (focusFirst && focus && (DialogCodeOf(focus, nullptr) & DLGC_HASSETSEL))
            SendMessage(focus, EM_SETSEL, 0, -1);
        if (!IsWindow(dlg))
            return nullptr;
        ShowWindow(dlg, SW_SHOWNORMAL);
        // Showing the window sends activation and focus messages that run the procedure, so both
        // window and state are tested once more. A window that lives on without its state is
        // returned as it is.
        if (!IsWindow(dlg) || !(s = StateOf(dlg)))
            return IsWindow(dlg) ? dlg : nullptr;
        // No selecting here: it was done above where wanted, and repeating it would undo a
        // selection made by the procedure.
        if (s->savedFocus && IsWindow(s->savedFocus))
            SetDialogFocus(dlg, s->savedFocus, false);
        UpdateWindow(dlg);
    }
    return dlg;
}

namespace {

const void* FindTemplate(HINSTANCE& instance, LPCWSTR name, size_t& size)
{
    HRSRC res = FindResource(instance, name, RT_DIALOG);
    if (!res)
        return nullptr;
    HGLOBAL data = LoadResource(instance, res);
    // The size is set only when the resource is found. The returned pointer refers to the module's
    // own resource data, so the caller doesn't free it.
    size = SizeofResource(instance, res);
    return data ? LockResource(data) : nullptr;
}

} // namespace

const void* LoadDialogTemplate(HINSTANCE instance, LPCWSTR name, size_t& size)
{
    return FindTemplate(instance, name, size);
}

void SetDialogFocus(HWND dialog, HWND control, bool select)
{
    if (!control || !IsWindow(control))
        return;
    DialogState* st = StateOf(dialog);
    HWND old = GetFocus();
    UINT code = DialogCodeOf(control, nullptr);
    // The id in the state stays the same while the default look wanders with the focus. With OK as
    // the default id, focusing Help moves the look to Help, and going on to an edit field gives it
    // back to OK.
    UINT defId = st ? st->defId : 0;
    HWND defButton = defId ? GetDlgItem(dialog, static_cast<int>(defId)) : nullptr;
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        // A focused push button is the default one while it has the focus.
        if (defButton && defButton != control && (DialogCodeOf(defButton, nullptr) & DLGC_DEFPUSHBUTTON))
            SendMessage(defButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (old && old != control && IsChild(dialog, old) &&
            (DialogCodeOf(old, nullptr) & DLGC_DEFPUSHBUTTON))
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (!(code & DLGC_DEFPUSHBUTTON))
            SendMessage(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else {
        if (old && old != defButton && IsChild(dialog, old) &&
            (DialogCodeOf(old, nullptr) & DLGC_DEFPUSHBUTTON))
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (defButton && (DialogCodeOf(defButton, nullptr) & DLGC_UNDEFPUSHBUTTON))
            SendMessage(defButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
    // Selected before it has the focus, as the platform's dialog manager does.
    if (select && (code & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, -1);
    if (!IsWindow(control))
        return;
    SetFocus(control);
    // Setting the focus runs other handlers, so the state is looked up again before the control is
    // remembered for the next activation.
    if ((st = StateOf(dialog)))
        st->savedFocus = control;
}

} // namespace platform::dialogs

using namespace platform::dialogs;

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param)
{
    // A template in memory carries no length, so a huge bound is passed and the caller must supply
    // a complete template.
    return CreateFromTemplate(instance, dialogTemplate, static_cast<size_t>(-1) / 2, owner, proc, param,
                              false);
}

HWND CreateDialogParam(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    size_t size = 0;
    const void* t = LoadDialogTemplate(instance, name, size);
    return t ? CreateFromTemplate(instance, t, size, owner, proc, param, false) : nullptr;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogState* st = StateOf(dialog);
    if (!st || !rect)
        return FALSE;
    // Uses the base units measured at creation; a later WM_SETFONT doesn't change them. A
    // rectangle of 0, 0, 4, 8 returns exactly these units, and a window without dialog state gets
    // FALSE and an untouched rectangle.
    rect->left = Scale(rect->left, st->baseX, 4);
    rect->right = Scale(rect->right, st->baseX, 4);
    rect->top = Scale(rect->top, st->baseY, 8);
    rect->bottom = Scale(rect->bottom, st->baseY, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    static int x = 0, y = 0;
    // Measured on the first call and kept; a width of zero marks it as not yet done.
    if (!x)
        BaseUnitsOf(nullptr, x, y);
    return MAKELONG(x, y);
}
