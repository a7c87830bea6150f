// Typed parameter values and parameter lists: kinds, equality, deep copies, look-up by name and position.

#include <qkernel/QKParameter.h>
#include <qkernel/QKParameterList.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <utility>

// Checks QKParameter, a value that holds a bool, long, double, string or list, and
// QKParameterList, an ordered set of such values with optional names. Because a list can itself be
// wrapped in a parameter, the two types nest, and several tests build a list, wrap it and then
// reach back inside through getList, getAt and find. The parameter tests cover reading, changing,
// comparing and copying; the list tests cover look-up, replacement, removal and self-insertion.
// Each test builds its own values, so none depends on another having run.
TEST(ParameterValue, EachKindKeepsItsOwnValueAndNoOther)
{
    const QKParameter b = QKParameter::makeBool(1);
    const QKParameter l = QKParameter::makeLong(-42);
    const QKParameter d = QKParameter::makeDouble(2.5);
    const QKParameter s = QKParameter::makeString(L"Arial");
    QKParameterList elements;
    elements.add(QKParameter::makeLong(1));
    const QKParameter list = QKParameter::makeList(elements);

    EXPECT_EQ(b.getType(), QKParameter::typeBool);
    EXPECT_EQ(l.getType(), QKParameter::typeLong);
    EXPECT_EQ(d.getType(), QKParameter::typeDouble);
    EXPECT_EQ(s.getType(), QKParameter::typeString);
    EXPECT_EQ(list.getType(), QKParameter::typeList);

    EXPECT_EQ(b.getLong(), 1);
    EXPECT_EQ(l.getLong(), -42);
    // Asking for the wrong kind gives a neutral result rather than a conversion: 2.5 reads as long
    // 0, not 2, and a non-list gives a null list pointer.
    EXPECT_EQ(d.getLong(), 0);
    EXPECT_EQ(s.getLong(), 0);
    EXPECT_EQ(d.getDouble(), 2.5);
    EXPECT_EQ(l.getDouble(), 0.0);
    EXPECT_EQ(s.getString(), L"Arial");
    EXPECT_EQ(l.getString(), L"");
    EXPECT_EQ(s.getList(), nullptr);
    // ASSERT ends the test here on null, since the next check dereferences the pointer.
    ASSERT_NE(list.getList(), nullptr);
    EXPECT_EQ(list.getList()->getCount(), 1);

    // Unlike getDouble, which gave 0.0 for the same long, getNumber converts between numeric
    // kinds.
    EXPECT_EQ(l.getNumber(), -42.0);
    EXPECT_EQ(d.getNumber(), 2.5);
    EXPECT_EQ(s.getNumber(), 0.0);
    EXPECT_TRUE(b.isNumber() && l.isNumber() && d.isNumber());
    EXPECT_FALSE(s.isNumber() || list.isNumber());

    const QKParameter fresh;
    EXPECT_EQ(fresh.getType(), QKParameter::typeLong);
    EXPECT_EQ(fresh.getLong(), 0);
}

TEST(ParameterValue, IntegersAreThirtyTwoBitsSoTheMixedMarkerIsNegative)
{
    QKParameter p = QKParameter::makeLong(static_cast<LONG>(0x80000000u));
    // Written as a subtraction because 2147483648 does not fit in a 32-bit int, so its negation
    // would not be an int literal.
    EXPECT_EQ(p.getLong(), -2147483647 - 1);
    // A bool keeps the full integer and is not reduced to 0 or 1.
    p.setBool(static_cast<LONG>(0x80000000u));
    EXPECT_EQ(p.getType(), QKParameter::typeBool);
    EXPECT_EQ(p.getLong(), -2147483647 - 1);
    p.setDouble(DBL_MIN); // the smallest positive normal double
    EXPECT_EQ(p.getDouble(), DBL_MIN);
}

TEST(ParameterValue, SettersChangeTheKindAndDropTheOldValue)
{
    QKParameterList elements;
    elements.add(QKParameter::makeString(L"x"));
    QKParameter p = QKParameter::makeList(elements);
    p.setString(L"text");
    EXPECT_EQ(p.getType(), QKParameter::typeString);
    EXPECT_EQ(p.getList(), nullptr);
    p.setLong(3);
    EXPECT_EQ(p.getString(), L"");
    EXPECT_EQ(p.getLong(), 3);

    // A value taken from inside the parameter itself survives the change.
    QKParameterList inner;
    inner.add(QKParameter::makeString(L"inside"));
    p.setList(inner);
    // The argument comes from the list that setString is about to drop, so the new text must be
    // secured before the old list is released.
    p.setString(p.getList()->getAt(0)->getString());
    EXPECT_EQ(p.getString(), L"inside");
    QKParameterList nested;
    nested.add(QKParameter::makeList(inner));
    p.setList(nested);
    // Same hazard one level down: p goes from a list holding a list to the inner list itself, so
    // element 0 changes from a list to the string.
    p.setList(*p.getList()->getAt(0)->getList());
    ASSERT_EQ(p.getList()->getCount(), 1);
    EXPECT_EQ(p.getList()->getAt(0)->getString(), L"inside");
}

