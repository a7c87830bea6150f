// UI schemas, bound to a frame and to a frame emulator alike: bars shown and hidden by schema with the
// user's choices remembered per schema, indicators with their tips, menus, the profile, the fixed limits
// and who destroys a schema's menu.

#include "data/frames_ids.h"
#include "support/CtrlkitStarted.h"
#include "support/ScopedSettingsFolders.h"

#include <afx/CMenu.h>
#include <afx/CStatusBar.h>
#include <afx/afxwin.h>
#include <ctrlkit/CCLApp.h>
#include <ctrlkit/CCLFrameEmulator.h>
#include <ctrlkit/CCLFrameWnd.h>
#include <ctrlkit/CCLSchemaMan.h>
#include <platform/ctlstatusbar.h>
#include <platform/menus.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using platform::testing::PumpUntilIdle;

class TestApp : public CCLApp
{
};

// The smallest usable control bar: no content, a fixed size and an empty `OnUpdateCmdUI`, which
// `CControlBar` leaves to its derived classes. The tests only need something that can be shown and
// hidden.
class PlainBar : public CControlBar
{
public:
    BOOL Make(CWnd* pParent, UINT nID)
    {
        // Set before the window is created, because the bar's alignment has to be known by the
        // time the host first lays it out.
        m_dwStyle = CBRS_ALIGN_TOP;
        return CWnd::CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
    }
    // Asks for far more width than the host has, so the layout cuts it to the full width; only the
    // height of 10 really counts.
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(32767, 10); }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

// Opens the protected `Validate` to the tests and takes over the base constructors, including the
// one that starts with a schema number.
class TestSchemaMan : public CCLSchemaMan
{
public:
    using CCLSchemaMan::CCLSchemaMan;
    using CCLSchemaMan::Validate;
};

class TestFrame : public CCLFrameWnd
{
public:
    TestFrame() = default;
};

class TestEmulator : public CCLFrameEmulator
{
};

// The parameter of the whole suite: each `TEST_P` below runs once per kind of host and must give
// the same results for both.
enum class HostKind
{
    Frame,
    Emulator
};

// The ids must stay consecutive, since `Shown` turns the distance from `kA` into a letter.
const UINT kA = 0xE810, kB = 0xE811, kC = 0xE812;

