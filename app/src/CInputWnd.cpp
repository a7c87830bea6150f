/*
 * Shows one formula editor for each page of the option selected on the option strip, stacked top
 * to bottom, and passes commands, printing and keyboard focus to the current one. When an option
 * is activated, the areas are matched to its pages, filled from the MathML in the document and
 * laid out; when it is left, they are hidden and the modified ones are written back. m_nCurrent is
 * the index of the current area and may be -1, so handlers go through GetCurrentArea, which gives
 * null when no usable area is current. Style, size and display options are not kept per area but
 * in the formula library's global storage. The status panes rewrite their text only when a cached
 * value differs, so code that needs them redrawn resets those caches first.
 */
#include "CInputWnd.h"

#include "AppSettings.h"
#include "CEquarionObject.h"
#include "CMainFrame.h"
#include "CProjectView.h"
#include "CZevereDoc.h"
#include "resource.h"

#include <ctrlkit/CCLApp.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <eqlib/CEquarionDoc.h>
#include <eqlib/CNodeWindow.h>
#include <eqlib/EQUARION__GlobalsStorage.h>

#include <afx/CCmdUI.h>
#include <afx/CDC.h>
#include <afx/afxmsgmap.h>
#include <afx/afxres.h>
#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <platform/winuser.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Zoom in percent given to newly made areas. Create replaces it with the stored setting, and
// OnZoom keeps both in step.
int InputScale = 200;

IMPLEMENT_DYNCREATE(CInputWnd, CObjectWnd)

BEGIN_MESSAGE_MAP(CInputWnd, CObjectWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_WINDOWPOSCHANGED()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_WM_MOUSEACTIVATE()
ON_COMMAND(ID_PROJECTBAR_ITEM_ACTIVATED, OnOptionActivated)
ON_COMMAND(ID_PROJECTBAR_ITEM_DEACTIVATED, OnOptionDeactivated)
ON_COMMAND(ID_PROJECTBAR_ITEM_CHANGED, OnOptionChanged)
ON_COMMAND_RANGE(ID_INPUT_ZOOM_100, ID_INPUT_ZOOM_1000, OnZoom)
ON_UPDATE_COMMAND_UI_RANGE(ID_INPUT_ZOOM_100, ID_INPUT_ZOOM_1000, OnUpdateZoom)
ON_COMMAND(ID_ZOOM_DROPDOWN, OnZoomCycle)
ON_UPDATE_COMMAND_UI(ID_ZOOM_DROPDOWN, OnEnabled)
ON_COMMAND(ID_VIEW_NESTING, OnViewNesting)
ON_UPDATE_COMMAND_UI(ID_VIEW_NESTING, OnUpdateViewNesting)
ON_COMMAND(ID_VIEW_READONLY, OnViewReadOnly)
ON_UPDATE_COMMAND_UI(ID_VIEW_READONLY, OnUpdateViewReadOnly)
ON_COMMAND(ID_LINE_SPACING, OnLineSpacing)
ON_UPDATE_COMMAND_UI(ID_LINE_SPACING, OnEnabled)
ON_COMMAND(ID_VIEW_OPTIONS, OnViewOptions)
ON_UPDATE_COMMAND_UI(ID_VIEW_OPTIONS, OnEnabled)
ON_COMMAND_RANGE(ID_STYLE_MATH, ID_STYLE_USER2, OnStyle)
ON_UPDATE_COMMAND_UI_RANGE(ID_STYLE_MATH, ID_STYLE_USER2, OnUpdateStyle)
ON_COMMAND(ID_STYLE_OTHER, OnStyleOther)
ON_UPDATE_COMMAND_UI(ID_STYLE_OTHER, OnUpdateStyleOther)
ON_COMMAND(ID_STYLE_DEFINE, OnStyleDefine)
ON_UPDATE_COMMAND_UI(ID_STYLE_DEFINE, OnEnabled)
ON_COMMAND_RANGE(ID_SIZE_SYMBOL, ID_SIZE_SUBSUBSCRIPT, OnSizeLevel)
ON_UPDATE_COMMAND_UI_RANGE(ID_SIZE_SYMBOL, ID_SIZE_SUBSUBSCRIPT, OnUpdateSizeLevel)
ON_COMMAND(ID_SIZE_OTHER, OnSizeOther)
ON_UPDATE_COMMAND_UI(ID_SIZE_OTHER, OnEnabled)
ON_COMMAND(ID_SIZE_SMALLER, OnSizeSmaller)
ON_UPDATE_COMMAND_UI(ID_SIZE_SMALLER, OnUpdateSizeSmaller)
ON_COMMAND(ID_SIZE_LARGER, OnSizeLarger)
ON_UPDATE_COMMAND_UI(ID_SIZE_LARGER, OnUpdateSizeLarger)
ON_COMMAND(ID_SIZE_DEFINE, OnSizeDefine)
ON_UPDATE_COMMAND_UI(ID_SIZE_DEFINE, OnEnabled)
ON_COMMAND_RANGE(ID_MATHML_NO_NAMESPACE, ID_MATHML_NAMESPACE_ATTRIBUTE, OnTranslation)
ON_UPDATE_COMMAND_UI_RANGE(ID_MATHML_NO_NAMESPACE, ID_MATHML_NAMESPACE_ATTRIBUTE, OnUpdateTranslation)
ON_COMMAND(ID_EDIT_INSERT_IMAGE, OnInsertImage)
ON_COMMAND(ID_INPUT_NEXT, OnInputNext)
ON_UPDATE_COMMAND_UI(ID_INPUT_NEXT, OnUpdateInputNext)
ON_COMMAND(ID_INPUT_SWITCH, OnInputSwitch)
ON_UPDATE_COMMAND_UI(ID_INPUT_SWITCH, OnUpdateInputSwitch)
ON_COMMAND(ID_INPUT_PREVIOUS, OnInputPrevious)
ON_UPDATE_COMMAND_UI(ID_INPUT_PREVIOUS, OnUpdateInputPrevious)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_ZOOM, OnUpdateZoomPane)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_STYLE, OnUpdateStylePane)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SIZE, OnUpdateSizePane)
END_MESSAGE_MAP()