TEST(ParameterValue, EqualityNeedsTheSameKindAndValue)
{
    struct Case
    {
        QKParameter a, b;
        bool equal;
    };
    QKParameterList one, other, named;
    one.add(QKParameter::makeLong(1));
    other.add(QKParameter::makeLong(2));
    // Same value as in one, but with a name: names count in list equality.
    named.add(QKParameter::makeLong(1), L"n");
    const Case cases[] = {
        {QKParameter::makeLong(1), QKParameter::makeLong(1), true},
        {QKParameter::makeLong(1), QKParameter::makeBool(1), false},
        {QKParameter::makeLong(1), QKParameter::makeDouble(1.0), false},
        {QKParameter::makeDouble(0.1 + 0.2), QKParameter::makeDouble(0.3), false}, // doubles exactly
        {QKParameter::makeDouble(2.5), QKParameter::makeDouble(2.5), true},
        {QKParameter::makeString(L"Times"), QKParameter::makeString(L"Times"), true},
        {QKParameter::makeString(L"Times"), QKParameter::makeString(L"times"), false},
        {QKParameter::makeList(one), QKParameter::makeList(one), true},
        {QKParameter::makeList(one), QKParameter::makeList(other), false},
        {QKParameter::makeList(one), QKParameter::makeList(named), false},
        {QKParameter::makeList(QKParameterList()), QKParameter::makeList(QKParameterList()), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].a.isEqualValue(cases[i].b), cases[i].equal) << "case " << i;
        // The swapped call checks that equality is symmetric.
        EXPECT_EQ(cases[i].b.isEqualValue(cases[i].a), cases[i].equal) << "case " << i;
    }
}

TEST(ParameterValue, CopiesOfListsAreDeep)
{
    QKParameterList inner;
    inner.add(QKParameter::makeString(L"a"));
    QKParameterList outer;
    outer.add(QKParameter::makeList(inner), L"value");
    QKParameter original = QKParameter::makeList(outer);

    QKParameter copy = original;
    // Writes two list levels down, so storage shared at either level would show up in original.
    copy.getList()->find(L"value")->getList()->getAt(0)->setString(L"changed");
    EXPECT_EQ(original.getList()->find(L"value")->getList()->getAt(0)->getString(), L"a");

    QKParameter assigned;
    assigned = original;
    assigned.getList()->clear();
    EXPECT_EQ(original.getList()->getCount(), 1);

    QKParameter moved = std::move(copy);
    EXPECT_EQ(moved.getList()->find(L"value")->getList()->getAt(0)->getString(), L"changed");
    // What is left after a move is a plain value, never a list without its elements.
    EXPECT_EQ(copy.getType(), QKParameter::typeLong);
    EXPECT_EQ(copy.getList(), nullptr);
    EXPECT_FALSE(copy.isEqualValue(moved));
}

TEST(ParameterList, NamedAndUnnamedElementsAreFoundSetAndRemoved)
{
    QKParameterList list;
    EXPECT_TRUE(list.isEmpty());
    list.set(L"min", QKParameter::makeLong(1));
    list.set(L"max", QKParameter::makeLong(9));
    list.add(QKParameter::makeString(L"unnamed"));
    ASSERT_EQ(list.getCount(), 3);
    EXPECT_EQ(list.getName(0), L"min");
    EXPECT_EQ(list.getName(2), L"");
    // Index 3 is past the end, yet gives the same empty name as the unnamed element at 2.
    EXPECT_EQ(list.getName(3), L"");
    EXPECT_EQ(list.find(L"max")->getLong(), 9);
    EXPECT_EQ(list.findIndex(L"max"), 1);
    EXPECT_EQ(list.find(L"value"), nullptr);
    EXPECT_EQ(list.findIndex(L"value"), -1);
    EXPECT_EQ(list.getAt(3), nullptr);
    EXPECT_EQ(list.getAt(-1), nullptr);

    // Setting a name that is there replaces it in place.
    list.set(L"min", QKParameter::makeLong(2));
    EXPECT_EQ(list.getCount(), 3);
    EXPECT_EQ(list.getAt(0)->getLong(), 2);

    EXPECT_TRUE(list.remove(L"min"));
    EXPECT_FALSE(list.remove(L"min"));
    // Removal closes the gap: max moves from index 1 to 0 and the unnamed element from 2 to 1.
    EXPECT_EQ(list.getName(0), L"max");
    EXPECT_TRUE(list.removeAt(1));
    // Only index 0 is left, so the same call now reports failure.
    EXPECT_FALSE(list.removeAt(1));
    EXPECT_EQ(list.getCount(), 1);
    list.clear();
    EXPECT_EQ(list.getCount(), 0);
}

TEST(ParameterList, AddingAnElementOfTheListItselfCopiesIt)
{
    QKParameterList list;
    list.add(QKParameter::makeString(L"first"));
    for (int i = 0; i < 50; ++i)
        list.add(*list.getAt(0)); // the vector may move while the element is copied
    // One initial element plus 50 copies gives 51, with the last at index 50.
    EXPECT_EQ(list.getCount(), 51);
    EXPECT_EQ(list.getAt(50)->getString(), L"first");
    list.set(L"", *list.getAt(3)); // the first unnamed element is replaced by a copy of another
    EXPECT_EQ(list.getAt(0)->getString(), L"first");
}
