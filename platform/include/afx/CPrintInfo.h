#pragma once
// The state of one print or preview run, shared by the print loop and the view's printing hooks.
//
// The page range is kept in fields of its own: the print dialog will carry the minimum, maximum and the
// range chosen once it exists, and these accessors will read it.

#include <afx/CRect.h>
#include <platform/CString.h>

class CPrintDialog;

class CPrintInfo
{
public:
    CPrintInfo() = default;
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD = nullptr; // made and freed by the print loop
    BOOL m_bDirect = FALSE;        // printed without showing the print dialog
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;      // the printable area of the current page, in logical units
    CString m_strPageDesc; // the formats of the preview's page indicator

    // 0xFFFF as the maximum means the number of pages is not known.
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The range the user asked for; the whole document until a print dialog narrows it.
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 1;
    UINT m_nToPage = 0xFFFF;
};
