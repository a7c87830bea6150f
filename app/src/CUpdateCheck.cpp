/*
 * Asks a web server, on a worker thread, for a version number and shows a box when it is newer
 * than the program's own. Start gathers the settings on the user-interface thread, packs them into
 * a Job and creates a hidden window. UpdateCheckWorker fetches and compares, leaves the text in
 * the shared State and posts a bare message to that window, whose procedure shows the box. Stop
 * must run on the thread that called Start, because only the thread that created a window can
 * destroy it.
 */
#include "CUpdateCheck.h"

#include "CZevereApp.h"

#include <eqlib/EQUARION__GlobalsStorage.h>
#include <platform/dialogs.h>
#include <platform/messages.h>
#include <platform/system.h>
#include <platform/window.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

// The build names the program's web server and the site the box points to.
#ifndef QUILTRA_UPDATE_SERVER
#define QUILTRA_UPDATE_SERVER L"www.quiltra.example"
#endif
#ifndef QUILTRA_WEB_SITE
#define QUILTRA_WEB_SITE L"http://www.quiltra.example/"
#endif

namespace {

constexpr UINT kAnnounce = WM_APP + 0x51;
constexpr wchar_t kReceiverClass[] = L"QuiltraUpdateReceiver";
// Eight bytes of seconds, then two each for milliseconds, time zone and daylight flag; the last
// two stay zero.
constexpr size_t kRecordSize = 16;

// What the worker and the user-interface thread share; each holds it, so neither outlives it.
struct State
{
    std::mutex lock;
    std::condition_variable ended;
    bool stopping = false;
    bool done = false;
    HWND receiver = nullptr;
    CString announced;
};

// What the worker needs, gathered beforehand so that it reads no settings or globals. The thread
// owns the Job and frees it; app is only borrowed.
struct Job
{
    std::shared_ptr<State> state;
    CZevereApp* app = nullptr;
    CString host;
    unsigned short port = 80;
    CString path;
    CUpdateCheck::Version own{};
};

// User-interface thread only.
std::shared_ptr<State> g_current;
// The last worker's, kept after Stop so that its end can still be awaited.
std::shared_ptr<State> g_last;
CZevereApp* g_app = nullptr;
// Made on first use, so that a setter running before main finds it.
CString& DefaultServer()
{
    static CString server = QUILTRA_UPDATE_SERVER;
    return server;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Lowest byte first whatever the machine's order: 0x1234 in two bytes becomes 34 12.
void WriteLE(BYTE* at, unsigned long long value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

__int64 ReadTime(const BYTE* record)
{
    unsigned long long value = 0;
    for (size_t i = 0; i < 8; ++i)
        value |= static_cast<unsigned long long>(record[i]) << (8 * i);
    return static_cast<__int64>(value);
}

void StoreAnnouncementTime(CZevereApp& app)
{
    __timeb64 now{};
    ::_ftime64(&now);
    BYTE record[kRecordSize] = {};
    WriteLE(record, static_cast<unsigned long long>(now.time), 8);
    WriteLE(record + 8, now.millitm, 2);
    WriteLE(record + 10, static_cast<unsigned short>(now.timezone), 2);
    WriteLE(record + 12, static_cast<unsigned short>(now.dstflag), 2);
    app.SetCUParameter(CUpdateCheck::kSection, CUpdateCheck::kTimeValue, record, kRecordSize);
}

// Takes the text out under the lock and releases it before the box opens. The box runs its own
// message loop, in which Stop could be called on this same thread and would deadlock on a lock
// still held.
LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kAnnounce)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    CString version;
    if (std::shared_ptr<State> state = g_current) {
        std::lock_guard<std::mutex> guard(state->lock);
        if (state->stopping || state->receiver != hwnd)
            return 0;
        version = state->announced;
        state->announced.Empty();
    }
    if (version.IsEmpty() || !g_app)
        return 0;
    // Only an announcement restarts the quiet period; a check that finds nothing newer leaves the
    // old time, so the next start is still due.
    StoreAnnouncementTime(*g_app);
    CString text;
    text.Format(L"Equarion quiltra update (%s) is avalable.\nPlease visit %s to find out more.",
                version.GetString(), QUILTRA_WEB_SITE);
    ::MessageBox(nullptr, text, L"Equarion Quiltra Update", MB_OK | MB_ICONINFORMATION);
    return 0;
}

HWND CreateReceiver()
{
    WNDCLASS wc = {};
    if (!::GetClassInfo(nullptr, kReceiverClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = ReceiverProc;
        wc.lpszClassName = kReceiverClass;
        if (!::RegisterClass(&wc))
            return nullptr;
    }
    return ::CreateWindowEx(0, kReceiverClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

} // namespace

// Takes ownership of the Job at once, so each return frees it. No lock is held during the fetch,
// or Stop could not set its flag until the server had answered.
void UpdateCheckWorker(void* arg)
{
    std::unique_ptr<Job> job(static_cast<Job*>(arg));
    if (!job || !job->state || !job->app)
        return;
    State& state = *job->state;
    // Reports the end on each later return. Being declared after job, it is destroyed while job
    // still keeps state alive; being declared before the last guard, it locks only after that
    // guard has unlocked.
    struct Ended
    {
        State& state;
        ~Ended()
        {
            std::lock_guard<std::mutex> guard(state.lock);
            state.done = true;
            state.ended.notify_all();
        }
    } ended{state};

    {
        // Stop may have come before this thread got its first turn; then app is not touched.
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.stopping)
            return;
    }
    CString reply;
    DWORD status = 0;
    if (!CUpdateCheck::Fetch(*job->app, job->host, job->path, reply, status, job->port) || status != 200)
        return;
    CUpdateCheck::Version offered{};
    int count = 0;
    if (!CUpdateCheck::ParseVersion(reply, offered, &count) || CUpdateCheck::Compare(offered, job->own) <= 0)
        return;
    // Held across the post, so that Stop cannot clear and destroy the receiver between the test
    // and PostMessage.
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.stopping || !state.receiver)
        return;
    state.announced = CUpdateCheck::VersionText(offered, count);
    ::PostMessage(state.receiver, kAnnounce, 0, 0);
}

BOOL CUpdateCheck::Fetch(CZevereApp& app, const CString& host, const CString& path, CString& text,
                         DWORD& status, unsigned short port)
{
    return app.HttpGET(host, path, text, &status, port);
}

CString CUpdateCheck::NormaliseFileVersion(const CString& fileVersion)
{
    CString normal;
    for (int i = 0; i < fileVersion.GetLength(); ++i) {
        const wchar_t c = fileVersion[i];
        if (c == L' ')
            continue;
        normal += c == L',' ? L'.' : c;
    }
    return normal;
}

// Builds the result in a local copy and hands it over only at the end, so a failure leaves version
// all zeros and count 0.
bool CUpdateCheck::ParseVersion(const CString& text, Version& version, int* count)
{
    version = Version{};
    if (count)
        *count = 0;
    CString trimmed = text;
    trimmed.Trim(L" \t\r\n");
    const int length = trimmed.GetLength();
    if (length == 0 || length > kReplyLimit)
        return false;
    Version parsed{};
    int numbers = 0;
    int i = 0;
    // Each turn reads one number and then needs the end or a dot. "3.9." fails because no digit
    // follows the last dot, "1.2.3.4.5" because four numbers are already stored.
    for (;;) {
        if (numbers == 4)
            return false;
        int digits = 0;
        long value = 0;
        while (i < length && IsDigit(trimmed[i])) {
            // Nine digits give at most 999999999, which fits a 32-bit long.
            if (++digits > 9)
                return false;
            value = value * 10 + (trimmed[i] - L'0');
            ++i;
        }
        if (digits == 0)
            return false;
        parsed[numbers++] = value;
        if (i == length)
            break;
        if (trimmed[i] != L'.')
            return false;
        ++i;
    }
    version = parsed;
    if (count)
        *count = numbers;
    return true;
}

CString CUpdateCheck::VersionText(const Version& version, int count)
{
    CString text;
    for (int i = 0; i < count && i < 4; ++i) {
        CString number;
        number.Format(L"%ld", version[i]);
        if (i > 0)
            text += L'.';
        text += number;
    }
    return text;
}

// Compares number by number, not as text, so 3.10 is newer than 3.9, and 3.9 equals 3.9.0.0.
int CUpdateCheck::Compare(const Version& a, const Version& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

bool CUpdateCheck::IsDue(__int64 lastAnnounced, __int64 now)
{
    // A clock set back, or a record from elsewhere, must not silence the check for good.
    if (lastAnnounced > now)
        return true;
    return now - lastAnnounced >= kQuietSeconds;
}

// Assigns host and port last; a refused text leaves host empty and port 80. "localhost:8080" gives
// localhost and 8080, while "localhost:" is refused for lack of digits.
bool CUpdateCheck::ParseServer(const CString& text, CString& host, unsigned short& port)
{
    host.Empty();
    port = 80;
    const int length = text.GetLength();
    int i = 0;
    CString name;
    while (i < length && text[i] != L':') {
        const wchar_t c = text[i];
        const bool allowed =
            IsDigit(c) || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'.' || c == L'-';
        if (!allowed)
            return false;
        name += c;
        ++i;
    }
    if (name.IsEmpty() || name.GetLength() > 253)
        return false;
    unsigned long value = 80;
    if (i < length) {
        ++i;
        // At most five digits keep value below 100000, so it cannot overflow before the range
        // test.
        if (i == length || length - i > 5)
            return false;
        value = 0;
        for (; i < length; ++i) {
            if (!IsDigit(text[i]))
                return false;
            value = value * 10 + static_cast<unsigned long>(text[i] - L'0');
        }
        if (value == 0 || value > 65535)
            return false;
    }
    host = name;
    port = static_cast<unsigned short>(value);
    return true;
}

void CUpdateCheck::SetDefaultServer(const wchar_t* server)
{
    DefaultServer() = server ? server : L"";
}

CString CUpdateCheck::GetDefaultServer()
{
    return DefaultServer();
}

bool CUpdateCheck::Start(CZevereApp& app)
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    if (!storage || !storage->isOption_Check4Updates())
        return false;

    BYTE record[kRecordSize] = {};
    DWORD size = kRecordSize;
    app.GetCUParameter(kSection, kTimeValue, record, size);
    // A record of another size is wiped and reads as time 0, long enough ago for IsDue to say yes.
    if (size != kRecordSize)
        std::memset(record, 0, sizeof record);
    __timeb64 now{};
    ::_ftime64(&now);
    if (!IsDue(ReadTime(record), now.time))
        return false;

    CString productName, fileVersion, specialBuild;
    if (!app.GetProductInfo(productName, fileVersion, specialBuild))
        return false;
    auto job = std::make_unique<Job>();
    int ownCount = 0;
    if (!ParseVersion(NormaliseFileVersion(fileVersion), job->own, &ownCount))
        return false;

    CString server;
    app.GetCUParameter(kSection, kServerValue, server);
    if (server.IsEmpty())
        server = DefaultServer();
    if (!ParseServer(server, job->host, job->port))
        return false;
    // The version is rebuilt from the parsed numbers, so it adds only digits and dots to the query
    // and needs no escaping.
    job->path.Format(L"/vdata/update_qx.php?uid=%s&product=%s&ver=%s", L"", L"qx",
                     VersionText(job->own, ownCount).GetString());

    // Ends an earlier check before g_current is replaced; its receiver window could not be reached
    // afterwards.
    Stop();
    auto state = std::make_shared<State>();
    state->receiver = CreateReceiver();
    if (!state->receiver)
        return false;
    job->state = state;
    job->app = &app;
    g_current = state;
    g_last = state;
    g_app = &app;
    Job* started = job.release();
    if (::_beginthread(UpdateCheckWorker, 0, started) == static_cast<std::uintptr_t>(-1)) {
        delete started;
        ::DestroyWindow(state->receiver);
        state->receiver = nullptr;
        g_current.reset();
        g_app = nullptr;
        return false;
    }
    return true;
}

// Clearing the globals first makes ReceiverProc ignore a message already on its way. Without a
// current check it returns at once, so a second call does nothing.
void CUpdateCheck::Stop()
{
    std::shared_ptr<State> state = std::move(g_current);
    g_current.reset();
    g_app = nullptr;
    if (!state)
        return;
    HWND receiver = nullptr;
    {
        std::unique_lock<std::mutex> guard(state->lock);
        state->stopping = true;
        receiver = state->receiver;
        state->receiver = nullptr;
        // Waiting releases the lock, which the worker needs to report its end. After a timeout the
        // worker runs on, keeping State alive through its own pointer.
        state->ended.wait_for(guard, std::chrono::milliseconds(kExitWait), [&] { return state->done; });
    }
    if (receiver)
        ::DestroyWindow(receiver);
}

bool CUpdateCheck::WaitForWorker(DWORD milliseconds)
{
    std::shared_ptr<State> state = g_last;
    if (!state)
        return true;
    std::unique_lock<std::mutex> guard(state->lock);
    return state->ended.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return state->done; });
}
