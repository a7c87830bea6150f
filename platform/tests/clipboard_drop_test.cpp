// Files dropped onto windows through the window system's drop events: WM_DROPFILES goes to the window
// that accepts files, with the names and the point.
#include "support/WindowFixture.h"

#include <platform/dialogtesting.h>
#include <platform/dragdrop.h>

#include <string>
#include <vector>

using namespace msgseq;
using namespace platform::testing;

namespace {

// One received drop, copied out of the handle inside the message handler, because the handle is
// released there and the tests check the result only after pumping.
struct Drop
{
    HWND window = nullptr;
    std::vector<std::wstring> files;
    POINT point{};
    BOOL inClient = FALSE;
};

class DropTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {60, 60, 460, 360});
        child = MakeChild("child", top, {50, 40, 250, 200});
        PumpUntilIdle();
        // Both windows share one recorder. The handle stored with each entry tells which of the
        // two the drop reached.
        for (HWND w : {top, child})
            seq().SetHandler(w, [this](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
                if (m != WM_DROPFILES)
                    return std::nullopt;
                Drop d;
                d.window = h;
                HDROP drop = reinterpret_cast<HDROP>(wp);
                // Index 0xFFFFFFFF asks for the number of files instead of a name.
                UINT n = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
                for (UINT i = 0; i < n; ++i) {
                    // With no buffer the call returns the length without the terminator. The next
                    // call passes size() + 1, so the terminator lands in the slot a wstring keeps
                    // behind its last character.
                    std::wstring name(DragQueryFile(drop, i, nullptr, 0), L'\0');
                    DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
                    d.files.push_back(name);
                }
                // The point and the names have to be read before DragFinish, which frees the
                // memory behind the handle.
                d.inClient = DragQueryPoint(drop, &d.point);
                DragFinish(drop);
                drops.push_back(d);
                return 0;
            });
    }
    void TearDown() override
    {
        // The handlers capture this, so they are taken off before the fixture goes away.
        seq().SetHandler(top, nullptr);
        seq().SetHandler(child, nullptr);
        WindowTest::TearDown();
    }
    HWND top = nullptr;
    HWND child = nullptr;
    std::vector<Drop> drops;
};

TEST_F(DropTest, TheNearestWindowThatAcceptsFilesGetsTheDrop)
{
    const std::vector<std::wstring> files = {L"/tmp/fractions.qzl", L"/tmp/a folder/\u00e9quations.qzl"};
    DropFiles(child, files, 10, 20);
    PumpUntilIdle();
    EXPECT_TRUE(drops.empty()) << "nobody accepts files yet";

    DragAcceptFiles(top, TRUE);
    EXPECT_TRUE(GetWindowLongPtr(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    DropFiles(child, files, 10, 20);
    PumpUntilIdle();
    // Exactly one entry also shows that the earlier drop, which nobody accepted, was not kept and
    // delivered late.
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].window, top) << "the child does not accept files: its parent does";
    EXPECT_EQ(drops[0].files, files);
    // The point is relative to the receiving window: (10, 20) in the child plus the child's offset
    // (50, 40) gives (60, 60) in top.
    EXPECT_EQ(drops[0].point.x, 60);
    EXPECT_EQ(drops[0].point.y, 60);
    EXPECT_TRUE(drops[0].inClient);

    DragAcceptFiles(child, TRUE);
    DropFiles(child, {L"/tmp/one.qzl"}, 5, 6);
    PumpUntilIdle();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[1].window, child);
    EXPECT_EQ(drops[1].point.x, 5);
    EXPECT_EQ(drops[1].point.y, 6);

    DragAcceptFiles(child, FALSE);
    DragAcceptFiles(top, FALSE);
    DropFiles(child, files, 10, 20);
    PumpUntilIdle();
    EXPECT_EQ(drops.size(), 2u);
}

TEST_F(DropTest, ADropIsReadByIndexWithItsLengthAndCutToTheBuffer)
{
    DragAcceptFiles(top, TRUE);
    std::vector<Drop> seen;
    // Starts at 99 so that the 0 checked below must come from the call.
    UINT count = 0, length = 0, cut = 0, beyond = 99;
    wchar_t small[5] = {};
    seq().SetHandler(top, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_DROPFILES)
            return std::nullopt;
        HDROP drop = reinterpret_cast<HDROP>(wp);
        count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        length = DragQueryFile(drop, 0, nullptr, 0);
        // The size of 5 includes the terminator, so 4 of the 18 characters fit.
        cut = DragQueryFile(drop, 0, small, 5);
        // Index 3 does not exist in a drop of one file. The later check of small also shows that
        // this call leaves the buffer as it was.
        beyond = DragQueryFile(drop, 3, small, 5);
        DragFinish(drop);
        return 0;
    });
    DropFiles(top, {L"/tmp/long-name.qzl"}, 30, 30);
    PumpUntilIdle();
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(length, 18u);
    EXPECT_EQ(cut, 4u);
    EXPECT_STREQ(small, L"/tmp");
    EXPECT_EQ(beyond, 0u);
}

} // namespace
