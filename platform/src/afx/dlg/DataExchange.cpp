// The exchange routines: members into controls when the window fills them, controls into members when it
// reads them. Numbers are read and written in the C locale, whatever the user's.
#include "DataPrompts.h"

#include <afx/CWinApp.h>
#include <afx/CWnd.h>
#include <afx/afxdd.h>

#include <platform/ctlbutton.h>
#include <platform/ctlcombobox.h>
#include <platform/ctllistbox.h>

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

using platform::afx::ControlText;
using platform::afx::SetControlText;
using platform::afx::ShowDataPrompt;

namespace platform::afx {

// The prompt's number also goes to the message box as its help context.
void ShowDataPrompt(UINT nIDPrompt, const wchar_t* fallback, const CString& arg1, const CString& arg2)
{
    CString text;
    if (!text.LoadString(nIDPrompt) || text.IsEmpty())
        text = fallback;
    text.Replace(L"%1", arg1);
    text.Replace(L"%2", arg2);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, nIDPrompt);
}

CString ControlText(HWND hWndCtrl)
{
    int n = ::GetWindowTextLength(hWndCtrl);
    // One more than the length, for the terminator: "abc" needs 4 characters, and an empty control
    // still gets a buffer of 1.
    std::vector<wchar_t> buffer(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
    ::GetWindowText(hWndCtrl, buffer.data(), n + 1);
    return CString(buffer.data());
}

void SetControlText(HWND hWndCtrl, LPCTSTR text)
{
    // The comparison respects case, so a change from "abc" to "ABC" is still written.
    if (ControlText(hWndCtrl).Compare(text) != 0)
        ::SetWindowText(hWndCtrl, text);
}

} // namespace platform::afx

