/*
 * Offers the visible templates of the document collection, sorted into groups, and reports the ID
 * of the one chosen. Selecting a group refills the template list, and selecting a template shows
 * its tip; both steps are driven by list notifications, including those raised by the code's own
 * selections. Start-up preselects the template remembered in the settings, and OK writes the new
 * choice back. Two numberings are in play: the index in the whole collection, and the position
 * among visible templates, which finds the picture.
 */
#include "CFileTypeDlg.h"

#include "AppPaths.h"
#include "AppSettings.h"
#include "resource.h"

#include <afx/afxdd.h>
#include <ctrlkit/ctrlkitImage.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <platform/ctllistview.h>

#include <string>

namespace {

// Magenta, which reads the same with red and blue exchanged.
constexpr DWORD kMaskColour = 0xFF00FF;

// Null for a hidden template as well as a missing one, so callers skip both with one test.
DOZ_ZevereTemplateObject* VisibleRoot(long i)
{
    DOZ_ZevereTemplateObject* root = getDocumentCollection().getRootObject(i);
    return root && root->getVisible() ? root : nullptr;
}

long TemplateCount()
{
    return static_cast<long>(getDocumentCollection().GetItemsInContainer());
}

// One picture into the list; its image index, or -1 when it cannot be had.
int AddPicture(const std::wstring& name, CImageList& list)
{
    CString path;
    if (!TemplatePicturePath(name, path))
        return -1;
    // The list may have no handle yet, which counts as empty.
    const int before = list.GetSafeHandle() ? list.GetImageCount() : 0;
    if (AddImage2ImageList(path, &list, kMaskColour) != 0)
        return -1;
    // The old count is the new picture's index: going from 3 images to 4 returns 3. An unchanged
    // count means nothing was added.
    return list.GetImageCount() > before ? before : -1;
}

void EmptyImageList(CImageList& list)
{
    // Index -1 removes all images but keeps the list itself.
    if (list.GetSafeHandle())
        list.Remove(-1);
}

} // namespace

BEGIN_MESSAGE_MAP(CFileTypeDlg, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_GROUP_LIST, OnGroupChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_TEMPLATE_LIST, OnTemplateChanged)
ON_NOTIFY(NM_DBLCLK, IDC_TEMPLATE_LIST, OnTemplateDblClk)
END_MESSAGE_MAP()

CFileTypeDlg::CFileTypeDlg(CWnd* pParent) : CDialog(IDD_FILETYPE, pParent), m_bShowAtStartup(1)
{
    m_bShowAtStartup = GetShowNewAtStartup() != 0;
    m_strTemplateID = GetLastTemplateID();
}

void CFileTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEMPLATE_TIP, m_wndTip);
    DDX_Control(pDX, IDC_TEMPLATE_LIST, m_wndTemplates);
    DDX_Control(pDX, IDC_GROUP_LIST, m_wndGroups);
    // Preset from the member so that the same call can either set the box or read it back.
    int show = m_bShowAtStartup ? 1 : 0;
    DDX_Check(pDX, IDC_SHOW_AT_STARTUP, show);
    m_bShowAtStartup = show;
}

BOOL CFileTypeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const long count = TemplateCount();

    // Groups in the order the collection first names them; a group shows the picture of its first template.
    EmptyImageList(m_imageGroups);
    for (long i = 0; i < count; ++i) {
        DOZ_ZevereTemplateObject* root = VisibleRoot(i);
        if (!root)
            continue;
        const CString group(root->getGroup().c_str());
        // Groups are told apart by their displayed text. Templates in groups A, B, A give two
        // items, and the third template's group picture is not loaded.
        bool known = false;
        for (int item = 0; item < m_wndGroups.GetItemCount() && !known; ++item)
            known = m_wndGroups.GetItemText(item, 0) == group;
        if (known)
            continue;
        const int image = AddPicture(root->getImageGroup(), m_imageGroups);
        m_wndGroups.InsertItem(m_wndGroups.GetItemCount(), group, image >= 0 ? image : I_IMAGENONE);
    }
    if (m_imageGroups.GetSafeHandle())
        m_wndGroups.SetImageList(&m_imageGroups, LVSIL_NORMAL);
    m_wndGroups.SetIconSpacing(91, 101);
    m_wndGroups.InsertColumn(0, L"");

    EmptyImageList(m_imageTemplates);
    m_templateImage.clear();
    for (long i = 0; i < count; ++i) {
        // A failed picture still adds its -1, which keeps the vector in step with the visible
        // templates. If template 1 of 0 to 2 is hidden, there are two entries, and template 2 has
        // the second.
        if (DOZ_ZevereTemplateObject* root = VisibleRoot(i))
            m_templateImage.push_back(AddPicture(root->getImageTitle(), m_imageTemplates));
    }
    if (m_imageTemplates.GetSafeHandle())
        m_wndTemplates.SetImageList(&m_imageTemplates, LVSIL_NORMAL);
    m_wndTemplates.SetIconSpacing(93, 111);
    m_wndTemplates.InsertColumn(0, L"");
    // Column 1 holds the tip, which OnTemplateChanged reads back.
    m_wndTemplates.InsertColumn(1, L"");

    // Fills the list from the first group, so that there is something to select if the remembered
    // ID is not found.
    FillTemplates(0);

    DOZ_ZevereTemplateObject* chosen = getDocumentCollection().getRootObject(std::wstring(m_strTemplateID.GetString()));
    if (chosen) {
        const CString group(chosen->getGroup().c_str());
        // Stays at the first group if the remembered template's group is not listed, as when its
        // templates are all hidden.
        int groupItem = 0;
        for (int item = 0; item < m_wndGroups.GetItemCount(); ++item) {
            if (m_wndGroups.GetItemText(item, 0) == group) {
                groupItem = item;
                break;
            }
        }
        // The list is filled by the time this returns, even when that happens through the
        // selection's notification, so the search below sees the right group.
        FillTemplates(groupItem);
        const CString name(chosen->getName().c_str());
        LVFINDINFO find = {};
        find.flags = LVFI_STRING;
        find.psz = name;
        int item = m_wndTemplates.FindItem(&find, -1);
        if (item < 0)
            item = 0;
        m_wndTemplates.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
        m_wndTemplates.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return TRUE;
}

