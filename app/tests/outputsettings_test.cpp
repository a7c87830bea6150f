// The expression scale of the output views comes from the settings once, when the process makes its
// first output window; later windows share the value the process holds. (A program of its own: the
// reading happens once per process.)

#include "support/AppTestSupport.h"
#include "support/ScopedSettingsFolders.h"

#include "COutputWnd.h"
#include "CZevereApp.h"

#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Host : public CWnd
{
public:
    BOOL Make()
    {
        CRect rect(0, 0, 300, 200);
        return CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
};

TEST(OutputSettings, TheFirstOutputWindowReadsTheStoredScaleAndLaterOnesKeepTheProcesssValue)
{
    EnsureLibrariesStarted();
    ScopedSettingsFolders settings;
    auto app = std::make_unique<CZevereApp>();
    app->SetRegInfo(L"QuiltraTest", L"Editor", L"3.9", L"Quiltra");
    app->SetCUParameter(L"Settings", L"expression-scale", DWORD(150));
    COutputCtrl::SetExpressionScale(0);

    Host host;
    ASSERT_TRUE(host.Make());
    COutputWnd first;
    ASSERT_TRUE(first.Create(WS_CHILD, CRect(0, 0, 100, 100), &host, 0));
    EXPECT_EQ(COutputCtrl::GetExpressionScale(), 150);
    // The window holds its preview, made with it.
    EXPECT_NE(first.GetPreview().GetSafeHwnd(), nullptr);
    EXPECT_EQ(first.GetPreview().GetParent(), &first);

    // A later change of the settings from outside is not read again.
    app->SetCUParameter(L"Settings", L"expression-scale", DWORD(300));
    COutputWnd second;
    ASSERT_TRUE(second.Create(WS_CHILD, CRect(0, 0, 100, 100), &host, 0));
    EXPECT_EQ(COutputCtrl::GetExpressionScale(), 150);

    // Destroying the window takes its preview with it.
    first.DestroyWindow();
    EXPECT_EQ(first.GetPreview().GetSafeHwnd(), nullptr);
    second.DestroyWindow();
    host.DestroyWindow();
    platform::testing::PumpUntilIdle();
}

} // namespace
