// Documents: files read and written through archives, the prompts on failure and before closing, title
// and path, the views they update, the file commands, and documents made by run-time class alone.

#include <afx/CArchive.h>
#include <afx/CDocument.h>
#include <afx/CObArray.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>

#include <platform/dialogtesting.h>
#include <platform/paths.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::testing::AnswerNextMessageBox;
using platform::testing::ScriptsPending;

// One patch of a quilt: a colour and a label, stored as an archive object.
class CDocTestPatch : public CObject
{
    // Lets the archive store the class with each patch and make the right object again when
    // reading.
    DECLARE_SERIAL(CDocTestPatch)
public:
    // Reading needs this constructor: the archive first makes an empty patch and then calls
    // Serialize to fill it.
    CDocTestPatch() = default;
    CDocTestPatch(int colour, const wchar_t* label) : m_colour(colour), m_label(label) {}
    // Both branches must name the fields in the same order, because the archive holds bare values
    // without names.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_colour << m_label;
        else
            ar >> m_colour >> m_label;
    }
    int m_colour = 0;
    CString m_label;
};
// The schema number 1 is stored with the objects, and reading refuses data that carries another
// number. It has to change when the stored fields do.
IMPLEMENT_SERIAL(CDocTestPatch, CObject, 1)

// A document of patches that notes what the framework asks of it.
class CDocTestQuilt : public CDocument
{
    // Lets the framework find the class by name and create a document from its run-time class, as
    // one of the tests below does.
    DECLARE_DYNCREATE(CDocTestQuilt)
public:
    // Frees the patches and then reports through m_pDeleted, because a test cannot ask a deleted
    // document whether it is gone.
    ~CDocTestQuilt() override
    {
        Clear();
        if (m_pDeleted)
            *m_pDeleted = true;
    }

    // The document owns the patch from here on, and Clear deletes it. The modified flag is not
    // touched; tests set it themselves.
    void Add(int colour, const wchar_t* label) { m_patches.Add(new CDocTestPatch(colour, label)); }
    // Copies the patches into plain values, so that two documents can be compared by content and
    // order instead of by pointer. The cast relies on the array holding nothing but patches.
    std::vector<std::pair<int, std::wstring>> Patches() const
    {
        std::vector<std::pair<int, std::wstring>> out;
        for (INT_PTR i = 0; i < m_patches.GetSize(); ++i) {
            auto* p = static_cast<CDocTestPatch*>(m_patches[i]);
            out.emplace_back(p->m_colour, std::wstring(static_cast<LPCTSTR>(p->m_label)));
        }
        return out;
    }

    // The framework calls this before it loads a file and when it starts a new document, so it
    // must leave an empty document that can be filled again.
    void DeleteContents() override
    {
        m_calls.push_back("DeleteContents");
        Clear();
        m_name.Empty();
    }
    // The name comes first and the patches after it, in both directions. The call and the
    // archive's document are noted before anything can fail, so they are known after an exception
    // too.
    void Serialize(CArchive& ar) override
    {
        m_calls.push_back(ar.IsStoring() ? "store" : "load");
        m_archiveDocument = ar.m_pDocument;
        if (ar.IsStoring()) {
            ar << m_name;
            if (m_failWhileStoring) {
                // Some of the document reaches the disk before the failure.
                ar.Flush();
                // Read after the flush, which moves the archive's buffer into the file; before it,
                // the length could still be 0.
                m_bytesOnDiskAtFailure = ar.GetFile()->GetLength();
                // Leaves Serialize before the patches are written. OnSaveDocument catches the
                // exception, shows the prompt and returns FALSE.
                AfxThrowFileException(CFileException::diskFull);
            }
        } else {
            ar >> m_name;
        }
        // The array stores or reads its count and its objects by itself, according to the
        // archive's direction. Patches made while reading belong to this document, like those from
        // Add.
        m_patches.Serialize(ar);
    }

