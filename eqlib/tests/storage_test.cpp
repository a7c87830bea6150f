// The global storage, the start-up functions, the saved option words and the lookup tables.

#include <eqlib/EQUARION__GlobalsStorage.h>
#include <eqlib/EqOperatorDictionary.h>
#include <eqlib/EqlibStartup.h>

#include <platform/SettingsLocation.h>
#include <platform/paths.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// Checks the option words kept in the settings, the one global storage, the start-up paths, the
// operator dictionary and the sorting of characters into styles. The fixture points the settings
// at fresh temporary folders, so that the option tests neither read nor change the user's own, and
// puts the old folders back afterwards. Option words pass between the settings and the storage
// only where a test copies them. The storage is shared by the whole process, so what one test sets
// there can be seen by the next.
class SettingsFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() / ("eqlib-settings-" + std::to_string(random()));
        std::filesystem::create_directories(m_folder / "user");
        std::filesystem::create_directories(m_folder / "machine");
        // The old folders must be fetched before the next line replaces them, or TearDown would
        // have nothing to go back to.
        m_saved = platform::GetSettingsFolders();
        platform::SetSettingsFolders((m_folder / "user").wstring(), (m_folder / "machine").wstring());
    }
    void TearDown() override
    {
        platform::SetSettingsFolders(m_saved.user, m_saved.machine);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
    platform::SettingsFolders m_saved;
};

// The words are stored under a key made of maker, product and version, so SetRegInfo decides which
// set the getters and setters work on. Unset words read as 0, except the update check, which is on
// by default.
TEST_F(SettingsFolder, OptionWordsHaveDefaultsAndAreKept)
{
    Eqlib_SetRegInfo(L"Maker", L"Product", L"3.9");
    EXPECT_EQ(Eqlib_GetRegKey(), CString(L"Maker\\Product\\3.9\\Equarion"));
    EXPECT_EQ(Eqlib_GetTimes2Times(), 0u);
    EXPECT_EQ(Eqlib_GetTranslator(), 0u);
    EXPECT_EQ(Eqlib_GetOptionsValue(), 0u);
    EXPECT_EQ(Eqlib_GetCheck4Updates(), 1u);
    Eqlib_SetTimes2Times(3);
    Eqlib_SetTranslator(2);
    Eqlib_SetOptionsValue(EQ_OPTION_SHOW_NESTING | EQ_OPTION_HIGHLIGHT_READONLY);
    Eqlib_SetCheck4Updates(0);
    EXPECT_EQ(Eqlib_GetTimes2Times(), 3u);
    EXPECT_EQ(Eqlib_GetTranslator(), 2u);
    // The two flags are separate bits, which together make 3.
    EXPECT_EQ(Eqlib_GetOptionsValue(), 3u);
    EXPECT_EQ(Eqlib_GetCheck4Updates(), 0u);
    // Another product keeps its own words.
    Eqlib_SetRegInfo(L"Maker", L"Other", L"3.9");
    EXPECT_EQ(Eqlib_GetTimes2Times(), 0u);
    // Going back to the first product finds its 3 again, so switching keys discards nothing.
    Eqlib_SetRegInfo(L"Maker", L"Product", L"3.9");
    EXPECT_EQ(Eqlib_GetTimes2Times(), 3u);
}

