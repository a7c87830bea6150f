/*
 * Copies thumbnails and expression texts between two parallel sets, one for the document and one
 * for the library. A cell is known by one index, which serves as list item, image number and text
 * position alike. The direction fixes which list is the source; the handlers read the selections,
 * work out the cells and leave the transfer to CopyCell. Pictures are redrawn on a temporary
 * canvas and swapped into the destination image list, so the caller's data changes at once and the
 * lists only need repainting.
 */
#include "CExpImpDlg.h"

#include "resource.h"

#include <afx/CImageList.h>
#include <afx/CStringArray.h>
#include <afx/afxdd.h>
#include <platform/ctllistview.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/imagelist.h>
#include <platform/paint.h>

#include <algorithm>

namespace {

// A memory DC and bitmap compatible with a window, freed when done.
struct Canvas
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(HWND window, int width, int height)
    {
        HDC screen = ::GetDC(window);
        dc = ::CreateCompatibleDC(screen);
        // ImageSize can report 0 by 0; the clamp then asks for a 1 by 1 bitmap.
        bitmap = ::CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1));
        ::ReleaseDC(window, screen);
        if (dc && bitmap)
            old = ::SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        // A bitmap cannot be deleted while it is selected into a DC, so it is released first.
        Deselect();
        if (bitmap)
            ::DeleteObject(bitmap);
        if (dc)
            ::DeleteDC(dc);
    }
    bool Ok() const { return dc && bitmap; }
    void Deselect()
    {
        // Clearing the saved handle makes a second call harmless: callers deselect early and the
        // destructor does it again.
        if (old) {
            ::SelectObject(dc, old);
            old = nullptr;
        }
    }
};

// The first selected item, or -1 when nothing is selected or the list has no window yet.
int Selected(const CListCtrl& list)
{
    return list.GetSafeHwnd() ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Gives 0 by 0 when the list is missing or the index has no image.
SIZE ImageSize(CImageList* images, int index)
{
    IMAGEINFO info = {};
    if (!images || !images->GetImageInfo(index, &info))
        return SIZE{0, 0};
    return SIZE{info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top};
}

} // namespace

BEGIN_MESSAGE_MAP(CExpImpDlg, CDialog)
ON_BN_CLICKED(IDC_LIBRARY_COPY, OnCopyOne)
ON_BN_CLICKED(IDC_LIBRARY_COPY_RUN, OnCopyRun)
ON_BN_CLICKED(IDC_LIBRARY_CLEAR, OnClear)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIBRARY_DOCUMENT, OnItemChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIBRARY_LIBRARY, OnItemChanged)
END_MESSAGE_MAP()

CExpImpDlg::CExpImpDlg(CImageList* docImages, CStringArray* docTitles, CStringArray* docTexts,
                       CImageList* libImages, CStringArray* libTitles, CStringArray* libTexts, int direction,
                       CWnd* pParent)
    : CDialog(IDD_LIBRARY, pParent), m_nDirection(direction), m_pDocImages(docImages),
      m_pLibImages(libImages), m_pDocTitles(docTitles), m_pLibTitles(libTitles), m_pDocTexts(docTexts),
      m_pLibTexts(libTexts)
{
}

void CExpImpDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIBRARY_DOCUMENT, m_listDocument);
    DDX_Control(pDX, IDC_LIBRARY_LIBRARY, m_listLibrary);
}

void CExpImpDlg::FillList(CListCtrl& list, CImageList* images, CStringArray* titles)
{
    // The pictures belong to the caller, who reads them after the dialog is gone.
    list.ModifyStyle(0, LVS_SHAREIMAGELISTS);
    list.SetImageList(images, LVSIL_NORMAL);
    // Item i is given image i, and the copy handlers use the same number for the texts. Sorting or
    // removing items would break that match.
    for (INT_PTR i = 0; i < titles->GetSize(); ++i)
        list.InsertItem(static_cast<int>(i), titles->GetAt(i), static_cast<int>(i));
}

BOOL CExpImpDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With any of these missing the lists stay empty, so the button handlers find no selection and
    // return.
    if (!m_pDocImages || !m_pLibImages || !m_pDocTitles || !m_pLibTitles)
        return TRUE;
    const bool exporting = m_nDirection == kExport;
    SetDlgItemText(IDC_LIBRARY_COPY, exporting ? L">" : L"<");
    SetDlgItemText(IDC_LIBRARY_COPY_RUN, exporting ? L">>" : L"<<");
    FillList(m_listDocument, m_pDocImages, m_pDocTitles);
    FillList(m_listLibrary, m_pLibImages, m_pLibTitles);
    UpdateButtons();
    return TRUE;
}

