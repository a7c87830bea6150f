/*
 * Keeps a puzzle document's model data and moves it between the views, document XML files and
 * expression libraries. The class owns m_pData, which CreateFromLastTemplate gives a model,
 * LoadXML fills and StoreXML writes out. Text typed in the views is not in that data until
 * StoreInputWindows has run, so saving, template conversion and the library commands run it before
 * they read or copy the data. CurrentFileType hands the file type from the open dialog to the
 * document. Problems met while reading or writing are gathered in a DRMessageManager and shown
 * through ShowErrors.
 */
#include "CZevereDoc.h"

#include "AppSettings.h"
#include "CDocumentProps.h"
#include "CErrorDlg.h"
#include "CExpImpDlg.h"
#include "ExpressionThumbnails.h"
#include "CProjectView.h"
#include "StartupLog.h"
#include "resource.h"

#include <afx/CException.h>
#include <afx/CFile.h>
#include <afx/CFileDialog.h>
#include <afx/CImageList.h>
#include <afx/CStringArray.h>
#include <afx/CWinApp.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <platform/commdlg.h>
#include <platform/memory.h>
#include <platform/system.h>
#include <qkernel/DRMessageManager.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The constructor and OnOpenDocument both copy this value, so it has to be set before either of
// them runs.
int CurrentFileType = 1;
// In the open dialog's list 1 is all files, 2 all Quiltra files together, 3 .zare and 4 .qjsw, so
// the first dialog starts with both document types in view.
int OpenFilterIndex = 2;

IMPLEMENT_DYNCREATE(CZevereDoc, CDocument)

BEGIN_MESSAGE_MAP(CZevereDoc, CDocument)
ON_COMMAND(ID_FILE_PROPERTIES, OnFileProperties)
ON_COMMAND(ID_LIBRARY_IMPORT, OnLibraryImport)
ON_COMMAND(ID_LIBRARY_EXPORT, OnLibraryExport)
ON_COMMAND(ID_LIBRARY_NEW, OnLibraryNew)
END_MESSAGE_MAP()

const CZevereDoc::FileType CZevereDoc::kFileTypes[kFileTypeCount] = {
    {L".zare", L"Quiltra Files - Unicode (*.zare)"},
    {L".qjsw", L"Quiltra Files (*.qjsw)"},
};

