// The update check: what it accepts from the server, when it asks, what the user sees, and closing the
// program while it runs. The server is one the test starts on the loopback address; the program's own
// version is that of its version block, 3.9.0.10123.

#include "support/AppTestSupport.h"
#include "support/DialogText.h"
#include "support/LoopbackServer.h"
#include "support/ScopedSettingsFolders.h"

#include "CUpdateCheck.h"
#include "CZevereApp.h"

#include <afx/CCommandLineInfo.h>
#include <afx/CFrameWnd.h>
#include <eqlib/EQUARION__GlobalsStorage.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/messages.h>
#include <platform/system.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using platform::testing::AnswerNextDialog;

namespace {

constexpr wchar_t kCaption[] = L"Equarion Quiltra Update";
constexpr DWORD kWorkerDeadline = 60000;

// The length is counted from the body, so the header fits whatever text a test sends.
std::string Ok(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Box
{
    std::wstring caption;
    std::wstring text;
};

class UpdateCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLibrariesStarted();
        app.SetRegInfo(L"Quiltra", L"Quiltra", L"3.9", L"Quiltra");
        getProjectGlobalsStorage()->setOption_Check4Updates(1);
    }
    // The check is stopped and its worker awaited before the app and the settings folders are
    // destroyed, since the worker may still be running when a test ends early. The option lives in
    // shared storage and is switched on again for the next test.
    void TearDown() override
    {
        CUpdateCheck::Stop();
        EXPECT_TRUE(CUpdateCheck::WaitForWorker(kWorkerDeadline));
        getProjectGlobalsStorage()->setOption_Check4Updates(1);
    }

    // Writes the server into the program's own settings, where the check looks for it. The port
    // comes from the running server, so this has to be called before Start.
    void UseServer(const LoopbackServer& server)
    {
        CString value;
        value.Format(L"127.0.0.1:%u", static_cast<unsigned>(server.Port()));
        app.SetCUParameter(CUpdateCheck::kSection, CUpdateCheck::kServerValue, value);
    }

    // The boxes the check shows once its worker has ended and its messages are handled.
    std::vector<Box> BoxesAfterWorker()
    {
        // The worker must have ended before the queue is drained: the loop below stops at the
        // first empty queue and would miss a message that came later.
        EXPECT_TRUE(CUpdateCheck::WaitForWorker(kWorkerDeadline));
        std::vector<Box> boxes;
        // The script has to be in place before messages are dispatched, because a message box
        // keeps DispatchMessage from returning until it is closed. The script notes the caption
        // and text, then posts the close that lets the box return.
        AnswerNextDialog([&boxes](HWND box) {
            boxes.push_back({WindowText(box), platform::testing::MessageBoxText(box)});
            ::PostMessage(box, WM_CLOSE, 0, 0);
        });
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
        // No box came: one of our own takes the script, so that it waits for nobody else.
        if (platform::testing::ScriptsPending()) {
            ::MessageBox(nullptr, L"", L"unused", MB_OK);
            // The box opened here was recorded by the same script, so it is taken out again and
            // the result is empty.
            boxes.pop_back();
        }
        return boxes;
    }

    // The stored announcement time, or -1 when none is stored.
    long long StoredTime()
    {
        // The record is 16 bytes long with the time in its first eight; a value of another size
        // counts as not stored.
        BYTE record[16] = {};
        DWORD size = sizeof record;
        app.GetCUParameter(CUpdateCheck::kSection, CUpdateCheck::kTimeValue, record, size);
        if (size != sizeof record)
            return -1;
        long long time = 0;
        std::memcpy(&time, record, 8);
        return time;
    }
    // Writes the record in the layout StoredTime reads, with the last eight bytes zero, so that a
    // test can move the last announcement into the past or the future.
    void StoreTime(long long time)
    {
        BYTE record[16] = {};
        std::memcpy(record, &time, 8);
        app.SetCUParameter(CUpdateCheck::kSection, CUpdateCheck::kTimeValue, record, sizeof record);
    }
    // Whole seconds since 1970 in UTC, the unit of the stored time.
    static long long Now()
    {
        __timeb64 now{};
        ::_ftime64(&now);
        return now.time;
    }

