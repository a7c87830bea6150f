#pragma once
// A puzzle document: the model's document data on one template, read and written as document XML in
// one of the two file types, which differ only in their text encoding.

#include <afx/CDocument.h>
#include <afx/CRect.h>
#include <platform/CString.h>
#include <platform/printing.h>

class DOZ_ZevereDocumentData;
class DOZ_ZevereDocumentTemplate;
class DOZ_ZevereTemplateObject;
class DRMessageManager;

// The file type of the next document object that is made or opened: 0 another extension, 1 ".zare",
// 2 ".qjsw".
extern int CurrentFileType;
// The filter index (1-based) the open dialog starts with.
extern int OpenFilterIndex;

class CZevereDoc : public CDocument
{
    DECLARE_DYNCREATE(CZevereDoc)
public:
    CZevereDoc();
    ~CZevereDoc() override;

    // The file types, in table order; a type's number is its row number (1-based).
    struct FileType
    {
        const wchar_t* extension;
        const wchar_t* filterLabel;
    };
    static constexpr int kFileTypeCount = 2;
    static const FileType kFileTypes[kFileTypeCount];
    // The type of a path's extension: the text from its last '.', compared without regard to case.
    static int FileTypeOfPath(const wchar_t* path);

    enum DialogMode
    {
        kOpen,
        kSave
    };
    // The program's file dialog; FALSE when cancelled or when the name cannot be used. Open mode sets
    // OpenFilterIndex and CurrentFileType, save mode the document's file type (doc may be null in open
    // mode).
    static BOOL DoFileDialog(DialogMode mode, UINT titleId, DWORD flags, CString& path, CZevereDoc* doc);

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    BOOL IsModified() override;
    void Serialize(CArchive& ar) override;

    // Takes the paper and orientation of the printer that the print dialog's blocks describe; nothing
    // changes when either block is missing.
    void ReadPrinterPage(HGLOBAL hDevMode, HGLOBAL hDevNames);

    DOZ_ZevereDocumentData* getData() const { return m_pData; }
    const CString& getTemplateID() const { return m_strTemplateID; }
    void setTemplateID(const CString& id) { m_strTemplateID = id; }
    DOZ_ZevereTemplateObject* getRootObject() const { return m_pRoot; }
    void setRootObject(DOZ_ZevereTemplateObject* root) { m_pRoot = root; }
    DOZ_ZevereDocumentTemplate* getTemplate() const { return m_pTemplate; }
    void setTemplate(DOZ_ZevereDocumentTemplate* docTemplate) { m_pTemplate = docTemplate; }
    int getPrinterOrientation() const { return m_nPrinterOrientation; }
    CSize getPrinterPaperSize() const { return m_szPrinterPaper; }
    int getFileType() const { return m_nFileType; }
    void setFileType(int type) { m_nFileType = type; }

    // What is typed in the open formula areas goes into the data (as saving does).
    void StoreInputWindows();
    // Rebuilds the document on the template `id` by writing its data as document XML to a temporary
    // file and reading it back into fresh data, which replaces the old data only on success; the views
    // are built again. FALSE, with the problems in messages, leaves the document as it was. The
    // temporary file is removed either way.
    BOOL ConvertToTemplate(const CString& id, DRMessageManager& messages);

    afx_msg void OnFileProperties();
    afx_msg void OnLibraryImport();
    afx_msg void OnLibraryExport();
    afx_msg void OnLibraryNew();

    // Page values in 0.01 mm for drawing and printing.
    CRect getMargins() const;
    CSize getPageSize() const;
    // 2 landscape, 1 portrait.
    int getDocumentOrientation() const;

protected:
    // A fresh model on the template of "last-template-id", or on the first template when that names
    // none or the model cannot use it. FALSE when no template gives a model.
    BOOL CreateFromLastTemplate();
    // The error dialog with the messages; heading, when given, in place of its words about opening.
    static void ShowErrors(DRMessageManager& messages, const CString& heading);
    // The document's template, looked up by the data's id when no view has set it.
    DOZ_ZevereDocumentTemplate* FindTemplate() const;
    // Import (TRUE) or export through an existing library file.
    void ExchangeWithLibrary(bool importing);

    CString m_strTemplateID;
    DOZ_ZevereDocumentData* m_pData;
    DOZ_ZevereTemplateObject* m_pRoot = nullptr;
    DOZ_ZevereDocumentTemplate* m_pTemplate = nullptr;
    int m_nPrinterOrientation = 1;
    CSize m_szPrinterPaper = CSize(0, 0);
    int m_nFileType;

    DECLARE_MESSAGE_MAP()
};
