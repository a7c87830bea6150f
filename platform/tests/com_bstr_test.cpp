// Counted strings: lengths in characters and in bytes, embedded zeros, reallocation and freeing.
#include "free_recorder.h"

#include <platform/oleauto.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A BSTR points at its text, while the allocation starts four bytes earlier with the length. The
// result is the address to look for among freed blocks.
const void* BlockOf(BSTR text)
{
    return reinterpret_cast<const char*>(text) - sizeof(std::uint32_t);
}

TEST(ComBstrTest, LengthsAndContents)
{
    // The length 6 is given explicitly, because building from the literal alone would stop at the
    // first zero.
    const std::wstring withZeros(L"a\0b\0\0c", 6);
    struct Case
    {
        std::wstring text;
        bool counted; // made with SysAllocStringLen rather than SysAllocString
    };
    for (const Case& c : {Case{L"", false}, Case{L"puzzle", false}, Case{L"\u00e9t\u00e9 \U0001F600", false},
                          Case{withZeros, true}, Case{std::wstring(70000, L'x'), true}}) {
        // SysAllocString measures up to the first zero, so text with embedded zeros needs the
        // counted form.
        BSTR b = c.counted ? SysAllocStringLen(c.text.data(), static_cast<UINT>(c.text.size()))
                           : SysAllocString(c.text.c_str());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(SysStringLen(b), c.text.size());
        EXPECT_EQ(SysStringByteLen(b), c.text.size() * sizeof(wchar_t));
        EXPECT_EQ(std::wstring(b, SysStringLen(b)), c.text);
        // The terminator lies beyond the counted length and is not included in it.
        EXPECT_EQ(b[c.text.size()], L'\0');
        // The documented layout: the byte count right before the text.
        std::uint32_t prefix;
        // Copying the bytes avoids reading the prefix through a pointer of another type.
        std::memcpy(&prefix, BlockOf(b), sizeof prefix);
        EXPECT_EQ(prefix, SysStringByteLen(b));
        SysFreeString(b);
    }
}

TEST(ComBstrTest, NullAndZeroFilled)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    // A null source with a length reserves that many characters, and they are expected to be zero.
    BSTR blank = SysAllocStringLen(nullptr, 4);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 4u);
    // The bound includes index 4, which is the terminator after the four characters.
    for (UINT i = 0; i <= 4; ++i)
        EXPECT_EQ(blank[i], L'\0');
    SysFreeString(blank);
}

TEST(ComBstrTest, ByteLengthsNeedNotBeWholeCharacters)
{
    BSTR b = SysAllocStringByteLen("abcdef", 5);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringByteLen(b), 5u);
    // Five bytes hold one whole four-byte character, and the odd byte is dropped from the
    // character count.
    EXPECT_EQ(SysStringLen(b), 1u);
    EXPECT_EQ(std::memcmp(b, "abcde", 5), 0);
    // A whole zero character follows the bytes, whatever their count.
    const char* after = reinterpret_cast<const char*>(b) + 5;
    // Five text bytes plus these seven make twelve: padding up to 8, then a full four-byte
    // terminator.
    EXPECT_EQ(std::memcmp(after, "\0\0\0\0\0\0\0", 7), 0);
    SysFreeString(b);
}

TEST(ComBstrTest, ReAllocFreesTheOldString)
{
    BSTR b = SysAllocString(L"first");
    const void* oldBlock = BlockOf(b);
    FreeRecorder freed;
    ASSERT_TRUE(SysReAllocString(&b, L"second one"));
    EXPECT_TRUE(freed.Freed(oldBlock));
    EXPECT_EQ(std::wstring(b, SysStringLen(b)), L"second one");
    // The new text may come out of the old string itself.
    ASSERT_TRUE(SysReAllocStringLen(&b, b + 7, 3));
    // Offset 7 in "second one" is the start of "one". The source lies inside the old string, so it
    // must be copied before that string is freed.
    EXPECT_EQ(std::wstring(b, SysStringLen(b)), L"one");
    const void* last = BlockOf(b);
    SysFreeString(b);
    EXPECT_TRUE(freed.Freed(last));
    // With no variable to update, the call reports failure.
    EXPECT_FALSE(SysReAllocString(nullptr, L"x"));
}

} // namespace