    // The folders come first, so they are there before the app is constructed and outlast it.
    ScopedSettingsFolders settings;
    CZevereApp app;
};

TEST(UpdateCheckText, OnlyOneToFourShortNumbersJoinedByDotsAreAVersion)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        CUpdateCheck::Version version;
        const wchar_t* shown;
    } cases[] = {
        {L"4", true, {4, 0, 0, 0}, L"4"},
        {L"3.10.0.0", true, {3, 10, 0, 0}, L"3.10.0.0"},
        {L" 4.0.1\r\n", true, {4, 0, 1, 0}, L"4.0.1"},
        {L"007.1", true, {7, 1, 0, 0}, L"7.1"},
        {L"999999999.0", true, {999999999, 0, 0, 0}, L"999999999.0"},
        {L"1234567890", false, {}, L""},
        {L"4.0.0.0.0", false, {}, L""},
        {L"", false, {}, L""},
        {L" \r\n", false, {}, L""},
        {L"4..0", false, {}, L""},
        {L".4", false, {}, L""},
        {L"4.", false, {}, L""},
        {L"-4", false, {}, L""},
        {L"+4", false, {}, L""},
        {L"4 0", false, {}, L""},
        {L"4.0 beta", false, {}, L""},
        {L"<html>4.0</html>", false, {}, L""},
        {L"4.0\ncmd", false, {}, L""},
        {L"0x4", false, {}, L""},
        {L"\x0664", false, {}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf8FromWide(c.text));
        // Both outputs start with values no case expects, so a refused text passes only if the
        // parser has reset the version to zeros and the count leads to an empty text.
        CUpdateCheck::Version version{9, 9, 9, 9};
        int count = -1;
        EXPECT_EQ(CUpdateCheck::ParseVersion(c.text, version, &count), c.ok);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(std::wstring(CUpdateCheck::VersionText(version, count).GetString()), c.shown);
    }
    // Past the limit after trimming, even of good characters.
    std::wstring longer = L"1";
    while (longer.size() < CUpdateCheck::kReplyLimit + 1)
        longer += L"0";
    CUpdateCheck::Version version{};
    EXPECT_FALSE(CUpdateCheck::ParseVersion(longer.c_str(), version));
    EXPECT_TRUE(CUpdateCheck::ParseVersion((L"  " + std::wstring(L"1.2") + L"\r\n").c_str(), version));
}