const int CInputWnd::kZooms[CInputWnd::kZoomCount] = {100, 200, 300, 500, 1000};

namespace {

// Name of the stored value. Create reads it and OnZoom writes it, so changing it would lose the
// users' saved zoom.
constexpr wchar_t kInputScale[] = L"input-scale";
constexpr wchar_t kSetMathMLLabel[] = L"Zevere Set MathML";

// What the status panes show now, so that they change only when the value does.
int cachedZoom = INT_MAX;
// The start value has to be one no style uses. -1 would not do, because it is a real style number,
// shown as Math.
long cachedStyle = LONG_MAX;
int cachedSizeLevel = INT_MAX;
double cachedSizeOffset = std::numeric_limits<double>::max();

// Makes the next update of the zoom, style and size panes write its text again, even if the new
// area has the same values as the last one.
void ResetPaneCaches()
{
    cachedZoom = INT_MAX;
    cachedStyle = LONG_MAX;
    cachedSizeLevel = INT_MAX;
    cachedSizeOffset = std::numeric_limits<double>::max();
}

// Null when the application object is not a CCLApp; callers then work without stored settings.
CCLApp* App()
{
    return dynamic_cast<CCLApp*>(AfxGetApp());
}

// Finds only exact matches: 300 gives 2, 250 gives -1. The result also serves as the offset from
// ID_INPUT_ZOOM_100, so the zoom commands must have consecutive ids in the order of kZooms.
int ZoomIndex(int zoom)
{
    for (int i = 0; i < CInputWnd::kZoomCount; ++i)
        if (CInputWnd::kZooms[i] == zoom)
            return i;
    return -1;
}

// Home and End are not in this set, so they still pass through the normal accelerator handling.
bool IsPlainNavigationKey(UINT key)
{
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    default:
        return false;
    }
}

// Option switches go to the program's log file beside its start-up steps (not into the list of
// start-up steps), so that they can be timed from outside.
void LogStep(const char* step)
{
    // Without the environment variable, or with an empty one, nothing is logged.
    const char* file = std::getenv("QUILTRA_STARTUP_LOG");
    if (!file || !*file)
        return;
    // The file is opened for appending and closed again for each step, so every line is complete
    // on disk as soon as the step is over. A file that cannot be opened is passed over silently.
    if (FILE* out = std::fopen(file, "a")) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // One line per step: its name, a space and the milliseconds since the system clock's
        // epoch.
        std::fprintf(
            out, "%s %lld\n", step,
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
        std::fclose(out);
    }
}

bool KeyHeld(int key)
{
    // The high bit means that the key is down. GetKeyState answers for the moment of the message
    // being handled, not for the keyboard's state right now.
    return (::GetKeyState(key) & 0x8000) != 0;
}

} // namespace

CInputWnd::CInputWnd()
{
    // A COLORREF holds blue, green and red from high to low, so red is 0xA7 here and blue 0x36.
    m_clrBackground = 0x364DA7;
}

CInputWnd::~CInputWnd()
{
    // OnDestroy has normally emptied the array already; a second call then finds nothing to
    // delete.
    DeleteAreas(0);
}

BOOL CInputWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The setting is read before the window exists, so that the first areas already start with the
    // stored zoom. With no stored value, the current InputScale is the default.
    if (CCLApp* app = App()) {
        const DWORD stored = app->GetCUParameter(kSettingsSection, kInputScale, DWORD(InputScale));
        // Only a zoom of the table: a damaged value must not give areas of no size or of a huge one.
        if (ZoomIndex(static_cast<int>(stored)) >= 0)
            InputScale = static_cast<int>(stored);
    }
    return CObjectWnd::Create(dwStyle, rect, pParentWnd, nID);
}

UINT CInputWnd::GetUISchema()
{
    return 1;
}

// Any index out of range gives null. Callers rely on this for m_nCurrent == -1 and, in
// OnOptionActivated, for the index just past the last area.
CEquarionObject* CInputWnd::GetArea(int index) const
{
    return index >= 0 && index < GetAreaCount() ? m_areas[static_cast<size_t>(index)] : nullptr;
}