    CString m_name;
    // Looked at while storing only; loading is not affected.
    bool m_failWhileStoring = false;
    ULONGLONG m_bytesOnDiskAtFailure = 0;
    CDocument* m_archiveDocument = nullptr;
    std::vector<std::string> m_calls;
    // Null when nobody asks. The flag it points to must outlive the document.
    bool* m_pDeleted = nullptr;

private:
    // CObArray drops its pointers without deleting what they point to, so the patches are deleted
    // first. Emptying the array afterwards lets DeleteContents and the destructor both call this
    // without deleting a patch twice.
    void Clear()
    {
        for (INT_PTR i = 0; i < m_patches.GetSize(); ++i)
            delete m_patches[i];
        m_patches.RemoveAll();
    }
    CObArray m_patches;
};
IMPLEMENT_DYNCREATE(CDocTestQuilt, CDocument)

// A view with no window, noting the updates it is sent.
class CDocTestListView : public CView
{
public:
    // The pointers are kept to be compared with those the test passed; the record owns neither the
    // sender nor the hint.
    struct Update
    {
        CView* pSender;
        LPARAM lHint;
        CObject* pHint;
    };
    // CView leaves this pure, so a view that is to be created must define it, even without
    // anything to draw.
    void OnDraw(CDC*) override {}
    // Does not call the base class, which would invalidate the view's window; this view has none.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        m_updates.push_back({pSender, lHint, pHint});
    }
    std::vector<Update> m_updates;
};

namespace {

// The application: it notes the message boxes (then shows them, to be answered by the test's script),
// the recent files and the file-name prompts.
class DocTestApp : public CWinApp
{
public:
    DocTestApp() : CWinApp(L"Quiltra document tests") {}
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override
    {
        // Noted before the box is shown, so the prompt is on record however the box is answered.
        m_prompts.emplace_back(lpszPrompt);
        m_types.push_back(nType);
        m_helpIds.push_back(nIDPrompt);
        return CWinApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
    }
    // Keeps the path for the test and does not call the base class, so the application's own list
    // stays as it was.
    void AddToRecentFileList(LPCTSTR lpszPathName) override { m_recent.emplace_back(lpszPathName); }
    // Takes the place of the file dialog. fileName comes in as the proposal and goes out as the
    // choice; without a chosen name it returns FALSE, as if the user had cancelled, and leaves
    // fileName alone.
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD, BOOL bOpenFileDialog,
                          CDocTemplate*) override
    {
        m_proposals.emplace_back(static_cast<LPCTSTR>(fileName));
        m_promptTitles.push_back(nIDSTitle);
        m_promptsForOpen.push_back(bOpenFileDialog);
        if (!m_chosenName)
            return FALSE;
        fileName = m_chosenName->c_str();
        return TRUE;
    }

    // Clears the records between the rounds of a test. It forgets the chosen name too, so a round
    // that needs one sets it after this call.
    void Reset()
    {
        m_prompts.clear();
        m_types.clear();
        m_helpIds.clear();
        m_recent.clear();
        m_proposals.clear();
        m_promptTitles.clear();
        m_promptsForOpen.clear();
        m_chosenName.reset();
    }

    std::vector<std::wstring> m_prompts;
    std::vector<UINT> m_types;
    std::vector<UINT> m_helpIds;
    std::vector<std::wstring> m_recent;
    std::vector<std::wstring> m_proposals;
    std::vector<UINT> m_promptTitles;
    std::vector<BOOL> m_promptsForOpen;
    std::optional<std::wstring> m_chosenName;
};

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Made for each test before any document, since documents report their prompts and recent
        // files to the current application.
        m_app = std::make_unique<DocTestApp>();
        // The process id and the test's name keep runs side by side out of each other's files.
        // What an earlier run may have left under the same name is removed next.
        m_dir = fs::temp_directory_path() / ("quiltra-doc-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        EXPECT_FALSE(ScriptsPending()) << "a message box the test answered never came";
        // With an error code these calls report failure without throwing, so a folder that cannot
        // be removed does not end the test with an exception. Write permission comes back first
        // because removing files needs it on the folder.
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
        m_app.reset();
    }

    std::wstring Path(const char* name) const { return platform::WidePath((m_dir / name).string()); }
    bool Exists(const char* name) const { return fs::exists(m_dir / name); }

    // A document on the stack: it must not delete itself.
    static void Fill(CDocTestQuilt& doc)
    {
        doc.m_bAutoDelete = FALSE;
        doc.m_name = L"Evening Star";
        doc.Add(0xFF0000, L"red corner");
        doc.Add(0x00FF00, L"");
        // A hex escape takes in every hex digit that follows it. It ends here because t is not
        // one; a letter from a to f in its place would become part of the character.
        doc.Add(0x0000FF, L"blue \x00e9toile");
    }

    std::unique_ptr<DocTestApp> m_app;
    fs::path m_dir;
};