// Copies the words from the settings into the storage as a program would when it starts, then
// takes a changed preference back the other way as it would when it ends.
TEST_F(SettingsFolder, StartUpAndShutDownCarryTheOptionsThroughTheStorage)
{
    Eqlib_SetRegInfo(L"Maker", L"Product", L"3.9");
    Eqlib_SetCheck4Updates(0);
    Eqlib_SetOptionsValue(EQ_OPTION_SHOW_NESTING);
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    s->setCurrentEquarionContentMathML_TranslateTimes(Eqlib_GetTimes2Times());
    s->setCurrentEquarionState_TranslatePref(Eqlib_GetTranslator());
    s->setOptionsValue(Eqlib_GetOptionsValue());
    s->setOption_Check4Updates(Eqlib_GetCheck4Updates());
    s->setOption_CalcTextWithoutBearing();
    EXPECT_FALSE(s->isOption_Check4Updates());
    EXPECT_TRUE(s->isOption_ShowNesting());
    EXPECT_FALSE(s->isOption_HighlightReadOnly());
    EXPECT_TRUE(s->isOption_CalcTextWithoutBearing());
    // Setting the storage alone does not reach the settings; the next line carries the value over.
    s->setCurrentEquarionState_TranslatePref(1);
    Eqlib_SetTranslator(s->getCurrentEquarionState_TranslatePref());
    EXPECT_EQ(Eqlib_GetTranslator(), 1u);
    // The storage outlives this test, so these two options are put back for the tests that follow.
    s->setOption_Check4Updates(1);
    s->setOptionsValue(0);
}

TEST(GlobalsStorage, OneStorageWithStylesAndSizes)
{
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    EXPECT_EQ(s, getProjectGlobalsStorage());
    EXPECT_EQ(s->loadStyles(1), 0);
    EXPECT_EQ(s->getStyleCount(), EQ_STYLE_COUNT);
    ASSERT_NE(s->getStyle(EQ_STYLE_VARIABLE), nullptr);
    EXPECT_EQ(s->getStyle(EQ_STYLE_VARIABLE)->variant, L"italic");
    // The count is one past the last valid style number, and a number outside the range gives
    // null.
    EXPECT_EQ(s->getStyle(EQ_STYLE_COUNT), nullptr);
    s->setCurrentUserStyle(EQ_STYLE_GREEK);
    EXPECT_EQ(s->getCurrentUserStyle(), EQ_STYLE_GREEK);
    // An unknown style number does not keep the previous choice; it leaves no current style, which
    // is -1.
    s->setCurrentUserStyle(999);
    EXPECT_EQ(s->getCurrentUserStyle(), -1);
    EXPECT_DOUBLE_EQ(s->getRegularSize(), 12.0);
    s->setCurrentSizeLevel(EQ_SIZE_SUBSCRIPT);
    // The offset counts at the subscript level, where the size becomes 8.5. Back at the regular
    // level the size is 12.0 again, not 13.5, though the test never resets the offset.
    s->setCurrentSizeOffset(1.5);
    EXPECT_DOUBLE_EQ(s->getCurrentSize(), 8.5);
    s->setCurrentSizeLevel(EQ_SIZE_REGULAR);
    EXPECT_DOUBLE_EQ(s->getCurrentSize(), 12.0);
    s->clearStyles();
    EXPECT_EQ(s->getStyleCount(), 0);
    EXPECT_EQ(s->getCurrentUserStyle(), -1);
}

// A failed load returns -1 but still leaves a set without toolbars, so code that goes through the
// toolbars needs no null check after it.
TEST(GlobalsStorage, MissingPaletteDescriptionLeavesAnEmptySet)
{
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    // The test program has no palette description beside it.
    EXPECT_EQ(s->loadToolBarSet(), -1);
    ASSERT_NE(s->getCurrentToolBarSet(), nullptr);
    EXPECT_EQ(s->getCurrentToolBarSet()->getToolBarCount(), 0);
}

TEST(Startup, FoldersEndWithSeparators)
{
    const CString app = Eqlib_GetAppDir();
    // Asserted because the next line indexes the last character, which an empty string does not
    // have.
    ASSERT_FALSE(app.IsEmpty());
    EXPECT_EQ(app[app.GetLength() - 1], L'/');
    EXPECT_TRUE(std::filesystem::is_directory(std::string(platform::NativePath(app.GetString()))));
    // The program's own folder: data paths are laid out beside the running program.
    EXPECT_EQ(std::filesystem::path(platform::NativePath(app.GetString())).parent_path(),
              std::filesystem::canonical("/proc/self/exe").parent_path());
    const CString images = Eqlib_GetImagesPath();
    EXPECT_EQ(images.Left(app.GetLength()), app);
    // This path ends in a backslash while the program folder ends in a slash, so code that appends
    // file names must cope with both.
    EXPECT_EQ(images[images.GetLength() - 1], L'\\');
}

