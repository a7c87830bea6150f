// Typed parameters on the settings store.

#include <qkernel/QKSysParameter.h>

#include "support/ScopedSettingsStore.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes typed values with SetSysParameter and reads them back with GetSysParameter, as text,
// number or bytes. The type of the last arguments picks the overload: a CString, a DWORD, or a
// buffer with its size. Text and byte reads return an error code and fill the caller's variable,
// whereas a number read returns the value itself, so a failed one shows only as the default passed
// in. Each test first makes its own ScopedSettingsStore, so nothing stored by one test reaches
// another.
const wchar_t* const kKey = L"Company\\Quiltra\\3.9\\Quiltra\\Settings";

TEST(Parameters, TextRoundTrip)
{
    qkxml_test::ScopedSettingsStore store;
    // The space after 3B1 ends the hex escape, which would otherwise take in further hex digits.
    // Both characters lie outside ASCII, so a lossy conversion on the way to the store would show.
    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"last-template-id", CString(L"tpl \x3B1 \x20AC")),
              ERROR_SUCCESS);
    CString value(L"default");
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"last-template-id", value), ERROR_SUCCESS);
    EXPECT_EQ(value, L"tpl \x3B1 \x20AC");

    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"empty", CString()), ERROR_SUCCESS);
    // value still holds the earlier text here, so the empty result proves that it was overwritten.
    // Success sets a stored empty text apart from a missing one.
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"empty", value), ERROR_SUCCESS);
    EXPECT_EQ(value, L"");
}

TEST(Parameters, AMissingTextLeavesTheCallersDefault)
{
    qkxml_test::ScopedSettingsStore store;
    CString value(L"kept");
    EXPECT_NE(GetSysParameter(HKEY_CURRENT_USER, kKey, L"nothing", value), ERROR_SUCCESS);
    EXPECT_EQ(value, L"kept");
    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"number", DWORD(5)), ERROR_SUCCESS);
    EXPECT_NE(GetSysParameter(HKEY_CURRENT_USER, kKey, L"number", value), ERROR_SUCCESS); // not a text
    EXPECT_EQ(value, L"kept");
}

TEST(Parameters, NumberRoundTripAndDefault)
{
    qkxml_test::ScopedSettingsStore store;
    // Nothing is stored yet, so 1 is the default. After 0 is stored the same call must give 0: a
    // stored zero does not count as missing.
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"show-new-at-startup", DWORD(1)), 1u);
    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"show-new-at-startup", DWORD(0)), ERROR_SUCCESS);
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"show-new-at-startup", DWORD(1)), 0u);
    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"big", DWORD(0xFFFFFFFFu)), ERROR_SUCCESS);
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"big", DWORD(3)), 0xFFFFFFFFu);
    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"text", CString(L"12")), ERROR_SUCCESS);
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"text", DWORD(7)), 7u); // a text is no number
}

TEST(Parameters, BinaryRoundTripAndSizes)
{
    qkxml_test::ScopedSettingsStore store;
    // The zero in the middle would cut the data short if it were handled as a string.
    const unsigned char placement[] = {1, 2, 3, 0, 255, 254, 7};
    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"WindowPos", placement, DWORD(sizeof placement)),
              ERROR_SUCCESS);

    unsigned char buffer[16] = {};
    // size goes in as the buffer's capacity and comes out as the stored length: 16 in, 7 out.
    DWORD size = sizeof buffer;
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"WindowPos", buffer, size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof placement);
    EXPECT_EQ(std::memcmp(buffer, placement, sizeof placement), 0);

    unsigned char small[3] = {9, 9, 9};
    // With room for 3 of 7 bytes the read fails but still reports 7, so a caller can allocate that
    // much and ask again.
    size = sizeof small;
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"WindowPos", small, size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof placement);
    EXPECT_EQ(small[0], 9); // nothing written

    // The failed read left 7 in size, so the capacity must be set again before the next call.
    size = sizeof buffer;
    EXPECT_NE(GetSysParameter(HKEY_CURRENT_USER, kKey, L"absent", buffer, size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
}

TEST(Parameters, RootsAndKeysAreSeparate)
{
    qkxml_test::ScopedSettingsStore store;
    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"v", DWORD(1)), ERROR_SUCCESS);
    EXPECT_EQ(SetSysParameter(HKEY_LOCAL_MACHINE, kKey, L"v", DWORD(2)), ERROR_SUCCESS);
    EXPECT_EQ(
        SetSysParameter(HKEY_CURRENT_USER, L"Company\\Quiltra\\3.9\\Quiltra\\Accessories", L"v", DWORD(3)),
        ERROR_SUCCESS);
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"v", DWORD(0)), 1u);
    EXPECT_EQ(GetSysParameter(HKEY_LOCAL_MACHINE, kKey, L"v", DWORD(0)), 2u);
    EXPECT_EQ(
        GetSysParameter(HKEY_CURRENT_USER, L"Company\\Quiltra\\3.9\\Quiltra\\Accessories", L"v", DWORD(0)),
        3u);
}

TEST(Parameters, LiveBesideTheFrameworkProfile)
{
    // The framework's profile keeps HKEY_CURRENT_USER\Software\<path>; parameters share that branch.
    qkxml_test::ScopedSettingsStore store;
    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"ShowMax", DWORD(1)), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kKey).c_str(), 0, KEY_READ, &key),
        ERROR_SUCCESS);
    // size must hold the capacity in bytes before the query, which replaces it with the length of
    // the data.
    DWORD value = 0, type = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, L"ShowMax", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 1u);
    RegCloseKey(key);
}

TEST(Parameters, ValuesSurviveInTheStoreFiles)
{
    qkxml_test::ScopedSettingsStore store;
    EXPECT_EQ(SetSysParameter(HKEY_CURRENT_USER, kKey, L"persist", CString(L"on disk")), ERROR_SUCCESS);
    // Re-pointing the store at the same folders reads the files again.
    const platform::SettingsFolders folders = platform::GetSettingsFolders();
    platform::SetSettingsFolders(folders.user, folders.machine);
    CString value;
    EXPECT_EQ(GetSysParameter(HKEY_CURRENT_USER, kKey, L"persist", value), ERROR_SUCCESS);
    EXPECT_EQ(value, L"on disk");
}

} // namespace