// What Fill puts into a document, in the same order, so the two must change together. The empty
// label and the accented letter show that such strings survive the file as well. The document's
// name is not part of it.
const std::vector<std::pair<int, std::wstring>> kFilled = {
    {0xFF0000, L"red corner"}, {0x00FF00, L""}, {0x0000FF, L"blue \x00e9toile"}};

TEST_F(DocumentTest, ASavedDocumentReadsBackThroughItsArchive)
{
    CDocTestQuilt saved;
    Fill(saved);
    saved.SetModifiedFlag();
    ASSERT_TRUE(saved.OnSaveDocument(Path("star.qlt").c_str()));
    EXPECT_FALSE(saved.IsModified());
    EXPECT_EQ(saved.m_archiveDocument, &saved) << "the archive names the document it serialises";
    EXPECT_EQ(saved.m_calls, (std::vector<std::string>{"store"})) << "saving does not clear the document";
    EXPECT_GT(fs::file_size(m_dir / "star.qlt"), 0u);

    // Opening into a document that holds something else replaces it.
    CDocTestQuilt opened;
    opened.m_bAutoDelete = FALSE;
    opened.m_name = L"Old";
    opened.Add(7, L"old patch");
    opened.SetModifiedFlag();
    ASSERT_TRUE(opened.OnOpenDocument(Path("star.qlt").c_str()));
    // The old contents go before the new are read. In the other order the load would be wiped out,
    // and without the clearing "old patch" would be left over.
    EXPECT_EQ(opened.m_calls, (std::vector<std::string>{"DeleteContents", "load"}));
    EXPECT_EQ(opened.m_archiveDocument, &opened);
    EXPECT_EQ(std::wstring(opened.m_name), L"Evening Star");
    EXPECT_EQ(opened.Patches(), kFilled);
    EXPECT_FALSE(opened.IsModified());
    EXPECT_TRUE(opened.GetPathName().IsEmpty()) << "opening does not make the file the document's path";
    EXPECT_TRUE(m_app->m_prompts.empty());

    // An empty file is an empty document: nothing is read from it.
    std::ofstream(m_dir / "empty.qlt").close();
    // The list grows with each call, so it is emptied to show what opening the second file does on
    // its own.
    opened.m_calls.clear();
    ASSERT_TRUE(opened.OnOpenDocument(Path("empty.qlt").c_str()));
    EXPECT_EQ(opened.m_calls, (std::vector<std::string>{"DeleteContents"}));
    EXPECT_TRUE(opened.Patches().empty());
}

