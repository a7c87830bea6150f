/*
 * Builds a tab and a child window for the views under the template's root object, keeping both
 * lists in step so that a tab's index leads to its window. OnInitialUpdate fills them and selects
 * the stored view; afterwards the view strip's notifications do the switching. OnViewDeactivated
 * hides the old window and deletes the option strip, OnViewActivated shows the new window and
 * builds its options, and OnViewChanged lays out and moves the focus. Views are strip 0 and
 * options strip 1, so the old option strip must be gone before the next view is activated.
 */
#include "CProjectView.h"

#include "AppPaths.h"
#include "CInputWnd.h"
#include "CObjectWnd.h"
#include "CZevereDoc.h"
#include "resource.h"

#include <afx/CDC.h>
#include <afx/CPrintDialog.h>
#include <afx/CPrintInfo.h>
#include <afx/afxmsgmap.h>
#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <platform/winuser.h>

// The view strip is created with this window as its owner, so its notifications arrive here. The
// option strip names the object window as owner and sends the same three ids there.
IMPLEMENT_DYNCREATE(CProjectView, CProjectViewCtrl)

BEGIN_MESSAGE_MAP(CProjectView, CProjectViewCtrl)
ON_WM_SETFOCUS()
ON_WM_DESTROY()
ON_COMMAND(ID_PROJECTBAR_ITEM_ACTIVATED, OnViewActivated)
ON_COMMAND(ID_PROJECTBAR_ITEM_DEACTIVATED, OnViewDeactivated)
ON_COMMAND(ID_PROJECTBAR_ITEM_CHANGED, OnViewChanged)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kViewBarStyle =
    PROJECTBAR_BOTTOM | PROJECTBAR_ACTIVE | PROJECTBAR_FRAME | PROJECTBAR_TEXT | PROJECTBAR_IMAGES; // 0xF8
constexpr DWORD kOptionsBarStyle = PROJECTBAR_RIGHT | PROJECTBAR_ACTIVE | PROJECTBAR_FRAME | PROJECTBAR_TEXT |
                                   PROJECTBAR_TEXT_TURN1; // 0x2072
constexpr long kEditView = 0;

// Children of an object of one type, in order.
std::vector<DOZ_ZevereBasicObject*> ChildrenOfType(DOZ_ZevereDocumentTemplate* docTemplate,
                                                   const DOZ_ZevereBasicObject* object, long type)
{
    // The result keeps the child order and holds borrowed pointers; a null template or object
    // gives an empty list.
    std::vector<DOZ_ZevereBasicObject*> found;
    if (!docTemplate || !object)
        return found;
    for (long i = 0; i < object->getChildNumber(); ++i) {
        const long index = object->getChildIdx(i);
        // Child entries 0 and -1 are passed over before the lookup; they name no object here.
        if (index == 0 || index == -1)
            continue;
        DOZ_ZevereBasicObject* child = docTemplate->getObject(index);
        if (child && child->getType() == type)
            found.push_back(child);
    }
    return found;
}

} // namespace

CProjectView::CProjectView() = default;

CProjectView::~CProjectView()
{
    // After OnDestroy the list is already empty and this does nothing.
    DeleteObjectWindows();
}

CZevereDoc* CProjectView::GetDocument() const
{
    return dynamic_cast<CZevereDoc*>(m_pDocument);
}

CObjectWnd* CProjectView::GetObjectWindow(int index) const
{
    return index >= 0 && index < GetObjectWindowCount() ? m_objects[index] : nullptr;
}

// Tab 5 gives window 1. With no current tab the index is -1, which becomes -5, and GetObjectWindow
// answers null for it.
CObjectWnd* CProjectView::GetCurrentObjectWindow() const
{
    CProjectBar* bar = GetViewBar();
    if (!bar)
        return nullptr;
    // Index 0 to 3 are the scroll buttons: they have no window.
    return GetObjectWindow(bar->GetCurrentIndex() - PROJECTBAR_FIRST_TAB);
}

CObjectWnd* CProjectView::CurrentOutputWindow() const
{
    CObjectWnd* window = GetCurrentObjectWindow();
    // UI schema 2 marks an output window; the print handlers rely on this test to leave input
    // windows alone.
    return window && window->GetUISchema() == 2 ? window : nullptr;
}

void CProjectView::DeleteObjectWindows()
{
    for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) {
        CObjectWnd* window = m_objects[i];
        if (!window)
            continue;
        // The window is destroyed while its C++ object is still whole, so that the handlers of the
        // derived class still run for the last messages.
        if (window->GetSafeHwnd())
            window->DestroyWindow();
        delete window;
    }
    m_objects.RemoveAll();
}