// A frame or an emulator with bars A, B, C and a status bar.
class SchemaTest : public ::testing::TestWithParam<HostKind>
{
protected:
    // Builds the same set of bars under either host. The frame is itself the top-level window,
    // while the emulator is a child inside `m_top`; `m_hHost` holds the top-level window in both
    // cases, so `TearDown` has one handle to destroy.
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        m_app = std::make_unique<TestApp>();
        m_app->SetRegInfo(L"Quiltra Tests", L"Schemas", L"1.0", L"Comp");
        CWnd* pParent = nullptr;
        if (GetParam() == HostKind::Frame) {
            m_frame = new TestFrame;
            ASSERT_TRUE(m_frame->Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        CRect(20, 20, 520, 420)));
            m_hHost = m_frame->m_hWnd;
            pParent = m_frame;
        } else {
            ASSERT_TRUE(m_top.CreateEx(0, AfxRegisterWndClass(0), L"Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       CRect(20, 20, 520, 420), nullptr, 0));
            CRect rect(0, 0, 400, 300);
            ASSERT_TRUE(m_emu.Create(WS_CHILD | WS_VISIBLE, rect, &m_top));
            m_hHost = m_top.m_hWnd;
            pParent = &m_emu;
        }
        // Indexing the map creates the bar in place. Map nodes don't move, so the pointers handed
        // to the host stay good as further bars are added.
        for (UINT id : {kA, kB, kC}) {
            ASSERT_TRUE(m_bars[id].Make(pParent, id));
            // A control bar adds itself to its parent's list when that parent is a frame window.
            // The emulator isn't one and has to be told about each bar.
            if (GetParam() == HostKind::Emulator)
                m_emu.AddControlBar(&m_bars[id]);
        }
        ASSERT_TRUE(m_status.Create(pParent));
        if (GetParam() == HostKind::Emulator)
            m_emu.AddControlBar(&m_status);
        PumpUntilIdle();
    }
    // The order matters: the schema manager goes while the host it is bound to still exists, then
    // the windows, then the temporary handle maps, and the app object last.
    void TearDown() override
    {
        m_schemas.reset();
        if (::IsWindow(m_hHost))
            ::DestroyWindow(m_hHost);
        PumpUntilIdle();
        AfxDeleteTempMaps();
        m_app.reset();
    }

    // Created and bound on the first call; later calls in the same test return the same manager.
    // By then `SetUp` has given the host all its bars.
    TestSchemaMan& Schemas()
    {
        if (!m_schemas) {
            m_schemas = std::make_unique<TestSchemaMan>();
            Bind(*m_schemas);
        }
        return *m_schemas;
    }
    // `Create` has one overload for frames and one for emulators, so the host kind decides which
    // is tested. It also serves managers a test makes for itself.
    void Bind(CCLSchemaMan& man)
    {
        if (GetParam() == HostKind::Frame)
            EXPECT_TRUE(man.Create(m_frame));
        else
            EXPECT_TRUE(man.Create(&m_emu));
    }
    // What the user does from the View menu.
    void UserShows(UINT id, bool show)
    {
        if (GetParam() == HostKind::Frame)
            m_frame->ShowControlBar(&m_bars[id], show, FALSE);
        else
            m_emu.ShowControlBar(&m_bars[id], show, FALSE);
    }
    // Gives the visible bars as letters, for example "AC" when only B is hidden, since 'A' +
    // (0xE812 - 0xE810) is 'C'. It reads the style bit of the bar itself, so the visibility of the
    // windows around it plays no part.
    std::string Shown()
    {
        PumpUntilIdle(); // a frame shows and hides at its next layout
        std::string shown;
        for (UINT id : {kA, kB, kC})
            if (m_bars[id].GetStyle() & WS_VISIBLE)
                shown += static_cast<char>('A' + (id - kA));
        return shown;
    }
    // The emulator is a child window, and a child window can't carry a menu bar, so it is asked
    // for the menu it keeps instead of the window.
    HMENU HostMenu() const
    {
        return GetParam() == HostKind::Frame ? ::GetMenu(m_frame->m_hWnd) : m_emu.GetMainMenu();
    }
    // The message takes the pane in the low word and the buffer size in the high word, and 256
    // matches the array. The buffer starts out zeroed, so a pane without a tip gives an empty
    // string.
    std::wstring PaneTip(int i)
    {
        wchar_t text[256] = {};
        m_status.SendMessage(SB_GETTIPTEXTW, MAKEWPARAM(i, 256), reinterpret_cast<LPARAM>(text));
        return text;
    }

    // First member, so it is constructed before the app and destroyed after everything else in the
    // fixture.
    ScopedSettingsFolders m_folders;
    std::unique_ptr<TestApp> m_app;
    // A plain pointer without a delete: a frame window object deletes itself once its window is
    // destroyed.
    TestFrame* m_frame = nullptr;
    CWnd m_top;
    TestEmulator m_emu;
    HWND m_hHost = nullptr;
    std::map<UINT, PlainBar> m_bars;
    CStatusBar m_status;
    std::unique_ptr<TestSchemaMan> m_schemas;
};

// The last argument names each run after its host, so a failure reads `.../Frame` or
// `.../Emulator` instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Hosts, SchemaTest, ::testing::Values(HostKind::Frame, HostKind::Emulator),
                         [](const auto& info) {
                             return std::string(info.param == HostKind::Frame ? "Frame" : "Emulator");
                         });

