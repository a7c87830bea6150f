#include "CProjectView.h"

#include "CZevereDoc.h"

#include <afx/CDC.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <platform/sysmetrics.h>

IMPLEMENT_DYNCREATE(CProjectView, CView)

CProjectView::CProjectView() = default;

CProjectView::~CProjectView() = default;

CZevereDoc* CProjectView::GetDocument() const
{
    return dynamic_cast<CZevereDoc*>(m_pDocument);
}

void CProjectView::StoreInputWindows() {}

BOOL CProjectView::IsInputModified() const
{
    return FALSE;
}

void CProjectView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CZevereDoc* doc = GetDocument();
    if (!doc)
        return;
    const std::wstring id(doc->getTemplateID().GetString());
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    doc->setTemplate(collection.getDocumentTemplate(id));
    doc->setRootObject(collection.getRootObject(id));
    doc->SetModifiedFlag(FALSE);
}

void CProjectView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
}