// An area that is not usable counts as none, so callers can use the result's window and document
// without testing again.
CEquarionObject* CInputWnd::GetCurrentArea() const
{
    CEquarionObject* area = GetArea(m_nCurrent);
    return area && area->IsUsable() ? area : nullptr;
}

int CInputWnd::AreaOfWindow(HWND hWnd) const
{
    for (int i = 0; i < GetAreaCount(); ++i) {
        CEquarionObject* area = GetArea(i);
        if (!area->IsUsable())
            continue;
        // A formula window may have child windows of its own, so a descendant counts as a hit too.
        // A null handle matches no area.
        HWND own = area->GetWindow()->GetSafeHwnd();
        if (hWnd && (hWnd == own || ::IsChild(own, hWnd)))
            return i;
    }
    return -1;
}

void CInputWnd::GetIdleMessage(CString& text)
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->GetCaretMessage(text);
    else
        text.Empty();
}

// Drawing and the printing calls below concern the current area alone; the other areas of the
// option are not printed with it.
void CInputWnd::DrawContent(CDC* pDC)
{
    if (CEquarionObject* area = GetCurrentArea()) {
        CRect client;
        area->GetWindow()->GetClientRect(&client);
        area->GetWindow()->OnDraw(pDC, client);
    }
}

void CInputWnd::PrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->OnPrepareDC(pDC, pInfo);
}

void CInputWnd::BeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->OnBeginPrinting(pDC, pInfo);
}

void CInputWnd::EndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->OnEndPrinting(pDC, pInfo);
}

void CInputWnd::SetFilter(int nFilter)
{
    CProjectBar* bar = GetOptionBar();
    CProjectView* view = GetProjectView();
    if (!bar || !view)
        return;
    bool currentDisabled = false;
    for (int i = PROJECTBAR_FIRST_TAB; i < bar->GetItemCount(); ++i) {
        CProjectItem* tab = bar->GetItem(i);
        // Tabs without an object (none of ours) are left alone.
        if (!tab->m_pObject)
            continue;
        // Filter n disables the tabs whose value is n + 1: filter 0 disables those with 1, filter
        // 1 those with 2. For filters from 0 up, a tab with value 0 stays enabled.
        const BOOL disable = nFilter + 1 == tab->m_pObject->getFilterDisable();
        CProjectBar::SetItemFlag(tab, disable, PROJECTITEM_DISABLED);
        if (disable && i == bar->GetCurrentIndex())
            currentDisabled = true;
    }
    // As long as the selected tab is still enabled, the selection stays and only the changed tabs
    // need repainting.
    if (!currentDisabled) {
        view->Invalidate(FALSE);
        return;
    }
    // The selected tab has just been disabled, so the first enabled one takes over, wherever the
    // old one stood. If there is none, the selection is left as it is.
    for (int i = PROJECTBAR_FIRST_TAB; i < bar->GetItemCount(); ++i) {
        if (!bar->GetItem(i)->Has(PROJECTITEM_DISABLED)) {
            view->SelectItem(1, i, 0);
            return;
        }
    }
}

BOOL CInputWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // This window's message map comes first and the current formula gets only what is left over.
    // FALSE lets the framework go on looking for a handler.
    if (CObjectWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CEquarionObject* area = GetCurrentArea();
    return area ? area->GetWindow()->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

BOOL CInputWnd::PreTranslateMessage(MSG* pMsg)
{
    // The frame's accelerators turn the bare arrow and page keys into scroll commands; in a formula
    // they move the caret, so they go straight to the formula window. Keys with Shift, Ctrl or Alt
    // (Shift+Tab among them) keep their commands.
    if ((pMsg->message == WM_KEYDOWN) && IsPlainNavigationKey(static_cast<UINT>(pMsg->wParam)) &&
        !KeyHeld(VK_SHIFT) && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU) && AreaOfWindow(pMsg->hwnd) >= 0) {
        ::TranslateMessage(pMsg);
        ::DispatchMessage(pMsg);
        // TRUE keeps the message from the accelerators and from a second dispatch. The message
        // loop will therefore not translate it either, which is why TranslateMessage is called
        // above.
        return TRUE;
    }
    // The clicked area becomes current before the click is dispatched, so that commands and panes
    // already refer to it. The message itself goes on as usual.
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN) {
        const int area = AreaOfWindow(pMsg->hwnd);
        if (area >= 0 && area != m_nCurrent) {
            m_nCurrent = area;
            ResetPaneCaches();
        }
    }
    return CObjectWnd::PreTranslateMessage(pMsg);
}

int CInputWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CObjectWnd::OnCreate(lpCreateStruct);
}

void CInputWnd::OnDestroy()
{
    // The areas go while this window, the parent of theirs, still exists. With m_nCurrent at -1,
    // late updates find no current area.
    DeleteAreas(0);
    m_nCurrent = -1;
    CObjectWnd::OnDestroy();
}

// Deletes the areas from index from upwards; this window owns them. It works from the end so that
// the kept indexes do not shift, and takes each area out of the array first, so that messages sent
// while it is being deleted cannot reach it there.
void CInputWnd::DeleteAreas(int from)
{
    while (GetAreaCount() > from) {
        const unsigned last = static_cast<unsigned>(GetAreaCount() - 1);
        CEquarionObject* area = m_areas[last];
        m_areas.RemoveAt(last);
        delete area;
    }
}

void CInputWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CObjectWnd::OnWindowPosChanged(lpwndpos);
    LayoutAreas();
}

void CInputWnd::LayoutAreas()
{
    if (!GetSafeHwnd())
        return;
    // Areas that are not usable get no share of the height, so they leave no gap in the stack.
    std::vector<CEquarionObject*> usable;
    for (int i = 0; i < GetAreaCount(); ++i)
        if (GetArea(i)->IsUsable())
            usable.push_back(GetArea(i));
    const int n = static_cast<int>(usable.size());
    // Before an option is chosen, or for an option without pages, there is nothing to lay out.
    if (n == 0)
        return;
    CRect rect;
    GetClientRect(&rect);
    const int gapX = ctrlkitData.cxDlgFrame;
    const int gapY = ctrlkitData.cyDlgFrame;
    rect.DeflateRect(gapX, gapY);
    // In a window smaller than its frame the sizes would become negative, so they stop at 0.
    const int width = std::max(0, rect.Width());
    // All areas get the same height, with gapY between them. For example, a client height of 212
    // with gapY 4 leaves 204 after deflating; three areas get (204 - 8) / 3 = 65 each and start at
    // 4, 73 and 142. The pixel lost in the division stays free at the bottom.
    const int height = std::max(0, (rect.Height() - (n - 1) * gapY) / n);
    for (int k = 0; k < n; ++k)
        usable[static_cast<size_t>(k)]->GetWindow()->SetWindowPos(nullptr, rect.left,
                                                                  rect.top + k * (height + gapY), width,
                                                                  height, SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void CInputWnd::ShowAreas(BOOL bShow)
{
    for (int i = 0; i < GetAreaCount(); ++i) {
        CEquarionObject* area = GetArea(i);
        if (area->IsUsable())
            area->GetWindow()->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

// Makes an area current and gives it the keyboard. An index out of range means the first area;
// without areas, m_nCurrent keeps its value.
void CInputWnd::ActivateArea(int index)
{
    ResetPaneCaches();
    // No current area yet (an option just shown): the keyboard goes to the first.
    if (index < 0 || index >= GetAreaCount())
        index = 0;
    CEquarionObject* area = GetArea(index);
    if (!area)
        return;
    // Set before the focus moves, so that handlers run by the focus change already see the new
    // area. An area that is not usable still becomes current but gets no focus.
    m_nCurrent = index;
    if (area->IsUsable())
        area->GetWindow()->SetFocus();
}

void CInputWnd::OnSetFocus(CWnd* pOldWnd)
{
    CObjectWnd::OnSetFocus(pOldWnd);
    // The focus is passed on to the current formula window, so a SetFocus on this window is enough
    // to put the caret back where the user was.
    ActivateArea(m_nCurrent);
}

BOOL CInputWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The visible formula windows are cut out of the clip region, so that filling the background
    // does not make them flicker. Restoring the DC removes the clipping and the colour set by the
    // fill.
    const int saved = pDC->SaveDC();
    for (int i = 0; i < GetAreaCount(); ++i) {
        CEquarionObject* area = GetArea(i);
        if (!area->IsUsable() || !area->GetWindow()->IsWindowVisible())
            continue;
        CRect r;
        area->GetWindow()->GetWindowRect(&r);
        ScreenToClient(&r);
        pDC->ExcludeClipRect(&r);
    }
    pDC->FillSolidRect(&client, m_clrBackground);
    pDC->RestoreDC(saved);
    // Tells Windows that the background is done; otherwise it would be erased again on painting.
    return TRUE;
}

int CInputWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        // The cursor position and the window rectangles below are both in screen coordinates, so
        // they compare without conversion.
        CPoint point;
        ::GetCursorPos(&point);
        for (int i = 0; i < GetAreaCount(); ++i) {
            CEquarionObject* area = GetArea(i);
            if (!area->IsUsable())
                continue;
            CRect r;
            area->GetWindow()->GetWindowRect(&r);
            if (r.PtInRect(point)) {
                // Done before the base class activates the window: if the focus then comes here,
                // OnSetFocus hands it to the clicked area and not to the former one.
                m_nCurrent = i;
                ResetPaneCaches();
                break;
            }
        }
    }
    return CObjectWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

// ---- Storing and loading ----------------------------------------------------------------------------

void CInputWnd::Load()
{
    CZevereDoc* doc = GetZevereDocument();
    if (!doc || !doc->getData())
        return;
    for (int i = 0; i < GetAreaCount(); ++i) {
        CEquarionObject* area = GetArea(i);
        if (!area->IsUsable() || !area->GetSlotObject())
            continue;
        const std::wstring text = doc->getData()->getMMLData(area->GetSlotObject()->getID());
        CNodeWindow* window = area->GetWindow();
        CRootNode* root = window->GetRootNode();
        if (!root)
            continue;
        root->ClearAll();
        // An empty cell is an empty formula: there is nothing for the reader to make sense of.
        if (!text.empty())
            root->InsertMathML(kSetMathMLLabel, text.c_str(), nullptr, EQ_INSERT_REPLACE_SELECTION);
        root->GetSelectInfo().GetBegin().SetEmpty();
        root->GetSelectInfo().GetEnd().SetEmpty();
        window->UpdateAll();
        // The undo history starts afresh, so that undo cannot take back the loading itself.
        area->GetDocument()->GetUndoRedo()->Clear();
        area->GetDocument()->GetUndoRedo()->Init();
        // Inserting counts as an edit, so the flag is cleared last. Store then writes only what
        // the user changes from here on.
        area->GetDocument()->SetModifiedFlag(FALSE);
    }
}

// Writes the modified formulas into the document's data and starts a new undo history in every
// usable area. Without a document nothing happens, and the modified flags stay set for a later
// call.
void CInputWnd::Store()
{
    CZevereDoc* doc = GetZevereDocument();
    if (!doc || !doc->getData())
        return;
    for (int i = 0; i < GetAreaCount(); ++i) {
        CEquarionObject* area = GetArea(i);
        if (!area->IsUsable())
            continue;
        CEquarionDoc* formula = area->GetDocument();
        if (formula->IsModified() && area->GetSlotObject()) {
            // An unfilled area is stored as an empty string, which Load takes as an empty formula.
            const std::wstring text = area->IsFilled()
                                          ? std::wstring(formula->GetRootNode()->GetMathML().GetString())
                                          : std::wstring();
            doc->getData()->setMMLData(text, area->GetSlotObject()->getID());
            doc->SetModifiedFlag(TRUE);
        }
        formula->GetUndoRedo()->Clear();
        formula->GetUndoRedo()->Init();
        // Cleared for every usable area, so a second call without edits in between writes nothing.
        formula->SetModifiedFlag(FALSE);
    }
    MarkCurrentOption();
}

void CInputWnd::MarkCurrentOption()
{
    CProjectView* view = GetProjectView();
    CProjectBar* bar = GetOptionBar();
    // The strip's current tab belongs to the window shown in the view. Called for any other
    // window, this would mark a tab that has nothing to do with these areas.
    if (!view || !bar || view->GetCurrentObjectWindow() != this)
        return;
    CProjectItem* tab = bar->GetCurrentItem();
    if (!tab || bar->GetCurrentIndex() < PROJECTBAR_FIRST_TAB)
        return;
    // One unfilled area is enough to take the mark away: with two of three filled, the option is
    // not complete. Areas that are not usable do not count.
    bool all = true;
    for (int i = 0; i < GetAreaCount(); ++i) {
        CEquarionObject* area = GetArea(i);
        if (area->IsUsable() && !area->IsFilled())
            all = false;
    }
    CProjectBar::SetItemFlag(tab, all, PROJECTITEM_COMPLETE);
    view->Invalidate(FALSE);
}

// Tells of edits not yet in the document's data, since both Load and Store clear the flags.
BOOL CInputWnd::IsAreaModified() const
{
    for (int i = 0; i < GetAreaCount(); ++i) {
        CEquarionObject* area = GetArea(i);
        if (area->IsUsable() && area->GetDocument()->IsModified())
            return TRUE;
    }
    return FALSE;
}

// ---- The option strip's notifications -----------------------------------------------------------------

void CInputWnd::OnOptionActivated()
{
    CProjectBar* bar = GetOptionBar();
    CZevereDoc* doc = GetZevereDocument();
    CProjectItem* tab = bar ? bar->GetCurrentItem() : nullptr;
    if (!tab || !doc || !doc->getData())
        return;
    const std::wstring viewId = m_pViewObject ? m_pViewObject->getID() : std::wstring();
    // The choice is remembered per view, under the view object's id, and is recorded for a tab of
    // any type.
    doc->getData()->setActiveOption(viewId, std::wstring(tab->m_strId.GetString()));
    DOZ_ZevereDocumentTemplate* docTemplate = doc->getTemplate();
    if (tab->m_pObject && tab->m_pObject->getType() == ZEVERE_TYPE_OPTION && docTemplate) {
        // k counts pages, not children, because an option may have children of other types. With
        // three areas present and the children page, other, page, areas 0 and 1 get the two pages,
        // k ends at 2 and DeleteAreas removes the third.
        int k = 0;
        const long children = tab->m_pObject->getChildNumber();
        for (long c = 0; c < children; ++c) {
            DOZ_ZevereBasicObject* page = docTemplate->getObject(tab->m_pObject->getChildIdx(c));
            if (!page || page->getType() != ZEVERE_TYPE_PAGE)
                continue;
            if (CEquarionObject* area = GetArea(k)) {
                // Existing areas are kept and only pointed at the new page; they also keep their
                // zoom. A new one is made only when the option has more pages than there are
                // areas.
                area->SetSlotObject(page);
            } else {
                auto* made = new CEquarionObject(this, page);
                made->SetZoom(InputScale);
                m_areas.Add(made);
            }
            ++k;
        }
        DeleteAreas(k);
        // No area is current yet, so the next ActivateArea takes the first.
        m_nCurrent = -1;
        // Loaded before being shown, so that a reused area does not appear with the previous
        // option's formula.
        Load();
        ShowAreas(TRUE);
        LayoutAreas();
        LogStep("option-shown");
    }
    // The active option is part of the document's data, so a switch alone makes the document
    // modified.
    doc->SetModifiedFlag(TRUE);
}

// Must run while the tab being left is still the strip's current one, because Store puts the
// complete mark on the current tab.
void CInputWnd::OnOptionDeactivated()
{
    LogStep("option-leaving");
    CProjectBar* bar = GetOptionBar();
    CZevereDoc* doc = GetZevereDocument();
    CProjectItem* tab = bar ? bar->GetCurrentItem() : nullptr;
    if (tab && doc && doc->getData()) {
        const std::wstring viewId = m_pViewObject ? m_pViewObject->getID() : std::wstring();
        doc->getData()->setActiveOption(viewId, std::wstring(tab->m_strId.GetString()));
    }
    ShowAreas(FALSE);
    Store();
}

void CInputWnd::OnOptionChanged()
{
    ResetPaneCaches();
    // The SetFocus below ends in OnSetFocus, which then activates this first area.
    m_nCurrent = 0;
    ChangeFilter(m_nFilter);
    // A window being hidden (its view was left) has no use for the keyboard.
    if (GetSafeHwnd() && (GetStyle() & WS_VISIBLE))
        SetFocus();
}

// ---- Zoom -----------------------------------------------------------------------------------------------

void CInputWnd::SetZoomOfAreas(int percent)
{
    for (int i = 0; i < GetAreaCount(); ++i) {
        CEquarionObject* area = GetArea(i);
        if (area->IsUsable() && area->GetZoom() != percent)
            area->SetZoom(percent);
    }
}

void CInputWnd::OnZoom(UINT nID)
{
    // The message map lets only the zoom range through, so the difference is an index into kZooms:
    // ID_INPUT_ZOOM_100 + 3 gives 500.
    const int zoom = kZooms[nID - ID_INPUT_ZOOM_100];
    InputScale = zoom;
    SetZoomOfAreas(zoom);
    if (CCLApp* app = App())
        app->SetCUParameter(kSettingsSection, kInputScale, static_cast<DWORD>(zoom));
}

void CInputWnd::OnUpdateZoom(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    CEquarionObject* area = GetCurrentArea();
    pCmdUI->SetCheck(area && area->GetZoom() == kZooms[pCmdUI->m_nID - ID_INPUT_ZOOM_100]);
}

void CInputWnd::OnZoomCycle()
{
    CEquarionObject* area = GetCurrentArea();
    if (!area)
        return;
    // The current area decides for all of them: 500 is followed by 1000, and 1000, at index 4, by
    // (4 + 1) % 5 = 0, that is 100. A zoom outside the table has no successor and is left alone.
    const int index = ZoomIndex(area->GetZoom());
    if (index < 0)
        return;
    SetZoomOfAreas(kZooms[(index + 1) % kZoomCount]);
}

void CInputWnd::OnEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// ---- Options of the formula library ---------------------------------------------------------------------

void CInputWnd::RepaintAreas()
{
    for (int i = 0; i < GetAreaCount(); ++i)
        if (GetArea(i)->IsUsable())
            GetArea(i)->GetWindow()->Invalidate(FALSE);
}

void CInputWnd::OnViewNesting()
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    // The exclusive or flips this one option and keeps the others. The storage is shared, so all
    // areas need repainting, not just the current one.
    storage->setOptionsValue(storage->getOptionsValue() ^ EQ_OPTION_SHOW_NESTING);
    RepaintAreas();
}

void CInputWnd::OnUpdateViewNesting(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(getProjectGlobalsStorage()->isOption_ShowNesting() ? 1 : 0);
}

void CInputWnd::OnViewReadOnly()
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    storage->setOptionsValue(storage->getOptionsValue() ^ EQ_OPTION_HIGHLIGHT_READONLY);
    RepaintAreas();
}

