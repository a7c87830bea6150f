/*
 * Shows the pages of the option tab chosen in the option bar in a child preview, and passes
 * drawing, printing, focus and commands it does not handle itself on to that preview. The bar's
 * notifications drive it: deactivation empties and hides the preview, activation fills and shows
 * it again, and the change that follows makes the status panes refresh. Zoom and expression scale
 * commands are turned into percentages through two tables indexed by command id. The expression
 * scale and the cached pane values are shared by all output windows of the process, while the page
 * zoom is held by each window's preview.
 */
#include "COutputWnd.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CProjectBar.h"
#include "CProjectItem.h"
#include "CProjectView.h"
#include "CZevereDoc.h"
#include "resource.h"

#include <afx/CCmdUI.h>
#include <afx/afxmsgmap.h>
#include <ctrlkit/CCLApp.h>
#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZeverePageObject.h>

#include <climits>
#include <iterator>

IMPLEMENT_DYNCREATE(COutputWnd, CObjectWnd)

BEGIN_MESSAGE_MAP(COutputWnd, CObjectWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_MOUSEACTIVATE()
ON_WM_ERASEBKGND()
ON_WM_WINDOWPOSCHANGED()
ON_COMMAND(ID_PROJECTBAR_ITEM_ACTIVATED, OnOptionActivated)
ON_COMMAND(ID_PROJECTBAR_ITEM_DEACTIVATED, OnOptionDeactivated)
ON_COMMAND(ID_PROJECTBAR_ITEM_CHANGED, OnOptionChanged)
ON_COMMAND_RANGE(ID_PAGE_ZOOM_50, ID_PAGE_ZOOM_500, OnPageZoom)
ON_UPDATE_COMMAND_UI_RANGE(ID_PAGE_ZOOM_50, ID_PAGE_ZOOM_500, OnUpdatePageZoom)
ON_COMMAND(ID_ZOOM_DROPDOWN, OnZoomCycle)
ON_UPDATE_COMMAND_UI(ID_ZOOM_DROPDOWN, OnUpdateEnabled)
ON_COMMAND_RANGE(ID_EXPRESSION_SCALE_AUTO, ID_EXPRESSION_SCALE_500, OnExpressionScale)
ON_UPDATE_COMMAND_UI_RANGE(ID_EXPRESSION_SCALE_AUTO, ID_EXPRESSION_SCALE_500, OnUpdateExpressionScale)
ON_COMMAND(ID_EXPRESSION_SCALE_DROPDOWN, OnExpressionScaleCycle)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_ZOOM, OnUpdateZoomPane)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PAGE, OnUpdatePagePane)
END_MESSAGE_MAP()

namespace {

// The order is bound to the command ids: the id ID_PAGE_ZOOM_50 + i stands for entry i, so
// ID_PAGE_ZOOM_50 + 2 sets 100 per cent. A new entry needs an id at the same position in the
// range.
constexpr int kPageZooms[] = {50, 75, 100, 125, 150, 200, 300, 500};
// Entry i belongs to the id ID_EXPRESSION_SCALE_AUTO + i in the same way; the leading 0 is the
// automatic scale.
constexpr int kExpressionScales[] = {0, 25, 50, 75, 100, 125, 150, 200, 300, 500};
constexpr wchar_t kExpressionScaleValue[] = L"expression-scale";

// The first output window reads the process's expression scale from the settings.
bool expressionScaleRead = false;

// What the status panes show now, so that they change only when the value does.
int cachedZoom = INT_MAX;
// INT_MAX matches no page number, so the next update writes the pane whatever the page is.
int cachedPage = INT_MAX;

CCLApp* App()
{
    // Null when the running application is not a CCLApp; callers then leave the settings alone.
    return dynamic_cast<CCLApp*>(AfxGetApp());
}

template <size_t N> int IndexIn(const int (&table)[N], int value)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == value)
            return static_cast<int>(i);
    return -1;
}

int PercentOf(double scale)
{
    // Truncation is harmless for the table's zooms: 0.5, 0.75, 1.25 and the others are multiples
    // of a quarter and exact in binary, so 1.25 gives 125 again. Other scales are cut, 0.999 to
    // 99, and match no entry.
    return static_cast<int>(scale * 100.0);
}

} // namespace

COutputWnd::COutputWnd() = default;

COutputWnd::~COutputWnd() = default;

int COutputWnd::PageZoomIndex(int percent)
{
    return IndexIn(kPageZooms, percent);
}

int COutputWnd::ExpressionScaleIndex(int percent)
{
    return IndexIn(kExpressionScales, percent);
}

BOOL COutputWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!expressionScaleRead) {
        // The flag is set only once an application object was found, so without one the next
        // window created tries again.
        if (CCLApp* app = App()) {
            expressionScaleRead = true;
            const DWORD stored = app->GetCUParameter(kSettingsSection, kExpressionScaleValue, DWORD(0));
            // A value outside the table would draw expressions of no size or of a huge one.
            COutputCtrl::SetExpressionScale(
                ExpressionScaleIndex(static_cast<int>(stored)) >= 0 ? static_cast<int>(stored) : 0);
        }
    }
    return CObjectWnd::Create(dwStyle, rect, pParentWnd, nID);
}

