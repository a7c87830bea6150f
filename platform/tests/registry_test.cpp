// The registry calls: value kinds, sizes, missing keys and values, enumeration, deletion, names.

#include <platform/SettingsLocation.h>
#include <platform/paths.h>
#include <platform/registry.h>

#include "support/ScopedSettingsFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Makes or opens the key and records a failure together with the path, without stopping the test.
// The disposition may be left out by tests that do not care whether the key was new.
HKEY CreateKey(HKEY parent, const wchar_t* path, DWORD* disposition = nullptr, REGSAM access = KEY_ALL_ACCESS)
{
    HKEY key = nullptr;
    EXPECT_EQ(
        RegCreateKeyEx(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, disposition),
        ERROR_SUCCESS)
        << "creating " << testing::PrintToString(std::wstring(path));
    return key;
}

// Hands back the result code instead of checking it, because many tests expect the opening to
// fail.
LONG OpenKey(HKEY parent, const wchar_t* path, HKEY* key, REGSAM access = KEY_ALL_ACCESS)
{
    return RegOpenKeyEx(parent, path, 0, access, key);
}

// A null name is passed on as it is and stands for the unnamed value.
LONG SetText(HKEY key, const wchar_t* name, const std::wstring& text)
{
    // Sized the way code written for the platform sizes it.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(TCHAR)));
}

LONG SetNumber(HKEY key, const wchar_t* name, DWORD number)
{
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

// What one query gave back. The bytes are filled only when rc is ERROR_SUCCESS; after a failed
// first call they stay empty.
struct Stored
{
    LONG rc = ERROR_SUCCESS;
    DWORD type = 0;
    std::vector<BYTE> bytes;
};

Stored Query(HKEY key, const wchar_t* name)
{
    Stored out;
    DWORD size = 0;
    // Without a buffer the call only reports kind and size, which then sets the length of the
    // vector for the second call.
    out.rc = RegQueryValueEx(key, name, nullptr, &out.type, nullptr, &size);
    if (out.rc != ERROR_SUCCESS)
        return out;
    // For an empty value data() may be null. The second call is then one more size query, which
    // succeeds as well.
    out.bytes.resize(size);
    out.rc = RegQueryValueEx(key, name, nullptr, &out.type, out.bytes.data(), &size);
    // Trims the vector to the size reported by the second call, so a comparison of bytes also
    // compares lengths.
    out.bytes.resize(size);
    return out;
}

std::vector<BYTE> BytesOf(const std::wstring& text, bool terminated = true)
{
    // The vector starts out as zeros and only the text is copied in, which leaves the terminator
    // in place. With a four-byte wchar_t, "abc" takes 16 bytes, or 12 without terminator.
    std::vector<BYTE> out((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t), 0);
    std::memcpy(out.data(), text.data(), text.size() * sizeof(wchar_t));
    return out;
}

// Forgets everything read so far, so the next call reads the files again.
void ReadAgainFromDisk(const ScopedSettingsFolders& folders)
{
    // Setting the same folders again is enough to drop what was read. Keys opened before stay
    // usable: several tests go on with the same handle after this call.
    platform::SetSettingsFolders(folders.UserFolder(), folders.MachineFolder());
}

class Registry : public testing::Test
{
protected:
    // New folders for every test, so no test finds keys made by another one.
    ScopedSettingsFolders folders;
};

struct ValueCase
{
    const char* what;
    DWORD type;
    std::vector<BYTE> bytes;
};

std::vector<ValueCase> ValueCases()
{
    // Collects characters that mean something in the file's own format: quotes, the percent sign,
    // brackets, the equals sign and line breaks. Unescaped, any of the first two or the last could
    // end the text or its line too early.
    std::wstring awkward = L"Gr\u00fc\u00dfe \"quoted\" 100% C:\\path\\file [x] @=\n\t\r end \U0001F600";
    awkward.push_back(static_cast<wchar_t>(0x7F));
    awkward.push_back(static_cast<wchar_t>(1));
    // Neither of the two characters added here has a valid UTF-8 form, so the store needs another
    // way to write them, and they must still come back unchanged. The second needs a wchar_t wider
    // than 16 bits.
    std::wstring notUnicode = L"x";
    notUnicode.push_back(static_cast<wchar_t>(0xD800));   // a lone surrogate
    notUnicode.push_back(static_cast<wchar_t>(0x110000)); // beyond Unicode
    // The explicit length keeps the null and the b after it; without it the text would end at the
    // null.
    std::wstring embeddedNull(L"a\0b", 3);
    std::vector<BYTE> binary;
    // Every byte value once, from 255 down to 0.
    for (int i = 0; i < 256; ++i)
        binary.push_back(static_cast<BYTE>(255 - i));
    // Several entries do not fit their kind, such as a number of two bytes or a text of three. The
    // store must keep the bytes as given and neither pad, cut nor refuse them. The text list is
    // given with 8 characters, and BytesOf adds one, so it ends in two nulls.
    return {
        {"plain text", REG_SZ, BytesOf(L"last template")},
        {"empty text", REG_SZ, BytesOf(L"")},
        {"text needing escapes", REG_SZ, BytesOf(awkward)},
        {"text UTF-8 cannot carry", REG_SZ, BytesOf(notUnicode)},
        {"text with an embedded null", REG_SZ, BytesOf(embeddedNull)},
        {"text without terminator", REG_SZ, BytesOf(L"abc", false)},
        {"text of odd size", REG_SZ, {0x41, 0, 0}},
        {"text of no bytes", REG_SZ, {}},
        {"number zero", REG_DWORD, {0, 0, 0, 0}},
        {"number 200", REG_DWORD, {200, 0, 0, 0}},
        {"largest number", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"number of two bytes", REG_DWORD, {1, 2}},
        {"binary, every byte", REG_BINARY, binary},
        {"binary of 16 bytes", REG_BINARY, std::vector<BYTE>(16, 0)},
        {"empty binary", REG_BINARY, {}},
        {"expandable text", REG_EXPAND_SZ, BytesOf(L"%HOME%\\x")},
        {"text list", REG_MULTI_SZ, BytesOf(std::wstring(L"one\0two\0", 8))},
        {"64-bit number", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"no kind", REG_NONE, {}},
        {"a kind of its own", 0x12345, {9, 8, 7}},
    };
}

} // namespace

