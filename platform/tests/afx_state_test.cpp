// Module states and extension libraries over the resource chain: the program
// (tests/data/resources/state_program.rc) and two libraries, a (state_a.rc) and b (state_b.rc), that
// register in that order. 7001 is in all three, 7003 in both libraries.

#include <afx/afxres.h>
#include <afx/afxstate.h>
#include <platform/CString.h>
#include <platform/resources.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// Checks whose resources answer a lookup while module states are switched and extension libraries
// are put in front of the others. A and B supply the handles that results are compared with, and
// Chain looks up one string ID through the whole chain. Module states are shared by the whole
// process, so a test that changes one has to put it back before it ends. TearDown checks that the
// program's state is in force again and resets that state's resource handle.
extern "C" const char* QuiltraStateLibraryB();

namespace {

// Looked up anew on each call. GetModuleHandle adds no reference, so nothing has to be released.
HMODULE A()
{
    return GetModuleHandle(L"platform_state_a");
}

HMODULE B()
{
    return GetModuleHandle(L"platform_state_b");
}

std::wstring Chain(UINT id)
{
    // The lookup's own result is not checked. An ID that is not found shows up as a text that
    // differs from the expected one.
    std::wstring text;
    platform::LoadChainString(id, text);
    return text;
}

class AfxStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can compare with
        // A() and B() without checking them for null.
        ASSERT_STREQ(QuiltraStateLibraryB(), "platform_state_b");
        ASSERT_NE(A(), nullptr);
        ASSERT_NE(B(), nullptr);
    }
    void TearDown() override
    {
        // Each test leaves the program's state in force, searched from the program.
        EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
        // Null gives the program's state its own module back, so a handle left over from one test
        // does not reach the next.
        AfxSetResourceHandle(nullptr);
    }
};

