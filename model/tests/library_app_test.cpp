// The model library's application object sits beside the program's: made when the library is loaded,
// started before the program's and never taking the program's place.

#include <model/CquiltralApp.h>

#include <gtest/gtest.h>

namespace {

class ProgramApp : public CWinApp
{
public:
    ProgramApp() : CWinApp(L"Program") {}
    BOOL InitInstance() override
    {
        m_libraryCountAtInit = CWinApp::GetAppCount();
        return FALSE;
    }
    int m_libraryCountAtInit = 0;
};

TEST(LibraryApp, TheLibrarysObjectExistsBeforeTheProgramsAndStartsWithIt)
{
    CquiltralApp& lib = QuiltralApp();
    EXPECT_EQ(lib.m_pszAppName, nullptr) << "made with no application name";
    EXPECT_TRUE(lib.InitInstance());
    {
        ProgramApp program;
        EXPECT_EQ(AfxGetApp(), &program);
        EXPECT_EQ(CWinApp::GetApp(0), &lib);
        AfxWinMain();
        EXPECT_EQ(program.m_libraryCountAtInit, 2);
    }
    EXPECT_EQ(AfxGetApp(), &lib);
}

} // namespace