namespace {

const wchar_t kParseInt[] = L"Please enter an integer.";
const wchar_t kParseReal[] = L"Please enter a number.";

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// The text without the blanks around it, as ASCII; false when it holds anything else.
bool NumberCharacters(const CString& text, std::string& out)
{
    // Only the ends are trimmed: " 42 " becomes "42", but "1 000" keeps its blank and is refused
    // later, when the parser stops before the end.
    std::wstring_view v = text.View();
    while (!v.empty() && IsBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsBlank(v.back()))
        v.remove_suffix(1);
    out.clear();
    for (wchar_t c : v) {
        // Within this range the cast to char loses nothing; digits of other scripts are turned
        // away here.
        if (c < 0x20 || c > 0x7E)
            return false;
        out.push_back(static_cast<char>(c));
    }
    // An empty or blank field is no number. The parsers rely on this when they look at the first
    // character without a length check.
    return !out.empty();
}

// A whole number of the range, with an optional sign.
template <class T> bool ParseInteger(const CString& text, T& value)
{
    std::string s;
    if (!NumberCharacters(text, s))
        return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // One sign at most; from_chars takes a '-' itself, and only for signed types.
    if (*first == '+') {
        // from_chars does not accept a '+', so it is skipped here, and a second sign as in "+-5"
        // has to be caught by hand.
        ++first;
        if (first == last || *first == '+' || *first == '-')
            return false;
    } else if (std::is_unsigned_v<T> && *first == '-') {
        return false;
    }
    T parsed{};
    auto [end, ec] = std::from_chars(first, last, parsed);
    // The error code catches values outside the type, such as 4294967296 for a 32-bit UINT; the
    // end check catches trailing characters, as in "12a". The caller's value is written only after
    // both pass.
    if (ec != std::errc() || end != last)
        return false;
    value = parsed;
    return true;
}

// A finite number in fixed or exponent form; no infinities and no hexadecimal.
bool ParseReal(const CString& text, double& value)
{
    std::string s;
    if (!NumberCharacters(text, s))
        return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    bool negative = false;
    // The sign is taken off here and put back at the end, so that '+' works as well as '-':
    // "-1.5e3" is read as 1500 and returned as -1500.
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    // A digit or a point must follow, which shuts out "inf" and "nan", words from_chars would
    // accept, and also a second sign.
    if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.'))
        return false;
    double parsed = 0;
    auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
    // "0x10" fails here because the parse stops at the 'x', and "1e400" because it is beyond a
    // double.
    if (ec != std::errc() || end != last || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

// Moves one integer between a control and a member, in the direction m_bSaveAndValidate gives:
// true reads the control. The member keeps its old value when the text is refused.
template <class T> void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, const wchar_t* format)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (!hWndCtrl)
        return;
    if (pDX->m_bSaveAndValidate) {
        if (!ParseInteger(ControlText(hWndCtrl), value)) {
            ShowDataPrompt(AFX_IDP_PARSE_INT, kParseInt);
            pDX->Fail();
        }
    } else {
        CString text;
        // The value is widened to 64 bits to match the %I64 formats, as a variable argument must
        // have exactly the size its format names. One function can so serve int, UINT and long.
        if constexpr (std::is_signed_v<T>)
            text.Format(format, static_cast<long long>(value));
        else
            text.Format(format, static_cast<unsigned long long>(value));
        SetControlText(hWndCtrl, text);
    }
}

template <class T> void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int nDigits)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (!hWndCtrl)
        return;
    if (pDX->m_bSaveAndValidate) {
        // The text is parsed as a double even for a float member, so that the range can be checked
        // before the cast; converting a double beyond the float range is undefined. 1e39 is
        // refused for a float, whose largest value is about 3.4e38.
        double parsed = 0;
        // A float takes what its range holds; beyond it the text is no number of that kind.
        if (!ParseReal(ControlText(hWndCtrl), parsed) ||
            std::fabs(parsed) > static_cast<double>(std::numeric_limits<T>::max())) {
            ShowDataPrompt(AFX_IDP_PARSE_REAL, kParseReal);
            pDX->Fail();
            return;
        }
        value = static_cast<T>(parsed);
    } else {
        CString text;
        // nDigits is the number of decimal digits the type can be trusted for, so a float of 0.1
        // shows as "0.1" and not "0.100000001490116". Large values may appear in exponent form,
        // which ParseReal reads back.
        text.Format(L"%.*g", nDigits, static_cast<double>(value));
        SetControlText(hWndCtrl, text);
    }
}

// The radio buttons of the group that starts at the control, in order.
std::vector<HWND> RadioGroup(HWND hWndFirst)
{
    std::vector<HWND> group;
    // Siblings are followed in window order, so the order of the controls in the template decides
    // each button's index.
    for (HWND h = hWndFirst; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // The next control with WS_GROUP starts another group. The first one normally has the
        // style itself and is exempt.
        if (h != hWndFirst && (::GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP))
            break;
        // Other controls among the buttons are passed over and take no index: radio, label, radio
        // gives a group of two.
        if (::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            group.push_back(h);
    }
    return group;
}

CString ItemText(HWND hWndCtrl, UINT lenMessage, UINT textMessage, int index)
{
    // The messages that fetch an item's text take no buffer size, so the length must be asked for
    // first. A negative answer means there is no such item.
    LRESULT n = ::SendMessage(hWndCtrl, lenMessage, static_cast<WPARAM>(index), 0);
    if (n < 0)
        return CString();
    std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1, L'\0');
    ::SendMessage(hWndCtrl, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return CString(buffer.data());
}

// A combo box with an edit shows its text; a drop-down list the text of its selection.
CString ComboText(HWND hWndCtrl)
{
    // The combo box kind is a number in the low two bits, not a set of flags: CBS_DROPDOWNLIST is
    // 3, which is CBS_SIMPLE and CBS_DROPDOWN together, so the whole field has to be compared.
    if ((::GetWindowLongPtr(hWndCtrl, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST) {
        int index = static_cast<int>(::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0));
        return index < 0 ? CString() : ItemText(hWndCtrl, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
    }
    return ControlText(hWndCtrl);
}

} // namespace

// ---- Text ----------------------------------------------------------------------------------------------

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (!hWndCtrl)
        return;
    // Any text is acceptable here, so reading has no prompt and no failure of its own.
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWndCtrl);
    else
        SetControlText(hWndCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, L"%I64d");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeInteger(pDX, nIDC, value, L"%I64u");
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, L"%I64d");
}

