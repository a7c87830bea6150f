// Visual parameter bars as the property list and the property bar use them: enumeration with the
// cursor, look-up by key, setting, deleting (also during a walk), deep copies, pages.

#include <qkernel/QKVisualParameterBar.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QKVisualParameter longParam(const wchar_t* name, LONG value, long page = 0)
{
    return QKVisualParameter(name, QKParameter::makeLong(value), QKVisualParameter::editorEdit, page);
}

QKVisualParameterBar makeBar()
{
    QKVisualParameterBar bar;
    bar.setName(L"Slot 3");
    bar.setTitle(L"Slot");
    bar.setKind(L"tree");
    bar.addPage(L"General", TRUE);
    bar.addPage(L"Look");
    // Keys in an order that is not alphabetical: the bar keeps its own order.
    bar.setParameter(L"width", longParam(L"Width", 10, 0));
    bar.setParameter(L"colour", longParam(L"Colour", 0xFF, 1));
    bar.setParameter(L"align", longParam(L"Alignment", 2, 1));
    return bar;
}

std::vector<std::wstring> walk(QKVisualParameterList& list)
{
    std::vector<std::wstring> keys;
    if (!list.tofirst())
        return keys;
    do {
        std::wstring key;
        QKVisualParameter parameter;
        if (list.get(key, parameter))
            keys.push_back(key + L"=" + parameter.getName());
    } while (list.tonext());
    return keys;
}

} // namespace

TEST(VisualParameterBar, TheWalkVisitsEveryParameterOnceInTheBarsOrder)
{
    QKVisualParameterBar bar = makeBar();
    EXPECT_EQ(bar.getParameterCount(), 3);
    EXPECT_EQ(walk(bar), (std::vector<std::wstring>{L"width=Width", L"colour=Colour", L"align=Alignment"}));
    // Past the end the cursor stays there.
    EXPECT_FALSE(bar.tonext());
    std::wstring key = L"untouched";
    QKVisualParameter parameter;
    EXPECT_FALSE(bar.get(key, parameter));
    EXPECT_EQ(key, L"untouched");

    QKVisualParameterBar empty;
    EXPECT_FALSE(empty.tofirst());
    EXPECT_FALSE(empty.get(key, parameter));
    QKVisualParameterBar unplaced = makeBar();
    EXPECT_FALSE(unplaced.tonext()); // no tofirst yet
    EXPECT_FALSE(unplaced.get(key, parameter));
}

TEST(VisualParameterBar, LookUpBySetAndDeleteKey)
{
    QKVisualParameterBar bar = makeBar();
    EXPECT_TRUE(bar.hasParameter(L"colour"));
    EXPECT_FALSE(bar.hasParameter(L"Colour")); // keys compare exactly
    EXPECT_EQ(bar.getParameter(L"colour").getLong(), 0xFF);
    EXPECT_EQ(bar.findParameter(L"none"), nullptr);

    // Setting a key that is there replaces it in its place.
    bar.setParameter(L"colour", longParam(L"Colour", 0x00FF00, 1));
    EXPECT_EQ(bar.getParameterCount(), 3);
    EXPECT_EQ(bar.getKey(1), L"colour");
    EXPECT_EQ(bar.getParameter(L"colour").getLong(), 0x00FF00);

    // Changes through the reference reach the bar.
    bar.getParameter(L"width").setLong(12);
    EXPECT_EQ(bar.findParameter(L"width")->getLong(), 12);

    EXPECT_FALSE(bar.setParameter(L"", longParam(L"Nameless", 1)));
    EXPECT_EQ(bar.getParameterCount(), 3);

    EXPECT_TRUE(bar.deleteParameter(L"colour"));
    EXPECT_FALSE(bar.deleteParameter(L"colour"));
    EXPECT_EQ(walk(bar), (std::vector<std::wstring>{L"width=Width", L"align=Alignment"}));
    EXPECT_EQ(bar.getKey(5), L"");
    EXPECT_EQ(bar.getAt(5), nullptr);
    bar.clearParameters();
    EXPECT_EQ(bar.getParameterCount(), 0);
}

TEST(VisualParameterBar, AnAbsentKeyGivesAnEmptyParameterThatBelongsToNoKey)
{
    QKVisualParameterBar bar = makeBar();
    QKVisualParameter& absent = bar.getParameter(L"stale");
    EXPECT_EQ(absent.getName(), L"");
    absent.setLong(99);
    absent.setName(L"written");
    EXPECT_FALSE(bar.hasParameter(L"stale"));
    EXPECT_EQ(bar.getParameterCount(), 3);
    // The next miss starts from an empty parameter again.
    EXPECT_EQ(bar.getParameter(L"other").getLong(), 0);
    EXPECT_EQ(bar.getParameter(L"other").getName(), L"");
    EXPECT_EQ(walk(bar).size(), 3u);
}

