/*
 * Pairs a formula document with the window that edits it and owns both, while the slot object is
 * only pointed to. The constructor wires the document's root node and undo store into the window,
 * and the destructor unhooks them in turn. After a failed construction both pointers are null,
 * which the other methods check.
 */
#include "CEquarionObject.h"

#include "CMainFrame.h"
#include "resource.h"

#include <eqlib/CEquarionDoc.h>
#include <eqlib/CNodeWindow.h>

#include <afx/CFrameWnd.h>
#include <afx/afxres.h>
#include <platform/winuser.h>

CEquarionObject::CEquarionObject(CWnd* pParent, DOZ_ZevereBasicObject* pSlot)
{
    CObject* made = RUNTIME_CLASS(CEquarionDoc)->CreateObject();
    // The cast gives null for a missing object or one of another class; the object is then deleted
    // through its base pointer.
    m_pDoc = DYNAMIC_DOWNCAST(CEquarionDoc, made);
    if (!m_pDoc) {
        delete made;
        return;
    }
    m_pWnd = new CNodeWindow;
    if (!pParent || !m_pWnd->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, 0)) {
        // The window object goes first, then the document, so that a half-made pair never
        // survives.
        delete m_pWnd;
        m_pWnd = nullptr;
        delete m_pDoc;
        m_pDoc = nullptr;
        return;
    }
    m_pWnd->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_pWnd->set_cbf(EQ_CBF_CHANGE, &CEquarionObject::OnFormulaChange);
    m_pWnd->SetContextMenuID(IDR_EQUATION_CONTEXT);
    m_pWnd->SetContextMenuOwner(pParent->GetParentFrame());
    m_pWnd->SetDocument(m_pDoc);
    m_pWnd->SetRootNode(m_pDoc->GetRootNode());
    m_pWnd->SetUndoRedo(m_pDoc->GetUndoRedo());
    m_pWnd->InitialUpdate();
    m_pSlot = pSlot;
}

CEquarionObject::~CEquarionObject()
{
    if (m_pWnd) {
        // The window must let go of the document, its nodes and its undo store before they are
        // deleted below.
        m_pWnd->SetDocument(nullptr);
        m_pWnd->SetRootNode(nullptr);
        m_pWnd->SetUndoRedo(nullptr);
        if (m_pWnd->GetSafeHwnd())
            m_pWnd->DestroyWindow();
        delete m_pWnd;
    }
    delete m_pDoc;
}

bool CEquarionObject::IsFilled() const
{
    if (!m_pDoc)
        return false;
    CRootNode* root = m_pDoc->GetRootNode();
    if (root->GetChildCount() > 1)
        return true;
    // With a single child, only a parent node that has children of its own counts as content.
    const CNode* first = root->GetFirstChild();
    const auto* line = dynamic_cast<const CParentNode*>(first);
    return line && line->GetChildCount() > 0;
}

int CEquarionObject::GetZoom() const
{
    return m_pWnd ? static_cast<int>(m_pWnd->GetScale() * 100.0) : 0;
}

void CEquarionObject::SetZoom(int percent)
{
    if (m_pWnd)
        m_pWnd->SetScale(percent / 100.0);
}

int CEquarionObject::OnFormulaChange(CWnd* pWnd)
{
    // Other windows get 0 and no message.
    if (!dynamic_cast<CMainFrame*>(pWnd))
        return 0;
    pWnd->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    return 1;
}
