// The toolbar set as its users handle it: enumeration, look-up by identifier and name, the pick, deep
// copies, and the flags and commands the carriers and palettes write.

#include <qkernel/QKToolBarSet.h>

#include <gtest/gtest.h>

namespace {

// Positions 0 to 2 carry the identifiers 100 to 102, so a test can tell a look-up by position from
// one by identifier. Only Greek gets buttons, at 0 to 4, and two of its names occur twice so that
// searches from a later start have something to find.
QKToolBarSet makeSet()
{
    QKToolBarSet set;
    const wchar_t* names[] = {L"Greek", L"@t@Separator@", L"Arrows"};
    for (long i = 0; i < 3; ++i) {
        QKToolBar toolbar(names[i]);
        toolbar.setID(100 + i);
        toolbar.setGroup(L"Symbols");
        set.addToolBar(toolbar);
    }
    // The local toolbar of each round is gone by now, so the buttons go in through the pointer to
    // the set's own toolbar.
    QKToolBar* greek = set.getToolBar(0);
    for (const wchar_t* name : {L"alpha", L"@b@Separator@", L"beta", L"@b@Separator@", L"alpha"}) {
        QKToolBarButton button(name);
        button.setMathML(std::wstring(L"<mi>") + name + L"</mi>");
        greek->addButton(button);
    }
    return set;
}

} // namespace

TEST(ToolBarSetModel, ToolBarsAreFoundByPositionIdentifierAndName)
{
    QKToolBarSet set = makeSet();
    ASSERT_EQ(set.getToolBarCount(), 3);
    EXPECT_EQ(set.getToolBar(2)->getName(), L"Arrows");
    EXPECT_EQ(set.getToolBar(3), nullptr);
    // Comparing pointers shows that both look-ups reach the same object in the set, not an equal
    // copy.
    EXPECT_EQ(set.getToolBarByID(101), set.getToolBar(1));
    EXPECT_EQ(set.getToolBarByID(7), nullptr);
    EXPECT_EQ(set.getToolBarByName(L"Arrows"), set.getToolBar(2));
    EXPECT_EQ(set.getToolBarByName(L"arrows"), nullptr); // names compare exactly
}

TEST(ToolBarSetModel, FindButtonStartsAtTheGivenPosition)
{
    QKToolBarSet set = makeSet();
    const QKToolBar* greek = set.getToolBar(0);
    EXPECT_EQ(greek->findButton(L"alpha"), 0);
    // The search skips the alpha at 0 and returns a position counted from the start of the
    // toolbar, 4, not one relative to the start given.
    EXPECT_EQ(greek->findButton(L"alpha", 1), 4);
    EXPECT_EQ(greek->findButton(L"@b@Separator@", 2), 3);
    // Start 5 equals the button count, so nothing is left to search; the search does not wrap
    // round to the alpha at 0.
    EXPECT_EQ(greek->findButton(L"alpha", 5), -1);
    EXPECT_EQ(greek->findButton(L"gamma"), -1);
    EXPECT_EQ(greek->getButton(5), nullptr);
    EXPECT_EQ(greek->getButton(-1), nullptr);
}

TEST(ToolBarSetModel, ThePickNamesAToolBarByIdentifierAndAButtonByIndex)
{
    QKToolBarSet set = makeSet();
    EXPECT_EQ(set.getCurrentToolBar(), nullptr);
    EXPECT_EQ(set.getCurrentButton(), nullptr);

    // Identifier and index are stored separately and resolved together on reading: toolbar 100 is
    // Greek, and its button 2 is beta.
    set.setCurrentToolBarID(100);
    set.setCurrentButtonIndex(2);
    ASSERT_NE(set.getCurrentButton(), nullptr);
    EXPECT_EQ(set.getCurrentButton()->getMathML(), L"<mi>beta</mi>");

    // The pick follows the identifier, not the position.
    set.deleteToolBar(1);
    // Deleting position 1 moved Arrows from position 2 to 1, yet 102 still finds it. The button
    // index is still 2 from before, because changing the toolbar does not reset it.
    set.setCurrentToolBarID(102);
    EXPECT_EQ(set.getCurrentToolBar()->getName(), L"Arrows");
    EXPECT_EQ(set.getCurrentButton(), nullptr); // Arrows has no button 2

    // An identifier without a toolbar may be set; it shows only on reading, as a null toolbar.
    set.setCurrentToolBarID(101); // deleted
    EXPECT_EQ(set.getCurrentToolBar(), nullptr);

    set.setCurrentToolBarID(100);
    // Greek's last button is at 4, so 5 is the first index past the end.
    set.setCurrentButtonIndex(5);
    EXPECT_EQ(set.getCurrentButton(), nullptr);
    // Clearing also resets both halves of the pick to -1, or they would refer to toolbars that are
    // gone.
    set.clear();
    EXPECT_EQ(set.getToolBarCount(), 0);
    EXPECT_EQ(set.getCurrentToolBarID(), -1);
    EXPECT_EQ(set.getCurrentButtonIndex(), -1);
}

