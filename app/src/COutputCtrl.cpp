/*
 * Shows a document's pages as one vertical stack that can be scrolled and scaled, and prints them
 * one by one. Document sizes in 0.01 mm are turned into units of the device context; drawing and
 * scroll range use the same page, margin and gap sizes, so they have to change together. Screen
 * and printer share the fitting of the content area and the drawing of a page, and differ in how
 * the engine is scaled and placed. The document is set first or again after changes, and
 * UpdateScrollSizes has to follow a change of the page list. The expression scale is shared by all
 * windows of the class.
 */
#include "COutputCtrl.h"

#include "CZevereDoc.h"
#include "resource.h"

#include <afx/CClientDC.h>
#include <afx/afxmsgmap.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <model/DOZ_Draw.h>
#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZeverePageObject.h>
#include <platform/paths.h>
#include <qkernel/QdeStartup.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(COutputCtrl, CCLScrollWindow)

BEGIN_MESSAGE_MAP(COutputCtrl, CCLScrollWindow)
ON_WM_ERASEBKGND()
ON_COMMAND_RANGE(ID_SCROLL_PAGE_UP, ID_SCROLL_LINE_LEFT, OnScrollCommand)
ON_COMMAND_RANGE(ID_SCROLL_LINE_RIGHT, ID_SCROLL_LINE_RIGHT, OnScrollCommand)
END_MESSAGE_MAP()

namespace {

// The sheet a page's printable area keeps the proportion of, in 0.01 mm, held upright.
constexpr int kA4Width = 21000;
constexpr int kA4Height = 29700;
// Between stacked pages, in 0.01 mm.
constexpr int kPageGap = 1000;
// The page's view mirrors its pages left to right.
constexpr long kMirrorFlag = 0x1000;

// One value for all output windows, in per cent; a change does not repaint any of them by itself.
int s_nExpressionScale = 0;

// Converts 0.01 mm to the logical units of the given context, so the result depends on its
// resolution and mapping mode: at 96 dpi in pixels, 21000 becomes about 794.
CSize ToLogical(CDC* pDC, int cx, int cy)
{
    CSize size(cx, cy);
    pDC->HIMETRICtoLP(&size);
    return size;
}

RectQde ToQde(const CRect& r)
{
    return RectQde(r.left, r.top, r.right, r.bottom);
}

// Rectangles that only touch still overlap.
bool Overlaps(const RectQde& a, const RectQde& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsMirrored(DOZ_ZevereDocumentTemplate* docTemplate, DOZ_ZeverePageObject* page)
{
    DOZ_ZevereBasicObject* view = docTemplate->getParentViewObject(page);
    return view && view->getFlag().test(kMirrorFlag);
}

// Draws one page into the area, mirrored when its view asks for it; the engine's state is kept.
void DrawPageContent(DOZ_Draw& draw, DOZ_ZeverePageObject* page, DOZ_ZevereDocumentTemplate* docTemplate,
                     const RectQde& area, RectQde clip, double width, double factor)
{
    CQfmDrawEngine& qde = draw.GetQDE();
    qde.SaveState();
    const bool mirrored = IsMirrored(docTemplate, page);
    if (mirrored) {
        qde.SaveState();
        // Maps x to width - x, which flips the page about its own vertical middle and keeps it in
        // the same place.
        qde.Transform(MatrixQde{-1.0, 0.0, 0.0, 1.0, width, 0.0});
        // The clip has to be given in the flipped coordinates as well. Left and right change roles
        // so that the rectangle stays ordered: on a width of 800, a clip from 0 to 200 becomes 600
        // to 800.
        clip = RectQde(width - clip.right, clip.top, width - clip.left, clip.bottom);
    }
    page->Draw(&draw, area, clip, docTemplate, factor);
    if (mirrored)
        qde.RestoreState();
    qde.RestoreState();
}

} // namespace

COutputCtrl::COutputCtrl()
{
    m_nPageMode = 1;
    m_clrBk = ctrlkitData.clr3DShadow;
}

COutputCtrl::~COutputCtrl() = default;

BOOL COutputCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, AfxRegisterWndClass(0), nullptr, dwStyle, rect, pParentWnd, nID);
}

int COutputCtrl::GetExpressionScale()
{
    return s_nExpressionScale;
}

void COutputCtrl::SetExpressionScale(int percent)
{
    s_nExpressionScale = percent;
}