void CInputWnd::OnUpdateViewReadOnly(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(getProjectGlobalsStorage()->isOption_HighlightReadOnly() ? 1 : 0);
}

void CInputWnd::OnLineSpacing()
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->DoOptionsDialog(3);
}

void CInputWnd::OnViewOptions()
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->DoOptionsDialog(0);
}

// ---- Styles and sizes ------------------------------------------------------------------------------------

void CInputWnd::OnStyle(UINT nID)
{
    CEquarionObject* area = GetCurrentArea();
    if (!area)
        return;
    // Styles are numbered from ID_STYLE_GREEK = 0, so Math, with the number -1, must have the id
    // just before it. ApplyUserStyle takes no argument, so the style has to be in the storage
    // first.
    getProjectGlobalsStorage()->setCurrentUserStyle(static_cast<long>(nID) - ID_STYLE_GREEK);
    area->GetWindow()->ApplyUserStyle();
}

void CInputWnd::OnUpdateStyle(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(static_cast<long>(pCmdUI->m_nID) ==
                     getProjectGlobalsStorage()->getCurrentUserStyle() + ID_STYLE_GREEK);
}

void CInputWnd::OnStyleOther()
{
    CEquarionObject* area = GetCurrentArea();
    if (!area)
        return;
    const int chosen = area->GetWindow()->DoOtherStyleDialog();
    area->GetWindow()->UpdateAll();
    // A result of -1 leaves the current style as it was.
    if (chosen != -1)
        getProjectGlobalsStorage()->setCurrentUserStyle(chosen);
}