TEST(UpdateCheckText, VersionsCompareNumberByNumberFromTheFirst)
{
    CUpdateCheck::Version own{};
    // The version block separates its numbers by a comma and a space, which ParseVersion does not
    // take, so the text has to be normalised first.
    ASSERT_TRUE(CUpdateCheck::ParseVersion(CUpdateCheck::NormaliseFileVersion(L"3, 9, 0, 10123"), own));
    EXPECT_EQ(own, (CUpdateCheck::Version{3, 9, 0, 10123}));
    // The numbers are compared as numbers and the first difference decides: 3.10 is newer than 3.9
    // although it sorts lower as text, and 3.8.0.20000 is older despite its larger last number.
    struct Case
    {
        CUpdateCheck::Version offered;
        int sign;
    } cases[] = {
        {{3, 10, 0, 0}, 1},    {{3, 8, 0, 20000}, -1}, {{3, 9, 0, 10123}, 0}, {{4, 0, 0, 0}, 1},
        {{3, 9, 0, 10124}, 1}, {{3, 9, 1, 0}, 1},      {{2, 99, 99, 99}, -1}, {{0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        const int result = CUpdateCheck::Compare(c.offered, own);
        // Reduces the result to -1, 0 or 1, so that only the sign of Compare matters and not its
        // size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.offered[0] << "." << c.offered[1];
    }
}

TEST(UpdateCheckText, ACheckIsDueThirtyDaysAfterAnAnnouncementOrWhenTheTimeIsInTheFuture)
{
    // The times are in seconds. The limit itself is included: exactly 30 days, 2,592,000 seconds,
    // after the announcement a check is due, one second earlier it is not. A last time of 0 is due
    // as well.
    const long long now = 1'800'000'000;
    const long long day = 86400;
    struct Case
    {
        long long last;
        bool due;
    } cases[] = {
        {0, true},
        {now, false},
        {now - 29 * day, false},
        {now - 30 * day + 1, false},
        {now - 30 * day, true},
        {now - 400 * day, true},
        {now + 1, true},
        {now + 10 * day, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUpdateCheck::IsDue(c.last, now), c.due) << (now - c.last) / day << " days";
}

TEST(UpdateCheckText, TheServerSettingIsAHostWithAnOptionalPort)
{
    // Without a port the result is 80. The port must lie between 1 and 65535 and end the text, so
    // "host:80x" is refused as a whole and not read as port 80.
    struct Case
    {
        const wchar_t* text;
        bool ok;
        const wchar_t* host;
        unsigned short port;
    } cases[] = {
        {L"updates.example.org", true, L"updates.example.org", 80},
        {L"127.0.0.1:8080", true, L"127.0.0.1", 8080},
        {L"host-1:65535", true, L"host-1", 65535},
        {L"", false, L"", 80},
        {L":80", false, L"", 80},
        {L"host:", false, L"", 80},
        {L"host:0", false, L"", 80},
        {L"host:65536", false, L"", 80},
        {L"host:80x", false, L"", 80},
        {L"host/path", false, L"", 80},
        {L"user@host", false, L"", 80},
        {L"host name", false, L"", 80},
    };
    for (const Case& c : cases) {
        // Values no case expects: they show that a refused setting empties the host and puts the
        // port back to 80, leaving nothing of the earlier contents.
        CString host = L"left";
        unsigned short port = 1;
        EXPECT_EQ(CUpdateCheck::ParseServer(c.text, host, port), c.ok) << platform::Utf8FromWide(c.text);
        EXPECT_EQ(std::wstring(host.GetString()), c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST_F(UpdateCheckTest, OnlyANewerVersionInAnOkReplyIsAnnouncedAndRemembered)
{
    // Several refused replies contain numbers above the program's own 3.9.0.10123, such as the 404
    // reply with 9.0 and the page with 9.0. They are turned down for their status or their form,
    // before any comparison could make them news.
    struct Case
    {
        const char* name;
        std::string reply;
        const wchar_t* announced; // null: no box
    } cases[] = {
        {"newer", Ok("3.10.0.0"), L"3.10.0.0"},
        {"one number", Ok("4"), L"4"},
        {"with a line end", Ok("4.0.1\r\n"), L"4.0.1"},
        {"same", Ok("3.9.0.10123"), nullptr},
        {"older", Ok("3.8.0.20000"), nullptr},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\n9.0", nullptr},
        {"empty", Ok(""), nullptr},
        {"five numbers", Ok("9.0.0.0.0"), nullptr},
        {"a page", Ok("<html><body>9.0</body></html>"), nullptr},
        {"numbers then words", Ok("9.0 is out, run setup.exe"), nullptr},
        {"too long", Ok("9" + std::string(70, '0')), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs empty settings: the time stored by the first announcement would
        // otherwise keep the next case's Start from asking for thirty days.
        ScopedSettingsFolders fresh;
        app.SetRegInfo(L"Quiltra", L"Quiltra", L"3.9", L"Quiltra");
        LoopbackServer server(LoopbackServer::Reply(c.reply));
        UseServer(server);
        // The clock is read on both sides of the check, so the stored time can be tested as a
        // range without knowing the exact second.
        const long long before = Now();
        ASSERT_TRUE(CUpdateCheck::Start(app));
        const std::vector<Box> boxes = BoxesAfterWorker();
        const long long after = Now();

        // One check makes exactly one request, whether or not its reply is of use. Searching
        // backwards from position 0 finds the text only at the very start, so this tests the whole
        // request line.
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].rfind(
                      "GET /vdata/update_qx.php?uid=&product=qx&ver=3.9.0.10123 HTTP/1.1\r\n", 0),
                  0u);
        if (!c.announced) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(StoredTime(), -1) << "nothing new, nothing stored";
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, kCaption);
        const std::wstring first =
            L"Equarion quiltra update (" + std::wstring(c.announced) + L") is avalable.\n";
        EXPECT_EQ(boxes[0].text.rfind(first, 0), 0u) << platform::Utf8FromWide(boxes[0].text);
        EXPECT_GT(boxes[0].text.size(), first.size()) << "a second line points to the web site";
        EXPECT_GE(StoredTime(), before);
        EXPECT_LE(StoredTime(), after);
    }
}

TEST_F(UpdateCheckTest, AfterAnAnnouncementTheNextStartsWithinThirtyDaysAskNothing)
{
    LoopbackServer server(LoopbackServer::Reply(Ok("4.0.0.0")));
    UseServer(server);
    // This first check stores the announcement time on which the refusals below depend.
    ASSERT_TRUE(CUpdateCheck::Start(app));
    ASSERT_EQ(BoxesAfterWorker().size(), 1u);
    ASSERT_EQ(server.Requests().size(), 1u);

    // The next start, and one 29 days later: no request at all.
    EXPECT_FALSE(CUpdateCheck::Start(app));
    // Replaces the time just stored, as if the announcement had been made 29 days ago; Start must
    // still refuse, and the request count stays at 1.
    StoreTime(Now() - 29 * 86400);
    EXPECT_FALSE(CUpdateCheck::Start(app));
    EXPECT_EQ(server.Requests().size(), 1u);

    // 30 days later, and with a time in the future, the server is asked again.
    StoreTime(Now() - 30 * 86400 - 5);
    ASSERT_TRUE(CUpdateCheck::Start(app));
    EXPECT_EQ(BoxesAfterWorker().size(), 1u);
    EXPECT_EQ(server.Requests().size(), 2u);
    // The announcement before this line has stored the current time, so it must be overwritten
    // before another check can start.
    StoreTime(Now() + 365 * 86400);
    ASSERT_TRUE(CUpdateCheck::Start(app));
    EXPECT_EQ(BoxesAfterWorker().size(), 1u);
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_LE(StoredTime(), Now()) << "the future time is replaced";
}

TEST_F(UpdateCheckTest, WithTheOptionOffNothingIsAsked)
{
    LoopbackServer server(LoopbackServer::Reply(Ok("4.0.0.0")));
    UseServer(server);
    getProjectGlobalsStorage()->setOption_Check4Updates(0);
    EXPECT_FALSE(CUpdateCheck::Start(app));
    // No worker was started here, and waiting for one must succeed at once all the same.
    EXPECT_TRUE(BoxesAfterWorker().empty());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(UpdateCheckTest, ABrokenServerSettingAsksNobody)
{
    // The address and port are good up to the slash, but the setting is refused as a whole. Start
    // then reports that no check is running, instead of asking the part that could be read.
    CString value = L"127.0.0.1:80/evil path";
    app.SetCUParameter(CUpdateCheck::kSection, CUpdateCheck::kServerValue, value);
    EXPECT_FALSE(CUpdateCheck::Start(app));
}

TEST_F(UpdateCheckTest, AServerThatStallsPastTheTimeOutEndsTheCheckSilently)
{
    LoopbackServer server([](LoopbackServer::Peer& peer, const std::string&) { peer.Stall(); });
    UseServer(server);
    // The clock starts before the worker does, so the measured span covers the whole wait for a
    // reply.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(CUpdateCheck::Start(app));
    EXPECT_TRUE(BoxesAfterWorker().empty());
    const auto waited = std::chrono::steady_clock::now() - start;
    // One second is allowed for differences in timing. The lower bound shows that the silence came
    // from the time-out and not from a connection that failed at once.
    EXPECT_GE(waited, std::chrono::milliseconds(CCLApp::kHttpReceiveTimeout - 1000))
        << "the worker gave up early";
    EXPECT_EQ(StoredTime(), -1);
}

TEST_F(UpdateCheckTest, ClosingTheProgramWhileTheCheckRunsWaitsBrieflyAndShowsNothingLater)
{
    // Declared before the server, whose handler refers to it, so that it still exists while the
    // server shuts down.
    std::atomic<bool> release{false};
    LoopbackServer server([&release](LoopbackServer::Peer& peer, const std::string&) {
        // The handler holds its reply until the test releases it. It also goes on when the server
        // is stopping or after 30 seconds, so a failed assertion cannot leave it waiting for ever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!release && !peer.Stopping() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        peer.Send(Ok("9.0.0.0"));
    });
    UseServer(server);
    ASSERT_TRUE(CUpdateCheck::Start(app));
    // The worker is inside its request before the program closes.
    const auto asked = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls until the request has arrived, for at most 30 seconds; the assertion after the loop
    // tells arrival from running out of time.
    while (server.Requests().empty() && std::chrono::steady_clock::now() < asked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.Requests().size(), 1u);

    const auto closing = std::chrono::steady_clock::now();
    CUpdateCheck::Stop();
    // Stop may wait up to kExitWait for the worker, which cannot finish here because its reply is
    // held back. Three more seconds allow for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - closing,
              std::chrono::milliseconds(CUpdateCheck::kExitWait + 3000));

    // The newer version arrives after the program closed: nobody is told and nothing is stored.
    release = true;
    // Waits until the worker has received the late reply and ended, then handles its messages;
    // checking sooner would prove nothing.
    EXPECT_TRUE(BoxesAfterWorker().empty());
    EXPECT_EQ(StoredTime(), -1);
}

TEST_F(UpdateCheckTest, StartUpStartsTheCheckAndExitStopsIt)
{
    LoopbackServer server(LoopbackServer::Reply(Ok("3.9.1.0")));
    UseServer(server);
    UseCollection({{L"first", L"G1", L"First"}});
    // Start-up enables shell open, which installs a desktop entry in the user's data folder.
    ScopedTempFolder dataHome;
    const char* savedData = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv, which may invalidate the pointer from getenv. The pointer
    // is later tested only for null, to tell a variable that was unset from one that was empty.
    const std::string saved = savedData ? savedData : "";
    ::setenv("XDG_DATA_HOME", platform::Utf8FromWide(dataHome.Path(L"share")).c_str(), 1);
    char name[] = "quiltra";
    char nologo[] = "-nologo";
    char* argv[] = {name, nologo};
    AfxSetCommandLineArguments(2, argv);
    app.SetCUParameter(L"Settings", L"show-new-at-startup", DWORD(0));
    // The test does not call Start itself, so the box and the request below show that InitInstance
    // did.
    ASSERT_TRUE(app.InitInstance());
    const std::vector<Box> boxes = BoxesAfterWorker();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind(L"Equarion quiltra update (3.9.1.0) is avalable.\n", 0), 0u);
    EXPECT_EQ(server.Requests().size(), 1u);
    // The main window is destroyed before ExitInstance, and the pointer is cleared so that nothing
    // uses the window afterwards.
    if (app.m_pMainWnd) {
        app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    app.ExitInstance();
    EXPECT_TRUE(CUpdateCheck::WaitForWorker(kWorkerDeadline));
    AfxSetCommandLineArguments(0, nullptr);
    getDocumentCollection().Flush();
    // The environment belongs to the whole process, so the variable gets its old value back, or is
    // removed if it was not set before.
    if (savedData)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