namespace {

// The count includes the ending zero, so the longest name that fits has kPathBuffer - 1 = 259
// characters.
constexpr int kPathBuffer = MAX_PATH;

// A folder of that name counts as existing too, and a failed query of whatever cause counts as
// absent.
bool FileExists(const CString& path)
{
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

// The data object exists from construction on, so getData gives a usable pointer even before a
// template has been chosen.
CZevereDoc::CZevereDoc() : m_pData(new DOZ_ZevereDocumentData()), m_nFileType(CurrentFileType) {}

// The root object and template pointers come from the document collection and are not freed here;
// the data is the document's own.
CZevereDoc::~CZevereDoc()
{
    delete m_pData;
}

int CZevereDoc::FileTypeOfPath(const wchar_t* path)
{
    if (!path)
        return 0;
    const std::wstring text(path);
    // A dot in a folder name does no harm: for "a.b\name" the text from the last dot is ".b\name",
    // which matches no row and gives 0. "x.QJSW" gives 2 and "x.zare.bak" gives 0.
    const size_t dot = text.rfind(L'.');
    if (dot == std::wstring::npos)
        return 0;
    const CString extension(text.substr(dot).c_str());
    for (int i = 0; i < kFileTypeCount; ++i) {
        if (extension.CompareNoCase(kFileTypes[i].extension) == 0)
            return i + 1;
    }
    return 0;
}

// Builds the filter list from kFileTypes, runs the dialog and turns the result into a path and a
// file type. A cancelled dialog leaves path, the two globals and the document's type as they were.
BOOL CZevereDoc::DoFileDialog(DialogMode mode, UINT titleId, DWORD flags, CString& path, CZevereDoc* doc)
{
    const bool open = mode == kOpen;
    CFileDialog dialog(open ? TRUE : FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                       nullptr, 0, TRUE);

    // Label and pattern pairs, each ended by a zero, and a zero after the last.
    std::wstring filter;
    // The zeros are appended as single characters because a string literal added whole would stop
    // at its first zero; std::wstring keeps them inside the text.
    auto add = [&filter](const std::wstring& label, const std::wstring& pattern) {
        filter += label;
        filter += L'\0';
        filter += pattern;
        filter += L'\0';
    };
    // The number of rows ahead of the kFileTypes rows. Save mode has none, so there a filter index
    // is also a file type number.
    int leading = 0;
    if (open) {
        add(L"All Files (*.*)", L"*.*");
        std::wstring joined;
        for (int i = 0; i < kFileTypeCount; ++i) {
            if (i)
                joined += L"; ";
            joined += std::wstring(L"*") + kFileTypes[i].extension;
        }
        add(L"All Quiltra Files (" + joined + L")", joined);
        leading = 2;
    }
    for (int i = 0; i < kFileTypeCount; ++i)
        add(kFileTypes[i].filterLabel, std::wstring(L"*") + kFileTypes[i].extension);
    filter += L'\0';

    const int index = open ? OpenFilterIndex : (doc ? doc->m_nFileType : 0);
    // The default extension is that of the entry shown first; the open mode's own entries have none.
    const int shown = index == 0 ? 1 : index;
    // Open mode with index 4 gives row 2 and the default extension "qjsw"; with index 2 it gives
    // row 0 and no extension. Save mode with type 1 gives row 1, "zare". The + 1 skips the dot,
    // which the dialog expects to be left out.
    const int row = shown - leading;
    std::wstring defaultExtension;
    if (row >= 1 && row <= kFileTypeCount)
        defaultExtension = kFileTypes[row - 1].extension + 1;

    CString title;
    title.LoadString(titleId);

    // The dialog reads its start name from this buffer and writes the chosen one back into it.
    // m_ofn holds bare pointers to the buffer, filter, title and default extension, so these must
    // stay alive and unchanged until DoModal returns.
    std::vector<wchar_t> buffer(kPathBuffer, L'\0');
    // A longer start path is cut to 259 characters so that the last element remains the ending
    // zero.
    const int copied = std::min(path.GetLength(), kPathBuffer - 1);
    std::copy(path.GetString(), path.GetString() + copied, buffer.begin());

    dialog.m_ofn.lpstrFilter = filter.c_str();
    dialog.m_ofn.nFilterIndex = static_cast<DWORD>(index);
    dialog.m_ofn.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    dialog.m_ofn.lpstrTitle = title.IsEmpty() ? nullptr : title.GetString();
    dialog.m_ofn.Flags |= flags;
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = kPathBuffer;

    if (dialog.DoModal() != IDOK)
        return FALSE;

    CString chosen(buffer.data());
    const int chosenIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
    const int type = FileTypeOfPath(chosen);
    // When opening, the type follows the extension of the chosen name, not the filter row, so a
    // file with another extension picked under "All Files" sets CurrentFileType to 0.
    if (open) {
        OpenFilterIndex = chosenIndex;
        CurrentFileType = type;
        path = chosen;
        return TRUE;
    }

    int newType = chosenIndex;
    if (type != 0) {
        if (newType == 0)
            newType = type;
    } else {
        // The name grows by the extension; one the system cannot take is refused, never cut short.
        const wchar_t* extension = kFileTypes[kFileTypeCount - 1].extension;
        // The extension ".qjsw" has 5 characters: a name of 254 grows to 259 and passes, one of
        // 255 would need 260 and is refused.
        if (chosen.GetLength() + static_cast<int>(std::wcslen(extension)) > kPathBuffer - 1) {
            AfxMessageBox(IDS_NAME_TOO_LONG, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        chosen += extension;
    }
    if (doc)
        doc->m_nFileType = newType;
    path = chosen;
    return TRUE;
}

// Sets the data's model and m_strTemplateID together, the id only after Create has succeeded.
// m_pRoot and m_pTemplate are left alone, which is why FindTemplate can look the template up by
// id.
BOOL CZevereDoc::CreateFromLastTemplate()
{
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    if (collection.GetItemsInContainer() == 0)
        return FALSE;
    const CString id = GetLastTemplateID();
    if (!id.IsEmpty()) {
        DOZ_ZevereDocumentTemplate* docTemplate = collection.getDocumentTemplate(std::wstring(id.GetString()));
        if (docTemplate && m_pData->Create(docTemplate) != -1) {
            m_strTemplateID = id;
            return TRUE;
        }
    }
    // A stale choice (a template since removed, or one the model cannot use) falls back to the first.
    DOZ_ZevereTemplateObject* root = collection.getRootObject(0L);
    DOZ_ZevereDocumentTemplate* first = collection.getDocumentTemplate(0L);
    // Both lookups must succeed: the model is built from the document template, but its id is read
    // from the root object.
    if (!root || !first || m_pData->Create(first) == -1)
        return FALSE;
    m_strTemplateID = root->getID().c_str();
    return TRUE;
}

BOOL CZevereDoc::OnNewDocument()
{
    // The base goes first because it clears the previous contents, path and modified flag of a
    // document object that is used again.
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (!CreateFromLastTemplate())
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CZevereDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // The base's OnNewDocument is called, not its OnOpenDocument: that one would read the file
    // through an archive into Serialize, which does nothing here.
    if (!CDocument::OnNewDocument())
        return FALSE;
    // The file names its own template: any collection with templates will do.
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    if (collection.GetItemsInContainer() == 0)
        return FALSE;
    // The result is not needed, since LoadXML below decides whether the opening succeeds.
    CreateFromLastTemplate();
    // Copied again because a document object may be reused for another file, and then the
    // constructor's copy belongs to an earlier one.
    m_nFileType = CurrentFileType;

    DRMessageManager messages;
    if (m_pData->LoadXML(lpszPathName, &collection, messages, 0) == -1) {
        ShowErrors(messages, CString());
        StartupLog::Mark("document-open-failed");
        return FALSE;
    }
    // The id is read back from the data because the file may name a template other than the one
    // set up before loading.
    m_strTemplateID = m_pData->getTemplateID().c_str();
    SetModifiedFlag(FALSE);
    StartupLog::Mark("document-opened");
    return TRUE;
}

BOOL CZevereDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    StoreInputWindows();

    DRMessageManager messages;
    const int encoding = m_nFileType == 1 ? ZEVERE_XML_ANSI : ZEVERE_XML_UTF16;
    if (m_pData->StoreXML(lpszPathName, &getDocumentCollection(), messages, 0, encoding) == -1) {
        CString heading;
        heading.LoadString(IDS_SAVE_FAILED);
        ShowErrors(messages, heading);
        return FALSE;
    }
    SetPathName(lpszPathName, TRUE);
    SetModifiedFlag(FALSE);
    StartupLog::Mark("document-saved");
    return TRUE;
}

BOOL CZevereDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    // A null path and an empty one mean the same: ask the user for a name.
    CString path = lpszPathName ? lpszPathName : L"";
    bool named = false;
    // Stays true for a path given by the caller, so a failed save under a known name does not
    // delete that file.
    bool existed = true;
    if (path.IsEmpty()) {
        if (!DoFileDialog(kSave, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                          OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, path, this))
            return FALSE;
        named = true;
        // This has to be asked before saving, because afterwards a file made by the save could not
        // be told from an older one.
        existed = FileExists(path);
    }

    CWaitCursor wait;
    if (OnSaveDocument(path)) {
        if (bReplace)
            SetPathName(path, TRUE);
        return TRUE;
    }
    // Only what this save may have made goes: a file that was there before stays.
    if (named && !existed && FileExists(path)) {
        try {
            CFile::Remove(path);
        } catch (CException* e) {
            // MFC exceptions caught by pointer are released with Delete. A file that cannot be
            // removed is left in place, and the save still reports failure.
            e->Delete();
        }
    }
    return FALSE;
}

// Text typed in a formula area but not yet stored has not set the base's flag, so the project
// views are asked as well. The first one with changed input settles the answer.
BOOL CZevereDoc::IsModified()
{
    if (CDocument::IsModified())
        return TRUE;
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        if (auto* view = dynamic_cast<CProjectView*>(GetNextView(pos))) {
            if (view->IsInputModified())
                return TRUE;
        }
    }
    return FALSE;
}

// Files are read and written by LoadXML and StoreXML, so the archive has nothing to carry.
void CZevereDoc::Serialize(CArchive&) {}

void CZevereDoc::ShowErrors(DRMessageManager& messages, const CString& heading)
{
    CErrorDlg dialog(AfxGetMainWnd());
    dialog.m_strHeading = heading;
    dialog.AddMessages(messages);
    dialog.DoModal();
}

void CZevereDoc::ReadPrinterPage(HGLOBAL hDevMode, HGLOBAL hDevNames)
{
    if (!hDevMode || !hDevNames)
        return;
    auto* mode = static_cast<DEVMODE*>(::GlobalLock(hDevMode));
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(hDevNames));
    // If just one of the two locks succeeded, that one has to be released before leaving.
    if (!mode || !names) {
        if (mode)
            ::GlobalUnlock(hDevMode);
        if (names)
            ::GlobalUnlock(hDevNames);
        return;
    }
    int orientation = mode->dmOrientation;
    // DEVMODE gives tenths of a millimetre and the document keeps hundredths: A4 is 2100 by 2970
    // there and becomes 21000 by 29700. This size stands unless the printer's own list has a
    // better one.
    CSize paper(mode->dmPaperWidth * 10, mode->dmPaperLength * 10);
    if (mode->dmPaperSize > 0) {
        const wchar_t* base = reinterpret_cast<const wchar_t*>(names);
        // DEVNAMES offsets count characters from the start of the block, not bytes, hence the
        // wchar_t base pointer. The names lie inside the locked block, so it stays locked through
        // the queries.
        const wchar_t* device = base + names->wDeviceOffset;
        const wchar_t* port = base + names->wOutputOffset;
        // Counts of 0 or less (an unknown printer, a failed query) mean there is nothing to look at.
        const int papers = ::DeviceCapabilities(device, port, DC_PAPERS, nullptr, mode);
        const int sizes = ::DeviceCapabilities(device, port, DC_PAPERSIZE, nullptr, mode);
        if (papers > 0 && sizes > 0) {
            std::vector<WORD> ids(static_cast<size_t>(papers));
            std::vector<POINT> dims(static_cast<size_t>(sizes));
            const int gotIds = ::DeviceCapabilities(device, port, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()), mode);
            const int gotDims =
                ::DeviceCapabilities(device, port, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(dims.data()), mode);
            // The two lists are queried separately and may differ in length. The smallest count
            // keeps both indexes in range, and a failed query's -1 makes the loop run zero times.
            const int n = std::min({gotIds, gotDims, papers, sizes});
            for (int i = 0; i < n; ++i) {
                if (ids[static_cast<size_t>(i)] != static_cast<WORD>(mode->dmPaperSize))
                    continue;
                // The two lists run in parallel, so the place of the paper's id is also the place
                // of its size. A size with a zero side is ignored and the DEVMODE values are kept.
                const POINT& size = dims[static_cast<size_t>(i)];
                if (size.x != 0 && size.y != 0)
                    paper = CSize(size.x * 10, size.y * 10);
                break;
            }
        }
    }
    ::GlobalUnlock(hDevNames);
    ::GlobalUnlock(hDevMode);
    m_nPrinterOrientation = orientation;
    m_szPrinterPaper = paper;
}

