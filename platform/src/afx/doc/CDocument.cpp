// Documents: the views they feed, their files through archives, and the file commands.
#include <afx/CArchive.h>
#include <afx/CDocTemplate.h>
#include <afx/CDocument.h>
#include <afx/CFrameWnd.h>
#include <afx/CFile.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>

#include <platform/system.h>

#include <algorithm>
#include <vector>

// The file dialog's flags that a save asks for.
#ifndef OFN_HIDEREADONLY
#define OFN_HIDEREADONLY 0x00000004
#endif
#ifndef OFN_PATHMUSTEXIST
#define OFN_PATHMUSTEXIST 0x00000800
#endif

// Keeps a document tied to its views, its template and its file. The view list and each view's
// m_pDocument change together, and a change to the list either renumbers the frames or, when the
// last view leaves an auto-delete document, closes it. Saving commands pass through DoFileSave or
// DoSave to OnSaveDocument, while closing asks SaveModified first. OnCloseDocument may delete the
// object, so callers must not touch the document afterwards.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

// clang-format off
BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()
// clang-format on

namespace {

// A prompt from the resource chain, or the framework's own words when the program has none.
CString LoadPrompt(UINT nID, LPCTSTR lpszFallback)
{
    CString text;
    if (!text.LoadString(nID) || text.IsEmpty())
        text = lpszFallback;
    return text;
}

// Takes what follows the last separator of either kind. For C:\docs/a.txt the positions are 2 and
// 7, so Mid(8) gives a.txt. With no separator both are -1 and the whole text is returned.
CString FileNameOf(const CString& path)
{
    int slash = path.ReverseFind(L'\\');
    int other = path.ReverseFind(L'/');
    if (other > slash)
        slash = other;
    return path.Mid(slash + 1);
}

} // namespace

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // A view outliving its document must not reach back into it.
    POSITION pos = m_viewList.GetHeadPosition();
    // The links are cut here directly, because RemoveView would call OnChangedViewList, which
    // could start closing a document that is already being destroyed.
    while (pos)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

// ---- Title and path -------------------------------------------------------------------------------------

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : L"";
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName ? lpszPathName : L"";
    // Clears the mark that CMultiDocTemplate::OpenDocumentFile puts on a new document created
    // invisibly.
    m_bEmbedded = FALSE;
    // The title follows the path, so a title set earlier is replaced by the bare file name.
    SetTitle(FileNameOf(m_strPathName));
    if (bAddToMRU) {
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
    }
}

// ---- Views ------------------------------------------------------------------------------------------