UINT COutputWnd::GetUISchema()
{
    return 2;
}

void COutputWnd::DrawContent(CDC* pDC)
{
    // Starting at 0, the largest int as right and bottom edge still gives a width and height that
    // fit in an int.
    CRect all(0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    m_ctrl.OnDraw(pDC, all);
}

void COutputWnd::PrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    m_ctrl.OnPrepareDC(pDC, pInfo);
}

void COutputWnd::BeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_ctrl.OnBeginPrinting(pDC, pInfo);
}

void COutputWnd::EndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_ctrl.OnEndPrinting(pDC, pInfo);
}

void COutputWnd::PrintPage(CDC* pDC, CPrintInfo* pInfo)
{
    m_ctrl.OnPrint(pDC, pInfo);
}

BOOL COutputWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // This window and its base get the command first; the preview sees only what they leave. The
    // handle test keeps commands from a preview not yet created or already destroyed.
    if (CObjectWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_ctrl.GetSafeHwnd() ? m_ctrl.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

int COutputWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the creation of the whole window fail, so a window that exists has had
    // its preview created. The preview starts empty in size and gets its real one from
    // SizePreview.
    if (CObjectWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0))
        return -1;
    return 0;
}

void COutputWnd::OnDestroy()
{
    if (m_ctrl.GetSafeHwnd())
        m_ctrl.DestroyWindow();
    CObjectWnd::OnDestroy();
}

void COutputWnd::OnSetFocus(CWnd*)
{
    if (m_ctrl.GetSafeHwnd())
        m_ctrl.SetFocus();
}

int COutputWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    // Only a click in the client area moves the focus to the preview; the base class still decides
    // how the click activates the window.
    if (nHitTest == HTCLIENT && m_ctrl.GetSafeHwnd())
        m_ctrl.SetFocus();
    return CObjectWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

BOOL COutputWnd::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without painting: the preview is sized to cover the whole
    // client area, and erasing beneath it would only flicker.
    return TRUE;
}