TEST_F(AfxStateTest, EachModuleHasAStateOfItsOwn)
{
    AFX_MODULE_STATE* program = AfxGetAppModuleState();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(AfxGetModuleState(), program);
    // A null name stands for the program, just as it does for GetModuleHandle.
    EXPECT_EQ(AfxGetModuleStateOf(nullptr), program);
    EXPECT_EQ(program->m_hCurrentInstanceHandle, GetModuleHandle(nullptr));
    EXPECT_EQ(program->m_hCurrentResourceHandle, GetModuleHandle(nullptr));
    EXPECT_FALSE(program->m_bDLL);

    AFX_MODULE_STATE* a = AfxGetModuleStateOf(L"platform_state_a");
    ASSERT_NE(a, nullptr);
    // The bare name and the file name with its "lib" prefix and ".so" suffix must lead to the same
    // object, not to two equal ones, so the pointers are compared.
    EXPECT_EQ(AfxGetModuleStateOf(L"libplatform_state_a.so"), a) << "one state a module";
    EXPECT_EQ(a->m_hCurrentInstanceHandle, A());
    EXPECT_EQ(a->m_hCurrentResourceHandle, A());
    EXPECT_STREQ(a->m_lpszCurrentAppName, L"platform_state_a");
    EXPECT_TRUE(a->m_bDLL);
    EXPECT_NE(AfxGetModuleStateOf(L"platform_state_b"), a);
    ASSERT_NE(AfxGetModuleStateOf(L"platform"), nullptr) << "the framework's own module has one too";

    // Cleared first, so that an error left by an earlier call cannot pass for the expected one.
    SetLastError(0);
    EXPECT_EQ(AfxGetModuleStateOf(L"no_such_module"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(AfxStateTest, TheSwitchedModuleIsSearchedFirstForTheScope)
{
    // Without a switch the program comes first and the libraries follow in the order they
    // registered. 7001 is therefore answered by the program, while 7003, which the program lacks,
    // falls to a.
    EXPECT_EQ(Chain(7001), L"the program");
    EXPECT_EQ(Chain(7003), L"both libraries: a") << "a registered first";
    {
        // The switch lasts until the closing brace of this block, where the state that was in
        // force before comes back.
        AFX_MANAGE_STATE(AfxGetModuleStateOf(L"platform_state_b"));
        EXPECT_EQ(AfxGetModuleState(), AfxGetModuleStateOf(L"platform_state_b"));
        EXPECT_EQ(AfxGetResourceHandle(), B());
        EXPECT_EQ(Chain(7001), L"library b");
        EXPECT_EQ(Chain(7003), L"both libraries: b");
        // CString::LoadString has to follow the same order as the direct chain lookup.
        CString text;
        EXPECT_TRUE(text.LoadString(7001));
        EXPECT_EQ(text, L"library b");
        // String resources are stored in blocks of sixteen numbered from 1, and a lookup by
        // RT_STRING names the block, not the string. For 7001 that is (7001 >> 4) + 1 = 437 + 1 =
        // 438.
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE((7001 >> 4) + 1), RT_STRING), B());
        // The rest of the chain still answers.
        EXPECT_EQ(Chain(7002), L"program only");
        EXPECT_EQ(Chain(7004), L"a only");
        EXPECT_EQ(Chain(AFX_IDS_IDLEMESSAGE), L"Ready");
    }
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
    EXPECT_EQ(Chain(7001), L"the program");
}

TEST_F(AfxStateTest, SwitchesNestAndEachScopeRestoresWhatWasBefore)
{
    AFX_MODULE_STATE* a = AfxGetModuleStateOf(L"platform_state_a");
    AFX_MODULE_STATE* b = AfxGetModuleStateOf(L"platform_state_b");
    {
        AFX_MANAGE_STATE(a);
        EXPECT_EQ(Chain(7001), L"library a");
        {
            AFX_MANAGE_STATE(b);
            EXPECT_EQ(AfxGetModuleState(), b);
            EXPECT_EQ(Chain(7001), L"library b");
            {
                // Switching to the program from inside two library switches puts the program in
                // front again. The order follows the innermost switch, not the depth.
                AFX_MANAGE_STATE(AfxGetAppModuleState());
                EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
                EXPECT_EQ(Chain(7001), L"the program");
            }
            EXPECT_EQ(Chain(7001), L"library b");
            // Two switches in one scope: the later holds until the scope ends.
            AFX_MANAGE_STATE(a);
            EXPECT_EQ(Chain(7003), L"both libraries: a");
        }
        // The two switches of the inner scope are undone in reverse: the later one brings b back,
        // then the earlier one brings a back. Undone the other way round they would leave b in
        // force here.
        EXPECT_EQ(AfxGetModuleState(), a);
        EXPECT_EQ(AfxGetResourceHandle(), A());
        EXPECT_EQ(Chain(7001), L"library a");
    }
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
}

TEST_F(AfxStateTest, LeavingTheScopeByAnExceptionRestoresToo)
{
    try {
        AFX_MANAGE_STATE(AfxGetModuleStateOf(L"platform_state_a"));
        EXPECT_EQ(AfxGetResourceHandle(), A());
        // Unwinding destroys the switch's scope object before the handler is entered, so the
        // program's state is already back when the checks below run.
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
}

TEST_F(AfxStateTest, SettingTheResourceHandleChangesTheStateInForce)
{
    AFX_MODULE_STATE* a = AfxGetModuleStateOf(L"platform_state_a");
    // Taken outside any switch, so this is the program's resource handle.
    const HINSTANCE before = AfxGetResourceHandle();
    {
        AFX_MANAGE_STATE(a);
        AfxSetResourceHandle(B());
        EXPECT_EQ(a->m_hCurrentResourceHandle, B());
        EXPECT_EQ(Chain(7001), L"library b");
    }
    // The handle was set on a's state, so the program's own is unchanged once the switch ends.
    EXPECT_EQ(AfxGetResourceHandle(), before);
    {
        // The state remembers: its module's strings come from b now.
        AFX_MANAGE_STATE(a);
        EXPECT_EQ(AfxGetResourceHandle(), B());
        // a's state outlives this test and TearDown resets only the program's. Without this line
        // later tests that switch to a would find b's strings.
        AfxSetResourceHandle(A());
    }
    EXPECT_EQ(a->m_hCurrentResourceHandle, A());
    // Outside any switch it is the program's state that changes.
    AfxSetResourceHandle(B());
    EXPECT_EQ(AfxGetAppModuleState()->m_hCurrentResourceHandle, B());
    // Null is not stored as such: the handle becomes the program's module again.
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(AfxGetAppModuleState()->m_hCurrentResourceHandle, GetModuleHandle(nullptr));
}

TEST_F(AfxStateTest, AnExtensionModuleIsFilledFromItsRegisteredLibrary)
{
    AFX_EXTENSION_MODULE ext = {};
    EXPECT_TRUE(AfxInitExtensionModule(ext, B()));
    EXPECT_TRUE(ext.bInitialized);
    EXPECT_EQ(ext.hModule, B());
    EXPECT_EQ(ext.hResource, B());
    // A second call on an initialised record reports success but ignores the new handle, so the
    // record still names b.
    EXPECT_TRUE(AfxInitExtensionModule(ext, A())) << "initialised once";
    EXPECT_EQ(ext.hModule, B());
    AfxTermExtensionModule(ext);
    EXPECT_FALSE(ext.bInitialized);

    AFX_EXTENSION_MODULE byName = {};
    EXPECT_TRUE(AfxInitExtensionModule(byName, L"libplatform_state_a.so"));
    EXPECT_EQ(byName.hModule, A());
    AfxTermExtensionModule(byName);

    struct Case
    {
        const char* what;
        HMODULE module;
    };
    // Each of these is a handle with no registered extension library behind it; the last is just
    // the address of a local variable.
    const Case refused[] = {
        {"null", static_cast<HMODULE>(nullptr)},
        {"the program", GetModuleHandle(nullptr)},
        {"not a module", reinterpret_cast<HMODULE>(&ext)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so the checks below show that a refused call leaves it
        // empty.
        AFX_EXTENSION_MODULE none = {};
        SetLastError(0);
        EXPECT_FALSE(AfxInitExtensionModule(none, c.module));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(none.bInitialized);
        EXPECT_EQ(none.hModule, nullptr);
    }
    AFX_EXTENSION_MODULE unknown = {};
    SetLastError(0);
    // An unknown name gives a different error from a bad handle: ERROR_MOD_NOT_FOUND instead of
    // ERROR_INVALID_HANDLE.
    EXPECT_FALSE(AfxInitExtensionModule(unknown, L"no_such_module"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(AfxStateTest, ADynLinkLibraryPutsItsLibraryInFrontOfTheOthers)
{
    AFX_EXTENSION_MODULE extB = {};
    ASSERT_TRUE(AfxInitExtensionModule(extB, B()));
    EXPECT_EQ(Chain(7003), L"both libraries: a");
    // Made on the heap and not deleted here, because ending extB below does that.
    new CDynLinkLibrary(extB);
    EXPECT_EQ(Chain(7003), L"both libraries: b");
    EXPECT_EQ(Chain(7001), L"the program") << "the program stays first";
    EXPECT_EQ(Chain(7004), L"a only");

    // The latest comes first.
    AFX_EXTENSION_MODULE extA = {};
    ASSERT_TRUE(AfxInitExtensionModule(extA, A()));
    new CDynLinkLibrary(extA);
    EXPECT_EQ(Chain(7003), L"both libraries: a");
    AfxTermExtensionModule(extA);
    EXPECT_FALSE(extA.bInitialized);
    // Only extA's object is gone. The one made from extB is still in front, so b answers before a,
    // although a registered first.
    EXPECT_EQ(Chain(7003), L"both libraries: b");

    // Ending the module deletes its library object and the order is as it was.
    AfxTermExtensionModule(extB);
    EXPECT_FALSE(extB.bInitialized);
    EXPECT_EQ(Chain(7003), L"both libraries: a");
}

TEST_F(AfxStateTest, ALibrarysResourcesMayLiveInAnotherModule)
{
    // A library whose strings are in a resource library of their own names it before the object is
    // made: the resource library comes in front.
    AFX_EXTENSION_MODULE ext = {};
    ASSERT_TRUE(AfxInitExtensionModule(ext, A()));
    ext.hResource = B();
    auto* library = new CDynLinkLibrary(ext);
    // The object keeps the two handles apart. a's own 7003 reads "both libraries: a", so the
    // answer from b below shows that the resource handle decides the order.
    EXPECT_EQ(library->m_hModule, A());
    EXPECT_EQ(library->m_hResource, B());
    EXPECT_EQ(Chain(7003), L"both libraries: b");
    // Deleted by hand while the record is still initialised. The AfxTermExtensionModule call that
    // follows must then find no object left to delete.
    delete library;
    EXPECT_EQ(Chain(7003), L"both libraries: a");
    AfxTermExtensionModule(ext);

    // Made from the two handles, on the stack: in front while it lives.
    {
        // No extension record takes part here. The destructor at the closing brace takes b out of
        // the front again.
        CDynLinkLibrary direct(A(), B());
        EXPECT_EQ(Chain(7003), L"both libraries: b");
    }
    EXPECT_EQ(Chain(7003), L"both libraries: a");
}

TEST_F(AfxStateTest, ASystemLibraryComesAfterTheOthers)
{
    AFX_EXTENSION_MODULE ext = {};
    ASSERT_TRUE(AfxInitExtensionModule(ext, A()));
    // TRUE makes it a system library. a is moved behind b instead of to the front, so 7003 changes
    // to b while 7004, which only a has, is still found.
    new CDynLinkLibrary(ext, TRUE);
    EXPECT_EQ(Chain(7003), L"both libraries: b") << "b now comes before a";
    EXPECT_EQ(Chain(7004), L"a only");
    EXPECT_EQ(Chain(AFX_IDS_IDLEMESSAGE), L"Ready") << "the framework's strings still answer";
    AfxTermExtensionModule(ext);
    EXPECT_EQ(Chain(7003), L"both libraries: a");

    // A record never initialised puts nothing in front.
    AFX_EXTENSION_MODULE none = {};
    // Still alive during the checks below, so the unchanged answer from a shows that an object
    // without a module does not alter the order.
    CDynLinkLibrary inert(none);
    EXPECT_EQ(inert.m_hModule, nullptr);
    EXPECT_EQ(Chain(7003), L"both libraries: a");
}

} // namespace