// The rectangle is just a carrier for four distances from the page edges, so its width and height
// mean nothing. A margin of 12.5 becomes 1250; fractions beyond that are cut off, not rounded.
CRect CZevereDoc::getMargins() const
{
    return CRect(static_cast<int>(m_pData->getLeftMargin() * 100), static_cast<int>(m_pData->getTopMargin() * 100),
                 static_cast<int>(m_pData->getRightMargin() * 100),
                 static_cast<int>(m_pData->getBottomMargin() * 100));
}

CSize CZevereDoc::getPageSize() const
{
    return CSize(static_cast<int>(m_pData->getWidth() * 100), static_cast<int>(m_pData->getHeight() * 100));
}

int CZevereDoc::getDocumentOrientation() const
{
    // These are the values DEVMODE uses for orientation, so the result can be compared directly
    // with getPrinterOrientation.
    return m_pData->getFlag().test(ZEVERE_DOC_LANDSCAPE) ? 2 : 1;
}

// Views of other classes are passed over by the cast. Call this before reading, copying or writing
// m_pData, or the latest typing is missing from the result.
void CZevereDoc::StoreInputWindows()
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        if (auto* view = dynamic_cast<CProjectView*>(GetNextView(pos)))
            view->StoreInputWindows();
    }
}

namespace {

constexpr wchar_t kConversionWarning[] =
    L"Irreversible operation. Conversion of larger to smaller templates may result the loss of equations.";
constexpr wchar_t kConversionFailed[] =
    L"The document could not be converted to the new template. It is unchanged.";

// The temporary file of a conversion goes whatever happens.
struct TemporaryFile
{
    wchar_t path[MAX_PATH + 1] = {};
    // Set once the file exists, so that the destructor does not try to delete an empty path after
    // an early failure.
    bool made = false;
    ~TemporaryFile()
    {
        if (made)
            ::DeleteFile(path);
    }
};

} // namespace

