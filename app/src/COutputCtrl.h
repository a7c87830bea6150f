#pragma once
// The page preview of an output view: the pages of the current option stacked from top to bottom,
// centred while they are smaller than the window, each with its background picture, its shapes and
// the expressions the model fits into its slots; and the printing of one page per sheet.

#include <afx/CRect.h>
#include <common/CDSRArray.h>
#include <ctrlkit/CCLScrollWindow.h>
#include <platform/CString.h>

class CZevereDoc;
class DOZ_ZeverePageObject;

class COutputCtrl : public CCLScrollWindow
{
    DECLARE_DYNAMIC(COutputCtrl)
public:
    COutputCtrl();
    ~COutputCtrl() override;

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnScale(double dScale) override;
    void OnDraw(CDC* pDC, CRect& rcClient) override;

    using CWnd::Create;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual void UpdateScrollSizes();

    // The document shown, or null; with one the window takes the document's zoom.
    void SetDocument(CZevereDoc* pDoc);
    CZevereDoc* GetDocument() const { return m_pDocument; }
    void AddPage(DOZ_ZeverePageObject* page);
    void RemoveAllPages();
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    DOZ_ZeverePageObject* GetPage(int index) const;
    // 1-based: the page the last paint showed most of.
    int GetCurrentPage() const { return m_nCurPage; }

    // The expression scale of every output view of the process, in per cent; 0 is automatic.
    static int GetExpressionScale();
    static void SetExpressionScale(int percent);
    // What the model's page drawing takes: 0 automatic, -percent / 100 a fixed factor.
    static double ExpressionFactor(int percent);

    // The printable area: the margin area cut to the A4 proportion of the orientation (1 portrait)
    // and centred in it.
    static CRect FitToA4(const CRect& margins, int orientation);

    // How one page goes onto a sheet: the page size and margins in printer units, and the factors
    // from screen units to printer units, the fit of the page to the paper included.
    struct PrintLayout
    {
        bool valid = false;        // false: nothing is printed
        double sx = 0.0, sy = 0.0; // the engine's scale from the layout's units to the printer's
        CSize page;                // in screen units
        CRect margins;             // left, top, right, bottom as distances from the page's edges
    };
    // Sizes in 0.01 mm, the paper held upright (0: not yet known, A4); the printer's orientation (2
    // landscape); the screen's dpi. Resolution and units of the printer are its DC's.
    static PrintLayout LayoutForPrinting(CSize paper, int printerOrientation, CSize pageSize,
                                         const CRect& margins, int screenDpiX, int screenDpiY,
                                         CDC* pPrinterDC);

    // Where page i (from 0) lies in the stack, in device units at scale 1.
    static CRect PageRect(int index, CSize page, CSize gap);
    // Origin of the stack in the window: scrolled, and centred where the stack is smaller.
    static CPoint StackOrigin(CPoint scroll, double scale, CSize stack, const CRect& area);

protected:
    // The page size, margins and gap in the units of the control's screen DC.
    bool GetDeviceSizes(CSize& page, CRect& margins, CSize& gap);
    // The background picture's path, or empty while it names no regular file; checked once for each
    // document and text.
    const CString& UsableBackground();

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnScrollCommand(UINT nID);

    CZevereDoc* m_pDocument = nullptr;
    CDSRArray<DOZ_ZeverePageObject*> m_pages;
    int m_nCurPage = 1;

private:
    const CZevereDoc* m_pBackgroundDoc = nullptr;
    CString m_strBackgroundText;
    CString m_strBackgroundPath;

    DECLARE_MESSAGE_MAP()
};