// Gives a percentage as a negative factor, 150 as -1.5, and keeps 0 as 0.0, so the page drawing
// can tell a set scale from none by the sign.
double COutputCtrl::ExpressionFactor(int percent)
{
    return percent == 0 ? 0.0 : -percent / 100.0;
}

void COutputCtrl::SetDocument(CZevereDoc* pDoc)
{
    // Another document (or the same one shown again) has its picture checked again.
    m_pBackgroundDoc = nullptr;
    m_pDocument = pDoc;
    // Without a document or its data, the former scale and scroll range stay as they are.
    if (pDoc && pDoc->getData()) {
        SetScale(pDoc->getData()->getScale());
        UpdateScrollSizes();
    }
}

void COutputCtrl::AddPage(DOZ_ZeverePageObject* page)
{
    // Only the list changes here; the scroll range is left alone until UpdateScrollSizes runs, so
    // several pages can be added before one update.
    m_pages.Add(page);
}

void COutputCtrl::RemoveAllPages()
{
    m_pages.clear();
}

DOZ_ZeverePageObject* COutputCtrl::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<unsigned>(index)] : nullptr;
}

void COutputCtrl::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CCLScrollWindow::OnPrepareDC(pDC, pInfo);
}

void COutputCtrl::OnBeginPrinting(CDC*, CPrintInfo* pInfo)
{
    // Print pages count from 1, so the number of pages is also the last page.
    if (pInfo)
        pInfo->SetMaxPage(static_cast<UINT>(GetPageCount()));
}

void COutputCtrl::OnEndPrinting(CDC*, CPrintInfo*) {}

void COutputCtrl::OnScale(double dScale)
{
    // Through SetScale again, so that the value the document keeps (within its range) is shown.
    double kept = dScale;
    if (m_pDocument && m_pDocument->getData()) {
        m_pDocument->getData()->setScale(dScale);
        kept = m_pDocument->getData()->getScale();
    }
    SetScale(kept);
}

void COutputCtrl::OnScrollCommand(UINT nID)
{
    // The low byte carries the horizontal scroll code and the high byte the vertical one; 0xFF in
    // a byte means no movement in that direction.
    UINT code = 0xFFFF;
    switch (nID) {
    case ID_SCROLL_PAGE_UP:
        code = MAKEWORD(0xFF, SB_PAGEUP);
        break;
    case ID_SCROLL_PAGE_DOWN:
        code = MAKEWORD(0xFF, SB_PAGEDOWN);
        break;
    case ID_SCROLL_LINE_DOWN:
        code = MAKEWORD(0xFF, SB_LINEDOWN);
        break;
    case ID_SCROLL_LINE_UP:
        code = MAKEWORD(0xFF, SB_LINEUP);
        break;
    case ID_SCROLL_LINE_LEFT:
        code = MAKEWORD(SB_LINELEFT, 0xFF);
        break;
    case ID_SCROLL_LINE_RIGHT:
        code = MAKEWORD(SB_LINERIGHT, 0xFF);
        break;
    default:
        return;
    }
    OnScroll(code, 0, TRUE);
}

BOOL COutputCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the erasing as done, so nothing is filled before the pages are drawn and repainting
    // does not flicker.
    return TRUE;
}

// Returns the largest rectangle of A4 proportion inside m, centred in the direction that has room
// left. Orientation 1 is upright, any other value lying. The cross products compare the
// proportions without dividing. Upright in 18000 x 20000: 420000000 is less than 534600000, so the
// area is too wide; the width becomes 14141 and the left edge moves in by 1929. Equal products
// leave m unchanged.
CRect COutputCtrl::FitToA4(const CRect& m, int orientation)
{
    const double a4w = orientation == 1 ? kA4Width : kA4Height;
    const double a4h = orientation == 1 ? kA4Height : kA4Width;
    CRect a = m;
    const double byHeight = double(m.Height()) * a4w;
    const double byWidth = double(m.Width()) * a4h;
    if (byHeight < byWidth) {
        const int w = static_cast<int>(double(m.Height()) * a4w / a4h);
        a.left = m.left + (m.Width() - w) / 2;
        a.right = a.left + w;
    } else if (byHeight > byWidth) {
        const int h = static_cast<int>(double(m.Width()) * a4h / a4w);
        a.top = m.top + (m.Height() - h) / 2;
        a.bottom = a.top + h;
    }
    return a;
}