void CDocument::AddView(CView* pView)
{
    // A view that is already attached is left alone, which keeps it from entering the list twice.
    if (!pView || pView->m_pDocument == this)
        return;
    // A view belongs to one document at a time. If it was the last view of an auto-delete
    // document, this call closes and deletes that document.
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    // The view's own pointer decides membership, so removing a view a second time does nothing.
    if (!pView || pView->m_pDocument != this)
        return;
    if (POSITION pos = m_viewList.Find(pView))
        m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // This must stay the last statement: when the list has become empty, the call may delete this
    // document.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    // GetNext moves rPosition on to the following view, or to null after the last, so callers test
    // the position before each call.
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        // The sender is skipped because it has already shown its own change; a null sender updates
        // every view.
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList()
{
    // OnCloseDocument and OpenDocumentFile switch m_bAutoDelete off for a while, so that losing
    // views in the meantime does not end the document here.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    // The frames that show the document, each once, in the order of their views.
    std::vector<CFrameWnd*> frames;
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        // Views without a visible window do not count, so a frame showing none of the document's
        // views gets no number.
        if (!pView->m_hWnd || !::IsWindowVisible(pView->m_hWnd))
            continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    int n = static_cast<int>(frames.size());
    for (int i = 0; i < n; ++i) {
        // A single frame gets -1, meaning no number; three frames get 1, 2 and 3. The title is
        // refreshed in both cases, since the document's name may have changed too.
        frames[static_cast<size_t>(i)]->m_nWindow = n > 1 ? i + 1 : -1;
        frames[static_cast<size_t>(i)]->OnUpdateFrameTitle(TRUE);
    }
}

// ---- Life and files -----------------------------------------------------------------------------------

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Replaces the contents with those of the file. The path is not recorded here; the caller does
// that with SetPathName once this has returned TRUE.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    // The file is opened before anything is deleted, so a file that cannot be opened leaves the
    // present contents as they were.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // Marked while the old contents are gone and the new not all there.
    SetModifiedFlag(TRUE);
    TRY
    {
        CWaitCursor wait;
        if (file.GetLength() != 0) {
            // Reached only for a file with bytes in it; an empty file opens as an empty document
            // without Serialize. The flag stops the archive's destructor from flushing when an
            // exception unwinds past it, so Close is called explicitly.
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
            ar.m_pDocument = this;
            Serialize(ar);
            ar.Close();
        }
        file.Close();
    }
    CATCH_ALL(e)
    {
        // Abort closes the file without throwing, which matters inside a handler. Whatever was
        // read so far is then dropped, so no partly loaded document remains.
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    END_CATCH_ALL
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
        // This return comes before the TRY block, so a target that could not be opened is never
        // deleted by the handler below.
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    TRY
    {
        CWaitCursor wait;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
        file.Close();
    }
    CATCH_ALL(e)
    {
        file.Abort();
        // Half a document is worse than none.
        ::DeleteFile(lpszPathName);
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        // The modified flag is left as it was, so the document still asks to be saved.
        return FALSE;
    }
    END_CATCH_ALL
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The path and the exception do not enter the message; only the direction and the prompt's ID
// choose the words.
void CDocument::ReportSaveLoadException(LPCTSTR, CException*, BOOL bSaving, UINT nIDPDefault)
{
    LPCTSTR fallback = bSaving ? L"Failed to save document." : L"Failed to open document.";
    AfxMessageBox(LoadPrompt(nIDPDefault, fallback), MB_ICONEXCLAMATION, nIDPDefault);
}

void CDocument::OnCloseDocument()
{
    // The views' going must not close the document again underneath us.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Each view's frame goes (a view outside any frame goes alone).
    while (!m_viewList.IsEmpty()) {
        // The head is read afresh on each pass, because destroying one frame can remove several
        // views, each leaving through its destructor. Afterwards pView may be a dead pointer, and
        // the search below only compares its value.
        auto* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->m_hWnd ? pView->GetParentFrame() : nullptr;
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else if (pView->m_hWnd) {
            pView->DestroyWindow();
        }
        // A view without a window (or one that survived it) is let go all the same.
        if (m_viewList.Find(pView))
            RemoveView(pView);
    }
    // The saved setting comes back only once the list is empty, and it decides whether the object
    // is deleted at the end.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
    if (m_bAutoDelete)
        delete this;
}

// TRUE means the caller may go on to discard the document: nothing had changed, the changes were
// saved, or the user declined to save them.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name;
    if (m_strPathName.IsEmpty()) {
        name = m_strTitle;
        if (name.IsEmpty())
            name = LoadPrompt(AFX_IDS_UNTITLED, L"Untitled");
    } else {
        name = FileNameOf(m_strPathName);
    }
    CString prompt = LoadPrompt(AFX_IDP_ASK_TO_SAVE, L"Save changes to %1?");
    // For C:\docs\a.txt the fallback prompt becomes "Save changes to a.txt?".
    prompt.Replace(L"%1", name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDYES:
        // A save that fails, or a file prompt that is cancelled, returns FALSE and so stops the
        // closing as well.
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        // Cancelled, or the box went away unanswered: nothing may be lost.
        return FALSE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Only the document's last frame asks.
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

// With bReplace the document takes on the new name; without it a copy is written and the document
// keeps its path. An empty path means the user is asked for one.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName ? lpszPathName : L"";
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        // A document that has never been saved offers its title as the file name.
        if (bReplace && newName.IsEmpty())
            newName = m_strTitle;
        CWinApp* pApp = AfxGetApp();
        if (!pApp || !pApp->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                             OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, nullptr))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // The name changes only after the file has been written, so a failed save leaves the old path
    // in place.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A missing file reads as every attribute, read-only included: ask for a name then too.
    DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(m_strPathName);
    // An ordinary file with attributes 0x20 has the read-only bit 0x1 clear and is saved under its
    // own name without a prompt.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Commands -----------------------------------------------------------------------------------------

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}