TEST_F(DocumentTest, AFailedOpenShowsThePromptAndReturnsFalse)
{
    {
        CDocTestQuilt good;
        Fill(good);
        ASSERT_TRUE(good.OnSaveDocument(Path("good.qlt").c_str()));
    }
    auto goodSize = fs::file_size(m_dir / "good.qlt");
    fs::copy_file(m_dir / "good.qlt", m_dir / "cut.qlt");
    // The last thing in the file is the label of the third patch, 11 characters long, so losing 5
    // bytes cuts into it. The name and the first two patches read well before the archive runs
    // out.
    fs::resize_file(m_dir / "cut.qlt", goodSize - 5);
    std::ofstream(m_dir / "text.txt") << "just some words, not a quilt";

    struct Case
    {
        const char* file;
        // A missing file fails before DeleteContents is called. The other two can be opened and
        // fail while being read, after the old contents have gone.
        bool cleared; // the document's old contents are gone (and it says so by staying modified)
    } cases[] = {
        {"missing.qlt", false},
        {"cut.qlt", true},
        {"text.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CDocTestQuilt doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_name = L"Kept";
        doc.Add(1, L"kept");
        m_app->Reset();
        // Queued before the call, because the prompt is shown and answered inside OnOpenDocument.
        AnswerNextMessageBox(IDOK);
        EXPECT_FALSE(doc.OnOpenDocument(Path(c.file).c_str()));
        EXPECT_FALSE(ScriptsPending()) << "the prompt was shown";
        EXPECT_EQ(m_app->m_prompts, (std::vector<std::wstring>{L"Failed to open document."}));
        EXPECT_EQ(m_app->m_types, (std::vector<UINT>{MB_ICONEXCLAMATION}));
        EXPECT_EQ(m_app->m_helpIds, (std::vector<UINT>{AFX_IDP_FAILED_TO_OPEN_DOC}));
        if (c.cleared) {
            // For the cut file this also shows that the patches read before the failure are
            // dropped again, so no half-loaded document remains.
            EXPECT_TRUE(doc.Patches().empty());
            EXPECT_TRUE(doc.m_name.IsEmpty());
            EXPECT_TRUE(doc.IsModified());
        } else {
            EXPECT_EQ(doc.Patches(), (std::vector<std::pair<int, std::wstring>>{{1, L"kept"}}));
            EXPECT_FALSE(doc.IsModified());
        }
    }
}

TEST_F(DocumentTest, AFailedSaveLeavesNoPartialFile)
{
    struct Case
    {
        const char* what;
        const char* file;
        bool failWhileStoring;
        bool existedBefore;
    } cases[] = {
        {"the disk fills while writing", "full.qlt", true, false},
        {"the disk fills while overwriting", "older.qlt", true, true},
        {"the folder does not exist", "no-such-folder/star.qlt", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.existedBefore)
            std::ofstream(m_dir / c.file) << "an older quilt";
        // Filled afresh in each round, so the contents checked at the end come from this failed
        // save alone.
        CDocTestQuilt doc;
        Fill(doc);
        doc.SetModifiedFlag();
        doc.m_failWhileStoring = c.failWhileStoring;
        m_app->Reset();
        AnswerNextMessageBox(IDOK);
        EXPECT_FALSE(doc.OnSaveDocument(Path(c.file).c_str()));
        EXPECT_FALSE(ScriptsPending()) << "the prompt was shown";
        EXPECT_EQ(m_app->m_prompts, (std::vector<std::wstring>{L"Failed to save document."}));
        EXPECT_EQ(m_app->m_helpIds, (std::vector<UINT>{AFX_IDP_FAILED_TO_SAVE_DOC}));
        // In the missing folder no file can be created, so Serialize is not reached and the count
        // stays 0.
        if (c.failWhileStoring) {
            EXPECT_GT(doc.m_bytesOnDiskAtFailure, 0u) << "part of the document had been written";
        }
        // Expected of the overwriting case too: the failed save leaves neither the new part nor
        // the older quilt under that name.
        EXPECT_FALSE(Exists(c.file));
        EXPECT_TRUE(doc.IsModified()) << "nothing was saved";
        EXPECT_EQ(doc.Patches(), kFilled) << "the document keeps its contents";
    }
}

TEST_F(DocumentTest, SaveModifiedAsksAndDoesWhatTheUserAnswers)
{
    struct Case
    {
        const char* what;
        bool modified;
        const char* path;   // the document's file (written before the question), or none
        bool readOnly;      // that file is read-only
        int answer;         // 0: no question expected
        const char* chosen; // the name the application's prompt gives, or none (cancelled)
        BOOL result;
        const char* savedTo; // the file that now holds the document, or none
        bool stillModified;
        const wchar_t* question;
    } cases[] = {
        {"unmodified", false, nullptr, false, 0, nullptr, TRUE, nullptr, false, nullptr},
        {"no", true, "star.qlt", false, IDNO, nullptr, TRUE, nullptr, true, L"Save changes to star.qlt?"},
        {"cancel", true, "star.qlt", false, IDCANCEL, nullptr, FALSE, nullptr, true,
         L"Save changes to star.qlt?"},
        {"yes, to its file", true, "star.qlt", false, IDYES, nullptr, TRUE, "star.qlt", false,
         L"Save changes to star.qlt?"},
        {"yes, untitled, a name is chosen", true, nullptr, false, IDYES, "chosen.qlt", TRUE, "chosen.qlt",
         false, L"Save changes to Evening Star?"},
        {"yes, untitled, the name is not given", true, nullptr, false, IDYES, nullptr, FALSE, nullptr, true,
         L"Save changes to Evening Star?"},
        {"yes, the file is read-only", true, "locked.qlt", true, IDYES, "copy.qlt", TRUE, "copy.qlt", false,
         L"Save changes to locked.qlt?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts with an empty folder, so a file from the round before, such as
        // star.qlt, cannot pass for one saved in this round.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_app->Reset();
        CDocTestQuilt doc;
        Fill(doc);
        // Stands as the title only while there is no path. SetPathName replaces it with the file's
        // name, which is why the question names "star.qlt" in some rows and "Evening Star" in the
        // untitled ones.
        doc.SetTitle(L"Evening Star");
        if (c.path) {
            std::ofstream(m_dir / c.path) << "the quilt as it was";
            if (c.readOnly) {
                // Set after the file has been written, since writing would fail once it is
                // read-only.
                ASSERT_TRUE(::SetFileAttributes(Path(c.path).c_str(), FILE_ATTRIBUTE_READONLY));
            }
            doc.SetPathName(Path(c.path).c_str(), FALSE);
        }
        doc.SetModifiedFlag(c.modified);
        // Comes after Reset, which would clear it. Without a name the application's prompt acts as
        // if it were cancelled.
        if (c.chosen)
            m_app->m_chosenName = Path(c.chosen);
        if (c.answer)
            AnswerNextMessageBox(c.answer);

        // TRUE tells the caller that it may go on and close the document, which covers No as well
        // as a finished save. FALSE stops the closing, after Cancel, a prompt without a name or a
        // failed save.
        EXPECT_EQ(doc.SaveModified(), c.result);
        EXPECT_FALSE(ScriptsPending());
        if (c.question) {
            EXPECT_EQ(m_app->m_prompts, (std::vector<std::wstring>{c.question}));
            EXPECT_EQ(m_app->m_types, (std::vector<UINT>{MB_YESNOCANCEL}));
            EXPECT_EQ(m_app->m_helpIds, (std::vector<UINT>{AFX_IDP_ASK_TO_SAVE}));
        } else {
            EXPECT_TRUE(m_app->m_prompts.empty());
        }
        // No keeps the flag set: the changes were given up, not saved.
        EXPECT_EQ(doc.IsModified() != FALSE, c.stillModified);
        if (c.savedTo) {
            // Reads the file into a second document, so the check rests on what is on the disk and
            // not on what doc has in memory.
            CDocTestQuilt check;
            check.m_bAutoDelete = FALSE;
            ASSERT_TRUE(check.OnOpenDocument(Path(c.savedTo).c_str()));
            EXPECT_EQ(check.Patches(), kFilled);
            EXPECT_EQ(std::wstring(doc.GetPathName()), Path(c.savedTo)) << "the saved file is the document's";
            EXPECT_EQ(std::wstring(doc.GetTitle()), platform::WidePath(c.savedTo));
        } else if (c.path) {
            std::ifstream in(m_dir / c.path);
            // The extra parentheses round the first argument make this a variable; without them it
            // would be read as the declaration of a function.
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "the quilt as it was") << "the file was left alone";
        }
        // A name is asked for only when the document has no file it may write; the proposal is the file
        // it had, or its title.
        bool asked = c.answer == IDYES && (!c.path || c.readOnly);
        EXPECT_EQ(m_app->m_proposals.size(), asked ? 1u : 0u);
        // Guards the reads of the first entries, because the EXPECT above does not stop the test
        // when the list is empty.
        if (asked && !m_app->m_proposals.empty()) {
            EXPECT_EQ(m_app->m_proposals[0], c.path ? Path(c.path) : std::wstring(L"Evening Star"));
            EXPECT_EQ(m_app->m_promptTitles[0], static_cast<UINT>(AFX_IDS_SAVEFILE));
            EXPECT_FALSE(m_app->m_promptsForOpen[0]);
        }
    }
}

TEST_F(DocumentTest, SetPathNameMakesTheFileNameTheTitle)
{
    // Both kinds of slash separate folders, even mixed in one path: in the third row the last
    // separator is the forward slash, so the title starts at "log". A path without a separator is
    // its own title.
    struct Case
    {
        const wchar_t* path;
        const wchar_t* title;
    } cases[] = {
        {L"C:\\Quilts\\Evening Star.qlt", L"Evening Star.qlt"},
        {L"/home/maker/quilts/star.qlt", L"star.qlt"},
        {L"patterns\\old/log cabin.qlt", L"log cabin.qlt"},
        {L"plain.qlt", L"plain.qlt"},
    };
    for (const Case& c : cases) {
        for (BOOL addToRecent : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message()
                         << std::string(c.path, c.path + wcslen(c.path)) << " " << addToRecent);
            m_app->m_recent.clear();
            CDocTestQuilt doc;
            doc.m_bAutoDelete = FALSE;
            // A title different from every expected one, so the check shows that SetPathName
            // replaced it.
            doc.SetTitle(L"before");
            doc.SetPathName(c.path, addToRecent);
            EXPECT_EQ(std::wstring(doc.GetPathName()), c.path);
            EXPECT_EQ(std::wstring(doc.GetTitle()), c.title);
            // The recent list gets the full path and not the title, and with FALSE it gets
            // nothing.
            EXPECT_EQ(m_app->m_recent,
                      addToRecent ? std::vector<std::wstring>{c.path} : std::vector<std::wstring>{});
        }
    }
}