TEST_P(SchemaTest, EachSchemaRemembersWhatTheUserShowed)
{
    TestSchemaMan& man = Schemas();
    man.AddToolBar(1, kA, 1);
    man.AddToolBar(1, kB, 0);
    man.AddToolBar(2, kC, 1);
    ASSERT_TRUE(man.SetUISchema(1));
    EXPECT_EQ(Shown(), "A");
    UserShows(kB, true);
    ASSERT_TRUE(man.SetUISchema(2));
    EXPECT_EQ(Shown(), "C");
    // Asked while schema 2 is current. B was added to schema 1 with flag 0, so the 1 can only have
    // been recorded from the bar's state when schema 1 was left.
    EXPECT_EQ(man.IsBarInSchemaVisible(1, kB), 1u);
    ASSERT_TRUE(man.SetUISchema(1));
    EXPECT_EQ(Shown(), "AB");
    EXPECT_EQ(man.GetUISchema(), 1u);

    // No schema: every listed bar goes.
    ASSERT_TRUE(man.SetUISchema(CCLSchemaMan::kNoSchema));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(man.GetUISchema(), CCLSchemaMan::kNoSchema);
}

TEST_P(SchemaTest, ABarInTwoSchemasKeepsAFlagInEach)
{
    TestSchemaMan& man = Schemas();
    man.AddToolBar(0, kA, 1);
    man.AddToolBar(1, kA, 1);
    man.AddToolBar(1, kB, 1);
    man.AddToolBar(2, kC, 1);
    ASSERT_TRUE(man.SetUISchema(1));
    EXPECT_EQ(Shown(), "AB");
    // Leaving schema 1 while A is visible: hiding A for schema 0's sake must not make schema 1
    // remember it hidden.
    ASSERT_TRUE(man.SetUISchema(2));
    EXPECT_EQ(man.IsBarInSchemaVisible(1, kA), 1u);
    ASSERT_TRUE(man.SetUISchema(1));
    EXPECT_EQ(Shown(), "AB");

    UserShows(kA, false);
    // The user's choice belongs to schema 1 alone. A goes back up here because schema 0 still has
    // its own flag of 1, and it is down again on the return to schema 1.
    ASSERT_TRUE(man.SetUISchema(0));
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(man.IsBarInSchemaVisible(1, kA), 0u);
    EXPECT_EQ(man.IsBarInSchemaVisible(0, kA), 1u);
    ASSERT_TRUE(man.SetUISchema(1));
    EXPECT_EQ(Shown(), "B");
}

TEST_P(SchemaTest, TheStatusBarTakesTheSchemasIndicatorsAndTips)
{
    TestSchemaMan& man = Schemas();
    man.AddIndicator(1, ID_SEPARATOR, IDS_TEST_TIP_LINE);
    man.AddIndicator(1, IDS_TEST_LINE, IDS_TEST_TIP_COLUMN);
    // A missing tip string doesn't cost the pane: the count is still 3, and only the tip is empty.
    man.AddIndicator(1, IDS_TEST_COLUMN, 4998); // names no string
    man.AddIndicator(2, ID_INDICATOR_CAPS, IDS_TEST_TIP_LINE);
    ASSERT_TRUE(man.SetUISchema(1));
    ASSERT_EQ(m_status.GetCount(), 3);
    EXPECT_EQ(m_status.GetItemID(1), static_cast<UINT>(IDS_TEST_LINE));
    EXPECT_EQ(PaneTip(0), L"The line of the caret");
    EXPECT_EQ(PaneTip(1), L"The column of the caret");
    EXPECT_EQ(PaneTip(2), L"");
    EXPECT_TRUE(man.IsIndicatorInCurentSchema(IDS_TEST_COLUMN));
    EXPECT_FALSE(man.IsIndicatorInSchema(2, IDS_TEST_COLUMN));

    ASSERT_TRUE(man.SetUISchema(2));
    // A schema replaces the panes instead of adding to them, so the count drops from 3 to 1.
    ASSERT_EQ(m_status.GetCount(), 1);
    EXPECT_EQ(m_status.GetItemID(0), static_cast<UINT>(ID_INDICATOR_CAPS));

    // No schema keeps the status bar as it is.
    ASSERT_TRUE(man.SetUISchema(CCLSchemaMan::kNoSchema));
    EXPECT_EQ(m_status.GetCount(), 1);
}