BOOL CZevereDoc::ConvertToTemplate(const CString& id, DRMessageManager& messages)
{
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    TemporaryFile file;
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPath(MAX_PATH, folder);
    // GetTempPath returns 0 on failure and the needed length when the buffer is too small, so a
    // value above MAX_PATH means the folder text cannot be used.
    if (length == 0 || length > MAX_PATH || ::GetTempFileName(folder, L"quiltra", 0, file.path) == 0) {
        messages.AddLine(0, L"No temporary file could be made in %s.", -1, folder, -1);
        return FALSE;
    }
    // GetTempFileName with a unique number of 0 also creates the file, so from here on there is
    // something to remove.
    file.made = true;

    // The old data is written under the new template's id, then put back as it was.
    const std::wstring oldId = m_pData->getTemplateID();
    m_pData->setTemplateID(std::wstring(id.GetString()));
    const int stored = m_pData->StoreXML(file.path, &collection, messages, 0, ZEVERE_XML_ANSI);
    m_pData->setTemplateID(oldId);
    // Checked after the old id is back, so that this return leaves the document unchanged as well.
    if (stored == -1)
        return FALSE;

    auto fresh = std::make_unique<DOZ_ZevereDocumentData>();
    if (fresh->LoadXML(file.path, &collection, messages, 0) == -1)
        return FALSE;
    // Loading can succeed and still end on a different template than the one asked for, so the id
    // is compared before anything is replaced.
    if (fresh->getTemplateID() != std::wstring(id.GetString())) {
        messages.AddLine(0, L"The template %s could not be used.", -1, id.GetString(), -1);
        return FALSE;
    }

    // The old data stays alive until the views have let go of their windows on it.
    std::unique_ptr<DOZ_ZevereDocumentData> old(m_pData);
    m_pData = fresh.release();
    m_strTemplateID = id;
    m_pRoot = collection.getRootObject(std::wstring(id.GetString()));
    // The root, template and id must change together with the data and before the views are
    // rebuilt; FindTemplate would otherwise go on returning the old template.
    m_pTemplate = collection.getDocumentTemplate(std::wstring(id.GetString()));
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        if (CView* view = GetNextView(pos))
            view->OnInitialUpdate();
    }
    return TRUE;
}