CObjectWnd* CProjectView::MakeObjectWindow(DOZ_ZevereBasicObject* view)
{
    CRuntimeClass* kind =
        view->getObjectType() == kEditView ? RUNTIME_CLASS(CInputWnd) : RUNTIME_CLASS(CObjectWnd);
    CObject* made = kind->CreateObject();
    // CreateObject returns a plain CObject, so the cast checks the class. On failure the object is
    // deleted through the base pointer; deleting null does no harm.
    auto* window = dynamic_cast<CObjectWnd*>(made);
    if (!window) {
        delete made;
        return nullptr;
    }
    // Created without WS_VISIBLE and with no size: OnViewActivated shows it later and RecalcLayout
    // gives it its place.
    if (!window->Create(WS_CHILD, CRect(0, 0, 0, 0), this, 0)) {
        delete window;
        return nullptr;
    }
    return window;
}

void CProjectView::OnInitialUpdate()
{
    // The base class calls the virtual RecalcLayout, so on a repeated call the old strips and
    // windows must still be intact here.
    CProjectViewCtrl::OnInitialUpdate();
    // Deleting the strips first: a strip must never point at a window that is gone.
    DeleteBars();
    DeleteObjectWindows();

    CZevereDoc* doc = GetDocument();
    if (!doc)
        return;
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    std::wstring id(doc->getTemplateID().GetString());
    DOZ_ZevereTemplateObject* root = collection.getRootObject(id);
    if (!root) {
        // Without a template the view stays without strips. GetViewBar is then null, and the
        // methods that use it return early or fall back to no window.
        if (collection.GetItemsInContainer() == 0)
            return;
        root = collection.getRootObject(0L);
        if (!root)
            return;
        // The document takes over the id of the substitute template, so that id, root object and
        // template agree from here on.
        id = root->getID();
        doc->setTemplateID(CString(id.c_str()));
    }
    DOZ_ZevereDocumentTemplate* docTemplate = collection.getDocumentTemplate(id);
    doc->setRootObject(root);
    doc->setTemplate(docTemplate);

    CProjectBar* viewBar = AddBar(L"View Bar", GetSafeHwnd(), kViewBarStyle);
    viewBar->SetMargins(CRect(6, 2, 6, 2));
    CString picture;
    // One picture per child of the root, not per tab: a child that is skipped below still uses up
    // a picture. If child 0 is no view, the first tab is child 1 and shows picture 1.
    if (TemplatePicturePath(root->getImage(), picture))
        viewBar->LoadImages(picture, static_cast<int>(root->getChildNumber()));

    for (long i = 0; i < root->getChildNumber(); ++i) {
        const long index = root->getChildIdx(i);
        if (index == 0 || index == -1)
            continue;
        DOZ_ZevereBasicObject* view = docTemplate ? docTemplate->getObject(index) : nullptr;
        if (!view || view->getType() != ZEVERE_TYPE_VIEW)
            continue;
        CObjectWnd* window = MakeObjectWindow(view);
        // An empty entry when the window could not be made keeps tab i + 4 beside window i.
        m_objects.Add(window);
        viewBar->AddItem(view->getID().c_str(), static_cast<int>(i), view->getName().c_str(),
                         window ? window->GetSafeHwnd() : nullptr, view);
        if (window) {
            window->SetViewObject(view);
            // OnViewActivated reads these two counts later to choose between an option strip, a
            // hidden strip and none.
            window->SetOptionCount(
                static_cast<int>(ChildrenOfType(docTemplate, view, ZEVERE_TYPE_OPTION).size()));
            window->SetPageCount(
                static_cast<int>(ChildrenOfType(docTemplate, view, ZEVERE_TYPE_PAGE).size()));
        }
    }

    const wchar_t* active = doc->getData() ? doc->getData()->getActiveView() : nullptr;
    // The selection runs the notification handlers above all else: OnViewActivated creates the
    // option strip and shows the window.
    SelectItemById(0, active && *active ? active : nullptr);
    RecalcLayout();
    // Must come after the selection, because OnViewActivated sets the modified flag and opening a
    // document is no edit.
    doc->SetModifiedFlag(FALSE);
}

void CProjectView::OnDraw(CDC* pDC)
{
    CProjectViewCtrl::OnDraw(pDC);
}