// The index counts from 0 and each page brings one gap with it: with pages 1123 high and gaps of
// 38, page 2 starts at 2322. All pages start at x = 0, which the mirroring relies on.
CRect COutputCtrl::PageRect(int index, CSize page, CSize gap)
{
    const int top = index * (page.cy + gap.cy);
    return CRect(0, top, page.cx, top + page.cy);
}

// Finds where the stack's top left corner falls in the window, in device units. Each direction is
// centred on its own, and only if the scaled stack is smaller than the area: a stack 800 wide at
// scale 0.5 in an area of 1000, not scrolled, starts at x = 300.
CPoint COutputCtrl::StackOrigin(CPoint scroll, double scale, CSize stack, const CRect& area)
{
    CPoint origin(-scroll.x, -scroll.y);
    const double w = scale * stack.cx, h = scale * stack.cy;
    if (w < area.Width())
        origin.x += static_cast<int>((area.Width() - w) / 2);
    if (h < area.Height())
        origin.y += static_cast<int>((area.Height() - h) / 2);
    return origin;
}

bool COutputCtrl::GetDeviceSizes(CSize& page, CRect& margins, CSize& gap)
{
    if (!m_pDocument || !m_pDocument->getData() || !GetSafeHwnd())
        return false;
    // Prepared like the context for drawing, so that the scroll range agrees with what OnDraw lays
    // out. On failure the three results are left untouched.
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    const CSize size = m_pDocument->getPageSize();
    const CRect m = m_pDocument->getMargins();
    page = ToLogical(&dc, size.cx, size.cy);
    const CSize lt = ToLogical(&dc, m.left, m.top);
    const CSize rb = ToLogical(&dc, m.right, m.bottom);
    // Not a rectangle on the page but four distances, each measured inwards from its own edge.
    margins.SetRect(lt.cx, lt.cy, rb.cx, rb.cy);
    gap = ToLogical(&dc, kPageGap, kPageGap);
    return true;
}

