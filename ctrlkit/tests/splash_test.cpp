// The splash window: its picture from a resource or a file, the progress it paints (read back as
// pixels), one window at a time, and hiding on input.

#include "support/CtrlkitStarted.h"

#include <ctrlkit/CSplashWnd.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitImage.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/messages.h>
#include <platform/paint.h>
#include <platform/paths.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

const UINT kSplashBitmap = 300; // tests/data/ctrlkit_tests.rc, 300 x 120
// A pixel of this colour means that nothing was painted over the picture there.
const COLORREF kPictureColour = RGB(0x40, 0x80, 0x20);

// The splash settings are static and outlive a test, so SetUp puts back the switches and the
// picture that the tests change, and TearDown takes away a window that is still open.
class SplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        CSplashWnd::EnableSplashScreen(TRUE);
        CSplashWnd::ShowProgress(TRUE);
        // The file path and the resource number are separate settings, so a path left by an
        // earlier test is cleared before the resource is chosen.
        CSplashWnd::setBMP(CString());
        CSplashWnd::setBMP(kSplashBitmap);
        // The probe positions in the tests follow from these numbers. The bar's black frame starts
        // at x 20 and, being 175 wide, ends at x 194; changing either value moves the probes.
        CSplashWnd::setTopLeft(20, 30);
        CSplashWnd::setWidth(175);
    }
    void TearDown() override
    {
        CSplashWnd::HideSplashScreen();
        PumpUntilIdle();
    }
    static HWND Splash()
    {
        // Asks for the window on each call, because showing and hiding replace it within a test.
        return CSplashWnd::GetSplashWnd() ? CSplashWnd::GetSplashWnd()->GetSafeHwnd() : nullptr;
    }
};

TEST_F(SplashTest, PaintsThePictureAndTheProgressBar)
{
    CString text = L"Loading";
    // Text and progress are set before there is a window, so they have to be kept and shown by the
    // first paint.
    CSplashWnd::SetProgress(text);
    CSplashWnd::SetProgress(66u);
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(Splash(), nullptr);
    PumpUntilIdle();
    RECT rect = {};
    ::GetClientRect(Splash(), &rect);
    // The window takes the size of the bitmap, 300 x 120.
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 120);

    // The fill runs from x 22 to 22 + 171 * 66 / 100 = 134, between y 45 and 47.
    struct Probe
    {
        // The inside is 171 wide, 175 less two frame pixels on each side. 171 * 66 / 100 is 112 in
        // whole numbers, so x 133 is the last filled pixel and x 134 the first white one.
        int x, y;
        COLORREF expected;
        const char* what;
    } probes[] = {
        {5, 100, kPictureColour, "picture"},
        {22, 45, ctrlkitData.clrBtnFace, "fill start"},
        {133, 46, ctrlkitData.clrBtnFace, "fill end"},
        {134, 46, RGB(255, 255, 255), "bar beyond the fill"},
        {20, 43, RGB(0, 0, 0), "frame"},
        {21, 44, ctrlkitData.clrBtnShadow, "3-D frame top left"},
        {193, 47, ctrlkitData.clrBtnHilite, "3-D frame bottom right"},
        {100, 52, kPictureColour, "below the bar"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(ReadClientPixel(Splash(), p.x, p.y), p.expected) << p.what;

    // At 100 the fill reaches 22 + 171 = 193, which covers x 190, white until now. No messages are
    // pumped in between, so SetProgress has to paint by itself.
    CSplashWnd::SetProgress(100u);
    EXPECT_EQ(ReadClientPixel(Splash(), 190, 46), ctrlkitData.clrBtnFace) << "repainted at once";
}

TEST_F(SplashTest, WithoutProgressOnlyThePictureShows)
{
    CSplashWnd::ShowProgress(FALSE);
    CSplashWnd::SetProgress(50u);
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(Splash(), nullptr);
    PumpUntilIdle();
    // With progress shown these points would be the black frame, the fill (50 percent reaches x
    // 107) and the 3-D frame.
    for (POINT p : {POINT{20, 43}, POINT{30, 46}, POINT{21, 44}})
        EXPECT_EQ(ReadClientPixel(Splash(), p.x, p.y), kPictureColour);
}

TEST_F(SplashTest, OneWindowAtATimeAndInputHidesIt)
{
    CSplashWnd::ShowSplashScreen(nullptr);
    CSplashWnd* first = CSplashWnd::GetSplashWnd();
    ASSERT_NE(first, nullptr);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), first);

    MSG mouseMove = {};
    mouseMove.message = WM_MOUSEMOVE;
    // Moving the mouse is not input that hides the splash, and FALSE lets the message go on. The
    // key press is swallowed with TRUE, and the pointer is null at once, without pumping.
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&mouseMove));
    MSG key = {};
    key.message = WM_KEYDOWN;
    EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(&key));
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&key)) << "nothing to hide any more";

    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_NE(CSplashWnd::GetSplashWnd(), nullptr) << "a fresh splash after hiding";
    // The old splash is hidden after disabling, so a null pointer at the end can only mean that
    // ShowSplashScreen made no new window.
    CSplashWnd::EnableSplashScreen(FALSE);
    CSplashWnd::HideSplashScreen();
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr) << "disabled";
}

TEST_F(SplashTest, APictureFileOrNoPicture)
{
    // The process ID keeps test runs at the same time from sharing one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ctrlkit-splash-" + std::to_string(::getpid()) + ".png");
    HDC screen = ::GetDC(nullptr);
    CBitmap picture;
    // The pixels are left unset because only the size is checked. The CBitmap owns the handle from
    // here and deletes it.
    picture.Attach(::CreateCompatibleBitmap(screen, 64, 32));
    ::ReleaseDC(nullptr, screen);
    ASSERT_EQ(SaveImage(platform::WidePath(file.string()).c_str(), &picture, nullptr, 0), 0);

    CSplashWnd::setBMP(CString(platform::WidePath(file.string()).c_str()));
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(Splash(), nullptr);
    RECT rect = {};
    ::GetClientRect(Splash(), &rect);
    // 64 x 32 instead of 300 x 120 shows that the file was used, although SetUp had chosen the
    // resource.
    EXPECT_EQ(rect.right, 64);
    EXPECT_EQ(rect.bottom, 32);
    CSplashWnd::HideSplashScreen();
    std::filesystem::remove(file);

    // A file that cannot be read gives no window at all; the resource does not step in for it.
    CSplashWnd::setBMP(CString(L"/no/such/picture.jpg"));
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    CSplashWnd::setBMP(CString());
    CSplashWnd::setBMP(0xFFFFFFFFu);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr) << "neither a path nor a resource";
}

// Steps 0 to 2 are the ones with a message. 3 and -1 lie just outside that range, so both of its
// ends are checked.
TEST(SplashMessages, StepsHaveTheLibrarysTexts)
{
    struct
    {
        int step;
        const wchar_t* text;
    } cases[] = {
        {0, L"Loading toolbar templates ..."},
        {1, L"Creating operation names ..."},
        {2, L"Creating operator dictionary ..."},
        {3, L""},
        {7, L""},
        {-1, L""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetSplashMessage(c.step), c.text) << c.step;
}

} // namespace
