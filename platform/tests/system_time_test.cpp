/*
 * Checks the Windows time calls of the platform layer. A FILETIME is handled as one 64-bit count
 * of 100-nanosecond ticks since the start of 1601, which Value and FromValue join and split. Fixed
 * dates are converted both ways against known counts, local times run under a time zone rule that
 * ScopedTimeZone sets for the test, and the current time is compared across the different clock
 * calls with some slack, since they cannot be read at the same instant.
 */
#include <platform/system.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The high word is widened before the shift, as shifting a 32-bit value by 32 is undefined.
std::uint64_t Value(const FILETIME& ft)
{
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FromValue(std::uint64_t v)
{
    return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}

// The values are not checked, so that invalid dates can be built too. wDayOfWeek stays 0.
SYSTEMTIME Make(int y, int mo, int d, int h, int mi, int s, int ms)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = static_cast<WORD>(ms);
    return st;
}

// Runs with the given time zone rule and puts the previous one back.
class ScopedTimeZone
{
public:
    // The C library caches the zone, so tzset must follow each change of TZ, here and in the
    // destructor.
    explicit ScopedTimeZone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// 3600 seconds of 10,000,000 ticks each.
constexpr std::uint64_t kTicksPerHour = 36000000000ull;

} // namespace

// `fileTime` is in ticks; `dayOfWeek` counts from Sunday as 0.
struct DateCase
{
    SYSTEMTIME time;
    std::uint64_t fileTime;
    WORD dayOfWeek;
};

class KnownDates : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(KnownDates, ConvertBothWays)
{
    const DateCase& c = GetParam();
    FILETIME ft{};
    SYSTEMTIME in = c.time;
    in.wDayOfWeek = 3; // ignored on input
    ASSERT_TRUE(SystemTimeToFileTime(&in, &ft));
    EXPECT_EQ(Value(ft), c.fileTime);

    SYSTEMTIME out{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &out));
    EXPECT_EQ(out.wYear, c.time.wYear);
    EXPECT_EQ(out.wMonth, c.time.wMonth);
    EXPECT_EQ(out.wDay, c.time.wDay);
    EXPECT_EQ(out.wHour, c.time.wHour);
    EXPECT_EQ(out.wMinute, c.time.wMinute);
    EXPECT_EQ(out.wSecond, c.time.wSecond);
    EXPECT_EQ(out.wMilliseconds, c.time.wMilliseconds);
    EXPECT_EQ(out.wDayOfWeek, c.dayOfWeek);
}

// The rows cover the ends of the range and the calendar's odd spots. 1601 is tick 0, and 1970 is
// 11,644,473,600 seconds later. In 2000-02-29 the 999 ms add 9,990,000 ticks. 2100 has no 29
// February, so a wrong leap rule would shift its 1 March by a day. 30827 is the last year
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnownDates,
    ::testing::Values(DateCase{Make(2026, 12, 19, 12, 0, 0, 0), 134421552000000000ull, 6},
                      DateCase{Make(1601, 1, 1, 0, 0, 0, 0), 0ull, 1},
                      DateCase{Make(1970, 1, 1, 0, 0, 0, 0), 116444736000000000ull, 4},
                      DateCase{Make(2000, 2, 29, 23, 59, 59, 999), 125963423990000000ull + 9990000ull, 2},
                      DateCase{Make(2100, 3, 1, 0, 0, 0, 0), 157520160000000000ull, 1},
                      DateCase{Make(30827, 12, 31, 23, 59, 59, 0), 9223149887990000000ull, 5}));

TEST(SystemTime, KnownDateAsTwoFileTimeWords)
{
    // 2026-12-19 12:00:00 UTC.
    SYSTEMTIME st = Make(2026, 12, 19, 12, 0, 0, 0);
    // The same instant as the first row above, split by hand: 134421552000000000 is
    // 0x01DD8FB0791DE000. Swapped words would fail here, even if the tests' own helpers were wrong
    // as well.
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    EXPECT_EQ(ft.dwHighDateTime, 0x01DD8FB0u);
    EXPECT_EQ(ft.dwLowDateTime, 0x791DE000u);
}