// Works in two passes when group a is not yet selected: the first only selects it, and
// OnGroupChanged calls again to do the filling. An index out of range, including 0 with no groups,
// changes nothing.
void CFileTypeDlg::FillTemplates(int a)
{
    if (a < 0 || a >= m_wndGroups.GetItemCount())
        return;
    const int selected = m_wndGroups.GetNextItem(-1, LVNI_SELECTED);
    if (selected != a) {
        // The selection's notification comes back here and fills the list.
        m_wndGroups.SetItemState(a, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    m_wndTemplates.DeleteAllItems();
    const CString group = m_wndGroups.GetItemText(a, 0);
    const long count = TemplateCount();
    int visible = 0;
    for (long i = 0; i < count; ++i) {
        DOZ_ZevereTemplateObject* root = VisibleRoot(i);
        if (!root)
            continue;
        // Counted before the group test, because m_templateImage has an entry for each visible
        // template of every group.
        const int v = visible++;
        if (CString(root->getGroup().c_str()) != group)
            continue;
        const int image = m_templateImage[static_cast<size_t>(v)];
        const int item = m_wndTemplates.InsertItem(m_wndTemplates.GetItemCount(), root->getName().c_str(),
                                                   image >= 0 ? image : I_IMAGENONE);
        m_wndTemplates.SetItemText(item, 1, root->getTip().c_str());
        // Stores the collection index, not the visible position; OnOK passes it to getRootObject.
        m_wndTemplates.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    if (m_wndTemplates.GetItemCount() > 0)
        m_wndTemplates.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CFileTypeDlg::OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Reacts only to the change from unselected to selected. Focus changes and the old group's
    // deselection would otherwise refill the list too.
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
        !(change->uOldState & LVIS_SELECTED))
        FillTemplates(change->iItem);
    *pResult = 0;
}

void CFileTypeDlg::OnTemplateChanged(NMHDR*, LRESULT* pResult)
{
    // Looks at the present selection, so a deselection clears the tip until another template is
    // selected.
    const int item = m_wndTemplates.GetNextItem(-1, LVNI_SELECTED);
    m_wndTip.SetWindowText(item >= 0 ? m_wndTemplates.GetItemText(item, 1) : CString());
    *pResult = 0;
}

void CFileTypeDlg::OnTemplateDblClk(NMHDR*, LRESULT* pResult)
{
    CPoint point;
    ::GetCursorPos(&point);
    m_wndTemplates.ScreenToClient(&point);
    // A double click on the empty part of the list must not accept the dialog.
    if (m_wndTemplates.HitTest(point) >= 0)
        OnOK();
    *pResult = 0;
}

void CFileTypeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Starts from empty, so OK without a selection still closes the dialog, with an empty ID that
    // is also remembered.
    m_strTemplateID.Empty();
    const int item = m_wndTemplates.GetNextItem(-1, LVNI_SELECTED);
    if (item >= 0) {
        const long index = static_cast<long>(m_wndTemplates.GetItemData(item));
        if (DOZ_ZevereTemplateObject* root = getDocumentCollection().getRootObject(index))
            m_strTemplateID = root->getID().c_str();
    }
    // Both settings are written only here, so cancelling leaves them as they were.
    SetLastTemplateID(m_strTemplateID);
    SetShowNewAtStartup(m_bShowAtStartup ? 1 : 0);
    CDialog::OnOK();
}