void CInputWnd::OnUpdateStyleOther(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // Numbers up to 12 have commands of their own; anything above is shown as Other, as in the
    // style pane.
    pCmdUI->SetCheck(getProjectGlobalsStorage()->getCurrentUserStyle() > 12 ? 1 : 0);
}

void CInputWnd::OnStyleDefine()
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->DoStyleDefinitions();
}

void CInputWnd::OnSizeLevel(UINT nID)
{
    // Levels count from Regular = 0, so an id below ID_SIZE_REGULAR gives a negative level.
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->ApplySizeLevel(static_cast<int>(nID) - ID_SIZE_REGULAR);
}

void CInputWnd::OnUpdateSizeLevel(CCmdUI* pCmdUI)
{
    const EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    pCmdUI->Enable(TRUE);
    // With an offset in force the size is no longer that of the plain level, so the check mark
    // moves to Smaller or Larger, depending on its sign.
    pCmdUI->SetCheck(storage->getCurrentSizeOffset() == 0.0 &&
                     static_cast<int>(pCmdUI->m_nID) == storage->getCurrentSizeLevel() + ID_SIZE_REGULAR);
}

void CInputWnd::OnSizeOther()
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->DoOtherSizeDialog();
}

void CInputWnd::OnSizeSmaller()
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->ApplySizeOffset(-1.0);
}