TEST_F(DocumentTest, UpdateAllViewsSkipsTheSender)
{
    CDocTestQuilt doc;
    // Taking the last view away from a document that deletes itself would close and delete it,
    // which must not happen to one on the stack.
    doc.m_bAutoDelete = FALSE;
    // Declared after the document and so destroyed before it: a view that goes takes itself off
    // its document's list, and that document must still exist.
    std::vector<std::unique_ptr<CDocTestListView>> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(std::make_unique<CDocTestListView>());
        doc.AddView(views.back().get());
        EXPECT_EQ(views.back()->GetDocument(), &doc);
    }
    // The views come in the order they were added.
    std::vector<CView*> walked;
    // GetNextView returns the view at pos and moves pos on; after the last view pos is null and
    // the loop ends.
    for (POSITION pos = doc.GetFirstViewPosition(); pos;)
        walked.push_back(doc.GetNextView(pos));
    EXPECT_EQ(walked, (std::vector<CView*>{views[0].get(), views[1].get(), views[2].get()}));

    CDocTestPatch hint(5, L"hint");
    // The casts give both entries the same type, which the list needs. A null sender equals none
    // of the views, so all three are updated in the second round.
    for (CView* sender : {static_cast<CView*>(views[1].get()), static_cast<CView*>(nullptr)}) {
        SCOPED_TRACE(sender ? "from the second view" : "from no view");
        for (auto& v : views)
            v->m_updates.clear();
        doc.UpdateAllViews(sender, 42, &hint);
        for (auto& v : views) {
            if (v.get() == sender) {
                EXPECT_TRUE(v->m_updates.empty());
                continue;
            }
            // ASSERT, because the lines below read the first update and there has to be one.
            ASSERT_EQ(v->m_updates.size(), 1u);
            EXPECT_EQ(v->m_updates[0].pSender, sender);
            EXPECT_EQ(v->m_updates[0].lHint, 42);
            EXPECT_EQ(v->m_updates[0].pHint, &hint);
        }
    }

    // A view that goes leaves the list and is no longer updated.
    views[0].reset();
    // Would call into a deleted view if the first one were still on the list.
    doc.UpdateAllViews(nullptr);
    walked.clear();
    for (POSITION pos = doc.GetFirstViewPosition(); pos;)
        walked.push_back(doc.GetNextView(pos));
    EXPECT_EQ(walked, (std::vector<CView*>{views[1].get(), views[2].get()}));
    // The view itself lives on, but no longer points to the document, so its own end will not
    // touch the document's list.
    doc.RemoveView(views[1].get());
    EXPECT_EQ(views[1]->GetDocument(), nullptr);
}