void COutputWnd::SizePreview(UINT flags)
{
    // Position changes can arrive before the preview exists, while the window is still being
    // created.
    if (!m_ctrl.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    m_ctrl.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                        flags | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void COutputWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CObjectWnd::OnWindowPosChanged(lpwndpos);
    // No extra flags, so a resize leaves a preview hidden by OnOptionDeactivated hidden.
    SizePreview(0);
}

void COutputWnd::OnOptionActivated()
{
    CProjectBar* bar = GetOptionBar();
    CZevereDoc* doc = GetZevereDocument();
    CProjectItem* tab = bar ? bar->GetCurrentItem() : nullptr;
    // Without a tab, a document or its data the preview stays as it is; nothing has been touched
    // up to here.
    if (!tab || !doc || !doc->getData())
        return;
    const std::wstring viewId = m_pViewObject ? m_pViewObject->getID() : std::wstring();
    doc->getData()->setActiveOption(viewId, std::wstring(tab->m_strId.GetString()));
    // The old list must go first, as AddPage would otherwise put the new pages after those of the
    // previous option.
    m_ctrl.RemoveAllPages();
    DOZ_ZevereDocumentTemplate* docTemplate = doc->getTemplate();
    DOZ_ZevereBasicObject* object = tab->m_pObject;
    if (object && docTemplate &&
        (object->getType() == ZEVERE_TYPE_OPTION || object->getType() == ZEVERE_TYPE_VIEW)) {
        // The children are indices into the template's objects. Those that are null or not pages
        // are skipped, so an option without pages leaves the preview empty.
        const long children = object->getChildNumber();
        for (long c = 0; c < children; ++c) {
            auto* page = dynamic_cast<DOZ_ZeverePageObject*>(docTemplate->getObject(object->getChildIdx(c)));
            if (page && page->getType() == ZEVERE_TYPE_PAGE)
                m_ctrl.AddPage(page);
        }
    }
    doc->SetModifiedFlag(TRUE);
    // Comes after the pages are in place; it also makes the preview take over the document's zoom.
    m_ctrl.SetDocument(doc);
    if (m_ctrl.GetSafeHwnd()) {
        // SWP_SHOWWINDOW undoes the hiding done at deactivation.
        SizePreview(SWP_SHOWWINDOW);
        m_ctrl.Invalidate(TRUE);
        m_ctrl.UpdateWindow();
    }
}

void COutputWnd::OnOptionDeactivated()
{
    CProjectBar* bar = GetOptionBar();
    CZevereDoc* doc = GetZevereDocument();
    // The bar sends this notification before it changes its current tab, so this is still the tab
    // being left. Its id stays stored as the active option unless an activation follows and
    // replaces it.
    CProjectItem* tab = bar ? bar->GetCurrentItem() : nullptr;
    if (tab && doc && doc->getData()) {
        const std::wstring viewId = m_pViewObject ? m_pViewObject->getID() : std::wstring();
        doc->getData()->setActiveOption(viewId, std::wstring(tab->m_strId.GetString()));
    }
    // Pages and document are let go together, so that the preview keeps no pointers into a
    // document it no longer shows.
    m_ctrl.RemoveAllPages();
    m_ctrl.SetDocument(nullptr);
    if (m_ctrl.GetSafeHwnd())
        m_ctrl.SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void COutputWnd::OnOptionChanged()
{
    // The cached values are common to all output windows and may come from another one. Resetting
    // them makes the next pane update write this window's zoom and page even if the numbers are
    // equal.
    cachedZoom = INT_MAX;
    cachedPage = INT_MAX;
    ChangeFilter(m_nFilter);
    // A window being hidden (its view was left) has no use for the keyboard.
    if (GetSafeHwnd() && (GetStyle() & WS_VISIBLE))
        SetFocus();
}

void COutputWnd::OnPageZoom(UINT nID)
{
    // An id below the range gives a negative index after the cast, so the one test covers both
    // ends.
    const int index = static_cast<int>(nID - ID_PAGE_ZOOM_50);
    if (index >= 0 && index < static_cast<int>(std::size(kPageZooms)))
        m_ctrl.SetScale(kPageZooms[index] / 100.0);
}

void COutputWnd::OnUpdatePageZoom(CCmdUI* pCmdUI)
{
    const int index = static_cast<int>(pCmdUI->m_nID - ID_PAGE_ZOOM_50);
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(index >= 0 && index < static_cast<int>(std::size(kPageZooms)) &&
                     PercentOf(m_ctrl.GetScale()) == kPageZooms[index]);
}

void COutputWnd::OnZoomCycle()
{
    const int index = PageZoomIndex(PercentOf(m_ctrl.GetScale()));
    if (index < 0)
        return;
    // The remainder wraps the end to the start: at 500, index 7 of 8, the next index is 0 and the
    // zoom becomes 50. A scale outside the table has no successor and is left alone above.
    const int next = kPageZooms[(index + 1) % std::size(kPageZooms)];
    m_ctrl.SetScale(next / 100.0);
}

void COutputWnd::OnUpdateEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void COutputWnd::ChangeExpressionScale(int percent)
{
    // Choosing the scale already in use causes neither a repaint nor a write to the settings.
    if (percent == COutputCtrl::GetExpressionScale())
        return;
    COutputCtrl::SetExpressionScale(percent);
    if (m_ctrl.GetSafeHwnd())
        m_ctrl.Invalidate(TRUE);
    if (CCLApp* app = App())
        app->SetCUParameter(kSettingsSection, kExpressionScaleValue, static_cast<DWORD>(percent));
}

void COutputWnd::OnExpressionScale(UINT nID)
{
    const int index = static_cast<int>(nID - ID_EXPRESSION_SCALE_AUTO);
    if (index >= 0 && index < static_cast<int>(std::size(kExpressionScales)))
        ChangeExpressionScale(kExpressionScales[index]);
}

void COutputWnd::OnUpdateExpressionScale(CCmdUI* pCmdUI)
{
    const int index = static_cast<int>(pCmdUI->m_nID - ID_EXPRESSION_SCALE_AUTO);
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(index >= 0 && index < static_cast<int>(std::size(kExpressionScales)) &&
                     COutputCtrl::GetExpressionScale() == kExpressionScales[index]);
}

void COutputWnd::OnExpressionScaleCycle()
{
    const int index = ExpressionScaleIndex(COutputCtrl::GetExpressionScale());
    if (index < 0)
        return;
    // After 500, the last entry, comes 0, which turns the automatic scale on again.
    ChangeExpressionScale(kExpressionScales[(index + 1) % std::size(kExpressionScales)]);
}

void COutputWnd::OnUpdateZoomPane(CCmdUI* pCmdUI)
{
    // A pane left disabled would not show its text.
    pCmdUI->Enable(TRUE);
    // Leaves before the cache is written, so a value that could not be shown is not taken for
    // shown later.
    if (!m_pMainFrame)
        return;
    const int zoom = PercentOf(m_ctrl.GetScale());
    if (zoom == cachedZoom)
        return;
    cachedZoom = zoom;
    const int index = PageZoomIndex(zoom);
    // The pane is given the id of the matching zoom command; for a scale outside the table its
    // text stays.
    if (index >= 0)
        m_pMainFrame->UpdateIndicator(static_cast<UINT>(ID_PAGE_ZOOM_50 + index), ID_INDICATOR_ZOOM);
}

void COutputWnd::OnUpdatePagePane(CCmdUI* pCmdUI)
{
    // A pane left disabled would not show its text.
    pCmdUI->Enable(TRUE);
    if (!m_pMainFrame)
        return;
    const int page = m_ctrl.GetCurrentPage();
    if (page == cachedPage)
        return;
    cachedPage = page;
    CString format, text;
    if (!format.LoadString(IDS_PAGE_FORMAT))
        format = L"%d";
    text.Format(format, page);
    m_pMainFrame->UpdateIndicator(text, ID_INDICATOR_PAGE);
}
