#pragma once
// The library manager: the thumbnails of the current puzzle's cells beside those of an expression
// library; the user copies one cell or a run of cells in the direction of the exchange and clears
// library cells. The dialog edits the caller's images and texts in place.

#include <afx/CDialog.h>
#include <afx/CListCtrl.h>

class CImageList;
class CStringArray;

class CExpImpDlg : public CDialog
{
public:
    enum Direction
    {
        kImport = 0, // from the library to the document
        kExport = 1  // from the document to the library
    };

    CExpImpDlg(CImageList* docImages, CStringArray* docTitles, CStringArray* docTexts, CImageList* libImages,
               CStringArray* libTitles, CStringArray* libTexts, int direction, CWnd* pParent = nullptr);

    CListCtrl m_listDocument;
    CListCtrl m_listLibrary;
    int m_nDirection;
    CImageList* m_pDocImages;
    CImageList* m_pLibImages;
    CStringArray* m_pDocTitles;
    CStringArray* m_pLibTitles;
    CStringArray* m_pDocTexts;
    CStringArray* m_pLibTexts;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void UpdateButtons();
    // Source image s onto a fresh bitmap in place of destination image d, and its text with it.
    void CopyCell(int s, int d, int width, int height);
    void FillList(CListCtrl& list, CImageList* images, CStringArray* titles);

    afx_msg void OnCopyOne();
    afx_msg void OnCopyRun();
    afx_msg void OnClear();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
