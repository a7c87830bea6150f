#pragma once
// The application's document manager: its document templates, new and open with the file dialog, and
// the questions and closing of every open document.

#include <afx/CPtrList.h>
#include <platform/CString.h>

class CDocTemplate;
class CDocument;

class CDocManager
{
public:
    CDocManager() = default;
    virtual ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // The manager owns the templates added to it.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const
    {
        return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    }
    int GetDocumentCount() const;

    // A new document of the first template.
    virtual void OnFileNew();
    // Asks for a file and opens it.
    virtual void OnFileOpen();
    // The document of the file: the open one when it is open already (its frame comes to the front),
    // otherwise read by the template that fits the file best; null on failure.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    // The file dialog: fileName in and out; the filters of every template, then all files.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);

protected:
    CPtrList m_templateList;
};