TEST(VisualParameterBar, DeletingDuringTheWalkVisitsEachRemainingParameter)
{
    // The intersection walks a bar and deletes keys of its copy; deleting from the walked list itself
    // must not skip or repeat entries either.
    QKVisualParameterBar bar = makeBar();
    bar.setParameter(L"height", longParam(L"Height", 5));
    std::vector<std::wstring> visited;
    ASSERT_TRUE(bar.tofirst());
    do {
        std::wstring key;
        QKVisualParameter parameter;
        ASSERT_TRUE(bar.get(key, parameter));
        visited.push_back(key);
        if (key == L"colour" || key == L"align")
            bar.deleteParameter(key); // the entry under the cursor
        if (key == L"width")
            bar.deleteParameter(L"height"); // one ahead
    } while (bar.tonext());
    EXPECT_EQ(visited, (std::vector<std::wstring>{L"width", L"colour", L"align"}));
    EXPECT_EQ(walk(bar), (std::vector<std::wstring>{L"width=Width"}));

    // Deleting an entry behind the cursor keeps it on its entry.
    QKVisualParameterBar other = makeBar();
    other.tofirst();
    other.tonext(); // colour
    other.deleteParameter(L"width");
    std::wstring key;
    QKVisualParameter parameter;
    ASSERT_TRUE(other.get(key, parameter));
    EXPECT_EQ(key, L"colour");
    EXPECT_TRUE(other.tonext());
    ASSERT_TRUE(other.get(key, parameter));
    EXPECT_EQ(key, L"align");
}

TEST(VisualParameterBar, CopiesAreDeepAndCarryPagesAndTexts)
{
    QKVisualParameterBar bar = makeBar();
    QKParameterList choices;
    choices.add(QKParameter::makeString(L"Left"));
    choices.add(QKParameter::makeLong(1));
    bar.getParameter(L"align").setChoices(choices);
    bar.tofirst();

    QKVisualParameterBar copy(bar);
    EXPECT_EQ(copy.getName(), L"Slot 3");
    EXPECT_EQ(copy.getTitle(), L"Slot");
    EXPECT_EQ(copy.getKind(), L"tree");
    EXPECT_EQ(copy.getPageCount(), 2);
    EXPECT_EQ(copy.getPageName(1), L"Look");
    EXPECT_TRUE(copy.isPropertyPage_All(0));
    // A copy's cursor is not placed.
    std::wstring key;
    QKVisualParameter parameter;
    EXPECT_FALSE(copy.get(key, parameter));

    copy.getParameter(L"width").setLong(500);
    copy.getParameter(L"width").setMixed(TRUE);
    copy.getParameter(L"align").getParams().find(L"value")->getList()->getAt(0)->setString(L"Right");
    copy.deleteParameter(L"colour");
    copy.setTitle(L"Other");
    copy.addPage(L"Third");

    EXPECT_EQ(bar.getParameter(L"width").getLong(), 10);
    EXPECT_FALSE(bar.getParameter(L"width").isMixed());
    EXPECT_EQ(bar.getParameter(L"align").getChoices()->getAt(0)->getString(), L"Left");
    EXPECT_TRUE(bar.hasParameter(L"colour"));
    EXPECT_EQ(bar.getTitle(), L"Slot");
    EXPECT_EQ(bar.getPageCount(), 2);

    QKVisualParameterBar assigned;
    assigned = copy;
    EXPECT_EQ(assigned.getParameterCount(), 2);
    EXPECT_EQ(assigned.getParameter(L"width").getLong(), 500);
    EXPECT_TRUE(assigned.getParameter(L"width").isMixed());
    EXPECT_EQ(assigned.getPageCount(), 3);
}

TEST(VisualParameterBar, PagesAreNumberedInTheOrderAdded)
{
    QKVisualParameterBar bar = makeBar();
    EXPECT_EQ(bar.getPageCount(), 2);
    EXPECT_EQ(bar.getPageName(0), L"General");
    EXPECT_EQ(bar.getPageName(2), L"");
    EXPECT_TRUE(bar.isPropertyPage_All(0));
    EXPECT_FALSE(bar.isPropertyPage_All(1));
    EXPECT_FALSE(bar.isPropertyPage_All(2));
    EXPECT_FALSE(bar.isPropertyPage_All(-1));
    EXPECT_TRUE(bar.setPropertyPage_All(1, TRUE));
    EXPECT_TRUE(bar.isPropertyPage_All(1));
    EXPECT_FALSE(bar.setPropertyPage_All(2, TRUE));
    EXPECT_EQ(bar.addPage(L"Third"), 2);

    // The parameters of page 1, as the property list picks them.
    std::vector<std::wstring> onLook;
    bar.tofirst();
    do {
        std::wstring key;
        QKVisualParameter parameter;
        if (bar.get(key, parameter) && parameter.getPage() == 1)
            onLook.push_back(key);
    } while (bar.tonext());
    EXPECT_EQ(onLook, (std::vector<std::wstring>{L"colour", L"align"}));
    bar.clearPages();
    EXPECT_EQ(bar.getPageCount(), 0);
}
