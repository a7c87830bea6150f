#pragma once
// The data exchange routines (DDX_) that move a member into its control and back, and the validation
// routines (DDV_) that refuse a value read from the controls. Called in order from DoDataExchange; each
// returns at once when an earlier one of the run failed. A DDV routine checks the control named by the
// DDX routine just before it.

#include <afx/CDataExchange.h>
#include <platform/CString.h>

class CWnd;

// The framework's prompts; a program's string table may word them its own way. %1 and %2 stand for the
// limits.
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114

// ---- Text of edit controls (and of any window) ----
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Numbers are written in the C locale; text that is not a number of the type (or out of its range) is
// refused with the integer or number prompt.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value); // also DWORD
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);

// ---- Buttons ----
// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group; value is the index of the checked one among the group's
// radio buttons, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// ---- List and combo boxes ----
// The selected item's index, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Reading gives the combo box's text (the selection's for a drop-down list); writing selects the first
// item that begins with the value, or puts the value in the edit when none does.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// The same, selecting only an item that equals the value (case ignored).
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
// The selected item's text (empty for none); writing selects the first item that begins with the value,
// or none.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);

// ---- Controls as objects ----
// The first exchange subclasses the control into rControl; later ones do nothing.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// ---- Validation (when reading) ----
// Reading refuses longer text; writing limits the edit or combo box to nChars.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
