#pragma once
// A document: the data behind one or more views, read and written through archives, with the modified
// flag, the title and path the user sees, and the file commands.
//
// A document may live without any view or template: made through its run-time class and started with
// OnNewDocument. With m_bAutoDelete it deletes itself when it is closed or its last view goes.

#include <afx/CCmdTarget.h>
#include <afx/CPtrList.h>
#include <afx/Position.h>
#include <platform/CString.h>

#if __has_include(<afx/afxres.h>)
#include <afx/afxres.h>
#endif

// The file commands and prompts, as the framework's resources number them.
#ifndef ID_FILE_CLOSE
#define ID_FILE_CLOSE 0xE102
#endif
#ifndef ID_FILE_SAVE
#define ID_FILE_SAVE 0xE103
#endif
#ifndef ID_FILE_SAVE_AS
#define ID_FILE_SAVE_AS 0xE104
#endif
#ifndef AFX_IDS_SAVEFILE
#define AFX_IDS_SAVEFILE 0xF001
#endif
#ifndef AFX_IDS_UNTITLED
#define AFX_IDS_UNTITLED 0xF003
#endif
#ifndef AFX_IDS_SAVEFILECOPY
#define AFX_IDS_SAVEFILECOPY 0xF004
#endif
#ifndef AFX_IDP_FAILED_TO_OPEN_DOC
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#endif
#ifndef AFX_IDP_FAILED_TO_SAVE_DOC
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#endif
#ifndef AFX_IDP_ASK_TO_SAVE
#define AFX_IDP_ASK_TO_SAVE 0xF103
#endif

class CArchive;
class CException;
class CFrameWnd;
class CView;
class CDocTemplate;

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    // Views still attached are left without a document.
    ~CDocument() override;

    // ---- Title, path and state ----
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The title becomes the file name (what follows the last '\' or '/'); bAddToMRU enters the path in
    // the application's recent files.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // ---- Views ----
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& rPosition) const;
    // Every view but the sender gets OnUpdate with the hint.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // ---- Life and files ----
    virtual void DeleteContents() {}
    void Serialize(CArchive&) override {}
    virtual BOOL OnNewDocument();
    // A file that cannot be opened leaves the document as it was; one that fails while it is read leaves
    // it cleared and still marked modified, so the caller can tell the old contents are gone. Both show
    // the failure to the user and return FALSE.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // A failed save shows the failure, removes what was written and returns FALSE.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys the views, empties the document and, with m_bAutoDelete, deletes it.
    virtual void OnCloseDocument();
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);

    // Asks to save a modified document: FALSE when the user cancels or saving fails.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // A null path asks the application for one; bReplace makes the saved file the document's path.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    // Saves to the document's file, or asks for a name when it has none or the file is read-only or gone.
    virtual BOOL DoFileSave();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The template that made the document, or null for one made by its run-time class.
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // A menu and accelerators of the document's own for its frames; null: the template's.
    virtual HMENU GetDefaultMenu() { return nullptr; }
    virtual HACCEL GetDefaultAccelerator() { return nullptr; }
    // Called before a frame of the document that is not its last goes.
    virtual void PreCloseFrame(CFrameWnd* pFrame) {}
    // Numbers the document's frames (":1", ":2") when it has several and brings their titles up to date.
    virtual void UpdateFrameCounts();

    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    // After a view came or went: with m_bAutoDelete, the last view's going closes the document.
    virtual void OnChangedViewList();

    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    CPtrList m_viewList;
    CDocTemplate* m_pDocTemplate = nullptr;
    friend class CDocTemplate;
    friend class CMultiDocTemplate;

    DECLARE_MESSAGE_MAP()
};
