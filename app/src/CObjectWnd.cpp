/*
 * Gives the windows laid over a project view a filled background, a current filter and the
 * drop-down menus of the tool-bar buttons. The main frame is looked up when the window is created
 * and forgotten when it is destroyed; the menus need it and do not open without it. The filter
 * names come from the view object as one text split at semicolons, and the filter commands end in
 * ChangeFilter, which calls the virtual SetFilter. The project view, option strip and document are
 * not stored but reached through the parent at each call.
 */
#include "CObjectWnd.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CProjectBar.h"
#include "CProjectView.h"
#include "CZevereApp.h"
#include "resource.h"

#include <ctrlkit/CCtrlkitMenu.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CCmdUI.h>
#include <afx/CDC.h>
#include <afx/CMenu.h>
#include <afx/afxmsgmap.h>
#include <afx/afxres.h>
#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <platform/ctltoolbar.h>
#include <platform/winuser.h>

IMPLEMENT_DYNCREATE(CObjectWnd, CWnd)

BEGIN_MESSAGE_MAP(CObjectWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_NOTIFY(TBN_DROPDOWN, ID_VIEW_INPUTBAR, OnToolBarDropDown)
ON_NOTIFY(TBN_DROPDOWN, ID_VIEW_OUTPUTBAR, OnToolBarDropDown)
ON_COMMAND(ID_FILTER_MODE, OnNextFilter)
ON_UPDATE_COMMAND_UI(ID_FILTER_MODE, OnUpdateNextFilter)
ON_COMMAND_RANGE(ID_FILTER_FIRST, ID_FILTER_LAST, OnFilter)
ON_UPDATE_COMMAND_UI_RANGE(ID_FILTER_FIRST, ID_FILTER_LAST, OnUpdateFilter)
END_MESSAGE_MAP()

namespace {

// The number of command IDs reserved for filters; entries beyond it would run into foreign IDs.
constexpr int kFilterMenuEntries = ID_FILTER_LAST - ID_FILTER_FIRST + 1;

} // namespace

CObjectWnd::CObjectWnd() : m_clrBackground(ctrlkitData.clrWindow) {}

CObjectWnd::~CObjectWnd() = default;

BOOL CObjectWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The class has no background brush, so OnEraseBkgnd has to do the filling.
    LPCTSTR windowClass = AfxRegisterWndClass(0, ctrlkitData.hcurArrow, nullptr, nullptr);
    return CreateEx(0, windowClass, nullptr, dwStyle, rect, pParentWnd, nID, nullptr);
}

BOOL CObjectWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // Keeps this window from painting over its children and over siblings that overlap it.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return TRUE;
}

UINT CObjectWnd::GetUISchema()
{
    return 0;
}

void CObjectWnd::GetIdleMessage(CString& text)
{
    text.Empty();
}

void CObjectWnd::DrawContent(CDC*) {}
void CObjectWnd::PrepareDC(CDC*, CPrintInfo*) {}
void CObjectWnd::BeginPrinting(CDC*, CPrintInfo*) {}
void CObjectWnd::EndPrinting(CDC*, CPrintInfo*) {}
void CObjectWnd::SetFilter(int) {}

int CObjectWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Walks up the whole parent chain, since the frame is usually not the direct parent. If none
    // is found the pointer stays null, which the menu methods check.
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent()) {
        if (auto* frame = dynamic_cast<CMainFrame*>(parent)) {
            m_pMainFrame = frame;
            break;
        }
    }
    return 0;
}

BOOL CObjectWnd::OnEraseBkgnd(CDC* pDC)
{
    // A window that draws nothing of its own still covers what was shown there before.
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_clrBackground);
    return TRUE;
}

void CObjectWnd::OnDestroy()
{
    m_pMainFrame = nullptr;
    CWnd::OnDestroy();
}

// Counts one entry per step past a semicolon: "a;b;" gives 2, while "a;;b" gives 3 because an
// empty name in the middle still holds its index.
int CObjectWnd::CountFilterEntries(const CString& text)
{
    const std::wstring s(text.GetString());
    int count = 0;
    size_t position = 0;
    while (position < s.size()) {
        const size_t semicolon = s.find(L';', position);
        position = semicolon == std::wstring::npos ? s.size() : semicolon + 1;
        ++count;
    }
    return count;
}

CString CObjectWnd::FilterEntry(const CString& text, int index)
{
    const std::wstring s(text.GetString());
    size_t position = 0;
    for (int i = 0; position < s.size(); ++i) {
        const size_t semicolon = s.find(L';', position);
        const size_t end = semicolon == std::wstring::npos ? s.size() : semicolon;
        if (i == index)
            return CString(s.substr(position, end - position).c_str());
        // After the last entry this lies past the end of the text, which ends the loop; an index
        // that is negative or too large therefore falls through to the empty string.
        position = end + 1;
    }
    return CString();
}

CString CObjectWnd::FilterText() const
{
    return m_pViewObject ? CString(m_pViewObject->getFilterMenu().c_str()) : CString();
}

void CObjectWnd::ChangeFilter(int nFilter)
{
    m_nFilter = nFilter;
    // The index is stored first, so an override of SetFilter already sees the new value in
    // GetFilter.
    SetFilter(nFilter);
}

