// Registers the standard control classes when the layer loads, so CreateWindowEx finds them by name.
#include "ControlCommon.h"

namespace platform::controls {

namespace {

void RegisterControl(LPCWSTR name, WNDPROC proc, UINT style, LPCWSTR cursor)
{
    WNDCLASS wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    // Reserves one pointer per window at offset 0, where AttachState stores the control's state
    // object and StateOf reads it back.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

struct ControlRegistrar
{
    ControlRegistrar()
    {
        RegisterControl(WC_BUTTON, ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
        RegisterControl(WC_EDIT, EditProc, CS_DBLCLKS, IDC_IBEAM);
        RegisterControl(WC_STATIC, StaticProc, CS_DBLCLKS, IDC_ARROW);
        RegisterControl(WC_LISTBOX, ListBoxProc, CS_DBLCLKS, IDC_ARROW);
        // Shares ListBoxProc with the plain list box; NotifyTarget tells the two apart by the
        // COMBO_OF_LIST_PROP property, not by class.
        RegisterControl(WC_COMBOLBOX, ListBoxProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
        RegisterControl(WC_COMBOBOX, ComboBoxProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
        RegisterControl(WC_SCROLLBAR, ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
    }
};

// Constructing this object during static initialisation does the registering; no other code refers
// to it.
const ControlRegistrar registrar;

} // namespace

} // namespace platform::controls
