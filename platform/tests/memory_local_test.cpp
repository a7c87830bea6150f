// Local memory: the global blocks under the local names, with the local flags.

#include <platform/memory.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Takes memory blocks through allocation, locking, resizing and freeing, and checks size, flags,
// lock count and last error on the way. Each test makes and frees its own blocks, so none depends
// on another.
TEST(MemoryLocal, BlocksHaveTheirSizeAndZeroInitialisationOnRequest)
{
    HLOCAL fixed = LocalAlloc(LPTR, 16);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(LocalSize(fixed), 16u);
    EXPECT_EQ(GlobalSize(fixed), 16u) << "local and global memory are the same blocks";
    const auto* bytes = static_cast<const unsigned char*>(LocalLock(fixed));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // A fixed block keeps no lock count.
    EXPECT_EQ(LocalFlags(fixed), 0u);
    EXPECT_EQ(LocalFree(fixed), nullptr);

    // A size of zero still gives a real block, distinct from the null of a failed call, and it has
    // to be freed.
    HLOCAL empty = LocalAlloc(LMEM_FIXED, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(LocalSize(empty), 0u);
    LocalFree(empty);
}

TEST(MemoryLocal, MoveableBlocksCountTheirLocks)
{
    HLOCAL h = LocalAlloc(LHND, 8);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(LocalFlags(h), 0u);
    void* first = LocalLock(h);
    void* second = LocalLock(h);
    EXPECT_EQ(first, second);
    // The low bits of the flags hold the number of locks, here two; both locks gave the same
    // address.
    EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(LocalHandle(first), h);
    EXPECT_TRUE(LocalUnlock(h));
    // The last unlock returns FALSE, as a failure would, and only the last error tells them apart.
    // A different error is set first to show that the call resets it.
    SetLastError(ERROR_INVALID_DATA);
    EXPECT_FALSE(LocalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the last lock went";
    EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 0u);
    LocalFree(h);
}

TEST(MemoryLocal, ReallocationKeepsTheBytesAndTheDiscardableFlagIsTheLocalOne)
{
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE | LMEM_DISCARDABLE, 4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(LocalFlags(h), static_cast<UINT>(LMEM_DISCARDABLE));
    std::memcpy(LocalLock(h), "abcd", 4);
    LocalUnlock(h);
    // The block may come back under another handle, so only the returned one is used from here on.
    HLOCAL bigger = LocalReAlloc(h, 64, LMEM_MOVEABLE | LMEM_ZEROINIT);
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(LocalSize(bigger), 64u);
    EXPECT_EQ(std::memcmp(LocalLock(bigger), "abcd", 4), 0);
    LocalUnlock(bigger);
    // LMEM_MODIFY changes the flags in place.
    EXPECT_EQ(LocalReAlloc(bigger, 0, LMEM_MODIFY | LMEM_MOVEABLE), bigger);
    EXPECT_EQ(LocalFlags(bigger) & LMEM_DISCARDABLE, 0u);
    EXPECT_EQ(LocalFree(bigger), nullptr);
}

TEST(MemoryLocal, StaleHandlesAreRefused)
{
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, 4);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(LocalFree(h), nullptr);
    SetLastError(0);
    EXPECT_EQ(LocalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LocalSize(h), 0u);
    EXPECT_EQ(LocalFlags(h), static_cast<UINT>(LMEM_INVALID_HANDLE));
    // A failed free returns the handle itself, a successful one null.
    EXPECT_EQ(LocalFree(h), h);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

} // namespace