TEST_F(DocumentTest, ADocumentMadeByItsRunTimeClassWorksWithoutTemplateOrView)
{
    // Finds the class by its name alone, through the registration that IMPLEMENT_DYNCREATE made.
    CRuntimeClass* pClass = CRuntimeClass::FromName("CDocTestQuilt");
    ASSERT_EQ(pClass, RUNTIME_CLASS(CDocTestQuilt));
    ASSERT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CDocument)));
    bool deleted = false;
    // CreateObject returns a plain CObject on the heap; the checked cast gives null if it is of
    // another class, and the next line stops there.
    auto* doc = DYNAMIC_DOWNCAST(CDocTestQuilt, pClass->CreateObject());
    ASSERT_NE(doc, nullptr);
    doc->m_pDeleted = &deleted;
    // Left on, unlike in the documents on the stack: this one may delete itself when it is closed.
    EXPECT_TRUE(doc->m_bAutoDelete);
    // Gives OnNewDocument a flag and a path to clear; on a fresh document the checks below would
    // pass without it doing anything.
    doc->SetModifiedFlag();
    doc->SetPathName(L"/somewhere/old.qlt", FALSE);
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc->m_calls, (std::vector<std::string>{"DeleteContents"}));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(doc->GetFirstViewPosition(), nullptr);

    // It keeps its contents through a file like any other, and closing it deletes it.
    doc->Add(3, L"only");
    doc->SetModifiedFlag();
    // Given a name, DoSave asks for none. Unlike OnSaveDocument alone it also makes the file the
    // document's path, which sets the title and adds the file to the recent list.
    ASSERT_TRUE(doc->DoSave(Path("formula.qlt").c_str()));
    EXPECT_EQ(std::wstring(doc->GetTitle()), L"formula.qlt");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(m_app->m_recent, (std::vector<std::wstring>{Path("formula.qlt")}));
    doc->m_calls.clear();
    // The document deletes itself in this call, so doc must not be used after it; the flag is a
    // local of the test and can still be read.
    doc->OnCloseDocument();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(m_app->m_prompts.empty());
}

