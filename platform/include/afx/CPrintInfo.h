#pragma once
// The state of one print or preview run, shared by the print loop and the view's printing hooks.
//
// The page range lives in the run's print dialog (m_pPD->m_pd): the minimum and maximum the view
// sets, and the range the user chose there.

#include <afx/CRect.h>
#include <platform/CString.h>

class CPrintDialog;

class CPrintInfo
{
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;    // the run's own; its printer DC, if still there, goes with it
    BOOL m_bDirect = FALSE; // printed without showing the print dialog
    // A run for looking at: here the document printed into a PDF file the user names.
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;      // the printable area of the current page, in logical units
    CString m_strPageDesc; // the formats of the preview's page indicator

    // 0xFFFF as the maximum means the number of pages is not known.
    void SetMinPage(UINT nMinPage);
    void SetMaxPage(UINT nMaxPage);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    // The range the user asked for; the whole document until a print dialog narrows it.
    UINT GetFromPage() const;
    UINT GetToPage() const;
};
