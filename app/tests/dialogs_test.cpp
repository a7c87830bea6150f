// The New dialog (groups, templates, pictures, tips, the preselection and the stored choice), the error
// dialog's lines and the About box; and the refusal of picture names that would leave the data folder.

#include "support/AppTestSupport.h"
#include "support/DialogText.h"
#include "support/ScopedSettingsFolders.h"

#include "AppPaths.h"
#include "AppSettings.h"
#include "CAboutDlg.h"
#include "CErrorDlg.h"
#include "CFileTypeDlg.h"
#include "CZevereApp.h"
#include "resource.h"

#include <afx/CBitmap.h>
#include <afx/CDC.h>
#include <eqlib/EqlibStartup.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <platform/ctllistview.h>
#include <platform/ctlstatic.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/gdiobjects.h>
#include <platform/textcodec.h>
#include <platform/windowtesting.h>
#include <qkernel/DRMessageManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using platform::testing::AnswerNextDialog;

namespace {

// Relative to the data folder and written with a backslash, as the templates name their pictures.
// CopyPictures fills the folder of the same name.
constexpr wchar_t kPictures[] = L"app-dialogs-test\\";

// The shipped template pictures, copied where the dialog looks for them.
void CopyPictures()
{
    const char* source = std::getenv("QUILTRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path from = std::filesystem::path(source) / "data/templates/images";
    const std::filesystem::path to =
        std::filesystem::path(platform::Utf8FromWide(Eqlib_GetAppDir().GetString())) / "-quiltra" / "app-dialogs-test";
    // The folder must exist before copy_file runs. Each test copies again, so files left by an
    // earlier test are overwritten instead of making the copy throw.
    std::filesystem::create_directories(to);
    for (const char* name : {"group-cards.bmp", "group-triangles.bmp", "square9.bmp", "domino12.bmp",
                             "triangle9.bmp", "ring8.bmp"})
        std::filesystem::copy_file(from / name, to / name, std::filesystem::copy_options::overwrite_existing);
}

std::wstring Picture(const wchar_t* name)
{
    return std::wstring(kPictures) + name;
}

// One row of a list control as a test compares it. The default comparison covers each field, so an
// expected row must give the picture index, data and selection as well as the text.
struct ListItem
{
    std::wstring text;
    int image;
    std::wstring tip;
    long data;
    bool selected;
    bool operator==(const ListItem&) const = default;
};

void PrintTo(const ListItem& item, std::ostream* out)
{
    *out << "{" << platform::Utf8FromWide(item.text) << ", image " << item.image << ", tip \""
         << platform::Utf8FromWide(item.tip) << "\", data " << item.data << (item.selected ? ", selected}" : "}");
}

// Reads the rows through list view messages, as they stand in the control. With withTip false the
// tip and the item data are left out: data is then reported as 0 whatever the control holds, which
// is how the group list is read.
std::vector<ListItem> Items(HWND list, bool withTip)
{
    std::vector<ListItem> items;
    const int count = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[1024] = {};
        wchar_t tip[1024] = {};
        LVITEM item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = 1024;
        // The control reports just the state bits named here; without the mask the selection would
        // not be returned.
        item.stateMask = LVIS_SELECTED;
        ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        if (withTip) {
            LVITEM sub = {};
            sub.iSubItem = 1;
            sub.pszText = tip;
            sub.cchTextMax = 1024;
            ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
        }
        items.push_back({text, item.iImage, tip, withTip ? static_cast<long>(item.lParam) : 0,
                         (item.state & LVIS_SELECTED) != 0});
    }
    return items;
}

// Counts the pictures in the list's image list, which can differ from the number of rows: a row
// may have none, and the templates of other groups have pictures too. Without an image list the
// count is 0.
int ImageCount(HWND list)
{
    auto images = reinterpret_cast<HIMAGELIST>(::SendMessage(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    return images ? ::ImageList_GetImageCount(images) : 0;
}

class DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLibrariesStarted();
        app.SetRegInfo(L"QuiltraTest", L"Dialogs", L"3.9", L"Quiltra");
        CopyPictures();
        // T3's group picture differs from T1's: the group keeps the first. The hidden template counts
        // for no image index.
        UseCollection({
            {L"t1", L"G1", L"T1", true, 2, L"Tip one", Picture(L"square9.bmp"), Picture(L"group-cards.bmp")},
            {L"hidden", L"G1", L"Hidden", false, 2, L"", Picture(L"ring8.bmp"), Picture(L"group-cards.bmp")},
            {L"t2", L"G2", L"T2", true, 2, L"Tip two", Picture(L"domino12.bmp"), Picture(L"group-triangles.bmp")},
            {L"t3", L"G1", L"T3", true, 2, L"Tip three", Picture(L"triangle9.bmp"), Picture(L"missing.bmp")},
            {L"t4", L"G3", L"T4", true, 2, L"Tip four", L"..\\..\\bin\\-quiltra\\images\\ring8.bmp",
             L"images\\..\\..\\..\\etc\\passwd"},
        });
    }
    void TearDown() override { getDocumentCollection().Flush(); }

    // What the script noted while the dialog was open. The controls are gone once DoModal returns,
    // so a test checks these copies.
    struct Seen
    {
        std::vector<ListItem> groups, templates;
        int groupImages = 0, templateImages = 0;
        std::wstring tip;
        std::wstring caption;
    };

    // Runs the dialog; the script notes what it shows, may do something, then ends it as given.
    INT_PTR Run(Seen& seen, std::function<void(HWND)> act, int end)
    {
        // The script has to be queued before DoModal, which returns only when the dialog has
        // ended. It holds seen by reference, and that is valid because Run waits for the dialog;
        // act and end are copied.
        AnswerNextDialog([&seen, act, end](HWND dialog) {
            HWND groups = ::GetDlgItem(dialog, IDC_GROUP_LIST);
            HWND templates = ::GetDlgItem(dialog, IDC_TEMPLATE_LIST);
            seen.caption = WindowText(dialog);
            // The lists are read before act runs, so seen holds the opening state even when act
            // then picks another row.
            seen.groups = Items(groups, false);
            seen.templates = Items(templates, true);
            seen.groupImages = ImageCount(groups);
            seen.templateImages = ImageCount(templates);
            seen.tip = ControlText(dialog, IDC_TEMPLATE_TIP);
            if (act)
                act(dialog);
            ::SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(end), 0);
        });
        CFileTypeDlg dialog(nullptr);
        return dialog.DoModal();
    }

