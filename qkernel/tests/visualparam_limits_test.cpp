// A visual parameter's properties and the limits of each value kind: numbers outside "min" or "max"
// are refused and the value stays, as are writes to a disabled parameter and values of another kind.

#include <qkernel/QKVisualParameter.h>

#include <gtest/gtest.h>

// Built from a name and a value alone, the parameter shows the default of each other property.
// Bounds and choices that were not given read as null pointers, so a caller has to test for null
// before using them.
TEST(VisualParameter, PropertiesStartAsAnEnabledPlainEditOnPageZero)
{
    QKVisualParameter p(L"Width", QKParameter::makeLong(4));
    EXPECT_EQ(p.getName(), L"Width");
    EXPECT_EQ(p.getLong(), 4);
    EXPECT_EQ(p.getEditor(), QKVisualParameter::editorEdit);
    EXPECT_EQ(p.getPage(), 0);
    EXPECT_TRUE(p.isEnable());
    EXPECT_FALSE(p.isMixed());
    EXPECT_EQ(p.getTag(), 0);
    EXPECT_EQ(p.getMin(), nullptr);
    EXPECT_EQ(p.getMax(), nullptr);
    EXPECT_EQ(p.getChoices(), nullptr);

    p.setEditor(QKVisualParameter::editorColour);
    p.setPage(2);
    p.setEnable(FALSE);
    p.setMixed(TRUE);
    p.setTag(17);
    // The literal 5 pins the number behind editorColour, so renumbering the enumeration fails here
    // even though setter and getter would still agree with each other.
    EXPECT_EQ(p.getEditor(), 5);
    EXPECT_EQ(p.getPage(), 2);
    EXPECT_FALSE(p.isEnable());
    EXPECT_TRUE(p.isMixed());
    EXPECT_EQ(p.getTag(), 17);

    // The value alone can be replaced without touching the properties.
    p.setValue(QKParameter::makeString(L"x"));
    EXPECT_EQ(p.getType(), QKParameter::typeString);
    EXPECT_EQ(p.getName(), L"Width");
    EXPECT_EQ(p.getTag(), 17);
    // setValue may also change the kind: the parameter began as a long and now holds a string,
    // while name and tag are as they were.
    EXPECT_TRUE(p.getValue().isEqualValue(QKParameter::makeString(L"x")));
}

// One row of the table: a parameter starts at one value, may get bounds, and is offered another
// value. The row then states the returned code and whether the offered value was stored.
struct LimitCase
{
    const char* name;
    QKParameter start;
    QKParameter min; // a long of -999999 stands for "no min"
    QKParameter max; // likewise
    QKParameter value;
    // Holds one of the set... codes of QKVisualParameter as a plain number.
    long result;
    bool changed;
};

class VisualParameterLimits : public ::testing::TestWithParam<LimitCase>
{
};

// Checks the returned code and the stored value separately, so a setter that reports a refusal but
// writes anyway still fails.
TEST_P(VisualParameterLimits, SetLimitedValue)
{
    const LimitCase& c = GetParam();
    QKVisualParameter p(L"p", c.start);
    // Has to be the same number as kNone, which is defined further down. The price of the marker
    // is that no row can use the long -999999 as a real bound.
    const QKParameter none = QKParameter::makeLong(-999999);
    if (!c.min.isEqualValue(none))
        p.setMin(c.min);
    if (!c.max.isEqualValue(none))
        p.setMax(c.max);

    EXPECT_EQ(p.setLimitedValue(c.value), c.result);
    if (c.changed)
        EXPECT_TRUE(p.getValue().isEqualValue(c.value));
    else
        EXPECT_TRUE(p.getValue().isEqualValue(c.start));
}

namespace {
// Rows pass this as min or max to leave that bound unset; SetLimitedValue recognises it by value.
const QKParameter kNone = QKParameter::makeLong(-999999);
QKParameter L_(LONG v)
{
    return QKParameter::makeLong(v);
}
QKParameter D_(double v)
{
    return QKParameter::makeDouble(v);
}
QKParameter B_(LONG v)
{
    return QKParameter::makeBool(v);
}
QKParameter S_(const wchar_t* v)
{
    return QKParameter::makeString(v);
}
} // namespace

