// The application base: its registry identity, the framework's profile under it, and typed parameters
// through the settings store. This program has no version block of its own.

#include "support/ScopedSettingsFolders.h"

#include <ctrlkit/CCLApp.h>
#include <platform/registry.h>
#include <qkernel/QKSysParameter.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks that the four identity strings given to an application decide the registry key under
// which its profile and its typed parameters are kept. The test class makes two inherited members
// public so the tests can call them. The tests that use the store put a ScopedSettingsFolders on
// the stack before the application, then set the identity, and only then write and read back. The
// last test needs neither and looks only at the product information.
class TestApp : public CCLApp
{
public:
    using CCLApp::GetProductInfo;
    using CCLApp::GetRegMan;
};

TEST(AppBase, IdentityNamesTheFrameworksProfile)
{
    ScopedSettingsFolders folders;
    TestApp app;
    // EXPECT_STREQ tells a null pointer from an empty string, so this also requires a real empty
    // string before any identity is set.
    EXPECT_STREQ(app.GetRegInfo(), L"");
    app.SetRegInfo(L"A", L"B", L"3.9", L"Z");

    const CCLRegMan& reg = app.GetRegMan();
    // Company, product and version joined by backslashes form the product name, A\B\3.9, which is
    // also the framework's registry key. The component Z is the profile name, and the full path is
    // the two together.
    struct
    {
        const wchar_t* got;
        const wchar_t* expected;
    } cases[] = {
        {reg.GetOneCompany(), L"A"},          {reg.GetOneProduct(), L"B"},
        {reg.GetOneVersion(), L"3.9"},        {reg.GetOneComponent(), L"Z"},
        {reg.GetProductName(), L"A\\B\\3.9"}, {reg.GetProfileName(), L"Z"},
        {reg.GetRegInfo(), L"A\\B\\3.9\\Z"},  {app.GetRegInfo(), L"A\\B\\3.9\\Z"},
        {app.m_pszRegistryKey, L"A\\B\\3.9"}, {app.m_pszProfileName, L"Z"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.got, c.expected);

    // The framework's profile and the typed parameters meet under the same key.
    ASSERT_TRUE(app.WriteProfileInt(L"Settings", L"zoom", 150));
    // The value goes in through the framework and comes out through the typed call; the default 0
    // differs from 150, so a miss can't pass.
    EXPECT_EQ(app.GetCUParameter(L"Settings", L"zoom", 0u), 150u);
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\A\\B\\3.9\\Z\\Settings", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    ::RegCloseKey(key);

    CCLRegMan copy = reg;
    EXPECT_STREQ(copy.GetRegInfo(), L"A\\B\\3.9\\Z");
}

TEST(AppBase, TypedParametersRoundTripPerUserAndPerMachine)
{
    ScopedSettingsFolders folders;
    TestApp app;
    app.SetRegInfo(L"Co", L"Prod", L"3.9", L"Comp");

    struct Store
    {
        const char* name;
        bool machine;
    } stores[] = {{"user", false}, {"machine", true}};
    for (const Store& s : stores) {
        SCOPED_TRACE(s.name);
        CString text = L"hello";
        DWORD number = 4711;
        // The zero inside the block shows that bytes are kept by length and not cut at a
        // terminator: all five must return.
        BYTE bytes[5] = {1, 2, 3, 0, 9};
        if (s.machine) {
            app.SetLMParameter(L"Accessories", L"text", text);
            app.SetLMParameter(L"Accessories", L"number", number);
            app.SetLMParameter(L"Deep\\Section", L"bytes", bytes, sizeof bytes);
        } else {
            app.SetCUParameter(L"Accessories", L"text", text);
            app.SetCUParameter(L"Accessories", L"number", number);
            app.SetCUParameter(L"Deep\\Section", L"bytes", bytes, sizeof bytes);
        }

        CString readText = L"default";
        CString missing = L"kept";
        BYTE readBytes[16] = {};
        // The size goes in as the buffer's capacity, 16, and comes back as the number of bytes
        // stored, 5.
        DWORD size = sizeof readBytes;
        DWORD readNumber = 0, absent = 0;
        if (s.machine) {
            app.GetLMParameter(L"Accessories", L"text", readText);
            app.GetLMParameter(L"Accessories", L"none", missing);
            readNumber = app.GetLMParameter(L"Accessories", L"number", 1u);
            absent = app.GetLMParameter(L"Accessories", L"none", 33u);
            app.GetLMParameter(L"Deep\\Section", L"bytes", readBytes, size);
        } else {
            app.GetCUParameter(L"Accessories", L"text", readText);
            app.GetCUParameter(L"Accessories", L"none", missing);
            readNumber = app.GetCUParameter(L"Accessories", L"number", 1u);
            absent = app.GetCUParameter(L"Accessories", L"none", 33u);
            app.GetCUParameter(L"Deep\\Section", L"bytes", readBytes, size);
        }
        EXPECT_STREQ(readText, L"hello");
        EXPECT_STREQ(missing, L"kept") << "no default text is supplied";
        EXPECT_EQ(readNumber, 4711u);
        EXPECT_EQ(absent, 33u);
        ASSERT_EQ(size, sizeof bytes);
        EXPECT_EQ(std::memcmp(readBytes, bytes, sizeof bytes), 0);

        // The section with a backslash is a deeper key below the identity.
        HKEY root = s.machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        BYTE direct[16] = {};
        DWORD directSize = sizeof direct;
        // Reads past the application with the whole path spelled out, so a wrong key used alike
        // for writing and reading would still be noticed.
        EXPECT_EQ(GetSysParameter(root, L"Co\\Prod\\3.9\\Comp\\Deep\\Section", L"bytes", direct, directSize),
                  ERROR_SUCCESS);
        EXPECT_EQ(directSize, sizeof bytes);
    }
    // The two stores are separate.
    ScopedSettingsFolders fresh;
    // With a second set of folders in force the 4711 written above is out of sight, so the default
    // comes back.
    EXPECT_EQ(app.GetCUParameter(L"Accessories", L"number", 5u), 5u);
}

TEST(AppBase, AProgramWithoutAVersionBlockHasNoProductInformation)
{
    TestApp app;
    // The strings start non-empty so that the checks prove they are cleared even when the call
    // fails.
    CString product = L"x", version = L"y", special = L"z";
    EXPECT_FALSE(app.GetProductInfo(product, version, special));
    EXPECT_TRUE(product.IsEmpty());
    EXPECT_TRUE(version.IsEmpty());
    EXPECT_TRUE(special.IsEmpty());
}

} // namespace