TEST_P(SchemaTest, TheSchemasMenuBecomesTheHostsMenu)
{
    TestSchemaMan& man = Schemas();
    EXPECT_EQ(man.GetMainMenu(), nullptr); // before any schema
    ASSERT_TRUE(man.AddMenu(1, IDR_TEST_SCHEMA_A));
    ASSERT_TRUE(man.AddMenu(2, IDR_TEST_SCHEMA_B));
    EXPECT_FALSE(man.AddMenu(3, 4997)); // no such menu
    EXPECT_EQ(man.GetMenu(3), nullptr);
    // Kept as raw handles, so that they can still be compared and passed to `IsMenu` after the
    // menu objects behind them are gone.
    const HMENU a = man.GetMenu(1)->GetSafeHmenu();
    const HMENU b = man.GetMenu(2)->GetSafeHmenu();

    ASSERT_TRUE(man.SetUISchema(1));
    EXPECT_EQ(HostMenu(), a);
    EXPECT_EQ(man.GetMainMenu()->GetSafeHmenu(), a);
    EXPECT_TRUE(man.IsMenuInCurentSchema(a));
    EXPECT_FALSE(man.IsMenuInSchema(2, a));
    // The failed `AddMenu` above left schema 3 empty, yet switching to it succeeds.
    ASSERT_TRUE(man.SetUISchema(3)); // no menu: the present one stays
    EXPECT_EQ(HostMenu(), a);
    ASSERT_TRUE(man.SetUISchema(CCLSchemaMan::kNoSchema));
    EXPECT_EQ(HostMenu(), a);
    ASSERT_TRUE(man.SetUISchema(2));
    EXPECT_EQ(HostMenu(), b);

    // A new menu for the schema that shows takes the old one's place there.
    ASSERT_TRUE(man.AddMenu(2, IDR_TEST_SCHEMA_A));
    const HMENU b2 = man.GetMenu(2)->GetSafeHmenu();
    EXPECT_EQ(HostMenu(), b2);
    EXPECT_FALSE(::IsMenu(b));
}

TEST_P(SchemaTest, SettingsKeepEverySchemasFlags)
{
    TestSchemaMan& man = Schemas();
    man.AddToolBar(1, kA, 1);
    man.AddToolBar(1, kB, 0);
    man.AddToolBar(1, 0xE8FF, 1); // a bar the host does not have
    man.AddToolBar(4, kC, 1);     // never shown
    ASSERT_TRUE(man.SetUISchema(1));
    UserShows(kA, false);
    UserShows(kB, true);
    // No schema change happens between the user's choices and this call, so saving has to read the
    // current schema's bars itself to get A as 0 and B as 1.
    ASSERT_TRUE(man.SaveSettings(m_app.get()));
    // The item number is the bar's place in its schema's list. Item 2 of schema 1 was added with 1
    // but is stored as 0, because the host has no such bar to be visible. Schema 4 was never
    // current, so its flag goes out as given.
    struct Stored
    {
        const wchar_t* section;
        const wchar_t* value;
        int expected;
    } stored[] = {
        {L"Comp-Schema1", L"Item-0-State", 0},  {L"Comp-Schema1", L"Item-1-State", 1},
        {L"Comp-Schema1", L"Item-2-State", 0},  {L"Comp-Schema4", L"Item-0-State", 1},
        {L"Comp-Schema0", L"Item-0-State", -1}, // a schema without bars writes nothing
    };
    // The default of -1 marks a value that was never written, which tells it apart from a stored
    // 0.
    for (const Stored& s : stored)
        EXPECT_EQ(static_cast<int>(m_app->GetProfileInt(s.section, s.value, -1)), s.expected)
            << testing::PrintToString(std::wstring(s.section) + L"/" + s.value);

    // Read back into a fresh manager; a damaged value keeps the flag the program gave.
    m_app->WriteProfileInt(L"Comp-Schema4", L"Item-0-State", 9);
    // The bars are added in the same order as before, since stored values are matched by place.
    // The given flags for A and B are the opposite of the stored ones, so 0 and 1 below can only
    // come from the profile. C gets 0, which the stored 9 must not change.
    TestSchemaMan fresh;
    Bind(fresh);
    fresh.AddToolBar(1, kA, 1);
    fresh.AddToolBar(1, kB, 0);
    fresh.AddToolBar(4, kC, 0);
    ASSERT_TRUE(fresh.LoadSettings(m_app.get()));
    EXPECT_EQ(fresh.IsBarInSchemaVisible(1, kA), 0u);
    EXPECT_EQ(fresh.IsBarInSchemaVisible(1, kB), 1u);
    EXPECT_EQ(fresh.IsBarInSchemaVisible(4, kC), 0u);

    // Both directions need a bound host, and saving needs an app to write to as well.
    TestSchemaMan unbound;
    EXPECT_FALSE(unbound.LoadSettings(m_app.get()));
    EXPECT_FALSE(unbound.SaveSettings(m_app.get()));
    EXPECT_FALSE(fresh.SaveSettings(nullptr));
}

