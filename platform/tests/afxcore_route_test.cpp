// The command route of message maps: which handler gets a command, an update and a notification, from
// which target; ranges, handlers that decline, base maps and update states.

#include <afx/afxwin.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

// A target that handles some commands itself and offers the rest to the next one, as a view hands a
// command to its document and a frame to the application.
class ChainTarget : public CCmdTarget
{
public:
    ChainTarget(const char* name, ChainTarget* next) : m_name(name), m_next(next) {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override
    {
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pInfo))
            return TRUE;
        return m_next && m_next->OnCmdMsg(nID, nCode, pExtra, pInfo);
    }

    std::string m_name;
    ChainTarget* m_next;
};

class FirstTarget : public ChainTarget
{
public:
    using ChainTarget::ChainTarget;
    BOOL m_declineEx = TRUE;

protected:
    void OnOne() { g_calls.push_back("first:one"); }
    BOOL OnTwoEx(UINT nID)
    {
        g_calls.push_back("first:two-ex " + std::to_string(nID));
        return !m_declineEx;
    }
    void OnRange(UINT nID) { g_calls.push_back("first:range " + std::to_string(nID)); }
    void OnUpdateOne(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdatePassOn(CCmdUI* pCmdUI)
    {
        g_calls.push_back("first:update-pass");
        pCmdUI->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(FirstTarget, ChainTarget)
    ON_COMMAND(100, OnOne)
    ON_COMMAND_EX(200, OnTwoEx)
    ON_COMMAND_RANGE(300, 309, OnRange)
    ON_UPDATE_COMMAND_UI(100, OnUpdateOne)
    ON_UPDATE_COMMAND_UI(500, OnUpdatePassOn)
END_MESSAGE_MAP()
// clang-format on

class LastTarget : public ChainTarget
{
public:
    using ChainTarget::ChainTarget;

protected:
    void OnTwo() { g_calls.push_back("last:two"); }
    void OnFive() { g_calls.push_back("last:five"); }
    void OnUpdateFive(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(LastTarget, ChainTarget)
    ON_COMMAND(200, OnTwo)
    ON_COMMAND(500, OnFive)
    ON_UPDATE_COMMAND_UI(500, OnUpdateFive)
END_MESSAGE_MAP()
// clang-format on

// A derived class whose own entry wins over its base's, and that inherits the rest.
class DerivedTarget : public FirstTarget
{
public:
    using FirstTarget::FirstTarget;

protected:
    void OnOneAgain() { g_calls.push_back("derived:one"); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(DerivedTarget, FirstTarget)
    ON_COMMAND(100, OnOneAgain)
END_MESSAGE_MAP()
// clang-format on

class RouteTest : public ::testing::Test
{
protected:
    void SetUp() override { g_calls.clear(); }
    LastTarget last{"last", nullptr};
    FirstTarget first{"first", &last};
};

TEST_F(RouteTest, EachCommandReachesTheFirstTargetThatMapsIt)
{
    struct Case
    {
        UINT id;
        BOOL handled;
        std::vector<std::string> calls;
    };
    std::vector<Case> cases = {
        {100, TRUE, {"first:one"}},
        // The handler that declines leaves the command to the next target.
        {200, TRUE, {"first:two-ex 200", "last:two"}},
        {300, TRUE, {"first:range 300"}},
        {309, TRUE, {"first:range 309"}},
        {310, FALSE, {}},
        {500, TRUE, {"last:five"}},
        {999, FALSE, {}},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        EXPECT_EQ(first.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr), c.handled) << c.id;
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
}

TEST_F(RouteTest, AHandlerThatAcceptsEndsTheRoute)
{
    first.m_declineEx = FALSE;
    EXPECT_TRUE(first.OnCmdMsg(200, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:two-ex 200"}));
}

TEST_F(RouteTest, HandlerInfoTellsWhoWouldHandleWithoutCalling)
{
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(first.OnCmdMsg(500, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &last);
    ASSERT_NE(info.pEntry, nullptr);
    EXPECT_EQ(info.pEntry->nID, 500u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(RouteTest, UpdatesFollowTheRouteAndMayPassOn)
{
    CTestCmdUI one;
    one.m_nID = 100;
    EXPECT_TRUE(first.OnCmdMsg(100, CN_UPDATE_COMMAND_UI, &one, nullptr));
    EXPECT_FALSE(one.m_bEnabled);

    // The first update handler asks to go on; the last target's then sets the check.
    CTestCmdUI five;
    five.m_nID = 500;
    EXPECT_TRUE(first.OnCmdMsg(500, CN_UPDATE_COMMAND_UI, &five, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:update-pass"}));
    EXPECT_EQ(five.m_nCheck, 1);
}

TEST_F(RouteTest, DoUpdateDisablesCommandsWithoutHandler)
{
    struct Case
    {
        UINT id;
        BOOL disableIfNoHandler;
        BOOL enabled;
    };
    // 200 has a handler but no update handler; 777 has neither; 100's update handler disables it.
    std::vector<Case> cases = {
        {200, TRUE, TRUE}, {777, TRUE, FALSE}, {777, FALSE, TRUE}, {100, TRUE, FALSE}, {100, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        CTestCmdUI state;
        state.m_nID = c.id;
        state.DoUpdate(&first, c.disableIfNoHandler);
        EXPECT_EQ(state.m_bEnabled, c.enabled) << c.id << " " << c.disableIfNoHandler;
    }
}

TEST_F(RouteTest, ADerivedMapWinsAndInheritsTheRest)
{
    DerivedTarget derived{"derived", &last};
    EXPECT_TRUE(derived.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(derived.OnCmdMsg(305, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived:one", "first:range 305"}));
}

TEST_F(RouteTest, UnknownCodesFindNothing)
{
    // A code that names a message no entry is kept under (as a library's own update code does).
    EXPECT_FALSE(first.OnCmdMsg(100, static_cast<int>(0xBD1100FF), nullptr, nullptr));
    EXPECT_FALSE(first.OnCmdMsg(100, 0x7, nullptr, nullptr));
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