// Bounds are inclusive: with 1 to 10 both 1 and 10 are stored, while 0 gives setBelowMin and 11
// gives setAboveMax. Kinds are not converted, so the double 5.0 offered to the long 5 is
// setWrongType rather than setUnchanged. A list is refused even where the parameter holds a list.
// The lambda turns each row's name into the test's name, so names have to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VisualParameterLimits,
    ::testing::Values(
        LimitCase{"LongInside", L_(5), L_(1), L_(10), L_(7), QKVisualParameter::setChanged, true},
        LimitCase{"LongAtMin", L_(5), L_(1), L_(10), L_(1), QKVisualParameter::setChanged, true},
        LimitCase{"LongAtMax", L_(5), L_(1), L_(10), L_(10), QKVisualParameter::setChanged, true},
        LimitCase{"LongBelowMin", L_(5), L_(1), kNone, L_(0), QKVisualParameter::setBelowMin, false},
        LimitCase{"LongAboveMax", L_(5), kNone, L_(10), L_(11), QKVisualParameter::setAboveMax, false},
        LimitCase{"LongWithoutLimits", L_(5), kNone, kNone, L_(-2000000000), QKVisualParameter::setChanged,
                  true},
        LimitCase{"LongSameValue", L_(5), L_(1), L_(10), L_(5), QKVisualParameter::setUnchanged, false},
        LimitCase{"DoubleAboveMax", D_(1.0), kNone, D_(2.5), D_(3.0), QKVisualParameter::setAboveMax, false},
        LimitCase{"DoubleJustAboveMax", D_(1.0), kNone, D_(2.5), D_(2.5000001),
                  QKVisualParameter::setAboveMax, false},
        LimitCase{"DoubleBelowMin", D_(1.0), D_(0.5), kNone, D_(0.25), QKVisualParameter::setBelowMin, false},
        LimitCase{"DoubleAtMax", D_(1.0), D_(0.5), D_(2.5), D_(2.5), QKVisualParameter::setChanged, true},
        LimitCase{"BoolWithinZeroToOne", B_(0), B_(0), B_(1), B_(1), QKVisualParameter::setChanged, true},
        LimitCase{"BoolAboveOne", B_(0), B_(0), B_(1), B_(2), QKVisualParameter::setAboveMax, false},
        LimitCase{"StringHasNoLimits", S_(L"a"), L_(1), L_(2), S_(L"zzz"), QKVisualParameter::setChanged,
                  true},
        LimitCase{"StringSameText", S_(L"a"), kNone, kNone, S_(L"a"), QKVisualParameter::setUnchanged, false},
        LimitCase{"OtherKindRefused", L_(5), kNone, kNone, D_(5.0), QKVisualParameter::setWrongType, false},
        LimitCase{"BoolIntoLongRefused", L_(5), kNone, kNone, B_(1), QKVisualParameter::setWrongType, false},
        LimitCase{"ListRefused", QKParameter::makeList(QKParameterList()), kNone, kNone,
                  QKParameter::makeList(QKParameterList()), QKVisualParameter::setWrongType, false}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(VisualParameter, ADisabledParameterRefusesEveryValue)
{
    QKVisualParameter p(L"p", QKParameter::makeLong(5));
    p.setEnable(FALSE);
    // No bound is set and the kind fits, so 6 would be stored if the parameter were enabled; the
    // refusal comes from the enabled flag alone.
    EXPECT_EQ(p.setLimitedValue(QKParameter::makeLong(6)), QKVisualParameter::setDisabled);
    EXPECT_EQ(p.getLong(), 5);
    // The plain setter is not an editor: it still writes (a mixed marker, say).
    p.setValue(QKParameter::makeLong(static_cast<LONG>(0x80000000u)));
    // The smallest 32-bit number is written as a subtraction because 2147483648 does not fit an
    // int before the minus sign is applied.
    EXPECT_EQ(p.getLong(), -2147483647 - 1);
}

// checkLimits returns -1 below the minimum, 1 above the maximum and 0 otherwise, and stores
// nothing. Here the bounds are a long 1 and a double 2.5, so the double 0.5 gives -1 and the long
// 3 gives 1.
TEST(VisualParameter, CheckLimitsComparesNumbersOfAnyNumericKind)
{
    QKVisualParameter p(L"p", QKParameter::makeDouble(1.0));
    p.setMin(QKParameter::makeLong(1));
    p.setMax(QKParameter::makeDouble(2.5));
    EXPECT_EQ(p.checkLimits(QKParameter::makeDouble(0.5)), -1);
    EXPECT_EQ(p.checkLimits(QKParameter::makeLong(1)), 0);
    EXPECT_EQ(p.checkLimits(QKParameter::makeLong(3)), 1);
    EXPECT_EQ(p.checkLimits(QKParameter::makeString(L"100")), 0); // texts are not numbers
    // A bound that is no number bounds nothing.
    p.setMax(QKParameter::makeString(L"2"));
    // The same 3 was above the bound 2.5 a moment ago. The text "2" is not parsed as a number, so
    // the upper side is now open.
    EXPECT_EQ(p.checkLimits(QKParameter::makeLong(3)), 0);
    // Replacing a bound keeps one bound of that name.
    p.setMin(QKParameter::makeLong(2));
    // The two entries are "min" and "max"; a second setMin that added instead of replacing would
    // make three.
    EXPECT_EQ(p.getParams().getCount(), 2);
    // 1.5 lies above the old minimum 1 but below the new 2, which shows that the replacement is
    // the bound in use.
    EXPECT_EQ(p.checkLimits(QKParameter::makeDouble(1.5)), -1);
}

TEST(VisualParameter, ChoicesArePairsOfTextAndValueInTheValueSubParameter)
{
    QKVisualParameter font(L"Font", QKParameter::makeString(L"Times"), QKVisualParameter::editorChoice);
    // The list is flat: text and value alternate, so two choices take four entries and entry 3 is
    // the value of the second choice. Text and value happen to be equal here.
    QKParameterList pairs;
    for (const wchar_t* name : {L"Arial", L"Times"}) {
        pairs.add(QKParameter::makeString(name));
        pairs.add(QKParameter::makeString(name));
    }
    font.setChoices(pairs);
    const QKParameterList* choices = font.getChoices();
    ASSERT_NE(choices, nullptr);
    ASSERT_EQ(choices->getCount(), 4);
    EXPECT_EQ(choices->getAt(3)->getString(), L"Times");
    // Fixes the name under which the choices are stored, so code that reads the sub-parameters
    // directly finds them too.
    const QKParameter* value = font.getParams().find(L"value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getType(), QKParameter::typeList);

    // A "value" sub-parameter that holds no list gives no choices.
    font.getParams().set(L"value", QKParameter::makeString(L"not a list"));
    EXPECT_EQ(font.getChoices(), nullptr);
}

TEST(VisualParameter, CopiesCarryNameValuePropertiesAndSubParameters)
{
    QKVisualParameter p(L"Size", QKParameter::makeLong(12), QKVisualParameter::editorChoice, 3);
    p.setMin(QKParameter::makeLong(6));
    p.setTag(4);
    p.setMixed(TRUE);
    QKVisualParameter copy = p;
    // Changes the copy's minimum through its sub-parameters, the same place getMin reads. The
    // original must still answer 6 and 12 at the end, so a copy that shared its list or value
    // would fail.
    copy.getParams().set(L"min", QKParameter::makeLong(8));
    copy.setLong(20);
    EXPECT_EQ(copy.getName(), L"Size");
    EXPECT_EQ(copy.getPage(), 3);
    EXPECT_EQ(copy.getTag(), 4);
    EXPECT_TRUE(copy.isMixed());
    EXPECT_EQ(copy.getEditor(), QKVisualParameter::editorChoice);
    EXPECT_EQ(p.getMin()->getLong(), 6);
    EXPECT_EQ(p.getLong(), 12);
}