TEST_F(Registry, EveryValueKindComesBackExactlyAfterReadingTheFileAgain)
{
    const std::vector<ValueCase> cases = ValueCases();
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Test\\Kinds");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Names follow the position in the table, which lets the second loop find each value
        // again.
        const std::wstring name = L"value " + std::to_wstring(i);
        ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, cases[i].type, cases[i].bytes.data(),
                                static_cast<DWORD>(cases[i].bytes.size())),
                  ERROR_SUCCESS)
            << cases[i].what;
    }
    // Without this the comparison could be met from memory. Now every value has to survive being
    // written as text and read back.
    ReadAgainFromDisk(folders);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::wstring name = L"value " + std::to_wstring(i);
        const Stored stored = Query(key, name.c_str());
        ASSERT_EQ(stored.rc, ERROR_SUCCESS) << cases[i].what;
        EXPECT_EQ(stored.type, cases[i].type) << cases[i].what;
        EXPECT_EQ(stored.bytes, cases[i].bytes) << cases[i].what;
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, TextSizesCountWideCharactersWithTheTerminator)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Test");
    ASSERT_EQ(SetText(key, L"name", L"abc"), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueEx(key, L"name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 4 * sizeof(TCHAR));

    // Too small: the size needed comes back.
    wchar_t small[2] = {L'x', L'y'};
    // On input size is the room in bytes, here two characters; on return it is the size needed,
    // four characters. The caller can then make a larger buffer and ask again.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(key, L"name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 4 * sizeof(TCHAR));

    // Room for exactly three characters and the terminator, which is the smallest buffer that must
    // succeed.
    wchar_t exact[4] = {};
    size = sizeof exact;
    ASSERT_EQ(RegQueryValueEx(key, L"name", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(exact), L"abc");
    EXPECT_EQ(size, sizeof exact);

    // Only the size, without the type.
    size = 0;
    EXPECT_EQ(RegQueryValueEx(key, L"name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4 * sizeof(TCHAR));
    // A buffer without a size is a caller's mistake.
    EXPECT_EQ(RegQueryValueEx(key, L"name", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(Registry, TextStoredWithoutTerminatorReadsTerminatedWhenThereIsRoom)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Test");
    const std::wstring text = L"abc";
    ASSERT_EQ(RegSetValueEx(key, L"bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                            static_cast<DWORD>(text.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    wchar_t buffer[8];
    // Filled with a visible character, so a null after the text can only come from the call.
    // Without one, building the string below would read on through the buffer.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueEx(key, L"bare", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    // The added terminator is not counted: the size stays that of the three characters stored.
    EXPECT_EQ(size, 3 * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(buffer), L"abc");
    RegCloseKey(key);
}

TEST_F(Registry, MissingKeysAndValuesAreReportedAsNotFound)
{
    // Starts with a value that is not null, to show that a failed open sets the handle to null
    // rather than leaving it alone.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, L"Software\\Nobody", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // Opening must not create anything.
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, L"Software", &key), ERROR_FILE_NOT_FOUND);

    key = CreateKey(HKEY_CURRENT_USER, L"Software\\Somebody");
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, L"absent", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // A null name asks for the unnamed value, which is missing like any other until it is set.
    EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(key, L"absent"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(key, L"absent"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, CreateMakesEveryMissingKeyOnThePathAndSaysWhetherItWasNew)
{
    DWORD disposition = 0;
    // The path ends in a backslash, which is accepted and adds no further level. The dot in 3.9
    // does not separate levels.
    HKEY key =
        CreateKey(HKEY_CURRENT_USER, L"Software\\Company\\Product\\3.9\\Quiltra\\Settings\\", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);

    ReadAgainFromDisk(folders);
    // Each level is opened on its own after reading the file again, so the keys in between must
    // exist as well and not just the last one.
    for (const wchar_t* path : {L"Software", L"Software\\Company", L"Software\\Company\\Product\\3.9",
                                L"Software\\Company\\Product\\3.9\\Quiltra\\Settings"}) {
        HKEY part = nullptr;
        EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, path, &part), ERROR_SUCCESS) << testing::PrintToString(path);
        RegCloseKey(part);
    }
    // The same path without the closing backslash must lead to the same key, so this time it is
    // reported as already there.
    key = CreateKey(HKEY_CURRENT_USER, L"Software\\Company\\Product\\3.9\\Quiltra\\Settings", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

    // Relative to an open key.
    HKEY sub = CreateKey(key, L"Deeper\\Still", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    HKEY check = nullptr;
    // The full path from the root must find the key that was made relative to another handle.
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, L"Software\\Company\\Product\\3.9\\Quiltra\\Settings\\Deeper\\Still",
                      &check),
              ERROR_SUCCESS);
    RegCloseKey(check);
    RegCloseKey(sub);
    RegCloseKey(key);
}

TEST_F(Registry, MalformedPathsAreRejected)
{
    HKEY key = nullptr;
    // An empty level at the start, in the middle, and a path of nothing else. Only a single
    // backslash after a name is let through.
    for (const wchar_t* path : {L"\\Software", L"Software\\\\Company", L"\\"}) {
        EXPECT_EQ(
            RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_BAD_PATHNAME)
            << testing::PrintToString(path);
        EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, path, &key), ERROR_BAD_PATHNAME);
    }
}

TEST_F(Registry, KeyAndValueNamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Quiltra\\\u00c4pfel");
    ASSERT_EQ(SetNumber(key, L"Input-Scale", 200), ERROR_SUCCESS);
    // Replaces the value set one line above instead of adding a second one, but the spelling of
    // the first call stays.
    ASSERT_EQ(SetNumber(key, L"INPUT-SCALE", 300), ERROR_SUCCESS);
    RegCloseKey(key);

    DWORD disposition = 0;
    // Ignoring case must also work beyond ASCII: the first letter of the last level differs only
    // in case from the one used to make the key.
    key = CreateKey(HKEY_CURRENT_USER, L"SOFTWARE\\quiltra\\\u00e4PFEL", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    const Stored stored = Query(key, L"input-scale");
    ASSERT_EQ(stored.rc, ERROR_SUCCESS);
    // 300 is 1 * 256 + 44, stored with the lowest byte first.
    EXPECT_EQ(stored.bytes, (std::vector<BYTE>{44, 1, 0, 0}));

    wchar_t name[32];
    DWORD chars = 32;
    ASSERT_EQ(RegEnumValue(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(name), L"Input-Scale");
    EXPECT_EQ(RegEnumValue(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);

    HKEY software = CreateKey(HKEY_CURRENT_USER, L"software");
    // The earlier call replaced the room given in chars with the length of the name, so it has to
    // be set again before the next use.
    chars = 32;
    ASSERT_EQ(RegEnumKeyEx(software, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // The second CreateKey spelled it in lower case, yet the first spelling is the one listed.
    EXPECT_EQ(std::wstring(name), L"Quiltra");
    RegCloseKey(software);
}

TEST_F(Registry, TheUnnamedValueIsReachedByANullOrAnEmptyName)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Test");
    ASSERT_EQ(SetText(key, nullptr, L"default"), ERROR_SUCCESS);
    // Set with a null name and read with an empty one; further down it is the other way round.
    // Both must reach the same value.
    Stored stored = Query(key, L"");
    ASSERT_EQ(stored.rc, ERROR_SUCCESS);
    EXPECT_EQ(stored.bytes, BytesOf(L"default"));
    ASSERT_EQ(SetText(key, L"", L"changed"), ERROR_SUCCESS);
    ReadAgainFromDisk(folders);
    stored = Query(key, nullptr);
    EXPECT_EQ(stored.bytes, BytesOf(L"changed"));
    // "@" is a name like any other, not the unnamed value.
    EXPECT_EQ(Query(key, L"@").rc, ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(SetText(key, L"@", L"at"), ERROR_SUCCESS);
    ReadAgainFromDisk(folders);
    // Both values now exist side by side after a reading, so the file must tell the name "@" from
    // no name at all.
    EXPECT_EQ(Query(key, L"@").bytes, BytesOf(L"at"));
    EXPECT_EQ(Query(key, L"").bytes, BytesOf(L"changed"));
    RegCloseKey(key);
}

TEST_F(Registry, EnumerationListsSubkeysByNameAndValuesInTheOrderSet)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Enum");
    // Made out of order on purpose, since the subkeys are expected back sorted by name.
    for (const wchar_t* name : {L"b", L"A", L"c-longest"})
        RegCloseKey(CreateKey(key, name));
    ASSERT_EQ(SetNumber(key, L"zeta", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, L"y", L"twelve chars"), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(key, L"alpha", 3), ERROR_SUCCESS);
    ReadAgainFromDisk(folders);

    std::vector<std::wstring> keys;
    // Only ERROR_NO_MORE_ITEMS ends the loop. Any other failure leaves the test through the
    // ASSERT, so the loop cannot run on forever.
    for (DWORD i = 0;; ++i) {
        wchar_t name[64];
        DWORD chars = 64;
        // Filled beforehand, so the checks below show that the call itself writes an empty class
        // and a length of 0.
        wchar_t keyClass[8] = L"junk";
        DWORD classChars = 8;
        FILETIME written{0, 0};
        const LONG rc = RegEnumKeyEx(key, i, name, &chars, nullptr, keyClass, &classChars, &written);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        // The length that comes back does not count the terminator, although the room passed in
        // must include it.
        EXPECT_EQ(chars, std::wcslen(name));
        EXPECT_EQ(classChars, 0u);
        EXPECT_EQ(keyClass[0], L'\0');
        EXPECT_NE(written.dwHighDateTime, 0u);
        keys.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"A", L"b", L"c-longest"}));

    // A name buffer without room for the terminator.
    wchar_t tight[9];
    DWORD chars = 9;
    EXPECT_EQ(RegEnumKeyEx(key, 2, tight, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    std::vector<std::wstring> names;
    std::vector<DWORD> types;
    for (DWORD i = 0;; ++i) {
        wchar_t name[64];
        // Room and size are both overwritten by each call, so they are declared anew in every
        // round.
        DWORD nameChars = 64;
        DWORD type = 0;
        BYTE data[64];
        DWORD size = sizeof data;
        const LONG rc = RegEnumValue(key, i, name, &nameChars, nullptr, &type, data, &size);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        names.push_back(name);
        types.push_back(type);
    }
    // The order in which the values were set, neither sorted by name nor grouped by kind, and kept
    // across reading the file.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"zeta", L"y", L"alpha"}));
    EXPECT_EQ(types, (std::vector<DWORD>{REG_DWORD, REG_SZ, REG_DWORD}));

    // Data too large for the buffer: the size needed.
    wchar_t name[8];
    DWORD nameChars = 8;
    BYTE data[4];
    DWORD size = sizeof data;
    // Index 1 is "y". Its text has twelve characters, so 13 with the terminator are needed and
    // four bytes are too few.
    EXPECT_EQ(RegEnumValue(key, 1, name, &nameChars, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 13 * sizeof(wchar_t));

    // The security size starts at 7, so the 0 expected below has to come from the call.
    DWORD subKeys = 0, longestKey = 0, values = 0, longestName = 0, longestValue = 0, security = 7;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values,
                              &longestName, &longestValue, &security, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    // Name lengths are in characters without terminator: 9 for "c-longest", 5 for "alpha". The
    // longest value is in bytes and includes the terminator of the text.
    EXPECT_EQ(longestKey, 9u);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(longestName, 5u);
    EXPECT_EQ(longestValue, 13 * sizeof(wchar_t));
    EXPECT_EQ(security, 0u);
    RegCloseKey(key);
}

TEST_F(Registry, DeletingValuesAndKeys)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Del");
    HKEY child = CreateKey(key, L"Child");
    // The grandchild's handle is closed at once, while the one to Child stays open so that it can
    // be used after Child is deleted.
    RegCloseKey(CreateKey(child, L"Grandchild"));
    ASSERT_EQ(SetNumber(key, L"keep", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(key, L"drop", 2), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteValue(key, L"DROP"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, L"drop").rc, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(key, L"drop"), ERROR_FILE_NOT_FOUND);

    // A key with subkeys stays.
    EXPECT_EQ(RegDeleteKey(key, L"Child"), ERROR_ACCESS_DENIED);
    // Only the last level of the path is deleted. Child remains, now without subkeys, and can be
    // deleted next.
    EXPECT_EQ(RegDeleteKey(key, L"child\\grandchild"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(key, L"Child"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(key, L"Child"), ERROR_FILE_NOT_FOUND);

    // A handle to a deleted key reports it.
    EXPECT_EQ(SetNumber(child, L"late", 1), ERROR_KEY_DELETED);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(child, L"late", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    RegCloseKey(child);

    // The deletions must have reached the file, or the key and the value would come back here.
    ReadAgainFromDisk(folders);
    HKEY gone = nullptr;
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, L"Software\\Del\\Child", &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(key, L"keep").rc, ERROR_SUCCESS);
    EXPECT_EQ(Query(key, L"drop").rc, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, HandlesCarryTheirAccessRights)
{
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, L"Software\\Rights"));
    HKEY reader = nullptr;
    // The rights belong to the handle, not the key: the same key is opened below with other rights
    // and then accepts a write.
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, L"Software\\Rights", &reader, KEY_READ), ERROR_SUCCESS);
    EXPECT_EQ(SetNumber(reader, L"x", 1), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    // What counts is the parent handle, which may only read. Asking for full access to the new key
    // does not help.
    EXPECT_EQ(RegCreateKeyEx(reader, L"Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(reader);

    HKEY writer = nullptr;
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, L"Software\\Rights", &writer, KEY_WRITE), ERROR_SUCCESS);
    EXPECT_EQ(SetNumber(writer, L"x", 1), ERROR_SUCCESS);
    DWORD size = 0;
    // KEY_WRITE does not include reading, so even the value just set through this handle cannot be
    // queried with it.
    EXPECT_EQ(RegQueryValueEx(writer, L"x", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    RegCloseKey(writer);
}

TEST_F(Registry, ClosedAndUnknownHandlesAreRejected)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Handles");
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The variable still holds the old handle after closing. The store must recognise that it is
    // no longer open instead of using it.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetNumber(key, L"x", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    // A predefined root is not opened by the caller, and closing it reports success, unlike
    // closing null.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(Registry, MachineValuesAreKeptApartFromTheUsers)
{
    HKEY machine = CreateKey(HKEY_LOCAL_MACHINE, L"Software\\Shared");
    ASSERT_EQ(SetNumber(machine, L"where", 2), ERROR_SUCCESS);
    RegCloseKey(machine);

    HKEY user = nullptr;
    // The same path below the other root must not be found, as each root has its own file.
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, L"Software\\Shared", &user), ERROR_FILE_NOT_FOUND);
    const std::string machineFile = platform::MachineSettingsFile();
    EXPECT_EQ(machineFile.rfind(platform::NativePath(folders.MachineFolder()) + "/", 0), 0u) << machineFile;
    EXPECT_EQ(::access(machineFile.c_str(), F_OK), 0);
    // The user's file must not exist: the machine's write went elsewhere, and the failed open made
    // no file.
    EXPECT_NE(::access(platform::UserSettingsFile().c_str(), F_OK), 0);
}

TEST_F(Registry, ClassesRootAndUsersHoldNothing)
{
    // These two roots behave as empty keys that cannot be written. Looking something up finds
    // nothing, and making a key or setting a value is refused.
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_USERS}) {
        HKEY key = nullptr;
        EXPECT_EQ(OpenKey(root, L"Anything", &key), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(RegCreateKeyEx(root, L"Anything", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_ACCESS_DENIED);
        EXPECT_EQ(SetNumber(root, L"x", 1), ERROR_ACCESS_DENIED);
        // Starts at 9, so the 0 expected below must have been filled in by the call.
        DWORD subKeys = 9;
        EXPECT_EQ(RegQueryInfoKey(root, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(subKeys, 0u);
    }
}