    ScopedSettingsFolders settings;
    CZevereApp app;
};

TEST_F(DialogsTest, TheNewDialogListsGroupsAndTheirVisibleTemplatesWithPicturesAndTips)
{
    Seen seen;
    EXPECT_EQ(Run(seen, nullptr, IDCANCEL), IDCANCEL);
    EXPECT_EQ(seen.caption, L"New");
    // G1 shows T1's group picture; G3's names lead out of the data folder and are refused.
    const std::vector<ListItem> groups = {
        {L"G1", 0, L"", 0, true}, {L"G2", 1, L"", 0, false}, {L"G3", I_IMAGENONE, L"", 0, false}};
    EXPECT_EQ(seen.groups, groups);
    // G1 and G2 supply one picture each. G3 has none, so it takes no place in the image list.
    EXPECT_EQ(seen.groupImages, 2);
    // Image indexes count the visible templates only; item data is the collection index.
    const std::vector<ListItem> templates = {{L"T1", 0, L"Tip one", 0, true}, {L"T3", 2, L"Tip three", 3, false}};
    EXPECT_EQ(seen.templates, templates);
    // T1, T2 and T3 have pictures 0, 1 and 2, though T2 is in another group, so T3 shows picture
    // 2. Its data is 3 because the hidden template takes index 1 in the collection. T4's picture
    // name is refused and adds none.
    EXPECT_EQ(seen.templateImages, 3);
    EXPECT_EQ(seen.tip, L"Tip one");
}

