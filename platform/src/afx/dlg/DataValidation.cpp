// The validation routines: a value read from the controls outside its limits is refused with the
// framework's prompt and the focus goes back to the control it came from.
#include "DataPrompts.h"

#include <afx/afxdd.h>

#include <platform/ctlcombobox.h>
#include <platform/ctledit.h>
#include <platform/winuser.h>

#include <cfloat>
#include <cwctype>
#include <string>

using platform::afx::ShowDataPrompt;

namespace {

// Checks values that a dialog's data exchange has just read, and sets typing limits when it fills
// the controls. The numeric routines test their bounds inclusively, turn both limits into text and
// leave the outcome to CheckRange, which prompts and then fails the exchange. DDV_MaxChars also
// works in the other direction, sending the limit to the control handled last, so it has to follow
// that control's own exchange call.
const wchar_t kIntRange[] = L"Please enter an integer between %1 and %2.";
const wchar_t kRealRange[] = L"Please enter a number between %1 and %2.";
const wchar_t kStringSize[] = L"Please enter no more than %1 characters.";

template <class... Args> CString Number(const wchar_t* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

// The limits arrive already formatted, so one routine serves integers, reals and string sizes.
// After one failure m_bFailed silences the checks that follow, and the user gets one prompt
// instead of a series.
void CheckRange(CDataExchange* pDX, bool inRange, UINT nIDPrompt, const wchar_t* fallback,
                const CString& minText, const CString& maxText)
{
    // Limits are checked on the way in only; what the program puts into the controls is its own.
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate || inRange)
        return;
    ShowDataPrompt(nIDPrompt, fallback, minText, maxText);
    pDX->Fail();
}

bool IsComboBox(HWND hWnd)
{
    wchar_t name[32] = {};
    ::GetClassName(hWnd, name, 32);
    // If GetClassName fails, the zeroed buffer gives an empty name and the answer is false. Only
    // the exact class name counts, in whatever case: "ComboBox" matches, "ComboBoxEx32" does not.
    std::wstring n(name);
    for (auto& c : n)
        c = static_cast<wchar_t>(std::towlower(c));
    return n == L"combobox";
}

} // namespace

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bFailed)
        return;
    if (pDX->m_bSaveAndValidate) {
        // A length equal to the limit passes: with nChars 5, "Hello" is accepted and "Hello!"
        // refused. The prompt uses only %1, so the second text stays empty.
        CheckRange(pDX, value.GetLength() <= nChars, AFX_IDP_PARSE_STRING_SIZE, kStringSize,
                   Number(L"%d", nChars), CString());
        return;
    }
    // Filling the controls: the user cannot type more than the limit in the first place.
    if (HWND hWndCtrl = pDX->m_hWndLastControl) {
        UINT message = IsComboBox(hWndCtrl) ? CB_LIMITTEXT : EM_LIMITTEXT;
        ::SendMessage(hWndCtrl, message, static_cast<WPARAM>(nChars), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckRange(pDX, value >= minVal && value <= maxVal, AFX_IDP_PARSE_INT_RANGE, kIntRange,
               Number(L"%d", minVal), Number(L"%d", maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckRange(pDX, value >= minVal && value <= maxVal, AFX_IDP_PARSE_INT_RANGE, kIntRange,
               Number(L"%u", minVal), Number(L"%u", maxVal));
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    // The width of long differs between platforms, so the limits are widened to 64 bits to match
    // %I64d.
    CheckRange(pDX, value >= minVal && value <= maxVal, AFX_IDP_PARSE_INT_RANGE, kIntRange,
               Number(L"%I64d", static_cast<long long>(minVal)),
               Number(L"%I64d", static_cast<long long>(maxVal)));
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    DDV_MinMaxUInt(pDX, value, minVal, maxVal);
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    // A NaN fails both comparisons and is therefore refused. DBL_DIG keeps the limits readable in
    // the prompt: 0.1 appears as 0.1, without the digits of its binary rounding.
    CheckRange(pDX, value >= minVal && value <= maxVal, AFX_IDP_PARSE_REAL_RANGE, kRealRange,
               Number(L"%.*g", DBL_DIG, minVal), Number(L"%.*g", DBL_DIG, maxVal));
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal)
{
    CheckRange(pDX, value >= minVal && value <= maxVal, AFX_IDP_PARSE_REAL_RANGE, kRealRange,
               Number(L"%.*g", FLT_DIG, static_cast<double>(minVal)),
               Number(L"%.*g", FLT_DIG, static_cast<double>(maxVal)));
}
