// The clipboard: text and registered formats set and read back, text converted between code unit
// sizes, promised formats, ownership, and the global memory blocks that carry the data.
#include "support/WindowFixture.h"

#include <platform/clipboard.h>
#include <platform/dialogtesting.h>
#include <platform/dragdrop.h>

#include <cstring>
#include <string>
#include <vector>

using namespace msgseq;

namespace {

// Puts text into a movable block, as the clipboard takes it. After a successful SetClipboardData
// the block belongs to the clipboard; if the call is refused, the caller still has to free it.
HGLOBAL WideBlock(const std::wstring& text)
{
    // Room for the terminator is included, since readers of CF_UNICODETEXT find the end of the
    // text by it.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(h);
    return h;
}

// Lists the offered formats in clipboard order. Each format is passed back to get the one after
// it, starting from 0, and a returned 0 ends the walk. The tests call this while the clipboard is
// closed, so the enumeration must work in that state too.
std::vector<UINT> Formats()
{
    std::vector<UINT> list;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        list.push_back(f);
    return list;
}

class ClipboardTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window = MakeTopLevel("window", WS_OVERLAPPEDWINDOW);
        other = MakeTopLevel("other", WS_OVERLAPPEDWINDOW);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early, possibly with the clipboard still open. Closing it
        // here keeps the next test's OpenClipboard from being refused.
        if (GetOpenClipboardWindow())
            CloseClipboard();
        WindowTest::TearDown();
    }
    HWND window = nullptr;
    HWND other = nullptr;
};

TEST_F(ClipboardTest, TextRoundTripsAndIsOfferedInBothCodeUnitSizes)
{
    ASSERT_TRUE(OpenClipboard(window));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL text = WideBlock(L"caf\u00e9 \u20ac \u4e2d");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), text);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // Only the wide text was set. CF_TEXT is derived from it and is listed after it.
    EXPECT_EQ(Formats(), (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT}));
    EXPECT_EQ(GetClipboardOwner(), window);

    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr) << "only while open";
    // A window other than the owner reads here, so reading does not depend on ownership.
    ASSERT_TRUE(OpenClipboard(other));
    // The returned block stays the clipboard's: it is locked, read and unlocked, but not freed.
    HGLOBAL wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(wide)), L"caf\u00e9 \u20ac \u4e2d");
    GlobalUnlock(wide);
    HGLOBAL ansi = GetClipboardData(CF_TEXT);
    ASSERT_NE(ansi, nullptr);
    // Windows-1252: é is E9, the euro sign 80, a character outside it becomes '?'.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(ansi)), "caf\xe9 \x80 ?");
    GlobalUnlock(ansi);
    EXPECT_EQ(GetClipboardData(CF_TEXT), ansi) << "the converted copy is kept";
    CloseClipboard();
}

TEST_F(ClipboardTest, ARegisteredFormatCarriesItsBytesBesideTheText)
{
    UINT puzzle = RegisterClipboardFormat(L"Quiltra Puzzle Cells");
    // Registered formats are numbered from 0xC000 up, apart from the predefined ones such as
    // CF_TEXT.
    EXPECT_GE(puzzle, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(L"quiltra puzzle cells"), puzzle) << "names compare without case";
    EXPECT_NE(RegisterClipboardFormat(L"Quiltra Other"), puzzle);
    EXPECT_EQ(RegisterClipboardFormat(L""), 0u);
    wchar_t name[64];
    // The count leaves out the terminator: 7 + 1 + 6 + 1 + 5 = 20. The name keeps its first
    // spelling although it was registered again in lower case above.
    EXPECT_EQ(GetClipboardFormatName(puzzle, name, 64), 20);
    EXPECT_STREQ(name, L"Quiltra Puzzle Cells");

    // Zero bytes inside and at the end would get lost if the data were handled as text somewhere
    // on the way.
    const BYTE cells[] = {1, 0, 2, 0, 0xFF, 7, 0, 0};
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof cells);
    std::memcpy(GlobalLock(block), cells, sizeof cells);
    GlobalUnlock(block);
    SetClipboardData(puzzle, block);
    SetClipboardData(CF_UNICODETEXT, WideBlock(L"x + 1"));
    CloseClipboard();

    // The formats keep the order in which they were set, with the derived CF_TEXT last.
    EXPECT_EQ(Formats(), (std::vector<UINT>{puzzle, CF_UNICODETEXT, CF_TEXT}));
    EXPECT_EQ(CountClipboardFormats(), 3);
    ASSERT_TRUE(OpenClipboard(window));
    HGLOBAL back = GetClipboardData(puzzle);
    ASSERT_NE(back, nullptr);
    // The size must be the 8 bytes asked for, not one rounded up by the allocator, because it is
    // the only record of how long the data is.
    ASSERT_EQ(GlobalSize(back), sizeof cells);
    EXPECT_EQ(std::memcmp(GlobalLock(back), cells, sizeof cells), 0);
    GlobalUnlock(back);
    // The name was registered above, but no data was set under it. Knowing a format does not make
    // it available.
    EXPECT_EQ(GetClipboardData(RegisterClipboardFormat(L"Quiltra Other")), nullptr);
    CloseClipboard();
}