TEST_F(DocumentTest, TheFileCommandsReachTheDocument)
{
    struct Case
    {
        UINT command;
        bool modified;
        int answer; // the answer to the save question, 0 for none expected
        bool closed;
        const char* savedTo;
        bool askedForName;
    } cases[] = {
        {ID_FILE_SAVE, true, 0, false, "star.qlt", false},
        {ID_FILE_SAVE_AS, false, 0, false, "other.qlt", true},
        {ID_FILE_CLOSE, false, 0, true, nullptr, false},
        {ID_FILE_CLOSE, true, IDCANCEL, false, nullptr, false},
        {ID_FILE_CLOSE, true, IDNO, true, nullptr, false},
        {ID_FILE_CLOSE, true, IDYES, true, "star.qlt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.command << " answered " << std::dec << c.answer);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_app->Reset();
        // Set in every round, though Save As is the one command that should ask. Any other that
        // asked would get a name and be caught by the count of proposals below.
        m_app->m_chosenName = Path("other.qlt");
        bool deleted = false;
        // On the heap, because closing deletes the document.
        auto* doc = new CDocTestQuilt;
        doc->m_pDeleted = &deleted;
        doc->Add(9, L"one");
        // Six bytes, the size checked below for the rounds that must write nothing.
        std::ofstream(m_dir / "star.qlt") << "before";
        doc->SetPathName(Path("star.qlt").c_str(), FALSE);
        doc->SetModifiedFlag(c.modified);
        if (c.answer)
            AnswerNextMessageBox(c.answer);

        // Sends the command the way a menu would, through the document's message map. TRUE means a
        // handler was found, not that the document was closed: a close answered with Cancel gives
        // TRUE as well.
        EXPECT_TRUE(doc->OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
        EXPECT_FALSE(ScriptsPending());
        EXPECT_EQ(deleted, c.closed);
        EXPECT_EQ(m_app->m_proposals.size(), c.askedForName ? 1u : 0u);
        if (c.savedTo) {
            CDocTestQuilt check;
            check.m_bAutoDelete = FALSE;
            ASSERT_TRUE(check.OnOpenDocument(Path(c.savedTo).c_str()));
            EXPECT_EQ(check.Patches(), (std::vector<std::pair<int, std::wstring>>{{9, L"one"}}));
        } else {
            EXPECT_EQ(fs::file_size(m_dir / "star.qlt"), 6u) << "nothing was written";
        }
        // A closed document is already gone, so its path may be read only when it is still open.
        // Those left open are deleted here, as nothing else owns them.
        if (!deleted) {
            if (c.savedTo) {
                EXPECT_EQ(std::wstring(doc->GetPathName()), Path(c.savedTo));
            }
            delete doc;
        }
    }
}

} // namespace
