// Product information comes from the program's own version block (tests/data/ctrlkit_tests.rc), not
// from the library's.

#include <ctrlkit/CCLApp.h>

#include <gtest/gtest.h>

namespace {

class TestApp : public CCLApp
{
public:
    using CCLApp::GetProductInfo;
};

TEST(ProductInfo, ReadsTheProgramsUsEnglishUnicodeStrings)
{
    TestApp app;
    CString product, version, special;
    ASSERT_TRUE(app.GetProductInfo(product, version, special));
    EXPECT_STREQ(product, L"Quiltra Test");
    EXPECT_STREQ(version, L"3, 9, 0, 10123");
    EXPECT_STREQ(special, L"build 77");
}

} // namespace
