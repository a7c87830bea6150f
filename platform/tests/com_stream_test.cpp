// Memory streams on global blocks: reading a caller's block, writing into a new one and growing it.
#include <platform/memory.h>
#include <platform/objidl.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs memory streams over a block the test allocates or one the stream makes for itself, and
// compares what they hold with strings built alongside. Seeks, writes and reads share the stream's
// one position, so the tests set it before each step that depends on it. The block's handle is
// taken with GetHGlobalFromStream before Release, because afterwards there is no stream to ask.
// The flag given at creation decides who frees the block: with FALSE the test does, with TRUE the
// last Release does.
LARGE_INTEGER Offset(LONGLONG n)
{
    LARGE_INTEGER at;
    at.QuadPart = n;
    return at;
}

// STATFLAG_NONAME keeps Stat from allocating a name, so there is nothing to free here.
ULONGLONG Size(IStream* stream)
{
    STATSTG stat;
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
    return stat.cbSize.QuadPart;
}

// Rewinds first and leaves the position at the end, so callers that write afterwards must seek or
// they append.
std::string ReadAll(IStream* stream)
{
    EXPECT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    std::string out;
    char buffer[7];
    ULONG read = 0;
    do {
        // The count drives the loop: a full buffer means there may be more. Content of 14 bytes
        // takes reads of 7, 7 and 0, and content of 6 bytes takes one.
        stream->Read(buffer, sizeof buffer, &read);
        out.append(buffer, read);
    } while (read == sizeof buffer);
    return out;
}

TEST(ComStreamTest, ReadsTheCallersBlock)
{
    const char text[] = "a caller's block of bytes";
    // The terminator is left out, so the block holds 25 bytes. A movable block is known by a
    // handle, which has to be locked to get a pointer.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text - 1);
    std::memcpy(GlobalLock(block), text, sizeof text - 1);
    GlobalUnlock(block);

    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    EXPECT_EQ(Size(stream), sizeof text - 1);
    char part[9] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(part, 8, &read), S_OK);
    EXPECT_EQ(std::string(part, read), "a caller");
    ULARGE_INTEGER at;
    // Five back from the end of 25 bytes is position 20, which is sizeof text (26) less 6.
    ASSERT_EQ(stream->Seek(Offset(-5), STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at.QuadPart, sizeof text - 6);
    // Eight bytes are asked for and five are left, so the read is short and says S_FALSE. The rest
    // of part may still hold the first read, so the string takes its length from read.
    EXPECT_EQ(stream->Read(part, 8, &read), S_FALSE);
    EXPECT_EQ(std::string(part, read), "bytes");
    // A position before the start is refused.
    EXPECT_EQ(stream->Seek(Offset(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);

    HGLOBAL under = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(stream, &under), S_OK);
    EXPECT_EQ(under, block);
    stream->Release();
    // Not the stream's to free.
    EXPECT_EQ(GlobalSize(block), sizeof text - 1);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(ComStreamTest, WritesGrowANewBlock)
{
    IStream* stream = nullptr;
    // A null handle makes the stream allocate its own block. FALSE still leaves that block to the
    // test, which frees it at the end.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, &stream), S_OK);
    EXPECT_EQ(Size(stream), 0u);
    std::string expected;
    // The pieces are 8, 9 or 10 bytes long and come to 80 + 810 + 4000 = 4890 bytes, so the block
    // has to grow while it is being written.
    for (int i = 0; i < 500; ++i) {
        std::string piece = "piece " + std::to_string(i) + ";";
        ULONG written = 0;
        ASSERT_EQ(stream->Write(piece.data(), static_cast<ULONG>(piece.size()), &written), S_OK);
        EXPECT_EQ(written, piece.size());
        expected += piece;
    }
    EXPECT_EQ(Size(stream), expected.size());
    EXPECT_EQ(ReadAll(stream), expected);
    // Overwrite in the middle, then write past the end: the gap reads as zeros.
    ASSERT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Write("PIECE", 5, nullptr), S_OK);
    // Seeking past the end is allowed. The position becomes 4893, and the one byte written there
    // makes the stream 4894 bytes long.
    ASSERT_EQ(stream->Seek(Offset(3), STREAM_SEEK_END, nullptr), S_OK);
    ASSERT_EQ(stream->Write("!", 1, nullptr), S_OK);
    expected.replace(0, 5, "PIECE");
    expected += std::string(3, '\0') + "!";
    EXPECT_EQ(ReadAll(stream), expected);

    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
    stream->Release();
    // The block outlives the stream, with the bytes at its start.
    ASSERT_GE(GlobalSize(block), expected.size());
    // The block may be larger than the stream, so only the stream's length is compared.
    EXPECT_EQ(std::memcmp(GlobalLock(block), expected.data(), expected.size()), 0);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(ComStreamTest, WritingIntoTheCallersBlockAndSetSize)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    ASSERT_EQ(stream->Seek(Offset(2), STREAM_SEEK_SET, nullptr), S_OK);
    // Two bytes of the four are overwritten and two go past the end, so the stream grows to 2 + 4
    // = 6 bytes.
    ASSERT_EQ(stream->Write("XYZW", 4, nullptr), S_OK);
    EXPECT_EQ(Size(stream), 6u);
    EXPECT_EQ(ReadAll(stream), "abXYZW");
    ULARGE_INTEGER size;
    size.QuadPart = 3;
    ASSERT_EQ(stream->SetSize(size), S_OK);
    EXPECT_EQ(ReadAll(stream), "abX");
    size.QuadPart = 5;
    // Growing from 3 back to 5 must give zeros, not the Y and Z that stood there before the cut.
    ASSERT_EQ(stream->SetSize(size), S_OK);
    EXPECT_EQ(ReadAll(stream), std::string("abX\0\0", 5));
    HGLOBAL current = nullptr;
    // Asked for again after the growth, since the handle at the end is the one whose release is
    // checked.
    ASSERT_EQ(GetHGlobalFromStream(stream, &current), S_OK);
    stream->Release();
    // deleteOnRelease: the stream took the block with it.
    EXPECT_EQ(GlobalSize(current), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ComStreamTest, RefusesWhatIsNotABlockOrNotItsStream)
{
    // A value other than null, so that the null found later can only come from the failing call.
    IStream* stream = reinterpret_cast<IStream*>(1);
    int local = 0;
    EXPECT_EQ(CreateStreamOnHGlobal(&local, FALSE, &stream), E_INVALIDARG);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_POINTER);
    HGLOBAL out = &local;
    EXPECT_EQ(GetHGlobalFromStream(nullptr, &out), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
}

} // namespace