TEST_P(SchemaTest, NumbersBeyondTheFixedCountsAreRefused)
{
    TestSchemaMan& man = Schemas();
    // Before any schema is current, the current-schema queries find nothing.
    EXPECT_FALSE(man.IsBarInCurentSchema(kA));
    EXPECT_EQ(man.IsBarInCurentSchemaVisible(kA), 0u);
    EXPECT_FALSE(man.IsIndicatorInCurentSchema(ID_SEPARATOR));
    EXPECT_FALSE(man.IsMenuInCurentSchema(nullptr));
    EXPECT_EQ(man.GetMainMenu(), nullptr);

    // Fills the schema to its limit with distinct ids the host doesn't have; adding a bar doesn't
    // require that it exists. The next one must be refused and leave no trace in the list.
    for (UINT i = 0; i < CCLSchemaMan::kBarsPerSchema; ++i)
        ASSERT_TRUE(man.AddToolBar(5, 0xE900 + i, 0));
    EXPECT_FALSE(man.AddToolBar(5, kA, 1));
    EXPECT_FALSE(man.IsBarInSchema(5, kA));
    for (UINT i = 0; i < CCLSchemaMan::kIndicatorsPerSchema; ++i)
        ASSERT_TRUE(man.AddIndicator(5, 0xEA00 + i, 0));
    EXPECT_FALSE(man.AddIndicator(5, ID_INDICATOR_CAPS, 0));
    EXPECT_FALSE(man.IsIndicatorInSchema(5, ID_INDICATOR_CAPS));

    // Schema numbers count from 0, so `kSchemas` itself is the first one out of range. `kNoSchema`
    // is refused here too: `SetUISchema` accepts it, but nothing can be added to it.
    const UINT beyond[] = {CCLSchemaMan::kSchemas, 1000, CCLSchemaMan::kNoSchema};
    for (UINT s : beyond) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(man.AddToolBar(s, kA, 1));
        EXPECT_FALSE(man.AddIndicator(s, ID_SEPARATOR, 0));
        EXPECT_FALSE(man.AddMenu(s, IDR_TEST_SCHEMA_A));
        EXPECT_FALSE(man.IsBarInSchema(s, kA));
        EXPECT_EQ(man.IsBarInSchemaVisible(s, kA), 0u);
        EXPECT_EQ(man.GetMenu(s), nullptr);
    }
    ASSERT_TRUE(man.SetUISchema(2));
    EXPECT_FALSE(man.SetUISchema(CCLSchemaMan::kSchemas));
    // A refused switch leaves the current schema as it was.
    EXPECT_EQ(man.GetUISchema(), 2u);

    // Nothing bound, or a second binding of both kinds.
    TestSchemaMan unbound(3);
    // The number given to the constructor is reported at once, even with no host bound.
    EXPECT_EQ(unbound.GetUISchema(), 3u);
    EXPECT_FALSE(unbound.SetUISchema(1));
    // Can live on the stack only because it never gets a window; a frame with one would delete
    // itself when that window is destroyed.
    TestFrame frame; // no window needed to be bound
    TestEmulator emu, other;
    EXPECT_TRUE(unbound.Create(&emu));
    EXPECT_TRUE(unbound.Create(&other)); // one kind bound: rebinding it is allowed
    EXPECT_TRUE(unbound.Create(&frame));
    EXPECT_FALSE(unbound.Create(&emu)); // both bound
    EXPECT_FALSE(unbound.Create(&frame));
}