TEST_F(DialogsTest, TheNewDialogOpensOnTheLastChoiceOrOnTheFirstTemplate)
{
    struct
    {
        const wchar_t* last;
        std::wstring group;
        std::wstring selected;
        std::wstring tip;
    } cases[] = {
        {L"t2", L"G2", L"T2", L"Tip two"},
        {L"t3", L"G1", L"T3", L"Tip three"},
        {L"no such template", L"G1", L"T1", L"Tip one"},
        {L"", L"G1", L"T1", L"Tip one"},
        // A hidden template's group is found, but not the template itself.
        {L"hidden", L"G1", L"T1", L"Tip one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf8FromWide(c.last));
        SetLastTemplateID(c.last);
        Seen seen;
        Run(seen, nullptr, IDCANCEL);
        // Looks up the selected row by text: for t3 that is G1 and T3, the second row of its
        // group, while an unknown identifier ends on G1 and T1.
        std::wstring group, selected;
        for (const ListItem& item : seen.groups)
            if (item.selected)
                group = item.text;
        for (const ListItem& item : seen.templates)
            if (item.selected)
                selected = item.text;
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(seen.tip, c.tip);
    }
}

TEST_F(DialogsTest, OkStoresTheChoiceAndTheCheckBoxCancelStoresNothing)
{
    SetLastTemplateID(L"t1");
    SetShowNewAtStartup(1);
    // Picks the second row, G2, which brings up T2 as its first template, and clears the check
    // box. The same script runs with Cancel and then with OK, so the end of the dialog alone makes
    // the difference.
    auto pickT2AndUntick = [](HWND dialog) {
        HWND groups = ::GetDlgItem(dialog, IDC_GROUP_LIST);
        LVITEM state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(groups, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        ::SendDlgItemMessage(dialog, IDC_SHOW_AT_STARTUP, BM_SETCHECK, BST_UNCHECKED, 0);
    };

    Seen seen;
    EXPECT_EQ(Run(seen, pickT2AndUntick, IDCANCEL), IDCANCEL);
    EXPECT_EQ(std::wstring(GetLastTemplateID().GetString()), L"t1");
    EXPECT_EQ(GetShowNewAtStartup(), 1u);

    EXPECT_EQ(Run(seen, pickT2AndUntick, IDOK), IDOK);
    EXPECT_EQ(std::wstring(GetLastTemplateID().GetString()), L"t2");
    EXPECT_EQ(GetShowNewAtStartup(), 0u);

    // The next dialog starts unticked on T2.
    Seen again;
    // Run does not read the check box, so this dialog has its own script. It puts the state of the
    // box into caption as a word.
    AnswerNextDialog([&again](HWND dialog) {
        again.tip = ControlText(dialog, IDC_TEMPLATE_TIP);
        again.caption = ::SendDlgItemMessage(dialog, IDC_SHOW_AT_STARTUP, BM_GETCHECK, 0, 0) == BST_CHECKED ? L"ticked"
                                                                                                           : L"unticked";
        ::EndDialog(dialog, IDCANCEL);
    });
    CFileTypeDlg dialog(nullptr);
    dialog.DoModal();
    EXPECT_EQ(again.tip, L"Tip two");
    EXPECT_EQ(again.caption, L"unticked");
}

TEST_F(DialogsTest, TheNewDialogWithoutTemplatesStoresAnEmptyChoice)
{
    // Empties the collection that SetUp filled, so the dialog has no row to select. The stored t1
    // must not outlast OK.
    getDocumentCollection().Flush();
    SetLastTemplateID(L"t1");
    Seen seen;
    EXPECT_EQ(Run(seen, nullptr, IDOK), IDOK);
    EXPECT_TRUE(seen.groups.empty());
    EXPECT_TRUE(seen.templates.empty());
    EXPECT_EQ(std::wstring(GetLastTemplateID().GetString()), L"");
}

TEST_F(DialogsTest, LongGroupNamesThatDifferOnlyAtTheirEndAreTwoGroups)
{
    // Names of 301 characters whose first 300 agree: a comparison on a shortened copy would join
    // both groups into one. The first and third template share a group, so three templates give
    // two groups.
    const std::wstring stem(300, L'g');
    UseCollection({{L"a", stem + L"A", L"In A"}, {L"b", stem + L"B", L"In B"}, {L"c", stem + L"A", L"Also in A"}});
    SetLastTemplateID(L"b");
    Seen seen;
    Run(seen, nullptr, IDCANCEL);
    ASSERT_EQ(seen.groups.size(), 2u);
    EXPECT_EQ(seen.groups[0].text, stem + L"A");
    EXPECT_EQ(seen.groups[1].text, stem + L"B");
    EXPECT_TRUE(seen.groups[1].selected);
    ASSERT_EQ(seen.templates.size(), 1u);
    EXPECT_EQ(seen.templates[0].text, L"In B");
}

TEST_F(DialogsTest, PictureNamesThatLeaveTheDataFolderAreRefused)
{
    // The rule is about whole path parts: a part that is exactly two dots is refused with either
    // slash, even in images/../a.bmp, which would end up inside the folder again. Dots within a
    // longer name, as in a..b.bmp and ..a.bmp, are accepted. A leading slash or backslash and a
    // drive letter are refused.
    struct
    {
        const wchar_t* name;
        bool accepted;
    } cases[] = {
        {L"images\\a.bmp", true},        {L"images/a.bmp", true},          {L"a..b.bmp", true},
        {L"images\\..a.bmp", true},      {L"..\\a.bmp", false},            {L"images\\..\\..\\a.bmp", false},
        {L"images/../a.bmp", false},     {L"..", false},                   {L"\\etc\\passwd", false},
        {L"/etc/passwd", false},         {L"C:\\a.bmp", false},            {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf8FromWide(c.name));
        CString path;
        // An accepted name is appended to the data folder as it stands, with its slashes
        // unchanged; a refused one leaves path empty.
        EXPECT_EQ(TemplatePicturePath(c.name, path), c.accepted ? TRUE : FALSE);
        if (c.accepted)
            EXPECT_EQ(std::wstring(path.GetString()), std::wstring((Eqlib_GetAppDir() + L"-quiltra\\").GetString()) + c.name);
        else
            EXPECT_TRUE(path.IsEmpty());
    }
}

TEST_F(DialogsTest, TheErrorDialogShowsOneLinePerMessageAndTheErrorIcon)
{
    DRMessageManager messages;
    messages.setDefaultProperty_FileName(L"p.zare");
    messages.AddLine(0, L"First problem", 3, L"", -1);
    messages.AddLine(0, L"Unknown element %s", 7, L"pear", 2);
    messages.AddLine(0, L"Last problem, 100% sure", -1, L"", -1);
    CErrorDlg dialog(nullptr);
    dialog.AddMessages(messages);
    // Built from the manager's own formatted lines, each closed by CR and LF, the last one too.
    std::wstring expected;
    for (long i = 0; i < 3; ++i)
        expected += std::wstring(messages.getFormatedText(i).GetString()) + L"\r\n";
    EXPECT_EQ(std::wstring(dialog.m_strText.GetString()), expected);

    std::wstring shown, caption, heading;
    HICON icon = nullptr;
    AnswerNextDialog([&](HWND hwnd) {
        caption = WindowText(hwnd);
        shown = ControlText(hwnd, IDC_ERROR_TEXT);
        icon = reinterpret_cast<HICON>(::SendDlgItemMessage(hwnd, IDC_ERROR_ICON, STM_GETICON, 0, 0));
        ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, L"Error");
    EXPECT_EQ(shown, expected);
    // The expected text comes from the same formatting as the shown one, so this checks on its own
    // that the argument was put in.
    EXPECT_NE(shown.find(L"pear"), std::wstring::npos);
    EXPECT_NE(icon, nullptr);
}

TEST_F(DialogsTest, TheAboutBoxShowsItsPictureOnThePaleBrush)
{
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(IDB_ABOUT));
    BITMAP info = {};
    picture.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 479);
    EXPECT_EQ(info.bmHeight, 322);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    // The picture is read through a memory device context to get the reference colours. The old
    // bitmap is put back afterwards, since a bitmap must not be destroyed while it is selected.
    CBitmap* old = memory.SelectObject(&picture);
    const std::vector<POINT> points = {{5, 5}, {120, 80}, {300, 150}, {240, 200}};
    std::vector<COLORREF> expected;
    for (const POINT& p : points)
        expected.push_back(memory.GetPixel(p.x, p.y));
    memory.SelectObject(old);

    std::wstring caption;
    std::vector<COLORREF> shown;
    HBRUSH first = nullptr, second = nullptr;
    COLORREF brushColour = 0;
    AnswerNextDialog([&](HWND dialog) {
        caption = WindowText(dialog);
        // Lets the dialog paint before its pixels are read. The same coordinates serve for both,
        // so the picture has to sit at the client area's origin in its full size.
        platform::testing::PumpUntilIdle();
        for (const POINT& p : points)
            shown.push_back(platform::testing::ReadClientPixel(dialog, p.x, p.y));
        HDC dc = ::GetDC(dialog);
        // The caller does not free a brush returned for these messages, so the dialog answers both
        // with one it keeps.
        first = reinterpret_cast<HBRUSH>(::SendMessage(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(dialog)));
        second = reinterpret_cast<HBRUSH>(::SendMessage(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                        reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK))));
        ::ReleaseDC(dialog, dc);
        LOGBRUSH logical = {};
        ::GetObject(first, sizeof logical, &logical);
        brushColour = logical.lbColor;
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(caption, L"About Equarion Quiltra");
    EXPECT_EQ(shown, expected);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(brushColour, RGB(255, 242, 204));
}

} // namespace