TEST_F(ClipboardTest, OpeningEmptyingAndOwnership)
{
    HGLOBAL lost = WideBlock(L"lost");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, lost), nullptr) << "not open";
    GlobalFree(lost); // refused, so still the caller's
    ASSERT_TRUE(OpenClipboard(window));
    // The clipboard is still open for the first window, so the second is refused and the first
    // stays the one reported.
    EXPECT_FALSE(OpenClipboard(other)) << "one window at a time";
    EXPECT_EQ(GetOpenClipboardWindow(), window);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, WideBlock(L"first"));
    CloseClipboard();
    // The call above already closed it, and a second close reports failure.
    EXPECT_FALSE(CloseClipboard());

    // The next owner's EmptyClipboard tells the old one its data is gone.
    seq().Start();
    ASSERT_TRUE(OpenClipboard(other));
    EmptyClipboard();
    // The message is sent, not posted, so it has arrived by the time EmptyClipboard returns and no
    // pumping is needed.
    EXPECT_TRUE(seq().Check("taking the clipboard", {{WM_DESTROYCLIPBOARD, sent, 0, 0, "window"}}));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    CloseClipboard();
    // Ownership comes from emptying the clipboard and lasts after it is closed.
    EXPECT_EQ(GetClipboardOwner(), other);
}

// A promise puts a format on offer without data. The first GetClipboardData sends WM_RENDERFORMAT
// to the owner, whose handler supplies the block, and the requester gets it from that same call.
TEST_F(ClipboardTest, APromisedFormatIsRenderedByItsOwnerWhenAskedFor)
{
    UINT format = RegisterClipboardFormat(L"Quiltra Promised");
    int renders = 0;
    seq().SetHandler(window, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_RENDERFORMAT && wp == format) {
            ++renders;
            HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 3);
            std::memcpy(GlobalLock(h), "abc", 3);
            GlobalUnlock(h);
            // The handler does not open the clipboard: the program that asks for the data already
            // holds it open.
            SetClipboardData(format, h);
            return 0;
        }
        return std::nullopt;
    });
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    // A null handle makes the promise. The null result is no failure here, unlike a null result
    // for a real block.
    EXPECT_EQ(SetClipboardData(format, nullptr), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    HGLOBAL h = GetClipboardData(format);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(GlobalSize(h), 3u);
    CloseClipboard();
    EXPECT_EQ(renders, 1) << "rendered once";
    // The handler refers to locals of this test, so it has to go before they do.
    seq().SetHandler(window, nullptr);
}

TEST_F(ClipboardTest, OtherProgramsSeeWhatWasPublishedAndTheirDataIsRead)
{
    using namespace platform::testing;
    UINT cells = RegisterClipboardFormat(L"Quiltra Puzzle Cells");
    // A registered format is seen outside as a fixed prefix plus its name, with each space written
    // as %20.
    const std::string mime = "application/x-quiltra-format.Quiltra%20Puzzle%20Cells";
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, WideBlock(L"\u221a2 \u2248 1.414"));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(block), "\x01\x02\x03", 3);
    GlobalUnlock(block);
    SetClipboardData(cells, block);
    EXPECT_EQ(SystemClipboardText(), L"") << "published only when closed";
    CloseClipboard();
    EXPECT_EQ(SystemClipboardText(), L"\u221a2 \u2248 1.414");
    EXPECT_EQ(SystemClipboardData(mime), (std::vector<BYTE>{1, 2, 3}));

    // Another program takes the clipboard: its text in both sizes, its data under the same name.
    SetSystemClipboard(L"pi \u2248 3.14", mime, {9, 8, 7, 6});
    // The data now comes from outside, so no window here owns it.
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    // The order is the text, its derived CF_TEXT and then the named data, although the registered
    // format was set by this program earlier.
    EXPECT_EQ(Formats(), (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, cells}));
    ASSERT_TRUE(OpenClipboard(window));
    HGLOBAL text = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(text)), L"pi \u2248 3.14");
    GlobalUnlock(text);
    HGLOBAL ansi = GetClipboardData(CF_TEXT);
    ASSERT_NE(ansi, nullptr);
    // The sign U+2248 has no place in Windows-1252, so it becomes '?'. The wide text above keeps
    // it.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(ansi)), "pi ? 3.14");
    GlobalUnlock(ansi);
    HGLOBAL data = GetClipboardData(cells);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(GlobalSize(data), 4u);
    EXPECT_EQ(static_cast<const BYTE*>(GlobalLock(data))[3], 6);
    GlobalUnlock(data);
    CloseClipboard();

    // A format that nobody here registered yet becomes known by its name.
    SetSystemClipboard(L"", "application/x-quiltra-format.Fresh%20Name", {5});
    // The data arrived before the name was registered. Registering must give the number that the
    // waiting data is already listed under, or it could not be found.
    UINT fresh = RegisterClipboardFormat(L"Fresh Name");
    EXPECT_TRUE(IsClipboardFormatAvailable(fresh));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