void CInputWnd::OnUpdateSizeSmaller(CCmdUI* pCmdUI)
{
    const EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    CEquarionObject* area = GetCurrentArea();
    // Asks for the size that OnSizeSmaller would lead to: at 12 points, whether 11 can be applied.
    // Without a current area the command stays enabled but does nothing.
    pCmdUI->Enable(!area || area->GetWindow()->CanApplySize(storage->getCurrentSize() - 1.0));
    pCmdUI->SetCheck(storage->getCurrentSizeOffset() < 0.0 ? 1 : 0);
}

void CInputWnd::OnSizeLarger()
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->ApplySizeOffset(1.0);
}

void CInputWnd::OnUpdateSizeLarger(CCmdUI* pCmdUI)
{
    const EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    CEquarionObject* area = GetCurrentArea();
    pCmdUI->Enable(!area || area->GetWindow()->CanApplySize(storage->getCurrentSize() + 1.0));
    pCmdUI->SetCheck(storage->getCurrentSizeOffset() > 0.0 ? 1 : 0);
}

void CInputWnd::OnSizeDefine()
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->DoSizeDefinitions();
}

void CInputWnd::OnTranslation(UINT nID)
{
    // The preference is the command's position in the range, starting at 0 for
    // ID_MATHML_NO_NAMESPACE.
    getProjectGlobalsStorage()->setCurrentEquarionState_TranslatePref(nID - ID_MATHML_NO_NAMESPACE);
}

void CInputWnd::OnUpdateTranslation(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pCmdUI->m_nID == getProjectGlobalsStorage()->getCurrentEquarionState_TranslatePref() +
                                          ID_MATHML_NO_NAMESPACE);
}

void CInputWnd::OnInsertImage()
{
    if (CEquarionObject* area = GetCurrentArea())
        area->GetWindow()->InsertNewExternalNode(1);
}

// ---- Moving between areas ----------------------------------------------------------------------------

void CInputWnd::OnInputNext()
{
    // The areas of the option come first; only from the last one does the walk go on to the next
    // tab. With no current area, -1 + 1 leads to the first.
    if (m_nCurrent + 1 < GetAreaCount()) {
        ActivateArea(m_nCurrent + 1);
        return;
    }
    CProjectView* view = GetProjectView();
    CProjectBar* bar = GetOptionBar();
    if (!view || !bar)
        return;
    const int current = bar->GetCurrentIndex();
    if (current < PROJECTBAR_FIRST_TAB || current + 1 >= bar->GetItemCount())
        return;
    // The last argument gives the direction of the search, 1 forwards and -1 in OnInputPrevious,
    // for when the tab asked for cannot be selected.
    view->SelectItem(1, current + 1, 1);
    // The walk may wrap round to the scroll buttons: only a tab counts.
    if (bar->GetCurrentIndex() >= PROJECTBAR_FIRST_TAB)
        ActivateArea(0);
}

void CInputWnd::OnUpdateInputNext(CCmdUI* pCmdUI)
{
    CProjectBar* bar = GetOptionBar();
    bool nextTab = false;
    if (bar && bar->GetCurrentIndex() >= PROJECTBAR_FIRST_TAB) {
        // A disabled neighbour does not end the search: one enabled tab anywhere further on keeps
        // the command available.
        for (int i = bar->GetCurrentIndex() + 1; i < bar->GetItemCount(); ++i)
            nextTab = nextTab || !bar->GetItem(i)->Has(PROJECTITEM_DISABLED);
    }
    pCmdUI->Enable(m_nCurrent + 1 < GetAreaCount() || nextTab);
}