void CZevereDoc::OnFileProperties()
{
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    const std::wstring dataId = m_pData->getTemplateID();
    DOZ_ZevereTemplateObject* root = collection.getRootObject(dataId);
    CWnd* main = AfxGetMainWnd();
    CDocumentProps dialog(main);
    CString currentId;
    // When the current template cannot be found, currentId stays empty, so choosing any template
    // in the dialog counts as a change and starts a conversion.
    if (collection.getDocumentTemplate(dataId) && root) {
        currentId = root->getID().c_str();
        dialog.m_strTemplateID = currentId;
        dialog.m_strTemplateName = root->getName().c_str();
    }
    dialog.m_strAuthor = m_pData->getAuthor().c_str();
    dialog.m_strInstitution = m_pData->getInstitution().c_str();
    dialog.m_strComments = m_pData->getComments().c_str();
    dialog.m_strBackground = m_pData->getBackground().c_str();
    if (dialog.DoModal() != IDOK)
        return;

    if (dialog.m_strTemplateID != currentId) {
        if (::MessageBox(main ? main->GetSafeHwnd() : nullptr, kConversionWarning, L"Warning",
                         MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
        // What was typed since the last change of option belongs to the puzzle being converted.
        StoreInputWindows();
        DRMessageManager messages;
        BOOL converted = FALSE;
        {
            // The inner block ends the wait cursor before an error dialog can appear.
            CWaitCursor wait;
            converted = ConvertToTemplate(dialog.m_strTemplateID, messages);
        }
        if (!converted) {
            ShowErrors(messages, CString(kConversionFailed));
            return;
        }
    }
    // These values are set after the conversion because it replaces m_pData; set earlier, they
    // would be changed even when the conversion failed. Refusing the warning also drops them.
    m_pData->setAuthor(std::wstring(dialog.m_strAuthor.GetString()));
    m_pData->setInstitution(std::wstring(dialog.m_strInstitution.GetString()));
    m_pData->setComments(std::wstring(dialog.m_strComments.GetString()));
    m_pData->setBackground(std::wstring(dialog.m_strBackground.GetString()));
    SetModifiedFlag(TRUE);
}

namespace {

// Serves both as the key for finding the template and as the mark by which a loaded file is
// recognised as a library.
constexpr wchar_t kLibraryTemplate[] = L"expressions library";
constexpr wchar_t kLibraryWriteFailed[] = L"The expression library could not be saved. The old file is kept.";
constexpr wchar_t kNoLibraryTemplate[] =
    L"Expression libraries cannot be made: the template \"expressions library\" is not installed.";

// One side of the exchange: picture, title and MathML of each cell, in record order.
struct LibrarySide
{
    CImageList images;
    CStringArray titles;
    CStringArray texts;
};

BOOL LibraryFileDialog(bool save, CString& path)
{
    CString filter, extension;
    filter.LoadString(IDS_LIBRARY_FILTER);
    extension.LoadString(IDS_LIBRARY_EXTENSION);
    // Reading asks for a file that exists; writing asks before one is overwritten.
    const DWORD flags = save ? (OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY)
                             : (OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    CFileDialog dialog(save ? FALSE : TRUE, extension, nullptr, flags, filter, nullptr, 0, TRUE);
    dialog.m_ofn.Flags = flags;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

// The texts of the dialog into the cells; only entries that have a cell.
void TakeTexts(DOZ_ZevereDocumentData& data, const CStringArray& texts)
{
    // With 12 cells and 10 texts the first 10 cells are set and the last 2 keep what they had.
    const INT_PTR count = std::min<INT_PTR>(static_cast<INT_PTR>(data.size()), texts.GetSize());
    for (INT_PTR i = 0; i < count; ++i)
        data[static_cast<unsigned>(i)].setMMLText(std::wstring(texts.GetAt(i).GetString()));
}

} // namespace

// The result may be null when the id is unknown; MakeExpressionThumbnails accepts that and draws
// empty frames.
DOZ_ZevereDocumentTemplate* CZevereDoc::FindTemplate() const
{
    if (m_pTemplate)
        return m_pTemplate;
    return getDocumentCollection().getDocumentTemplate(m_pData->getTemplateID());
}

void CZevereDoc::ExchangeWithLibrary(bool importing)
{
    CString path;
    // The file is picked for reading in both directions, since an export also starts from the
    // library's present contents and writes back to the same path.
    if (!LibraryFileDialog(false, path))
        return;
    StoreInputWindows();
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    // Copied after the input windows are stored, so the pictures and texts offered in the dialog
    // include the latest typing.
    DOZ_ZevereDocumentData copy(*m_pData);
    DOZ_ZevereDocumentData library;
    LibrarySide document, side;
    DRMessageManager messages;
    int loaded = 0;
    {
        CWaitCursor wait;
        loaded = library.LoadXML(path, &collection, messages, 0);
    }
    if (loaded == -1) {
        ShowErrors(messages, CString());
        return;
    }
    if (library.getTemplateID() != kLibraryTemplate)
        return;
    {
        CWaitCursor wait;
        if (!MakeExpressionThumbnails(FindTemplate(), copy, document.images, document.titles,
                                      document.texts) ||
            !MakeExpressionThumbnails(collection.getDocumentTemplate(std::wstring(kLibraryTemplate)), library,
                                      side.images, side.titles, side.texts))
            return;
    }
    // The dialog works on the two sides through these pointers. Afterwards just the receiving side
    // is read back: the document's texts on import, the library's on export.
    CExpImpDlg dialog(&document.images, &document.titles, &document.texts, &side.images, &side.titles,
                      &side.texts, importing ? CExpImpDlg::kImport : CExpImpDlg::kExport, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    if (importing) {
        TakeTexts(*m_pData, document.texts);
        SetModifiedFlag(TRUE);
        POSITION pos = GetFirstViewPosition();
        while (pos) {
            if (auto* view = dynamic_cast<CProjectView*>(GetNextView(pos))) {
                // The input windows still show the old texts, and the next StoreInputWindows would
                // put those back over the imported ones.
                view->LoadInputWindows();
                view->UpdateOptionStates();
            }
        }
        return;
    }
    TakeTexts(library, side.texts);
    // A separate manager keeps messages from loading out of the list shown for a failed write.
    DRMessageManager written;
    if (library.StoreXML(path, &collection, written, 0, ZEVERE_XML_ANSI) == -1)
        ShowErrors(written, CString(kLibraryWriteFailed));
}

void CZevereDoc::OnLibraryImport()
{
    ExchangeWithLibrary(true);
}

void CZevereDoc::OnLibraryExport()
{
    ExchangeWithLibrary(false);
}

void CZevereDoc::OnLibraryNew()
{
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    DOZ_ZevereDocumentTemplate* libraryTemplate =
        collection.getDocumentTemplate(std::wstring(kLibraryTemplate));
    DOZ_ZevereDocumentData library;
    // Without its template a library would be written that nothing can read back.
    if (!libraryTemplate || library.Create(libraryTemplate) == -1) {
        AfxMessageBox(kNoLibraryTemplate, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    StoreInputWindows();
    DOZ_ZevereDocumentData copy(*m_pData);
    LibrarySide document, side;
    if (!MakeExpressionThumbnails(FindTemplate(), copy, document.images, document.titles, document.texts) ||
        !MakeExpressionThumbnails(libraryTemplate, library, side.images, side.titles, side.texts))
        return;
    CExpImpDlg dialog(&document.images, &document.titles, &document.texts, &side.images, &side.titles,
                      &side.texts, CExpImpDlg::kExport, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    TakeTexts(library, side.texts);
    // The name is asked for last, so cancelling either dialog leaves no file behind.
    CString path;
    if (!LibraryFileDialog(true, path))
        return;
    DRMessageManager written;
    if (library.StoreXML(path, &collection, written, 0, ZEVERE_XML_ANSI) == -1)
        ShowErrors(written, CString(kLibraryWriteFailed));
}