void CObjectWnd::OnNextFilter()
{
    const int next = m_nFilter + 1;
    // Wraps around: with three entries, filter 2 is followed by 0. A text without entries also
    // gives 0.
    ChangeFilter(next < CountFilterEntries(FilterText()) ? next : 0);
}

void CObjectWnd::OnUpdateNextFilter(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!FilterText().IsEmpty());
}

void CObjectWnd::OnFilter(UINT nID)
{
    ChangeFilter(static_cast<int>(nID) - ID_FILTER_FIRST);
}

void CObjectWnd::OnUpdateFilter(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pCmdUI->m_nID == static_cast<UINT>(m_nFilter + ID_FILTER_FIRST));
}

void CObjectWnd::OnToolBarDropDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* drop = reinterpret_cast<const NMTOOLBAR*>(pNMHDR);
    HWND bar = pNMHDR->hwndFrom;
    // The notification names the button by its command, but the rectangle is asked for by
    // position, so the command is translated first; -1 means the bar has no such button.
    const LRESULT index = ::SendMessage(bar, TB_COMMANDTOINDEX, static_cast<WPARAM>(drop->iItem), 0);
    CRect button;
    if (index < 0 ||
        !::SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
        return;
    // The rectangle is in the bar's client coordinates and menus open at screen coordinates, hence
    // the conversion of the lower left corner.
    CPoint corner(button.left, button.bottom);
    ::ClientToScreen(bar, &corner);
    switch (drop->iItem) {
    case ID_FILE_NEW_FROM_TEMPLATE:
        TrackTemplateMenu(corner);
        break;
    case ID_ZOOM_DROPDOWN:
        TrackMainMenuPopup(L"&Zoom", corner);
        break;
    case ID_EXPRESSION_SCALE_DROPDOWN:
        TrackMainMenuPopup(L"Expression &Scale", corner);
        break;
    case ID_FILTER_MODE:
        TrackFilterMenu(corner);
        break;
    default:
        break;
    }
}

void CObjectWnd::TrackMainMenuPopup(const wchar_t* title, CPoint corner)
{
    if (!m_pMainFrame)
        return;
    // The popup stays part of the frame's menu and is only borrowed here; the chosen command goes
    // to the frame as if picked from the menu bar.
    CMenu* popup = ctrlkitGetSubMenu(m_pMainFrame->GetMenu(), CString(title));
    if (popup)
        popup->TrackPopupMenu(0, corner.x, corner.y, m_pMainFrame->GetSafeHwnd());
}

void CObjectWnd::TrackTemplateMenu(CPoint corner)
{
    auto* app = dynamic_cast<CZevereApp*>(AfxGetApp());
    if (!app || !m_pMainFrame)
        return;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    app->AppendTemplateMenu(&menu, GetLastTemplateID());
    // With TPM_RETURNCMD the choice is returned instead of being sent as a command; 0 means the
    // menu was closed without one.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_NONOTIFY | TPM_RETURNCMD, corner.x, corner.y, m_pMainFrame->GetSafeHwnd()));
    if (chosen == 0)
        return;
    // The menu IDs are the bitwise complement of the root object's index: 0xFFFFFFFE stands for
    // index 1. Small indexes thus never collide with the 0 of a cancelled menu.
    DOZ_ZevereTemplateObject* root = getDocumentCollection().getRootObject(static_cast<long>(~chosen));
    if (!root)
        return;
    // Must precede the command below: SendMessage returns only after the new-file command has been
    // handled, so a later change would miss it.
    SetLastTemplateID(CString(root->getID().c_str()));
    m_pMainFrame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
}

void CObjectWnd::TrackFilterMenu(CPoint corner)
{
    if (!m_pMainFrame)
        return;
    const CString text = FilterText();
    const int entries = std::min(CountFilterEntries(text), kFilterMenuEntries);
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    for (int j = 0; j < entries; ++j)
        menu.InsertMenu(static_cast<UINT>(j), MF_BYPOSITION | MF_STRING, ID_FILTER_FIRST + j,
                        FilterEntry(text, j));
    // Marks the current filter as the default item, by position; an index outside the listed
    // entries leaves the menu without a mark.
    if (m_nFilter >= 0 && m_nFilter < entries)
        ::SetMenuDefaultItem(menu.GetSafeHmenu(), static_cast<UINT>(m_nFilter), TRUE);
    menu.TrackPopupMenu(0, corner.x, corner.y, m_pMainFrame->GetSafeHwnd());
}

CProjectView* CObjectWnd::GetProjectView() const
{
    // Looks at the direct parent only; under any other parent the result is null, and so are the
    // option strip and the document derived from it.
    return dynamic_cast<CProjectView*>(GetParent());
}

CProjectBar* CObjectWnd::GetOptionBar() const
{
    CProjectView* view = GetProjectView();
    return view ? view->GetOptionsBar() : nullptr;
}

CZevereDoc* CObjectWnd::GetZevereDocument() const
{
    CProjectView* view = GetProjectView();
    return view ? view->GetDocument() : nullptr;
}