void CInputWnd::OnInputSwitch()
{
    if (GetAreaCount() == 0)
        return;
    // Goes round within the option and never changes the tab: with three areas, 0, 1, 2 and back
    // to 0.
    ActivateArea(m_nCurrent + 1 < GetAreaCount() ? m_nCurrent + 1 : 0);
}

void CInputWnd::OnUpdateInputSwitch(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetAreaCount() >= 2);
}

void CInputWnd::OnInputPrevious()
{
    if (m_nCurrent > 0) {
        ActivateArea(m_nCurrent - 1);
        return;
    }
    CProjectView* view = GetProjectView();
    CProjectBar* bar = GetOptionBar();
    if (!view || !bar)
        return;
    const int current = bar->GetCurrentIndex();
    // Before the first tab come the scroll buttons, never a tab.
    if (current <= PROJECTBAR_FIRST_TAB)
        return;
    view->SelectItem(1, current - 1, -1);
    // Going back enters the option at its last area, the mirror image of OnInputNext. The count is
    // read after the selection, since the new option may have another number of areas.
    if (bar->GetCurrentIndex() >= PROJECTBAR_FIRST_TAB)
        ActivateArea(GetAreaCount() - 1);
}

void CInputWnd::OnUpdateInputPrevious(CCmdUI* pCmdUI)
{
    CProjectBar* bar = GetOptionBar();
    bool previousTab = false;
    if (bar) {
        // If the current item is not a tab, this range is empty and only the areas decide.
        for (int i = PROJECTBAR_FIRST_TAB; i < bar->GetCurrentIndex(); ++i)
            previousTab = previousTab || !bar->GetItem(i)->Has(PROJECTITEM_DISABLED);
    }
    pCmdUI->Enable(m_nCurrent > 0 || previousTab);
}

// ---- Status panes
// ------------------------------------------------------------------------------------------

void CInputWnd::OnUpdateZoomPane(CCmdUI* pCmdUI)
{
    // A pane left disabled would not show its text.
    pCmdUI->Enable(TRUE);
    CEquarionObject* area = GetCurrentArea();
    if (!m_pMainFrame || !area)
        return;
    const int zoom = area->GetZoom();
    if (zoom == cachedZoom)
        return;
    // Remembered before the lookup, so that a zoom outside the table is not looked up again on
    // every update.
    cachedZoom = zoom;
    const int index = ZoomIndex(zoom);
    if (index < 0)
        return;
    // The pane takes its text from the zoom command: 300 has index 2 and so uses ID_INPUT_ZOOM_100
    // + 2.
    m_pMainFrame->UpdateIndicator(static_cast<UINT>(ID_INPUT_ZOOM_100 + index), ID_INDICATOR_ZOOM);
    pCmdUI->SetCheck(1);
}

void CInputWnd::OnUpdateStylePane(CCmdUI* pCmdUI)
{
    // A pane left disabled would not show its text.
    pCmdUI->Enable(TRUE);
    if (!m_pMainFrame)
        return;
    const long style = getProjectGlobalsStorage()->getCurrentUserStyle();
    if (style == cachedStyle)
        return;
    cachedStyle = style;
    // Reverses the numbering of OnStyle: -1 is Math, 3 is ID_STYLE_GREEK + 3, and 15, being above
    // 12, is Other.
    UINT command = 0;
    if (style == -1)
        command = ID_STYLE_MATH;
    else if (style > 12)
        command = ID_STYLE_OTHER;
    else
        command = static_cast<UINT>(ID_STYLE_GREEK + style);
    CString text;
    // The text is fetched only to see whether the command has one; if not, the pane keeps what it
    // shows.
    if (m_pMainFrame->GetIndicatorText(command, text))
        m_pMainFrame->UpdateIndicator(command, ID_INDICATOR_STYLE);
}

void CInputWnd::OnUpdateSizePane(CCmdUI* pCmdUI)
{
    // A pane left disabled would not show its text.
    pCmdUI->Enable(TRUE);
    if (!m_pMainFrame)
        return;
    const EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    const int level = storage->getCurrentSizeLevel();
    const double offset = storage->getCurrentSizeOffset();
    if (level == cachedSizeLevel && offset == cachedSizeOffset)
        return;
    cachedSizeLevel = level;
    cachedSizeOffset = offset;
    CString text;
    m_pMainFrame->GetIndicatorText(static_cast<UINT>(ID_SIZE_REGULAR + level), text);
    // Starts out empty, so an offset of 0 adds nothing. An offset of 1 at 13 points adds "+1.0pt
    // (13.0pt)" to the level's name; negative offsets bring their own sign from the number format.
    wchar_t buffer[64] = {};
    if (offset > 0.0)
        std::swprintf(buffer, 64, L"+%3.1fpt", offset);
    else if (offset < 0.0)
        std::swprintf(buffer, 64, L"%3.1fpt", offset);
    text += buffer;
    std::swprintf(buffer, 64, L" (%3.1fpt)", storage->getCurrentSize());
    text += buffer;
    m_pMainFrame->UpdateIndicator(text, ID_INDICATOR_SIZE);
}
