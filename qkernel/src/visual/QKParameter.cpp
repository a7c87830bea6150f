/*
 * Holds one value that is a bool, long, double, string or list, with m_type telling which field
 * counts. Setters first go through resetValue, so fields of the former type never linger, and the
 * typed getters answer a mismatch with zero, empty text or null. A list is owned by its parameter
 * and copied in depth, while moves hand it over and reset the source.
 */
#include <qkernel/QKParameter.h>
#include <qkernel/QKParameterList.h>

namespace {
// getString returns a reference, so its answer for other types needs storage that outlives the
// call.
const std::wstring kEmptyText;
}

QKParameter::QKParameter() = default;

QKParameter::QKParameter(const QKParameter& other)
{
    assignValue(other);
}

QKParameter::QKParameter(QKParameter&& other) noexcept
    : m_type(other.m_type), m_long(other.m_long), m_double(other.m_double),
      m_string(std::move(other.m_string)), m_list(std::move(other.m_list))
{
    other.resetValue(); // a moved-from parameter is a valid long 0, never a list without its list
}

QKParameter& QKParameter::operator=(const QKParameter& other)
{
    if (this != &other)
        assignValue(other);
    return *this;
}

QKParameter& QKParameter::operator=(QKParameter&& other) noexcept
{
    // Without this test a self-move would end in resetValue and wipe the value.
    if (this != &other) {
        m_type = other.m_type;
        m_long = other.m_long;
        m_double = other.m_double;
        m_string = std::move(other.m_string);
        m_list = std::move(other.m_list);
        other.resetValue();
    }
    return *this;
}

QKParameter::~QKParameter() = default;

// Destroys the owned list with its elements, so a setter given a reference has to copy the
// argument before calling this.
void QKParameter::resetValue()
{
    m_type = typeLong;
    m_long = 0;
    m_double = 0.0;
    m_string.clear();
    m_list.reset();
}

// The list is replaced last: other may lie inside our own list and would be destroyed along with
// it, so nothing may be read from other afterwards.
void QKParameter::assignValue(const QKParameter& other)
{
    m_type = other.m_type;
    m_long = other.m_long;
    m_double = other.m_double;
    m_string = other.m_string;
    // Lists are values: a copy never shares elements with its original.
    m_list = other.m_list ? std::make_unique<QKParameterList>(*other.m_list) : nullptr;
}

QKParameter QKParameter::makeBool(LONG value)
{
    QKParameter p;
    p.setBool(value);
    return p;
}

QKParameter QKParameter::makeLong(LONG value)
{
    QKParameter p;
    p.setLong(value);
    return p;
}

QKParameter QKParameter::makeDouble(double value)
{
    QKParameter p;
    p.setDouble(value);
    return p;
}

QKParameter QKParameter::makeString(const std::wstring& value)
{
    QKParameter p;
    p.setString(value);
    return p;
}

QKParameter QKParameter::makeList(const QKParameterList& value)
{
    QKParameter p;
    p.setList(value);
    return p;
}

// Bool and long share m_long. Nothing is converted: a double of 2.5 gives 0 here, not 2.
LONG QKParameter::getLong() const
{
    return (m_type == typeBool || m_type == typeLong) ? m_long : 0;
}

double QKParameter::getDouble() const
{
    return m_type == typeDouble ? m_double : 0.0;
}

const std::wstring& QKParameter::getString() const
{
    return m_type == typeString ? m_string : kEmptyText;
}

// The pointer stays owned by this parameter and ends with the next setter call or assignment.
const QKParameterList* QKParameter::getList() const
{
    return m_type == typeList ? m_list.get() : nullptr;
}

QKParameterList* QKParameter::getList()
{
    return m_type == typeList ? m_list.get() : nullptr;
}

// Unlike getLong and getDouble this crosses the numeric types, so a long 3 gives 3.0. Strings
// aren't parsed: "12" gives 0.0.
double QKParameter::getNumber() const
{
    switch (m_type) {
    case typeBool:
    case typeLong:
        return static_cast<double>(m_long);
    case typeDouble:
        return m_double;
    default:
        return 0.0;
    }
}

void QKParameter::setBool(LONG value)
{
    resetValue();
    m_type = typeBool;
    // Kept as given, not reduced to 0 or 1, so bools made from 1 and 2 compare as different.
    m_long = value;
}

void QKParameter::setLong(LONG value)
{
    resetValue();
    m_type = typeLong;
    m_long = value;
}

void QKParameter::setDouble(double value)
{
    resetValue();
    m_type = typeDouble;
    m_double = value;
}

void QKParameter::setString(const std::wstring& value)
{
    std::wstring copy = value; // value may be our own text or lie inside our own list
    resetValue();
    m_type = typeString;
    m_string = std::move(copy);
}

void QKParameter::setList(const QKParameterList& value)
{
    auto copy = std::make_unique<QKParameterList>(value); // value may be (inside) our own list
    resetValue();
    m_type = typeList;
    m_list = std::move(copy);
}

bool QKParameter::isEqualValue(const QKParameter& other) const
{
    // Types must match before values are looked at: a long 1 equals neither a bool 1 nor a double
    // 1.0.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case typeBool:
    case typeLong:
        return m_long == other.m_long;
    case typeDouble:
        // An exact comparison without tolerance; a NaN isn't equal even to itself.
        return m_double == other.m_double;
    case typeString:
        return m_string == other.m_string;
    case typeList:
        // Needs no null check, because setList, copies and moves keep typeList paired with an
        // existing list.
        return m_list->isEqual(*other.m_list);
    default:
        return false;
    }
}