void CProjectView::RecalcLayout()
{
    CProjectViewCtrl::RecalcLayout();
    // Needs the free area just computed by the base class. Hidden windows keep their old size
    // until they become current and OnViewChanged lays out again.
    if (CObjectWnd* window = GetCurrentObjectWindow()) {
        if (window->GetSafeHwnd())
            window->SetWindowPos(nullptr, m_rectFree.left, m_rectFree.top, m_rectFree.Width(),
                                 m_rectFree.Height(), SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
}

// Expects that OnViewDeactivated has removed strip 1. AddBar appends, so with an old option strip
// still there the new one would become strip 2 and GetOptionsBar would return the wrong one.
void CProjectView::OnViewActivated()
{
    CZevereDoc* doc = GetDocument();
    CProjectBar* viewBar = GetViewBar();
    CProjectItem* tab = viewBar ? viewBar->GetCurrentItem() : nullptr;
    if (!doc || !tab)
        return;
    if (doc->getData())
        doc->getData()->setActiveView(std::wstring(tab->m_strId.GetString()));
    CObjectWnd* window = GetCurrentObjectWindow();
    // A view whose window could not be made is still recorded as the active one, but gets no
    // option strip.
    if (!window || !tab->m_pObject)
        return;
    DOZ_ZevereDocumentTemplate* docTemplate = doc->getTemplate();
    if (window->GetOptionCount() > 0) {
        CProjectBar* options = AddBar(L"Options Bar", window->GetSafeHwnd(), kOptionsBarStyle);
        options->SetMargins(CRect(3, 6, 3, 6));
        for (DOZ_ZevereBasicObject* option :
             ChildrenOfType(docTemplate, tab->m_pObject, ZEVERE_TYPE_OPTION)) {
            CProjectItem* item =
                options->AddItem(option->getID().c_str(), -1, option->getName().c_str(), nullptr, option);
            UpdateOptionState(option, item);
        }
    } else if (window->GetPageCount() > 0) {
        // One hidden tab, so that the window still hears of its activation.
        CProjectBar* options = AddBar(L"Options Bar", window->GetSafeHwnd(), 0);
        // Style 0 lacks PROJECTBAR_ACTIVE, so the layout gives this strip no room. Its tab carries
        // the view object, not an option, so UpdateOptionState leaves it alone.
        options->AddItem(tab->m_strId, -1, tab->m_strName, nullptr, tab->m_pObject);
    }
    doc->SetModifiedFlag(TRUE);
    // Shows the window with the rectangle it had; OnViewChanged follows and fits it to the free
    // area.
    window->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (GetOptionsBar()) {
        const wchar_t* active = doc->getData()
                                    ? doc->getData()->getActiveOption(std::wstring(tab->m_strId.GetString()))
                                    : nullptr;
        // The active option is stored per view, so each view comes back with its own. An empty id
        // is passed on as null.
        SelectItemById(1, active && *active ? active : nullptr);
    }
}

// The old tab is still current during this notification, so GetCurrentItem and
// GetCurrentObjectWindow both give the view that is being left.
void CProjectView::OnViewDeactivated()
{
    CZevereDoc* doc = GetDocument();
    CProjectBar* viewBar = GetViewBar();
    CProjectItem* tab = viewBar ? viewBar->GetCurrentItem() : nullptr;
    if (doc && doc->getData() && tab)
        doc->getData()->setActiveView(std::wstring(tab->m_strId.GetString()));
    if (CObjectWnd* window = GetCurrentObjectWindow()) {
        if (window->GetSafeHwnd())
            window->ShowWindow(SW_HIDE);
    }
    if (GetOptionsBar()) {
        // Index -1 drops the current option first, so that the strip can notify the object window
        // before it is deleted.
        SelectItem(1, -1, 0);
        DeleteBar(1);
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CProjectView::OnViewChanged()
{
    // The main frame's UI schemas come with the frame's bars; until then the window's schema has no
    // one to tell.
    RecalcLayout();
    // An invisible view leaves the focus where it is. Otherwise OnSetFocus passes it on to the
    // object window.
    if (GetSafeHwnd() && IsWindowVisible())
        SetFocus();
}

void CProjectView::OnSetFocus(CWnd* pOldWnd)
{
    CProjectViewCtrl::OnSetFocus(pOldWnd);
    CObjectWnd* window = GetCurrentObjectWindow();
    if (window && window->GetSafeHwnd() && window->IsWindowVisible())
        window->SetFocus();
}

void CProjectView::OnDestroy()
{
    // With the strips gone GetCurrentObjectWindow returns null, so a focus change or command that
    // arrives while the windows are destroyed cannot reach one of them.
    DeleteBars();
    DeleteObjectWindows();
    CProjectViewCtrl::OnDestroy();
}

BOOL CProjectView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // CView tries this view and its document; the object window gets what they leave. Updates of
    // menu items take the same path as the commands.
    if (CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CObjectWnd* window = GetCurrentObjectWindow();
    return window && window->GetSafeHwnd() ? window->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

bool CProjectView::IsFilledMathML(const std::wstring& text)
{
    if (text.empty())
        return false;
    const size_t lastOpen = text.rfind(L'<');
    const size_t firstClose = text.find(L'>');
    // Something between the opening tag and the closing one. An empty formula as the cells give it
    // back ("<math .../>") has its last '<' before its first '>': that is no expression, however the
    // two positions would wrap round as unsigned numbers.
    if (lastOpen == std::wstring::npos || firstClose == std::wstring::npos || lastOpen < firstClose)
        return false;
    // At least two characters must lie between the tags. "<math></math>" gives 6 - 5 = 1 and
    // "<math>x</math>" gives 7 - 5 = 2, both not filled; "<math><mn>1</mn></math>" gives 16 - 5 =
    // 11 and is filled.
    return lastOpen - firstClose > 2;
}

void CProjectView::UpdateOptionState(DOZ_ZevereBasicObject* option, CProjectItem* tab)
{
    CZevereDoc* doc = GetDocument();
    if (!option || !tab || option->getType() != ZEVERE_TYPE_OPTION || !doc || !doc->getData())
        return;
    // Starts as true, so an option without pages counts as complete. After the first unfilled page
    // the remaining texts are no longer fetched.
    bool all = true;
    for (DOZ_ZevereBasicObject* page : ChildrenOfType(doc->getTemplate(), option, ZEVERE_TYPE_PAGE))
        all = all && IsFilledMathML(doc->getData()->getMMLData(page->getID()));
    CProjectBar::SetItemFlag(tab, all, PROJECTITEM_COMPLETE);
}

void CProjectView::UpdateOptionStates()
{
    if (CProjectBar* bar = GetOptionsBar()) {
        for (int i = PROJECTBAR_FIRST_TAB; i < bar->GetItemCount(); ++i) {
            CProjectItem* tab = bar->GetItem(i);
            if (tab->m_pObject)
                UpdateOptionState(tab->m_pObject, tab);
        }
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Goes through hidden windows too, since an edit may be open in a view that is not current. The
// cast skips plain windows and the null entries alike.
void CProjectView::StoreInputWindows()
{
    for (int i = 0; i < GetObjectWindowCount(); ++i)
        if (auto* input = dynamic_cast<CInputWnd*>(GetObjectWindow(i)))
            input->Store();
}

void CProjectView::LoadInputWindows()
{
    for (int i = 0; i < GetObjectWindowCount(); ++i)
        if (auto* input = dynamic_cast<CInputWnd*>(GetObjectWindow(i)))
            input->Load();
}

BOOL CProjectView::IsInputModified() const
{
    for (int i = 0; i < GetObjectWindowCount(); ++i)
        if (auto* input = dynamic_cast<CInputWnd*>(GetObjectWindow(i)))
            if (input->IsAreaModified())
                return TRUE;
    return FALSE;
}

void CProjectView::GetIdleMessage(CString& text) const
{
    // The text is emptied when there is no window, so that the caller does not keep an older
    // message.
    if (CObjectWnd* window = GetCurrentObjectWindow())
        window->GetIdleMessage(text);
    else
        text.Empty();
}

BOOL CProjectView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CProjectView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CZevereDoc* doc = GetDocument();
    // Passes on the settings of the printer chosen in the dialog before the output window begins,
    // so that what it takes from the document fits that printer.
    if (doc && pInfo && pInfo->m_pPD)
        doc->ReadPrinterPage(pInfo->m_pPD->m_pd.hDevMode, pInfo->m_pPD->m_pd.hDevNames);
    if (CObjectWnd* output = CurrentOutputWindow())
        output->BeginPrinting(pDC, pInfo);
}

void CProjectView::OnPrint(CDC*, CPrintInfo*)
{
    // An input view prints nothing: the framework's single page for an unknown count stays empty.
    // Output windows draw their pages themselves.
}

void CProjectView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // Looks the window up again, so it matches OnBeginPrinting as long as the current tab stays
    // the same during the job.
    if (CObjectWnd* output = CurrentOutputWindow())
        output->EndPrinting(pDC, pInfo);
}
