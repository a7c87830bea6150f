// Toolbar sub-sets and carriers: which toolbars of a set join a group, the carrier's buttons and their
// numbers, the pictures (an unreadable one keeps the later ones in step), toolbars and buttons hidden or
// disabled by name, and the carrier's copy.

#include "palette_fixture.h"

#include <platform/imagelist.h>
#include <platform/wingdi.h>

using namespace platform::testing;

namespace {

// The centre pixel of image i of the list, drawn on white.
COLORREF ImageColour(CImageList* pList, int i)
{
    int cx = 0, cy = 0;
    pList->GetIconSize(&cx, &cy);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all{0, 0, cx, cy};
    ::FillRect(dc, &all, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // Transparent drawing leaves the white background wherever the picture is masked out, so an
    // empty picture reads as white.
    ImageList_Draw(pList->GetSafeHandle(), i, dc, 0, 0, ILD_TRANSPARENT);
    const COLORREF c = ::GetPixel(dc, cx / 2, cy / 2);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return c;
}

// The tests fill the set with toolbars, let a sub-set pick one group out of it and load its
// pictures, and hand that sub-set to a carrier, which turns each toolbar into one button. The
// carriers are kept here so that they can be taken down before the frame they sit in.
class CarrierTest : public PaletteTest
{
protected:
    // A carrier of the frame showing the sub-set, with its first command.
    CCLToolBarCarrier* MakeCarrier(CCLSubSet& subset, DWORD first = 0xE900, UINT id = 0xE87F)
    {
        auto carrier = std::make_unique<CCLToolBarCarrier>();
        carrier->SetOwner(m_frame);
        EXPECT_TRUE(carrier->CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                      CRect(3, 3, 3, 3), id));
        // The first command numbers the buttons by position in the sub-set: with 0xE900, the
        // second toolbar answers to 0xE901.
        EXPECT_TRUE(carrier->SetSubSet(&subset, first));
        m_carriers.push_back(std::move(carrier));
        // The vector holds pointers, so the address handed out stays good when later carriers make
        // it grow.
        return m_carriers.back().get();
    }
    void TearDown() override
    {
        // The windows go before their objects, and both before the base fixture takes away the
        // frame. A carrier whose window has already gone is only freed.
        for (auto& c : m_carriers)
            if (c->m_hWnd)
                c->DestroyWindow();
        m_carriers.clear();
        PaletteTest::TearDown();
    }
    std::vector<std::unique_ptr<CCLToolBarCarrier>> m_carriers;
};

TEST_F(CarrierTest, AGroupHoldsItsToolbarsInUseInSetOrder)
{
    m_set.addToolBar(MakeToolBar(1, L"A", L"g1", {L"a"}));
    m_set.addToolBar(MakeToolBar(2, L"X", L"g2", {L"x"}));
    QKToolBar unused = MakeToolBar(3, L"B", L"g1", {L"b"});
    unused.setInUse(FALSE);
    m_set.addToolBar(unused);
    m_set.addToolBar(MakeToolBar(4, L"C", L"g1", {L"c"}));
    // Differs from the group asked for only in case and is left out, so group names are compared
    // exactly.
    m_set.addToolBar(MakeToolBar(5, L"D", L"G1", {L"d"}));
    CCLSubSet subset;
    EXPECT_TRUE(subset.SetQKToolBarSet(&m_set, L"g1", m_images.Folder().c_str()));
    ASSERT_EQ(subset.GetItemCount(), 2u);
    EXPECT_EQ(subset.GetToolBar(0)->getName(), L"A");
    EXPECT_EQ(subset.GetToolBar(1)->getName(), L"C") << "not adjacent in the set, still one group";
    // An index past the last toolbar gives null for the toolbar and for its strip alike.
    EXPECT_EQ(subset.GetToolBar(2), nullptr);
    EXPECT_EQ(subset.GetImageList_n(5), nullptr);
    // The starting 99 doesn't matter: the search runs from the beginning and stores the position
    // within the sub-set, 1 for C, though C is fourth in the set. After a miss the number equals
    // the item count, 2.
    DWORD i = 99;
    EXPECT_EQ(subset.GetToolBarNo(L"C", i), m_set.getToolBarByName(L"C"));
    EXPECT_EQ(i, 1u);
    EXPECT_EQ(subset.GetToolBarNo(L"B", i), nullptr) << "not in use";
    EXPECT_EQ(i, 2u);

    CCLSubSet none;
    QKToolBar alone = MakeToolBar(6, L"E", L"g3", {L"e"});
    alone.setInUse(FALSE);
    m_set.addToolBar(alone);
    none.SetQKToolBarSet(&m_set, L"g3", m_images.Folder().c_str());
    EXPECT_EQ(none.GetItemCount(), 0u);
    EXPECT_EQ(MakeCarrier(none)->GetCount(), 0) << "a group of toolbars not in use gives no buttons";
    subset.ClearQKToolBarSet();
    EXPECT_EQ(subset.GetItemCount(), 0u);
    EXPECT_EQ(subset.GetQKToolBarSet(), nullptr);
    EXPECT_TRUE(subset.GetGroup().IsEmpty());
}

TEST_F(CarrierTest, ASeparatorToolbarTakesANumberAndNoPicture)
{
    // Commands count every toolbar, pictures only the real ones. From 0xE910 the separator uses up
    // 0xE911, so B gets command 0xE912 but image 1.
    for (const wchar_t* name : {L"A", L"@t@Separator@", L"B"}) {
        QKToolBar bar = MakeToolBar(0, name, L"g", {L"x"});
        // The separator is given a file name as well; the count of two images below shows that it
        // is passed over and gets no empty picture either.
        bar.setIconFile(QKToolBar::lookNormal, std::wstring(name) + L".bmp");
        m_set.addToolBar(bar);
    }
    WriteBmp(m_images.File(L"A.bmp"), 16, 16, [](int, int) { return RGB(255, 0, 0); });
    WriteBmp(m_images.File(L"B.bmp"), 16, 16, [](int, int) { return RGB(0, 0, 255); });
    CCLSubSet subset;
    subset.SetQKToolBarSet(&m_set, L"g", m_images.Folder().c_str());
    CCLToolBarCarrier* carrier = MakeCarrier(subset, 0xE910);
    CString text;
    carrier->GetWindowText(text);
    EXPECT_EQ(text, CString(L"g"));
    ASSERT_EQ(carrier->GetCount(), 3);
    struct Expected
    {
        int command;
        BYTE style;
        int image;
    };
    const Expected expected[] = {
        {0xE910, TBSTYLE_BUTTON, 0}, {0, TBSTYLE_SEP, -1}, {0xE912, TBSTYLE_BUTTON, 1}};
    for (int i = 0; i < 3; ++i) {
        TBBUTTON b{};
        carrier->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        EXPECT_EQ(b.idCommand, expected[i].command) << i;
        // TBSTYLE_BUTTON is zero, so masking with the separator bit gives exactly the expected
        // style for both kinds.
        EXPECT_EQ(b.fsStyle & TBSTYLE_SEP, expected[i].style) << i;
        if (expected[i].image >= 0) {
            EXPECT_EQ(b.iBitmap, expected[i].image) << i;
        }
        // The number is also stored in the toolbar itself, with 0 for the separator, so the set
        // and the control agree.
        EXPECT_EQ(m_set.getToolBar(i)->getCommand(), static_cast<DWORD>(expected[i].command)) << i;
    }
    EXPECT_EQ(subset.GetImageList_n()->GetImageCount(), 2);
    EXPECT_EQ(ImageColour(subset.GetImageList_n(), 1), RGB(0, 0, 255));
    // The buttons fit the pictures, and each button with a command has the toolbar's title as its tip.
    CRect r;
    carrier->GetItemRect(0, &r);
    // A picture 16 pixels high gives a button of 23, that is 7 pixels more; the width may be
    // larger.
    EXPECT_EQ(r.Height(), 23);
    EXPECT_GE(r.Width(), 23);
    EXPECT_EQ(carrier->GetTips().GetToolCount(), 2);
    CString tip;
    carrier->GetTips().GetText(tip, carrier, 0xE912);
    EXPECT_EQ(tip, CString(L"Title of B"));
}

TEST_F(CarrierTest, AnUnreadablePictureKeepsTheLaterOnesInStep)
{
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    // Toolbar 0's picture is missing, 2's is not a picture at all, 1 and 3 are fine; the hot look of
    // toolbar 3 is not named.
    for (int t = 0; t < 4; ++t) {
        QKToolBar bar = MakeToolBar(t, L"T" + std::to_wstring(t), L"g", {L"x"});
        bar.setIconFile(QKToolBar::lookNormal, L"icon" + std::to_wstring(t) + L".bmp");
        // Leaves the last toolbar without a hot file name, so the hot list has to fill a place for
        // an unnamed picture as well as for unreadable ones.
        if (t != 3)
            bar.setIconFile(QKToolBar::lookHot, L"icon" + std::to_wstring(t) + L".bmp");
        m_set.addToolBar(bar);
        if (t == 1 || t == 3)
            WriteBmp(m_images.File(L"icon" + std::to_wstring(t) + L".bmp"), 12, 12,
                     [&](int, int) { return colours[t]; });
    }
    if (FILE* f = std::fopen(std::filesystem::path(m_images.File(L"icon2.bmp")).string().c_str(), "wb")) {
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    CCLSubSet subset;
    subset.SetQKToolBarSet(&m_set, L"g", m_images.Folder().c_str());
    CImageList* normal = subset.GetImageList_n();
    // Two files can be read, yet there are four images: each failure takes up an empty place, so
    // image i belongs to toolbar i. Were failures skipped, toolbar 3 would show image 1 or
    // nothing.
    ASSERT_EQ(normal->GetImageCount(), 4);
    EXPECT_EQ(ImageColour(normal, 1), colours[1]);
    EXPECT_EQ(ImageColour(normal, 3), colours[3]) << "the last toolbar keeps its own picture";
    EXPECT_EQ(ImageColour(normal, 0), RGB(255, 255, 255)) << "an empty picture in the missing one's place";
    EXPECT_EQ(ImageColour(normal, 2), RGB(255, 255, 255));
    CImageList* hot = subset.GetImageList_h();
    EXPECT_EQ(hot->GetImageCount(), 4);
    EXPECT_EQ(ImageColour(hot, 1), colours[1]);
}

TEST_F(CarrierTest, AStripIsCutIntoOneImagePerRealButton)
{
    // Three of the five entries are real buttons. The strip is 60 pixels wide, so each image gets
    // 60 / 3 = 20, and z, at index 4 in the toolbar, takes image 2.
    QKToolBar bar = MakeToolBar(1, L"T", L"g", {L"x", L"@b@Empty@", L"y", L"@b@Separator@", L"z"});
    bar.setStripFile(QKToolBar::lookNormal, L"strip.bmp");
    m_set.addToolBar(bar);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    WriteBmp(m_images.File(L"strip.bmp"), 3 * 20, 18, [&](int x, int) { return colours[x / 20]; });
    CCLSubSet subset;
    subset.SetQKToolBarSet(&m_set, L"g", m_images.Folder().c_str());
    // With an index the call gives the strip for the buttons of that toolbar; without one it gives
    // the list holding one picture per toolbar.
    CImageList* strip = subset.GetImageList_n(0);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetImageCount(), 3);
    int cx = 0, cy = 0;
    strip->GetIconSize(&cx, &cy);
    EXPECT_EQ(CSize(cx, cy), CSize(20, 18));
    EXPECT_EQ(ImageColour(strip, 2), colours[2]);
    EXPECT_EQ(subset.GetImageList_h(0), nullptr) << "no hot strip named";
}

TEST_F(CarrierTest, AFolderWithoutItsSeparatorFindsNoPictures)
{
    QKToolBar bar = MakeToolBar(1, L"T", L"g", {L"x"});
    bar.setIconFile(QKToolBar::lookNormal, L"i.bmp");
    bar.setStripFile(QKToolBar::lookNormal, L"i.bmp");
    m_set.addToolBar(bar);
    m_set.addToolBar(MakeToolBar(2, L"U", L"g", {L"y"}));
    WriteBmp(m_images.File(L"i.bmp"), 16, 16, [](int, int) { return RGB(1, 2, 3); });
    std::wstring folder = m_images.Folder();
    // The folder and the file name are joined as they stand, so without the trailing separator the
    // path names no existing file.
    folder.pop_back();
    CCLSubSet subset;
    subset.SetQKToolBarSet(&m_set, L"g", folder.c_str());
    // When not one picture of the group can be read, no list is created at all, unlike the case
    // where a readable one makes empty places worthwhile.
    EXPECT_EQ(subset.GetImageList_n()->GetSafeHandle(), nullptr);
    EXPECT_EQ(subset.GetImageList_n(0), nullptr);
    EXPECT_EQ(MakeCarrier(subset)->GetCount(), 2) << "buttons without pictures";
}

// Adds a carrier and its copy over one sub-set. Toolbar A holds a repeated name and two separator
// markers, so lookups by name have more than one candidate.
class CarrierNamesTest : public CarrierTest
{
protected:
    void SetUp() override
    {
        CarrierTest::SetUp();
        // A fatal failure in the base only returns from the base, so it must be checked before the
        // frame and the set are used.
        if (HasFatalFailure())
            return;
        m_set.addToolBar(MakeToolBar(1, L"A", L"g", {L"dup", L"@b@Separator@", L"dup", L"@b@Separator@"}));
        m_set.addToolBar(MakeToolBar(2, L"B", L"g", {L"b"}));
        subset.SetQKToolBarSet(&m_set, L"g", m_images.Folder().c_str());
        carrier = MakeCarrier(subset);
        // The copy starts with first command 0 and a window id of its own; joining it to the
        // carrier is what gives it the carrier's numbers.
        copy = MakeCarrier(subset, 0, 0xE87F + 5);
        ASSERT_TRUE(carrier->SetToolBarEmulator(copy));
    }
    // As a member it outlives TearDown, and so the carriers that show it.
    CCLSubSet subset;
    CCLToolBarCarrier* carrier = nullptr;
    CCLToolBarCarrier* copy = nullptr;
};

TEST_F(CarrierNamesTest, TheCopyShowsTheSameButtonsWithTheSameCommands)
{
    EXPECT_EQ(carrier->GetToolBarEmulator(), copy);
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->GetItemID(1), 0xE901u);
    EXPECT_EQ(copy->GetFirstID(), 0xE900u);
    // Passing null parts the two: the former copy loses its sub-set and its window text, while the
    // carrier remains usable.
    EXPECT_TRUE(carrier->SetToolBarEmulator(nullptr));
    EXPECT_EQ(copy->GetSubSet(), nullptr) << "the previous copy forgets the sub-set";
    CString text;
    copy->GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(CarrierNamesTest, ToolbarsAreEnabledAndHiddenHereAndOnTheCopy)
{
    // An unknown name is reported by FALSE. For a known one the change is written to the toolbar
    // in the set and shown on both controls; B is second, hence command 0xE901.
    EXPECT_FALSE(carrier->EnableToolBar(L"nobody", FALSE));
    ASSERT_TRUE(carrier->EnableToolBar(L"B", FALSE));
    EXPECT_EQ(m_set.getToolBarByName(L"B")->getEnabled(), 0);
    EXPECT_FALSE(carrier->GetToolBarCtrl().IsButtonEnabled(0xE901));
    EXPECT_FALSE(copy->GetToolBarCtrl().IsButtonEnabled(0xE901));
    ASSERT_TRUE(carrier->HideToolBar(L"A", TRUE));
    EXPECT_EQ(m_set.getToolBarByName(L"A")->getVisible(), 0);
    EXPECT_TRUE(carrier->GetToolBarCtrl().IsButtonHidden(0xE900));
    EXPECT_TRUE(copy->GetToolBarCtrl().IsButtonHidden(0xE900));
    ASSERT_TRUE(carrier->HideToolBar(L"A", FALSE));
    EXPECT_FALSE(copy->GetToolBarCtrl().IsButtonHidden(0xE900));
}

TEST_F(CarrierNamesTest, ButtonsByNameMarkersMeanEveryOne)
{
    // A's buttons are dup, separator, dup, separator at 0 to 3. Hiding by the marker name reaches
    // 1 and 3, while dup reaches only 0.
    QKToolBar* a = m_set.getToolBarByName(L"A");
    ASSERT_TRUE(carrier->HideToolBarButton(L"A", L"@b@Separator@", TRUE));
    EXPECT_EQ(a->getButton(1)->getVisible(), 0);
    EXPECT_EQ(a->getButton(3)->getVisible(), 0);
    ASSERT_TRUE(carrier->HideToolBarButton(L"A", L"dup", TRUE));
    EXPECT_EQ(a->getButton(0)->getVisible(), 0);
    EXPECT_EQ(a->getButton(2)->getVisible(), 1) << "only the first of another name";
    ASSERT_TRUE(carrier->EnableToolBarButton(L"A", L"dup", FALSE));
    EXPECT_EQ(a->getButton(0)->getEnabled(), 0);
    EXPECT_FALSE(carrier->EnableToolBarButton(L"A", L"none", FALSE));
    EXPECT_FALSE(carrier->EnableToolBarButton(L"nobody", L"dup", FALSE));
    // Here the number is also where the search begins: from 1 it passes over the first dup and
    // stops at the second, at index 2.
    DWORD i = 1;
    EXPECT_EQ(subset.GetToolBarButtonNo(L"A", L"dup", i), a->getButton(2));
    EXPECT_EQ(i, 2u);
    CCLToolBarCarrier empty;
    EXPECT_FALSE(empty.HideToolBarButton(L"A", L"dup", TRUE)) << "no sub-set";
}

} // namespace