// A format whose name is itself a MIME type goes out under that name, without the prefix and the
// escaping used for other names.
TEST_F(ClipboardTest, AFormatNamedByAMimeTypeTravelsAsThatType)
{
    using namespace platform::testing;
    UINT mathml = RegisterClipboardFormat(L"application/mathml+xml");
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(block), "<math>", 6);
    GlobalUnlock(block);
    SetClipboardData(mathml, block);
    CloseClipboard();
    EXPECT_EQ(SystemClipboardData("application/mathml+xml"),
              (std::vector<BYTE>{'<', 'm', 'a', 't', 'h', '>'}));

    // What another program offers under the type is the format's.
    SetSystemClipboard(L"", "application/mathml+xml", {'<', 'm', 'i', '>'});
    EXPECT_EQ(Formats(), (std::vector<UINT>{mathml}));
    ASSERT_TRUE(OpenClipboard(window));
    HGLOBAL data = GetClipboardData(mathml);
    ASSERT_NE(data, nullptr);
    // The four bytes of "<mi>" have replaced the six of "<math>" that were published before.
    EXPECT_EQ(GlobalSize(data), 4u);
    CloseClipboard();

    // A type nobody registered as a name is no format here.
    SetSystemClipboard(L"", "application/x-unknown", {1});
    // Unlike the "Fresh Name" data, this type has neither the prefix that carries a name nor a
    // registration of its own, so nothing is listed.
    EXPECT_TRUE(Formats().empty());
}

TEST_F(ClipboardTest, FilesAnotherProgramCopiedReadAsADrop)
{
    using namespace platform::testing;
    const std::string uris = "file:///tmp/one.qzl\r\nfile:///tmp/two%20words.qzl\r\n";
    SetSystemClipboard(L"", "text/uri-list", std::vector<BYTE>(uris.begin(), uris.end()));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "the list of names is no text of its own";
    ASSERT_TRUE(OpenClipboard(window));
    // The handle comes from the clipboard and remains its property, so DragFinish is not called on
    // it as it is for a dropped one.
    auto drop = reinterpret_cast<HDROP>(GetClipboardData(CF_HDROP));
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    wchar_t name[64];
    DragQueryFile(drop, 1, name, 64);
    EXPECT_STREQ(name, L"/tmp/two words.qzl");
    CloseClipboard();
}

TEST(GlobalMemory, BlocksLocksSizesAndStaleHandles)
{
    // GHND asks for a movable block filled with zeros, which the loop below checks byte by byte.
    HGLOBAL h = GlobalAlloc(GHND, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 10u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p[i], 0) << "GHND zeroes";
    // A second lock gives the same address and raises the lock count to 2. The first unlock
    // therefore reports that a lock remains, and the second returns FALSE because the count
    // reached 0, not because it failed.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalHandle(p), h);
    p[9] = 42;
    // Growing may give back a different handle, so only the new one is used from here on. The old
    // bytes are kept: the 42 at index 9 must survive.
    HGLOBAL bigger = GlobalReAlloc(h, 100, GMEM_ZEROINIT);
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(GlobalSize(bigger), 100u);
    EXPECT_EQ(static_cast<BYTE*>(GlobalLock(bigger))[9], 42);
    GlobalUnlock(bigger);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(bigger), nullptr);
    EXPECT_EQ(GlobalFree(bigger), bigger) << "a freed block is refused";
    // A stale handle gives null or 0 instead of reaching freed memory.
    EXPECT_EQ(GlobalLock(bigger), nullptr);
    EXPECT_EQ(GlobalSize(bigger), 0u);
    // A block of no bytes still has a handle, so a null handle keeps its one meaning of failure,
    // and the block has to be freed like others.
    HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    GlobalFree(empty);
}

} // namespace
