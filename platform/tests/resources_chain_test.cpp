// The resource search across modules: the program (tests/data/resources/chain_program.rc) first, then
// a library with resources of its own (chain_library.rc), as the framework's resource chain does.

#include <platform/CString.h>
#include <platform/resources.h>
#include <platform/system.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

// Checks how resource lookups move through a list of modules: the current resource handle first,
// which is the program by default, then the program and the fixture library. Each test compares
// chain-wide calls with calls that ask one module directly. Expected values come from the two
// resource scripts, so the numbers here and there must change together. The resource handle is
// state shared by the whole process, and the one test that changes it also resets it, so the tests
// can run in any order.
extern "C" const char* QuiltraResourceFixtureName();

namespace {

HMODULE Library()
{
    return GetModuleHandle(L"platform_resources_fixture");
}

TEST(ResourcesChain, ModulesHaveHandlesByName)
{
    ASSERT_STREQ(QuiltraResourceFixtureName(), "platform_resources_fixture");
    HMODULE library = Library();
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library, GetModuleHandle(nullptr));
    EXPECT_EQ(GetModuleHandle(L"libplatform_resources_fixture.so"), library);
    // One module answers to three spellings: the plain name, the lib prefix with .so, and a .dll
    // ending in capitals.
    EXPECT_EQ(GetModuleHandle(L"PLATFORM_RESOURCES_FIXTURE.DLL"), library);
    EXPECT_EQ(GetModuleHandle(nullptr), platform::ProgramModule());
    // Cleared first, so that the code read below must come from the failed lookup and not from an
    // earlier call.
    SetLastError(0);
    EXPECT_EQ(GetModuleHandle(L"no_such_module"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ResourcesChain, TheProgramWinsAndTheLibraryFillsIn)
{
    struct Case
    {
        UINT id;
        const wchar_t* text;
    };
    // Strings are stored in blocks of sixteen: 5003 / 16 + 1 gives block 313, which covers 4992 to
    // 5007 and so holds 5004 too. The search must therefore test for the string itself; stopping
    // at the first module that has the block would lose 5004.
    const Case cases[] = {
        {5003, L"from the program"}, // in both
        {5020, L"program only"},
        {5004, L"library only"},              // same block as 5003, which the program also has
        {61447, L"library block of its own"}, // a block the program lacks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::wstring text;
        EXPECT_TRUE(platform::LoadChainString(c.id, text));
        EXPECT_EQ(text, c.text);
        wchar_t buffer[64];
        EXPECT_EQ(AfxLoadString(c.id, buffer, 64), static_cast<int>(std::wcslen(c.text)));
        EXPECT_STREQ(buffer, c.text);
        CString loaded;
        EXPECT_TRUE(loaded.LoadString(c.id));
        EXPECT_EQ(loaded, c.text);
    }
    // Both targets start with text, to prove that a failed load empties them. 5005 lies in a block
    // both modules have, yet neither has the string.
    CString missing(L"left over");
    EXPECT_FALSE(missing.LoadString(5005));
    EXPECT_TRUE(missing.IsEmpty());
    std::wstring text = L"left over";
    EXPECT_FALSE(platform::LoadChainString(5005, text));
    EXPECT_TRUE(text.empty());

    // Asked directly, each module answers for itself.
    wchar_t buffer[64];
    // The result counts characters without the terminator: "from the library" has 16.
    EXPECT_EQ(LoadString(Library(), 5003, buffer, 64), 16);
    EXPECT_STREQ(buffer, L"from the library");
    EXPECT_EQ(LoadString(nullptr, 5004, buffer, 64), 0);
}

TEST(ResourcesChain, FindResourceHandleWalksTheChain)
{
    HMODULE program = GetModuleHandle(nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(4008), RT_MENU), program);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(104), RT_DIALOG), Library());
    // Missing everywhere: the resource handle, where FindResource then fails.
    HMODULE none = AfxFindResourceHandle(MAKEINTRESOURCE(105), RT_DIALOG);
    EXPECT_EQ(none, AfxGetResourceHandle());
    EXPECT_EQ(FindResource(none, MAKEINTRESOURCE(105), RT_DIALOG), nullptr);

    HRSRC menu =
        FindResource(AfxFindResourceHandle(MAKEINTRESOURCE(4008), RT_MENU), MAKEINTRESOURCE(4008), RT_MENU);
    ASSERT_NE(menu, nullptr);
    auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(program, menu)));
    // Header, flags (the last item), id 1, then "Program" in UTF-16.
    EXPECT_EQ(bytes[4], 0x80);
    EXPECT_EQ(bytes[6], 1);
    EXPECT_EQ(bytes[8], 'P');
}

TEST(ResourcesChain, ResourceHandleIsSearchedFirst)
{
    // From here the library comes before the program for every chain lookup in the process. The
    // checks up to the reset are EXPECT, not ASSERT, so a failed one cannot return early and leave
    // the library in place for other tests.
    AfxSetResourceHandle(Library());
    EXPECT_EQ(AfxGetResourceHandle(), Library());
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(4008), RT_MENU), Library());
    std::wstring text;
    EXPECT_TRUE(platform::LoadChainString(5003, text));
    EXPECT_EQ(text, L"from the library");
    EXPECT_TRUE(platform::LoadChainString(5020, text));
    EXPECT_EQ(text, L"program only");
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(4008), RT_MENU), GetModuleHandle(nullptr));
}

TEST(ResourcesChain, LibraryWithoutVersionBlock)
{
    Dl_info where{};
    // The fixture's own function leads to the path of the shared object that holds it, so no build
    // path is written here.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&QuiltraResourceFixtureName), &where), 0);
    std::wstring path = platform::WideFromUtf8(where.dli_fname);
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSize(path.c_str(), nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

} // namespace
