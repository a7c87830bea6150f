// Document templates.
#include <afx/CCreateContext.h>
#include <afx/CDocTemplate.h>
#include <afx/CDocument.h>
#include <afx/CFrameWnd.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/accelerators.h>
#include <platform/menus.h>
#include <platform/resources.h>

#include <cwctype>
#include <string>

// Builds a document, its frame and its view from runtime classes, and judges whether a file suits
// them. The base class holds the resources and the creation steps, while CMultiDocTemplate keeps
// the list of open documents and runs the whole opening sequence. The new frame carries a creation
// context down to the view, which attaches itself to the document in CView::OnCreate. A document's
// m_pDocTemplate and its place in the list are set and cleared together.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {

std::wstring Lower(std::wstring s)
{
    for (auto& c : s)
        c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// The result includes the dot, and only the last dot counts: a.tar.gz gives .gz. A dot before the
// last separator belongs to a folder, so C:\v1.2\readme gives an empty string.
std::wstring ExtensionOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    return path.substr(dot);
}

} // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    // If the string is not found now, m_strDocStrings stays empty and LoadTemplate tries again.
    std::wstring text;
    if (platform::LoadChainString(nIDResource, text))
        m_strDocStrings = text.c_str();
}

// The menu and the accelerator table belong to the template, so frames using them must not destroy
// them.
CDocTemplate::~CDocTemplate()
{
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

void CDocTemplate::LoadTemplate()
{
    // Each resource is loaded only while it is absent, so a repeated call does not replace, and
    // thereby leak, a handle.
    if (m_strDocStrings.IsEmpty()) {
        std::wstring text;
        if (platform::LoadChainString(m_nIDResource, text))
            m_strDocStrings = text.c_str();
    }
    if (!m_hMenuShared) {
        HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(m_nIDResource), RT_MENU);
        m_hMenuShared = ::LoadMenu(hInst, MAKEINTRESOURCE(m_nIDResource));
    }
    if (!m_hAccelTable) {
        HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(m_nIDResource), RT_ACCELERATOR);
        m_hAccelTable = ::LoadAccelerators(hInst, MAKEINTRESOURCE(m_nIDResource));
    }
}

// Picks one of the newline-separated parts, counted from 0. In "Win\nDoc\nText", index 1 skips
// past the newline at 3, starts at 4 and ends before 7, giving "Doc". A part that is absent or
// empty leaves rString empty and returns FALSE, so callers need only one test.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    std::wstring all(m_strDocStrings);
    size_t start = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        size_t next = all.find(L'\n', start);
        if (next == std::wstring::npos) {
            rString.Empty();
            return FALSE;
        }
        start = next + 1;
    }
    size_t end = all.find(L'\n', start);
    rString = all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start).c_str();
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // A document that has since moved to another template keeps its pointer.
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* pObject = m_pDocClass->CreateObject();
    // An object of the wrong class gives null here and is deleted through its CObject pointer; if
    // nothing was created, that delete does nothing.
    auto* pDocument = dynamic_cast<CDocument*>(pObject);
    if (!pDocument) {
        delete pObject;
        return nullptr;
    }
    // This is a virtual call, so CMultiDocTemplate also enters the document in its list.
    AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context lives on this stack frame and is valid only while LoadFrame runs; windows being
    // created must not keep its address.
    CCreateContext context{};
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass)
        return nullptr;
    CObject* pObject = m_pFrameClass->CreateObject();
    auto* pFrame = dynamic_cast<CFrameWnd*>(pObject);
    if (!pFrame) {
        delete pObject;
        return nullptr;
    }
    // A frame that fails to load deletes itself with its window.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        // Stops at the first document that refuses, leaving the remaining ones unasked.
        if (!pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        // GetNextDoc moves the position on before the document closes, because closing takes the
        // document out of the list and may delete it.
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
    }
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    std::wstring path = lpszPathName ? lpszPathName : L"";
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        // Untitled documents have no path and are skipped, since an empty path would otherwise
        // match them. Both sides are lowered, so letter case makes no difference.
        if (!pDoc->GetPathName().IsEmpty() && Lower(std::wstring(pDoc->GetPathName())) == Lower(path)) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString exts;
    if (GetDocString(exts, filterExt)) {
        std::wstring ext = Lower(ExtensionOf(path));
        std::wstring list = Lower(std::wstring(exts));
        size_t start = 0;
        // Walks the entries between semicolons. For a.LOG and the list ".txt;*.log", ext is .log;
        // the first entry differs, start moves to 5, and the second loses its star and matches.
        while (start <= list.size()) {
            size_t end = list.find(L';', start);
            std::wstring one =
                list.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
            if (!one.empty() && one[0] == L'*')
                one.erase(0, 1);
            // Empty entries are passed over, so a file without an extension does not count as
            // native because of a stray semicolon.
            if (!one.empty() && one == ext)
                return yesAttemptNative;
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
    }
    // A template never turns a file down: even an unlisted extension gets an attempt if no other
    // template fits better.
    return yesAttemptForeign;
}

// ---- Multiple documents ----------------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

// Clearing the back pointers matters because a document destroyed later would otherwise call
// RemoveDocument on a template that is gone.
CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents still open are let go of, not deleted: their frames own them.
    while (!m_docList.IsEmpty())
        static_cast<CDocument*>(m_docList.RemoveHead())->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // Once the base has cleared the pointer, the document's destructor does not come here again
    // after OnCloseDocument has.
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = m_docList.Find(pDoc))
        m_docList.RemoveAt(pos);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    if (GetDocString(name, docName)) {
        // With the name "Doc" and no untitled documents so far, the title is Doc1. The fallback
        // below carries no number.
        name += std::to_wstring(m_nUntitledCount + 1).c_str();
    } else {
        std::wstring untitled;
        name = platform::LoadChainString(AFX_IDS_UNTITLED, untitled) ? untitled.c_str() : L"Untitled";
    }
    pDocument->SetTitle(name);
}

// Creates the document, then the frame with its view, then fills the document, and only then
// updates and shows the frame. A null path means a new untitled document. On failure the result is
// null and nothing is left for the caller to free.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = CreateNewDocument();
    if (!pDocument) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // Nothing closes the document by itself until its frame stands.
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // With auto-delete off during creation, a view that came and went with the failed frame
        // has not deleted the document, so it is deleted here exactly once.
        delete pDocument;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            // The document said what went wrong, if anything; its frame takes it along.
            pFrame->DestroyWindow();
            return nullptr;
        }
        // Counted only after success, so a new document that fails does not use up a number.
        m_nUntitledCount++;
    } else {
        CWaitCursor wait;
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            // Destroying the frame takes its view along, and the loss of the last view closes an
            // auto-delete document. pDocument must not be used after this.
            pFrame->DestroyWindow();
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    // The first update comes last so that the views draw from a document that is already filled
    // and titled.
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