// DBL_DIG is 15 and FLT_DIG, used for float below, is 6.
void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeReal(pDX, nIDC, value, DBL_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    ExchangeReal(pDX, nIDC, value, FLT_DIG);
}

// ---- Buttons
// -----------------------------------------------------------------------------------------------

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!hWndCtrl)
        return;
    // The member holds the button's state, not just yes or no: 0 is unchecked, 1 checked, and 2
    // the undetermined state of a three-state box.
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!hWndCtrl)
        return;
    // nIDC must name the first button of the group, since the search only goes forward from it.
    std::vector<HWND> group = RadioGroup(hWndCtrl);
    if (pDX->m_bSaveAndValidate) {
        // The member is a position from 0 within the group, and stays -1 when no button is
        // checked.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i) {
            if (::SendMessage(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
                value = static_cast<int>(i);
                break;
            }
        }
    } else {
        // Each button is set explicitly, as BM_SETCHECK does not clear the others. A value of -1,
        // or one past the end, leaves the whole group unchecked.
        for (size_t i = 0; i < group.size(); ++i)
            ::SendMessage(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED,
                          0);
    }
}

// ---- List and combo boxes
// ----------------------------------------------------------------------------------

namespace {

// The selected index of a list or combo box, read with getMessage and set with setMessage.
void ExchangeIndex(CDataExchange* pDX, int nIDC, int& index, UINT getMessage, UINT setMessage)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!hWndCtrl)
        return;
    // No selection reads as -1, the value of both CB_ERR and LB_ERR, and writing -1 clears the
    // selection, so that state survives a round trip.
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(hWndCtrl, getMessage, 0, 0));
    else
        ::SendMessage(hWndCtrl, setMessage, static_cast<WPARAM>(index), 0);
}

} // namespace

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeIndex(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeIndex(pDX, nIDC, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!hWndCtrl)
        return;
    // Writing selects the first item that begins with the value, ignoring case; the -1 starts the
    // search at the top. A value of "Re" can thus select "Red", and reading then returns "Red".
    // DDX_CBStringExact avoids this.
    if (pDX->m_bSaveAndValidate) {
        value = ComboText(hWndCtrl);
    } else if (::SendMessage(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) == CB_ERR) {
        // No item begins so: the edit shows the value (a drop-down list has none to show it in).
        SetControlText(hWndCtrl, value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!hWndCtrl)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = ComboText(hWndCtrl);
        return;
    }
    // The whole item must match, though case is still ignored. Finding does not select, so the
    // index is set in a second step.
    LRESULT index = ::SendMessage(hWndCtrl, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
    if (index != CB_ERR)
        ::SendMessage(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
        SetControlText(hWndCtrl, value);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!hWndCtrl)
        return;
    if (pDX->m_bSaveAndValidate) {
        // With nothing selected the member becomes empty. LB_GETCURSEL gives the selected item
        // only in a single-selection list.
        int index = static_cast<int>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
        value = index < 0 ? CString() : ItemText(hWndCtrl, LB_GETTEXTLEN, LB_GETTEXT, index);
    } else if (::SendMessage(hWndCtrl, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) == LB_ERR) {
        ::SendMessage(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

// ---- Controls as objects -------------------------------------------------------------------------------

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The exchange runs many times in a window's life, but a control is attached only once; later
    // passes stop here. The direction does not matter, so the first exchange of either kind
    // attaches it.
    if (rControl.m_hWnd)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!hWndCtrl)
        return;
    if (!rControl.SubclassWindow(hWndCtrl))
        pDX->Fail(); // the control already belongs to another object
}