// The form is part of the key: "+" has 4/18 em before it as infix but none as prefix. A form of -1
// accepts whichever entry exists. Empty, null and unknown text all give null.
TEST(OperatorDictionary, LookUpByTextAndForm)
{
    EXPECT_EQ(getOperatorEntryByName(L"", -1), nullptr);
    EXPECT_EQ(getOperatorEntryByName(nullptr, -1), nullptr);
    EXPECT_EQ(getOperatorEntryByName(L"qq", -1), nullptr);
    const EqOperatorEntry* plus = getOperatorEntryByName(L"+", EQ_FORM_INFIX);
    ASSERT_NE(plus, nullptr);
    EXPECT_NEAR(plus->lspace, 4.0 / 18, 1e-9);
    const EqOperatorEntry* unary = getOperatorEntryByName(L"+", EQ_FORM_PREFIX);
    ASSERT_NE(unary, nullptr);
    EXPECT_EQ(unary->lspace, 0.0);
    const EqOperatorEntry* sum = getOperatorEntryByName(L"\x2211", EQ_FORM_INFIX); // falls back to prefix
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->form, EQ_FORM_PREFIX);
    EXPECT_TRUE(sum->flags & EQ_OP_LARGEOP);
    EXPECT_TRUE(sum->flags & EQ_OP_MOVABLELIMITS);
    const EqOperatorEntry* paren = getOperatorEntryByName(L"(", -1);
    ASSERT_NE(paren, nullptr);
    EXPECT_TRUE(paren->flags & EQ_OP_STRETCHY);
    EXPECT_TRUE(paren->flags & EQ_OP_FENCE);
}

// The result is the number of runs. With style -1 the text is split wherever the style changes:
// "sin" followed by alpha gives a function run and a Greek run. The lists are emptied before they
// are used again, so that index 0 is the first run of the latest call.
TEST(MathMLChar2Style, CharactersGoToTheirStyles)
{
    std::vector<std::wstring> runs;
    std::vector<long> styles;
    EXPECT_EQ(getMathMLChar2Style(runs, styles, L"", L"", -1, nullptr), 0);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(getMathMLChar2Style(runs, styles, L"mi", L"x", -1, nullptr), 1);
    EXPECT_EQ(styles.back(), EQ_STYLE_VARIABLE);
    runs.clear();
    styles.clear();
    EXPECT_EQ(getMathMLChar2Style(runs, styles, L"mi", L"sin\x3B1", -1, nullptr), 2);
    EXPECT_EQ(runs[0], L"sin");
    EXPECT_EQ(styles[0], EQ_STYLE_FUNCTION);
    EXPECT_EQ(runs[1], L"\x3B1");
    EXPECT_EQ(styles[1], EQ_STYLE_GREEK);
    std::vector<CString> texts;
    styles.clear();
    EXPECT_EQ(getMathMLChar2Style(texts, styles, L"mn", L"3.5", -1, nullptr), 1);
    EXPECT_EQ(styles[0], EQ_STYLE_NUMBER);
    styles.clear();
    texts.clear();
    // A given style overrides the sorting: "a1" stays one run, although a letter and a digit would
    // otherwise be told apart, as "2x" shows below.
    EXPECT_EQ(getMathMLChar2Style(texts, styles, L"mtext", L"a1", EQ_STYLE_SYMBOL, nullptr), 1);
    EXPECT_EQ(styles[0], EQ_STYLE_SYMBOL);
    std::vector<int> small;
    texts.clear();
    EXPECT_EQ(getMathMLChar2Style(texts, small, L"mi", L"2x", -1, nullptr), 2);
    EXPECT_EQ(small, (std::vector<int>{EQ_STYLE_NUMBER, EQ_STYLE_VARIABLE}));
}

} // namespace