TEST(SystemTime, InvalidFieldsAreRejected)
{
    // Each date breaks one rule, so no check can hide behind another. 2100 is divisible by 100 but
    // not by 400 and has no leap day; 1600 lies before tick 0, and 30828 is past the last year.
    const SYSTEMTIME invalid[] = {
        Make(2026, 13, 1, 0, 0, 0, 0),  Make(2026, 0, 1, 0, 0, 0, 0),  Make(2100, 2, 29, 0, 0, 0, 0),
        Make(2026, 4, 31, 0, 0, 0, 0),  Make(2026, 1, 0, 0, 0, 0, 0),  Make(2026, 1, 1, 24, 0, 0, 0),
        Make(2026, 1, 1, 0, 60, 0, 0),  Make(2026, 1, 1, 0, 0, 60, 0), Make(2026, 1, 1, 0, 0, 0, 1000),
        Make(1600, 12, 31, 0, 0, 0, 0), Make(30828, 1, 1, 0, 0, 0, 0),
    };
    for (const SYSTEMTIME& st : invalid) {
        // Marker values, to show that a refused date leaves the output alone.
        FILETIME ft{0x1234, 0x5678};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(ft.dwLowDateTime, 0x1234u) << "output untouched";
    }
    SYSTEMTIME leap = Make(2024, 2, 29, 0, 0, 0, 0);
    FILETIME ft{};
    EXPECT_TRUE(SystemTimeToFileTime(&leap, &ft));

    // The top bit is set, so the count would be negative as a signed 64-bit number.
    const FILETIME tooLarge = FromValue(0x8000000000000000ull);
    SYSTEMTIME out{};
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SystemTime, LocalFileTimeFollowsTheOffsetOfThatDate)
{
    // POSIX rules count hours west as positive, so CET-1 lies one hour east of UTC. Summer time
    // runs from the last Sunday of March to the last Sunday of October. Spelling the rule out
    // avoids the need for a zone database.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case
    {
        SYSTEMTIME utc;
        int offsetHours;
    };
    // Noon UTC is 13:00 in December and 14:00 in July. Both rows run under one rule, so using
    // today's offset for both would fail one of them.
    const Case cases[] = {{Make(2026, 12, 19, 12, 0, 0, 0), 1}, {Make(2026, 7, 1, 12, 0, 0, 0), 2}};
    for (const Case& c : cases) {
        FILETIME utc{}, local{}, back{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &utc));
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(Value(local) - Value(utc), c.offsetHours * kTicksPerHour) << c.utc.wMonth;
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        EXPECT_EQ(Value(back), Value(utc)) << c.utc.wMonth;
    }
}

TEST(SystemTime, NowAgreesInEveryForm)
{
    ScopedTimeZone zone("XYZ-3"); // three hours east of UTC, no daylight saving
    // The two std::time readings enclose the other clock calls, so whole seconds must fall between
    // them.
    const std::time_t before = std::time(nullptr);
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    __timeb64 tb{};
    _ftime64(&tb);
    const std::time_t after = std::time(nullptr);

    // Ticks to seconds, then back by the 11,644,473,600 seconds between 1601 and 1970.
    const std::int64_t unixFromFileTime = static_cast<std::int64_t>(Value(ft) / 10000000ull) - 11644473600LL;
    EXPECT_GE(unixFromFileTime, before);
    EXPECT_LE(unixFromFileTime, after);
    EXPECT_GE(tb.time, before);
    EXPECT_LE(tb.time, after);
    EXPECT_LT(tb.millitm, 1000);
    // The field holds minutes west of UTC, so three hours east is -180.
    EXPECT_EQ(tb.timezone, -180);
    EXPECT_EQ(tb.dstflag, 0);

    FILETIME utcFt{}, localFt{};
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &utcFt));
    ASSERT_TRUE(SystemTimeToFileTime(&local, &localFt));
    const std::int64_t shift = static_cast<std::int64_t>(Value(localFt) - Value(utcFt));
    EXPECT_NEAR(static_cast<double>(shift), 3.0 * kTicksPerHour, 2e7); // within two seconds
    // Signed, because the difference can be negative: SYSTEMTIME stops at milliseconds, so the
    // later reading may come out slightly below the finer FILETIME.
    const std::int64_t drift = static_cast<std::int64_t>(Value(utcFt)) - static_cast<std::int64_t>(Value(ft));
    EXPECT_LT(std::llabs(drift), 20000000LL);
}

TEST(SystemTime, TimeRecordHasTheSizeStoredInTheSettings)
{
    // The update check keeps this record as 16 bytes.
    EXPECT_EQ(sizeof(__timeb64), 16u);
}

TEST(SystemTime, TickCountAdvancesWithSleep)
{
    const ULONGLONG start64 = GetTickCount64();
    const DWORD start = GetTickCount();
    // The 32-bit count is the low part of the 64-bit one, so it wraps instead of saturating.
    EXPECT_LE(static_cast<DWORD>(start - static_cast<DWORD>(start64)), 5u);
    Sleep(60);
    // Unsigned subtraction stays right across a wrap: a start of 0xFFFFFFF0 and an end of 0x2C
    // give 60.
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 60u);
    // Generous, as a busy machine may wake the thread late.
    EXPECT_LT(elapsed, 5000u);
    EXPECT_GE(GetTickCount64() - start64, 60u);
    Sleep(0); // returns at once
}