// Copying needs a source and a target cell, hence a selection in both lists; clearing needs one in
// the library only.
void CExpImpDlg::UpdateButtons()
{
    const bool both = Selected(m_listDocument) != -1 && Selected(m_listLibrary) != -1;
    if (CWnd* one = GetDlgItem(IDC_LIBRARY_COPY))
        one->EnableWindow(both);
    if (CWnd* run = GetDlgItem(IDC_LIBRARY_COPY_RUN))
        run->EnableWindow(both);
    if (CWnd* clear = GetDlgItem(IDC_LIBRARY_CLEAR))
        clear->EnableWindow(Selected(m_listLibrary) != -1);
}

void CExpImpDlg::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Selecting and deselecting both arrive here, so the buttons are worked out afresh from the
    // current selections rather than from the notification.
    UpdateButtons();
}

// Both indexes are checked against the text arrays, and an index out of range leaves picture and
// text untouched. The image goes first and the text after it, so that the two stay together.
void CExpImpDlg::CopyCell(int s, int d, int width, int height)
{
    const bool exporting = m_nDirection == kExport;
    CListCtrl& source = exporting ? m_listDocument : m_listLibrary;
    CImageList* sourceImages = exporting ? m_pDocImages : m_pLibImages;
    CImageList* destinationImages = exporting ? m_pLibImages : m_pDocImages;
    CStringArray* sourceTexts = exporting ? m_pDocTexts : m_pLibTexts;
    CStringArray* destinationTexts = exporting ? m_pLibTexts : m_pDocTexts;
    if (!sourceImages || !destinationImages || !sourceTexts || !destinationTexts)
        return;
    if (s < 0 || d < 0 || s >= sourceTexts->GetSize() || d >= destinationTexts->GetSize())
        return;

    Canvas canvas(source.GetSafeHwnd(), width, height);
    if (!canvas.Ok())
        return;
    RECT all = {0, 0, width, height};
    ::FillRect(canvas.dc, &all, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::ImageList_Draw(sourceImages->GetSafeHandle(), s, canvas.dc, 0, 0, ILD_IMAGE);
    // The image list selects the bitmap into a DC of its own, and a bitmap can be in only one DC
    // at a time. The list keeps a copy of the pixels, so the canvas may be freed on return.
    canvas.Deselect();
    ::ImageList_Replace(destinationImages->GetSafeHandle(), d, canvas.bitmap, nullptr);
    destinationTexts->SetAt(d, sourceTexts->GetAt(s));
}

void CExpImpDlg::OnCopyOne()
{
    const bool exporting = m_nDirection == kExport;
    const int s = Selected(exporting ? m_listDocument : m_listLibrary);
    const int d = Selected(exporting ? m_listLibrary : m_listDocument);
    if (s == -1 || d == -1)
        return;
    // The source list decides the size of the canvas, whichever direction is in force.
    const SIZE size = ImageSize(exporting ? m_pDocImages : m_pLibImages, s);
    CopyCell(s, d, size.cx, size.cy);
    (exporting ? m_listLibrary : m_listDocument).Invalidate();
}

void CExpImpDlg::OnCopyRun()
{
    const bool exporting = m_nDirection == kExport;
    CListCtrl& source = exporting ? m_listDocument : m_listLibrary;
    CListCtrl& destination = exporting ? m_listLibrary : m_listDocument;
    const int s = Selected(source);
    const int d = Selected(destination);
    if (s == -1 || d == -1)
        return;
    // The run stops at the end of the shorter remainder. With 10 source cells from index 4 there
    // are 6 left, and with 8 target cells from index 5 there are 3, so n is 3 and cells 4 to 6
    // land on 5 to 7.
    const int n = std::min(source.GetItemCount() - s, destination.GetItemCount() - d);
    // One measurement serves the whole run, since all images of an image list share one size.
    const SIZE size = ImageSize(exporting ? m_pDocImages : m_pLibImages, s);
    for (int k = 0; k < n; ++k)
        CopyCell(s + k, d + k, size.cx, size.cy);
    // Replacing images in the list does not repaint the control by itself.
    destination.Invalidate();
}

// Works on the library whatever the direction. The cell keeps its place and title, so later
// indexes do not shift; only its picture and text are replaced.
void CExpImpDlg::OnClear()
{
    const int d = Selected(m_listLibrary);
    if (d == -1 || !m_pLibImages || !m_pLibTexts || d >= m_pLibTexts->GetSize())
        return;
    const SIZE size = ImageSize(m_pLibImages, d);
    Canvas canvas(m_listLibrary.GetSafeHwnd(), size.cx, size.cy);
    if (!canvas.Ok())
        return;
    // The DC's own pen and brush: a black frame round white.
    ::Rectangle(canvas.dc, 0, 0, size.cx, size.cy);
    canvas.Deselect();
    ::ImageList_Replace(m_pLibImages->GetSafeHandle(), d, canvas.bitmap, nullptr);
    m_pLibTexts->SetAt(d, CString());
    m_listLibrary.Invalidate();
}
