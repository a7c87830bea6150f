/*
 * Checks the conversion between wide paths with either kind of slash and UTF-8 paths with forward
 * slashes, first on plain strings and then by making a real file and finding it again.
 */
#include <platform/paths.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <unistd.h>

using platform::NativePath;
using platform::WidePath;

TEST(Paths, NativePathTurnsBackslashesIntoSlashesAndEncodesUtf8)
{
    struct Case
    {
        const wchar_t* wide;
        const char* native;
    };
    // Literals are split after \x9C because a hex escape would swallow the "b" that follows as
    // another digit.
    const Case cases[] = {
        {L"-quiltra\\bin\\x.cts", "-quiltra/bin/x.cts"},
        {L"/tmp/a/b", "/tmp/a/b"},
        {L"mixed\\and/slashes\\", "mixed/and/slashes/"},
        {L"\u00DCbung\\\u20AC.txt", "\xC3\x9C"
                                    "bung/\xE2\x82\xAC.txt"},
        {L"\U0001F600", "\xF0\x9F\x98\x80"},
        {L"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.native);
        EXPECT_EQ(NativePath(c.wide), c.native);
    }
}

TEST(Paths, WidePathDecodesUtf8AndKeepsSlashes)
{
    EXPECT_EQ(WidePath("/home/u/\xC3\x9C"
                       "bung/a.cts"),
              L"/home/u/\u00DCbung/a.cts");
    // A backslash in a file name stays what it is.
    EXPECT_EQ(WidePath("odd\\name"), L"odd\\name");
    // The round trip gives the same bytes only because the path has no backslash. "odd\name" would
    // come back with a slash.
    EXPECT_EQ(NativePath(WidePath("/a/\xE2\x82\xAC/b")), "/a/\xE2\x82\xAC/b");
}

TEST(Paths, AFileMadeThroughNativePathIsFoundByItsWideName)
{
    // The process id keeps test runs that overlap out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quiltra-paths-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    const std::wstring wideDir = WidePath(dir.string());
    const std::wstring name = L"\u00DCbung \u20AC.txt";

    // The folder part has forward slashes and the tail has backslashes, so the result mixes both
    // until NativePath makes them one kind.
    const std::string native = NativePath(wideDir + L"\\sub\\" + name);
    FILE* f = std::fopen(native.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);

    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "sub"))
        found = found || WidePath(entry.path().filename().string()) == name;
    EXPECT_TRUE(found);
    std::filesystem::remove_all(dir);
}
