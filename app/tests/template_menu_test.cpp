// The template menu of the New button and of the properties dialog: groups in the order the collection
// first names them, each template under its group with the complement of its collection index as id,
// invisible templates left out, the default template bold.

#include "support/AppTestSupport.h"
#include "support/ScopedSettingsFolders.h"

#include "CZevereApp.h"

#include <afx/CMenu.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <platform/menus.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One entry of a group's popup menu; the defaulted comparison lets a test compare whole menus with
// a single EXPECT_EQ.
struct Item
{
    std::wstring text;
    UINT id;
    bool isDefault;
    bool operator==(const Item&) const = default;
};
struct Group
{
    std::wstring text;
    std::vector<Item> items;
    bool operator==(const Group&) const = default;
};

std::wstring MenuText(HMENU menu, UINT position)
{
    wchar_t buffer[256] = {};
    ::GetMenuString(menu, position, buffer, 256, MF_BYPOSITION);
    return buffer;
}

// Reads the finished menu back through the menu functions alone, so the tests compare what a user
// would be offered. An entry without a popup fails the test and is left out of the result.
std::vector<Group> Describe(HMENU menu)
{
    std::vector<Group> groups;
    for (int g = 0; g < ::GetMenuItemCount(menu); ++g) {
        Group group{MenuText(menu, static_cast<UINT>(g)), {}};
        HMENU popup = ::GetSubMenu(menu, g);
        EXPECT_NE(popup, nullptr) << "position " << g;
        if (!popup)
            continue;
        // TRUE asks for the position instead of the id. Without a default item the result is
        // UINT(-1), which equals no position in the loop, so no item counts as bold.
        const UINT defaultPosition = ::GetMenuDefaultItem(popup, TRUE, 0);
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
            group.items.push_back({MenuText(popup, static_cast<UINT>(i)), ::GetMenuItemID(popup, i),
                                   defaultPosition == static_cast<UINT>(i)});
        }
        groups.push_back(group);
    }
    return groups;
}

class TemplateMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hidden template still takes up index 3, which is why T5 has index 4 and the id ~4.
        EnsureLibrariesStarted();
        UseCollection({
            {L"t1", L"G1", L"T1"},
            {L"t2", L"G2", L"T2"},
            {L"t3", L"G1", L"T3"},
            {L"hidden", L"G3", L"Hidden", false},
            {L"t5", L"G2", L"T5"},
        });
    }
    // The collection is shared by the whole process, so it is emptied for the tests that follow.
    void TearDown() override { getDocumentCollection().Flush(); }

    // Declared before the app, so the temporary folders exist when it is constructed and are
    // removed only after it is destroyed.
    ScopedSettingsFolders settings;
    CZevereApp app;
};

TEST_F(TemplateMenuTest, GroupsInOrderOfFirstMentionWithComplementedIndexes)
{
    // The group and item numbers are positions in the menu: t5 is the second item of the second
    // group, hence 1, 1. An invisible template, an empty id and a null id leave every item plain.
    struct
    {
        const wchar_t* defaultId;
        int defaultGroup, defaultItem; // -1: none is bold
    } cases[] = {{L"t5", 1, 1}, {L"t1", 0, 0}, {L"t3", 0, 1}, {L"hidden", -1, -1}, {L"", -1, -1}, {nullptr, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultId ? platform::Utf8FromWide(c.defaultId) : "null");
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        ASSERT_TRUE(app.AppendTemplateMenu(&menu, c.defaultId));
        std::vector<Group> expected = {
            {L"G1", {{L"T1", ~0u, false}, {L"T3", ~2u, false}}},
            {L"G2", {{L"T2", ~1u, false}, {L"T5", ~4u, false}}},
        };
        if (c.defaultGroup >= 0)
            expected[c.defaultGroup].items[c.defaultItem].isDefault = true;
        EXPECT_EQ(Describe(menu.GetSafeHmenu()), expected);
    }
}

TEST_F(TemplateMenuTest, AChosenIdTurnsBackIntoItsTemplate)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(app.AppendTemplateMenu(&menu, L""));
    for (const Group& group : Describe(menu.GetSafeHmenu())) {
        for (const Item& item : group.items) {
            // The complement undoes itself: the id ~4u, which is 0xFFFFFFFB, becomes index 4
            // again.
            const long index = static_cast<long>(~item.id);
            DOZ_ZevereTemplateObject* root = getDocumentCollection().getRootObject(index);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->getName(), item.text);
            EXPECT_EQ(root->getGroup(), group.text);
        }
    }
}

TEST_F(TemplateMenuTest, NoMenuHandleOrNoTemplates)
{
    // This object has no menu handle yet, and it is refused just like a null pointer.
    CMenu none;
    EXPECT_FALSE(app.AppendTemplateMenu(&none, L"t1"));
    EXPECT_FALSE(app.AppendTemplateMenu(nullptr, L"t1"));

    getDocumentCollection().Flush();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // An empty collection is no failure: the call succeeds and adds nothing.
    EXPECT_TRUE(app.AppendTemplateMenu(&menu, L"t1"));
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
}

} // namespace