void COutputCtrl::UpdateScrollSizes()
{
    CSize total(0, 0);
    CSize page, gap;
    CRect margins;
    if (m_pDocument && GetDeviceSizes(page, margins, gap)) {
        const int n = GetPageCount();
        total.cx = page.cx;
        // There is one gap fewer than pages: three pages of 1123 with gaps of 38 make 3445. The
        // sizes are passed unscaled; without pages the height is 0.
        total.cy = n > 0 ? n * page.cy + (n - 1) * gap.cy : 0;
    }
    SetScrollSizes(MM_TEXT, total, CSize(0, 0), CSize(0, 0));
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// Returns the document's background path if it names a regular file, otherwise an empty string.
// The disk is asked only when the document or the text has changed, as this runs on each repaint;
// a file that appears later under the same name is noticed after the next SetDocument. The caller
// must have checked the document and its data.
const CString& COutputCtrl::UsableBackground()
{
    const CString text = m_pDocument->getData()->getBackground().c_str();
    if (m_pBackgroundDoc != m_pDocument || m_strBackgroundText != text) {
        m_pBackgroundDoc = m_pDocument;
        m_strBackgroundText = text;
        m_strBackgroundPath.Empty();
        // With an error code the file check returns false for an unreachable path instead of
        // throwing in the middle of a repaint.
        std::error_code error;
        // A folder, a device or a missing name is no picture; the engine never opens it.
        if (!text.IsEmpty() &&
            std::filesystem::is_regular_file(platform::NativePath(static_cast<const wchar_t*>(text)), error))
            m_strBackgroundPath = text;
    }
    return m_strBackgroundPath;
}

void COutputCtrl::OnDraw(CDC* pDC, CRect& rcClient)
{
    if (!m_pDocument || !m_pDocument->getData() || !m_pDocument->getTemplate())
        return;
    DOZ_ZevereDocumentTemplate* docTemplate = m_pDocument->getTemplate();
    const CSize size = m_pDocument->getPageSize();
    const CRect m = m_pDocument->getMargins();
    const CSize page = ToLogical(pDC, size.cx, size.cy);
    const CSize lt = ToLogical(pDC, m.left, m.top);
    const CSize rb = ToLogical(pDC, m.right, m.bottom);
    const CSize gap = ToLogical(pDC, kPageGap, kPageGap);
    const int n = GetPageCount();
    const CSize stack(page.cx, n > 0 ? n * page.cy + (n - 1) * gap.cy : 0);
    const double scale = GetScale();
    // Written as a negation so that a scale that is not a number is refused too; the scale is a
    // divisor below.
    if (n == 0 || page.cx <= 0 || page.cy <= 0 || !(scale > 0.0))
        return;

    const CPoint origin = StackOrigin(GetScrollPosition(), scale, stack, rcClient);
    // The inverse of the engine's transform set further down: with origin 300 and scale 0.5,
    // window position 500 is page position 400.
    auto toPage = [&](const CRect& r) {
        return RectQde((r.left - origin.x) / scale, (r.top - origin.y) / scale, (r.right - origin.x) / scale,
                       (r.bottom - origin.y) / scale);
    };
    const RectQde visible = toPage(rcClient);
    // A scroll repaints only the strips it uncovered: pages outside them are not drawn again.
    CRect clipBox;
    RectQde drawn = visible;
    if (pDC->GetClipBox(&clipBox) != NULLREGION && !clipBox.IsRectEmpty()) {
        CRect both;
        if (both.IntersectRect(&clipBox, &rcClient))
            drawn = toPage(both);
    }

    CQfmDrawEngine* qde = CreateQDE(pDC->GetSafeHdc());
    if (!qde)
        return;
    qde->SetPrinting(true);
    // Translation before scaling puts a point at origin + scale * position, so the origin itself
    // stays in device units. Swapping the calls would scale it too and no longer match toPage.
    qde->Translate(origin.x, origin.y);
    qde->Scale(scale, scale);
    qde->ClipDeviceRect(ToQde(rcClient));
    const CString& background = UsableBackground();
    const bool hasBackground = !background.IsEmpty() && qde->OpenBackground(background);
    DOZ_Draw draw(*m_pDocument->getData(), *qde);
    const double factor = ExpressionFactor(s_nExpressionScale);
    const int orientation = m_pDocument->getDocumentOrientation();
    BrushQde paper;
    paper.color = ctrlkitData.clrWindow;

    // Below any possible result, so the first visible page becomes current even if none of its
    // margin area is seen.
    double best = -1.0;
    for (int i = 0; i < n; ++i) {
        const CRect p = PageRect(i, page, gap);
        const RectQde pq = ToQde(p);
        // Tested against the whole window, not the strip being repainted: a page that needs no
        // drawing still has to compete for the current page below.
        if (!Overlaps(pq, visible))
            continue;
        const CRect margin(p.left + lt.cx, p.top + lt.cy, p.right - rb.cx, p.bottom - rb.cy);
        if (Overlaps(pq, drawn)) {
            qde->FillRect(pq.left, pq.top, pq.Width(), pq.Height(), &paper);
            if (hasBackground) {
                qde->SaveState();
                qde->DrawBackground(pq);
                qde->RestoreState();
            }
            DOZ_ZeverePageObject* object = m_pages[static_cast<unsigned>(i)];
            if (object) {
                const CRect area = FitToA4(margin, orientation);
                DrawPageContent(draw, object, docTemplate, ToQde(area), drawn, page.cx, factor);
            }
        }
        // The page that shows the most of its margin area is the current one.
        const double w =
            std::min<double>(margin.right, visible.right) - std::max<double>(margin.left, visible.left);
        const double h =
            std::min<double>(margin.bottom, visible.bottom) - std::max<double>(margin.top, visible.top);
        const double seen = w > 0 && h > 0 ? w * h : 0.0;
        // On a tie the upper page wins, because only a larger area replaces it. The number counts
        // from 1; if no page is visible, the former one stays.
        if (seen > best) {
            best = seen;
            m_nCurPage = i + 1;
        }
    }
    // Drawing ends before the picture is closed and the engine deleted, and the picture is closed
    // only if it was opened.
    qde->EndDraw();
    if (hasBackground)
        qde->CloseBackground(background);
    DeleteQDE(qde);
}

COutputCtrl::PrintLayout COutputCtrl::LayoutForPrinting(CSize paper, int printerOrientation, CSize pageSize,
                                                        const CRect& margins, int screenDpiX, int screenDpiY,
                                                        CDC* pPrinterDC)
{
    PrintLayout layout;
    if (pageSize.cx <= 0 || pageSize.cy <= 0 || screenDpiX <= 0 || screenDpiY <= 0 || !pPrinterDC)
        return layout;
    const int printerDpiX = pPrinterDC->GetDeviceCaps(LOGPIXELSX);
    const int printerDpiY = pPrinterDC->GetDeviceCaps(LOGPIXELSY);
    if (printerDpiX <= 0 || printerDpiY <= 0)
        return layout;
    // A printer that has not told its paper yet prints on A4.
    if (paper.cx <= 0 || paper.cy <= 0)
        paper = CSize(kA4Width, kA4Height);
    // The paper is known held upright; a printer set to landscape has it lying.
    if (printerOrientation == 2)
        paper = CSize(paper.cy, paper.cx);
    // Takes the smaller of the two ratios, so the whole page fits and keeps its proportion. An A4
    // page on paper of 14800 x 21000 is limited by the width and gets about 0.705; larger paper
    // enlarges the page.
    const double fit = double(paper.cx) * pageSize.cy < double(paper.cy) * pageSize.cx
                           ? double(paper.cx) / pageSize.cx
                           : double(paper.cy) / pageSize.cy;
    // The page is laid out in screen units, as the preview shows it at 100 %, and the engine takes it
    // to the printer's units and onto the paper.
    const double ux = double(screenDpiX) / printerDpiX;
    const double uy = double(screenDpiY) / printerDpiY;
    const CSize page = ToLogical(pPrinterDC, pageSize.cx, pageSize.cy);
    const CSize lt = ToLogical(pPrinterDC, margins.left, margins.top);
    const CSize rb = ToLogical(pPrinterDC, margins.right, margins.bottom);
    layout.page = CSize(static_cast<int>(page.cx * ux), static_cast<int>(page.cy * uy));
    layout.margins = CRect(static_cast<int>(lt.cx * ux), static_cast<int>(lt.cy * uy),
                           static_cast<int>(rb.cx * ux), static_cast<int>(rb.cy * uy));
    layout.sx = fit / ux;
    layout.sy = fit / uy;
    // Sizes cut down to 0 or a scale that is not a positive finite number rule the layout out, and
    // OnPrint then draws nothing.
    layout.valid = layout.page.cx > 0 && layout.page.cy > 0 && std::isfinite(layout.sx) &&
                   std::isfinite(layout.sy) && layout.sx > 0 && layout.sy > 0;
    return layout;
}

void COutputCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo || !m_pDocument || !m_pDocument->getData() || !m_pDocument->getTemplate())
        return;
    // The print page counts from 1, the list from 0; a page outside the list gives null and is
    // skipped.
    const int index = static_cast<int>(pInfo->m_nCurPage) - 1;
    DOZ_ZeverePageObject* object = GetPage(index);
    if (!object)
        return;
    int screenX = 96, screenY = 96;
    {
        // Without a window of its own the control asks the whole screen. The block gives the
        // context back before printing starts.
        CClientDC screen(GetSafeHwnd() ? this : nullptr);
        screenX = screen.GetDeviceCaps(LOGPIXELSX);
        screenY = screen.GetDeviceCaps(LOGPIXELSY);
    }
    const PrintLayout layout =
        LayoutForPrinting(m_pDocument->getPrinterPaperSize(), m_pDocument->getPrinterOrientation(),
                          m_pDocument->getPageSize(), m_pDocument->getMargins(), screenX, screenY, pDC);
    if (!layout.valid)
        return;
    CQfmDrawEngine* qde = CreateQDE(pDC->GetSafeHdc());
    if (!qde)
        return;
    qde->SetPrinting(true);
    qde->SetOption(2, 2);
    qde->Scale(layout.sx, layout.sy);
    // A single page at the origin, with neither stack nor scrolling; it also serves as the clip,
    // so the page is drawn in full. Paper colour and background picture are drawn only in OnDraw.
    const CRect r(0, 0, layout.page.cx, layout.page.cy);
    const CRect margin(layout.margins.left, layout.margins.top, r.right - layout.margins.right,
                       r.bottom - layout.margins.bottom);
    const CRect area = FitToA4(margin, m_pDocument->getDocumentOrientation());
    DOZ_Draw draw(*m_pDocument->getData(), *qde);
    DrawPageContent(draw, object, m_pDocument->getTemplate(), ToQde(area), ToQde(r), r.Width(),
                    ExpressionFactor(s_nExpressionScale));
    qde->EndDraw();
    DeleteQDE(qde);
}
