#pragma once
// The background question to the program's web server whether a newer version exists. What the worker
// needs is read on the user-interface thread before it starts; the worker only fetches and compares, and
// hands an announcement back to the user-interface thread, which stores the time and shows the box.
// Everything the server sends is treated as hostile: one short line of dotted numbers or nothing.

#include <platform/CString.h>
#include <platform/wintypes.h>

#include <array>

class CZevereApp;
void UpdateCheckWorker(void* job);

class CUpdateCheck
{
public:
    static constexpr wchar_t kSection[] = L"Accessories";
    static constexpr wchar_t kTimeValue[] = L"check4updates-time";
    // "host" or "host:port"; absent: the build's server.
    static constexpr wchar_t kServerValue[] = L"check4updates-server";
    static constexpr __int64 kQuietSeconds = 30LL * 86400;
    // The longest reply, after trimming, that can still be a version.
    static constexpr int kReplyLimit = 64;
    // The longest exit waits for a worker that is still busy.
    static constexpr DWORD kExitWait = 1000;

    using Version = std::array<long, 4>;

    // "3, 9, 0, 10123" gives "3.9.0.10123": every "," a ".", every blank removed.
    static CString NormaliseFileVersion(const CString& fileVersion);
    // One to four numbers of one to nine digits joined by single dots, nothing else once blanks and line
    // ends around it are trimmed, at most kReplyLimit characters. Missing numbers are 0; count receives
    // how many were given. False for anything else.
    static bool ParseVersion(const CString& text, Version& version, int* count = nullptr);
    // The first `count` numbers joined by dots.
    static CString VersionText(const Version& version, int count);
    // Negative, 0 or positive as a is older than, equal to or newer than b.
    static int Compare(const Version& a, const Version& b);
    // Whether a check is due at `now` after an announcement at `lastAnnounced` (both seconds since 1970):
    // 30 days or more have passed, or the stored time lies in the future.
    static bool IsDue(__int64 lastAnnounced, __int64 now);
    // host[:port] of letters, digits, '.' and '-' and a port of 1 to 65535.
    static bool ParseServer(const CString& text, CString& host, unsigned short& port);

    // The server used when the settings name none (the build's unless changed, for instance by tests).
    static void SetDefaultServer(const wchar_t* server);
    static CString GetDefaultServer();

    // The last step of start-up, on the user-interface thread: false when the option is off, the last
    // announcement is recent, the version or server are unknown, or the worker could not start.
    static bool Start(CZevereApp& app);
    // On exit: from now on the worker posts nothing and touches no window or the application; waits for
    // it at most kExitWait.
    static void Stop();
    // Whether the worker of the last Start has ended within `milliseconds` (true when none runs).
    static bool WaitForWorker(DWORD milliseconds);

private:
    // The worker's one use of the application: the base's GET, which reads none of its fields.
    static BOOL Fetch(CZevereApp& app, const CString& host, const CString& path, CString& text, DWORD& status,
                      unsigned short port);
    friend void UpdateCheckWorker(void* job);
};
