/*
 * Reads the clocks, sleeps, and converts between file times, calendar fields and local time.
 * Conversions meet at seconds since 1970: SplitFileTime and DaysFromCivil lead there,
 * FillSystemTime leads from there to calendar fields. File times are 64-bit counts of
 * 100-nanosecond ticks since 1601, kept in two 32-bit halves. Local time is reached by adding the
 * offset that LocalOffsetAt finds for the instant, after which the sum is treated like UTC.
 */
#include <platform/system.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace {

// Seconds from 1601-01-01 to 1970-01-01 and the file-time unit.
constexpr std::int64_t kEpochDifferenceSeconds = 11644473600LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;
constexpr std::int64_t kTicksPerMillisecond = 10000LL;
constexpr std::int64_t kSecondsPerDay = 86400LL;

// The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
std::uint64_t FromFileTime(const FILETIME& ft)
{
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME ToFileTime(std::uint64_t value)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return ft;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years too, which keeps yoe within 0 to 399. An era is 400 years or
    // 146097 days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. For 1970-01-01 it is 306; with era 4 and yoe 369 the
    // sum is 584388 + 135080 - 719468 = 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
    // era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0. Day 306 gives 10, which becomes January, and the year then
    // goes up by one.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

bool IsLeapYear(unsigned y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked.
unsigned DaysInMonth(unsigned y, unsigned m)
{
    static const unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Splits seconds since 1970 (UTC or local, as given) and milliseconds into a SYSTEMTIME.
void FillSystemTime(std::int64_t unixSeconds, unsigned milliseconds, SYSTEMTIME& st)
{
    std::int64_t days = unixSeconds / kSecondsPerDay;
    std::int64_t rest = unixSeconds % kSecondsPerDay;
    // Division truncates toward zero, so times before 1970 need a step down: -1 second becomes day
    // -1 with 86399 seconds, 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    std::int64_t year;
    unsigned month, day;
    CivilFromDays(days, year, month, day);
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    // 1970-01-01 was a Thursday; Sunday is 0.
    std::int64_t dow = (days + 4) % 7;
    st.wDayOfWeek = static_cast<WORD>(dow < 0 ? dow + 7 : dow);
    st.wHour = static_cast<WORD>(rest / 3600);
    st.wMinute = static_cast<WORD>(rest / 60 % 60);
    st.wSecond = static_cast<WORD>(rest % 60);
    st.wMilliseconds = static_cast<WORD>(milliseconds);
}

timespec Now(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts;
}

// Offset of local time from UTC, in seconds, at the given instant.
std::int64_t LocalOffsetAt(std::int64_t unixSeconds)
{
    // The offset is positive east of UTC and includes daylight saving time. If the conversion
    // fails, 0 makes local time equal UTC.
    const time_t t = static_cast<time_t>(unixSeconds);
    tm local{};
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
}

// Whole seconds since 1970 and the remaining ticks of a file time.
void SplitFileTime(std::uint64_t value, std::int64_t& unixSeconds, std::int64_t& ticks)
{
    // Dividing before moving the epoch keeps ticks non-negative for dates before 1970 as well. A
    // value of 116444736000000000 gives second 0.
    unixSeconds = static_cast<std::int64_t>(value / kTicksPerSecond) - kEpochDifferenceSeconds;
    ticks = static_cast<std::int64_t>(value % kTicksPerSecond);
}

// Shifts by whole seconds, so the ticks below a second survive. On failure *out is untouched and
// the last error is set.
bool ShiftFileTime(const FILETIME* in, FILETIME* out, bool toLocal)
{
    if (!in || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::uint64_t value = FromFileTime(*in);
    // The top bit would turn the value negative in the signed arithmetic below.
    if (value & 0x8000000000000000ull) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::int64_t seconds, ticks;
    SplitFileTime(value, seconds, ticks);
    std::int64_t offset;
    if (toLocal) {
        offset = LocalOffsetAt(seconds);
    } else {
        // The offset in force at the UTC instant that shows this local time.
        offset = LocalOffsetAt(seconds - LocalOffsetAt(seconds));
        // A second pass refines the first guess near a clock change. At a steady UTC+2, local
        // 12:00 gives an offset of 7200 both times and the result is 10:00 UTC.
        offset = LocalOffsetAt(seconds - offset);
        offset = -offset;
    }
    const std::int64_t shifted = static_cast<std::int64_t>(value) + offset * kTicksPerSecond;
    // Close to 1601 the offset can push the time below zero, which a file time cannot hold.
    if (shifted < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    *out = ToFileTime(static_cast<std::uint64_t>(shifted));
    return true;
}

} // namespace

// Milliseconds since boot, time spent suspended included; setting the wall clock does not affect
// it.
ULONGLONG GetTickCount64()
{
    const timespec ts = Now(CLOCK_BOOTTIME);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec / 1000000);
}

// Keeps the low 32 bits, so it starts again from 0 after about 49.7 days. Unsigned subtraction of
// two readings still gives the right span across one wrap.
DWORD GetTickCount()
{
    return static_cast<DWORD>(GetTickCount64());
}

void Sleep(DWORD milliseconds)
{
    timespec left;
    left.tv_sec = static_cast<time_t>(milliseconds / 1000);
    left.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // A signal ends nanosleep early with the remaining time in left, so the loop sleeps just the
    // rest.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void GetSystemTimeAsFileTime(FILETIME* time)
{
    if (!time)
        return;
    const timespec ts = Now(CLOCK_REALTIME);
    const std::int64_t ticks =
        (static_cast<std::int64_t>(ts.tv_sec) + kEpochDifferenceSeconds) * kTicksPerSecond + ts.tv_nsec / 100;
    *time = ToFileTime(static_cast<std::uint64_t>(ticks));
}

void GetSystemTime(SYSTEMTIME* time)
{
    if (!time)
        return;
    const timespec ts = Now(CLOCK_REALTIME);
    FillSystemTime(ts.tv_sec, static_cast<unsigned>(ts.tv_nsec / 1000000), *time);
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (!time)
        return;
    const timespec ts = Now(CLOCK_REALTIME);
    // The offset is added first and the sum split as if it were UTC, which yields the local
    // fields.
    FillSystemTime(ts.tv_sec + LocalOffsetAt(ts.tv_sec), static_cast<unsigned>(ts.tv_nsec / 1000000), *time);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime)
{
    if (!fileTime || !systemTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::uint64_t value = FromFileTime(*fileTime);
    if (value & 0x8000000000000000ull) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::int64_t seconds, ticks;
    SplitFileTime(value, seconds, ticks);
    // Ticks below a millisecond are dropped, so a round trip through SYSTEMTIME can lose up to
    // 9999 ticks.
    FillSystemTime(seconds, static_cast<unsigned>(ticks / kTicksPerMillisecond), *systemTime);
    return TRUE;
}

// Reads the date and time fields but not wDayOfWeek. 1970-01-01 00:00:01.500 becomes
// 116444736015000000.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime)
{
    if (!systemTime || !fileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const SYSTEMTIME& st = *systemTime;
    // The month test stands before DaysInMonth, and && stops there, so the table is not read out
    // of bounds.
    const bool valid = st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 &&
                       st.wDay >= 1 && st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 &&
                       st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
    if (!valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay);
    const std::int64_t seconds = days * kSecondsPerDay + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    const std::int64_t ticks =
        (seconds + kEpochDifferenceSeconds) * kTicksPerSecond + st.wMilliseconds * kTicksPerMillisecond;
    *fileTime = ToFileTime(static_cast<std::uint64_t>(ticks));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime)
{
    return ShiftFileTime(fileTime, localFileTime, true) ? TRUE : FALSE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime)
{
    return ShiftFileTime(localFileTime, fileTime, false) ? TRUE : FALSE;
}

void _ftime64(struct __timeb64* timeBuffer)
{
    if (!timeBuffer)
        return;
    const timespec ts = Now(CLOCK_REALTIME);
    // localtime_r need not set the timezone global, so tzset is called for it.
    tzset();
    const time_t t = ts.tv_sec;
    tm local{};
    localtime_r(&t, &local);
    timeBuffer->time = static_cast<__int64>(ts.tv_sec);
    timeBuffer->millitm = static_cast<unsigned short>(ts.tv_nsec / 1000000);
    // The global set by tzset: seconds west of UTC of the standard time.
    timeBuffer->timezone = static_cast<short>(::timezone / 60);
    // A negative tm_isdst means unknown and counts as no daylight saving time.
    timeBuffer->dstflag = static_cast<short>(local.tm_isdst > 0 ? 1 : 0);
}
