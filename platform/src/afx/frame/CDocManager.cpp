// The document manager.
#include <afx/CDocManager.h>
#include <afx/CDocTemplate.h>
#include <afx/CDocument.h>
#include <afx/CFrameWnd.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/commdlg.h>

// Owns the program's document templates and spreads file commands and shutdown over them. Opening
// a file asks the templates in the order they were added how well they fit, then hands the path to
// the best one or brings forward the document that already has it. Saving and closing everything
// walk the same list. Templates must come from new, since they are deleted here.
CDocManager::~CDocManager()
{
    while (!m_templateList.IsEmpty())
        delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // A template listed twice would be deleted twice by the destructor, so a repeat is ignored.
    if (!pTemplate || m_templateList.Find(pTemplate))
        return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

int CDocManager::GetDocumentCount() const
{
    int n = 0;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        POSITION docPos = pTemplate->GetFirstDocPosition();
        while (docPos) {
            pTemplate->GetNextDoc(docPos);
            ++n;
        }
    }
    return n;
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty())
        return;
    // The template added first makes the new document; the null path asks for an untitled one.
    static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString fileName;
    if (!DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    // The application's own OpenDocumentFile is preferred, so a program that overrides it sees
    // files chosen in the dialog too.
    if (CWinApp* pApp = AfxGetApp())
        pApp->OpenDocumentFile(fileName);
    else
        OpenDocumentFile(fileName);
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (!lpszFileName || !*lpszFileName)
        return nullptr;
    CDocTemplate* pBest = nullptr;
    CDocument* pOpen = nullptr;
    CDocTemplate::Confidence best = CDocTemplate::noAttempt;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pMatch = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pMatch);
        // Only a strictly better match replaces the last one, so on a tie the earlier template
        // wins. For a.doc, a first template listing .txt answers yesAttemptForeign and a later one
        // listing .doc overtakes it with yesAttemptNative.
        if (match > best) {
            best = match;
            pBest = pTemplate;
            pOpen = pMatch;
        }
        if (match == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (pOpen) {
        // Already open: its first frame comes to the front.
        POSITION viewPos = pOpen->GetFirstViewPosition();
        if (viewPos) {
            CView* pView = pOpen->GetNextView(viewPos);
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->ActivateFrame();
        }
        // The open document is returned as it stands, without reading the file again.
        return pOpen;
    }
    if (!pBest)
        return nullptr;
    return pBest->OpenDocumentFile(lpszFileName);
}

BOOL CDocManager::SaveAllModified()
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) {
        // The first refusal ends the walk, which lets the user's Cancel stop the program from
        // closing; documents saved before it stay saved.
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}