// Schema 7 is never made current, so the check must go through the lists of all schemas. A single
// id the host doesn't have is enough to make it fail.
TEST_P(SchemaTest, ValidateFindsEveryListedBar)
{
    TestSchemaMan& man = Schemas();
    man.AddToolBar(1, kA, 1);
    man.AddToolBar(7, kC, 1);
    ASSERT_TRUE(man.AddMenu(7, IDR_TEST_SCHEMA_A));
    EXPECT_TRUE(man.Validate());
    man.AddToolBar(7, 0xE8FE, 1);
    EXPECT_FALSE(man.Validate());
}

// Stands outside the fixture because the order in which manager and emulator are destroyed is the
// subject here. Each block sets that order with its scopes and keeps the menu handle in a variable
// that outlives the menu's owner.
TEST(SchemaMenus, AnEmulatorAndItsSchemasDestroyEachMenuOnce)
{
    EnsureCtrlkitStarted();
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"Top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300),
                             nullptr, 0));
    CRect rect(0, 0, 200, 200);

    // The manager goes first: the emulator lets go of the menu it showed.
    {
        TestEmulator emu;
        ASSERT_TRUE(emu.Create(WS_CHILD | WS_VISIBLE, rect, &top));
        HMENU shown = nullptr;
        {
            CCLSchemaMan man;
            ASSERT_TRUE(man.Create(&emu));
            ASSERT_TRUE(man.AddMenu(0, IDR_TEST_SCHEMA_A));
            ASSERT_TRUE(man.SetUISchema(0));
            shown = emu.GetMainMenu();
            ASSERT_EQ(shown, man.GetMenu(0)->GetSafeHmenu());
        }
        // The inner scope has just destroyed the manager and the menu with it, so the emulator
        // must not go on returning a dead handle.
        EXPECT_FALSE(::IsMenu(shown));
        EXPECT_EQ(emu.GetMainMenu(), nullptr);
        emu.DestroyWindow();
    }

    // The emulator goes first: the menu stays the manager's until it is destroyed.
    {
        // Declared outside the emulator's scope, so it outlives the host it is bound to.
        CCLSchemaMan man;
        HMENU shown = nullptr;
        {
            TestEmulator emu;
            ASSERT_TRUE(emu.Create(WS_CHILD | WS_VISIBLE, rect, &top));
            ASSERT_TRUE(man.Create(&emu));
            ASSERT_TRUE(man.AddMenu(0, IDR_TEST_SCHEMA_A));
            ASSERT_TRUE(man.SetUISchema(0));
            shown = emu.GetMainMenu();
        }
        EXPECT_TRUE(::IsMenu(shown));
        EXPECT_FALSE(man.SetUISchema(0)); // the emulator is gone
        // `Destroy` gives up the menus without waiting for the destructor and also resets the
        // current schema.
        man.Destroy();
        EXPECT_FALSE(::IsMenu(shown));
        EXPECT_EQ(man.GetUISchema(), CCLSchemaMan::kNoSchema);
    }

    // Copies share the menus; the last one to go destroys them.
    {
        // No host is bound in this block; a manager can load and hold menus without one.
        auto first = std::make_unique<CCLSchemaMan>(0u);
        ASSERT_TRUE(first->AddMenu(0, IDR_TEST_SCHEMA_B));
        const HMENU menu = first->GetMenu(0)->GetSafeHmenu();
        // The copy has the very same handle and not a duplicate, so the menu must survive `first`
        // and go only when the copy lets go of it.
        CCLSchemaMan copy(*first);
        EXPECT_EQ(copy.GetMenu(0)->GetSafeHmenu(), menu);
        first.reset();
        EXPECT_TRUE(::IsMenu(menu));
        copy.Destroy();
        EXPECT_FALSE(::IsMenu(menu));
    }
    top.DestroyWindow();
    PumpUntilIdle();
}

} // namespace