TEST(ToolBarSetModel, CopiesOwnTheirToolBarsAndButtons)
{
    QKToolBarSet set = makeSet();
    set.setCurrentToolBarID(100);
    QKToolBarSet copy(set);
    EXPECT_EQ(copy.getCurrentToolBarID(), 100);
    ASSERT_EQ(copy.getToolBarCount(), 3);
    // Different addresses at both levels: a copy that shared its buttons would pass the toolbar
    // check and fail the next one.
    EXPECT_NE(copy.getToolBar(0), set.getToolBar(0));
    EXPECT_NE(copy.getToolBar(0)->getButton(0), set.getToolBar(0)->getButton(0));

    copy.getToolBar(0)->getButton(0)->setName(L"changed");
    copy.getToolBar(0)->setTitle(L"changed");
    // Takes the first separator out of the copy, leaving 4 buttons there while the source keeps 5.
    copy.getToolBar(0)->deleteButton(1);
    EXPECT_EQ(set.getToolBar(0)->getButton(0)->getName(), L"alpha");
    EXPECT_EQ(set.getToolBar(0)->getTitle(), L"");
    EXPECT_EQ(set.getToolBar(0)->getButtonCount(), 5);

    QKToolBarSet assigned;
    assigned = copy;
    // An assignment that emptied its target before reading the source would lose everything here;
    // the changed name and the 4 buttons must survive.
    assigned = assigned; // self-assignment keeps everything
    EXPECT_EQ(assigned.getToolBar(0)->getButton(0)->getName(), L"changed");
    EXPECT_EQ(assigned.getToolBar(0)->getButtonCount(), 4);
}

TEST(ToolBarSetModel, PointersStayValidWhileToolBarsAndButtonsAreAdded)
{
    QKToolBarSet set = makeSet();
    QKToolBar* first = set.getToolBar(0);
    QKToolBarButton* button = first->getButton(0);
    // A hundred additions would make a plain array of objects move its elements more than once.
    // Callers hold on to these pointers, so the storage has to keep each object at its address.
    for (int i = 0; i < 100; ++i) {
        set.addToolBar(QKToolBar(L"more"));
        first->addButton(QKToolBarButton(L"more"));
    }
    EXPECT_EQ(set.getToolBar(0), first);
    EXPECT_EQ(first->getButton(0), button);
    EXPECT_EQ(button->getName(), L"alpha");
}

TEST(ToolBarSetModel, FlagsCommandsAndFilesAreKeptAsWritten)
{
    QKToolBar toolbar(L"T");
    EXPECT_TRUE(toolbar.isInUse());
    EXPECT_EQ(toolbar.getEnabled(), 1);
    EXPECT_EQ(toolbar.getVisible(), 1);
    toolbar.setInUse(FALSE);
    toolbar.setEnabled(0);
    toolbar.setVisible(0);
    toolbar.setCommand(0xE902);
    toolbar.setRows(3);
    toolbar.setColumns(4);
    toolbar.setStripFile(QKToolBar::lookHot, L"h.bmp");
    toolbar.setIconFile(QKToolBar::lookDisabled, L"d.bmp");
    // The setter drops a look outside the range without failing, and the getters below answer 3
    // and -1 with an empty name.
    toolbar.setStripFile(3, L"ignored.bmp"); // no such look
    EXPECT_FALSE(toolbar.isInUse());
    EXPECT_EQ(toolbar.getEnabled(), 0);
    EXPECT_EQ(toolbar.getVisible(), 0);
    EXPECT_EQ(toolbar.getCommand(), 0xE902u);
    EXPECT_EQ(toolbar.getRows(), 3);
    EXPECT_EQ(toolbar.getColumns(), 4);
    EXPECT_EQ(toolbar.getStripFile(QKToolBar::lookHot), L"h.bmp");
    EXPECT_EQ(toolbar.getStripFile(QKToolBar::lookNormal), L"");
    EXPECT_EQ(toolbar.getIconFile(QKToolBar::lookDisabled), L"d.bmp");
    EXPECT_EQ(toolbar.getStripFile(3), L"");
    EXPECT_EQ(toolbar.getIconFile(-1), L"");

    // The returned pointer is to the button stored in the toolbar, so what is written through it
    // is read back by getButton(0).
    QKToolBarButton* button = toolbar.addButton(QKToolBarButton(L"b"));
    button->setCommand(0xE980 + 0);
    button->setEnabled(0);
    button->setVisible(0);
    EXPECT_EQ(toolbar.getButton(0)->getCommand(), 0xE980u);
    EXPECT_EQ(toolbar.getButton(0)->getEnabled(), 0);
    EXPECT_EQ(toolbar.getButton(0)->getVisible(), 0);
    EXPECT_TRUE(toolbar.deleteButton(0));
    // The first call removed the only button, so index 0 no longer exists and the second call
    // returns false.
    EXPECT_FALSE(toolbar.deleteButton(0));
    EXPECT_EQ(toolbar.getButtonCount(), 0);
}
