#pragma once
// One typed value: a truth value, a 32-bit integer, a double, a wide text or a list of further values.
// Truth values are held as 32-bit integers like numbers, so that any integer marker fits in them too.

#include <platform/wintypes.h>

#include <memory>
#include <string>

class QKParameterList;

class QKParameter
{
public:
    enum Type : long
    {
        typeBool = 0,
        typeLong = 1,
        typeDouble = 2,
        typeString = 3,
        typeList = 4
    };

    QKParameter(); // a long of value 0
    QKParameter(const QKParameter& other);
    QKParameter(QKParameter&& other) noexcept;
    QKParameter& operator=(const QKParameter& other);
    QKParameter& operator=(QKParameter&& other) noexcept;
    virtual ~QKParameter();

    static QKParameter makeBool(LONG value);
    static QKParameter makeLong(LONG value);
    static QKParameter makeDouble(double value);
    static QKParameter makeString(const std::wstring& value);
    static QKParameter makeList(const QKParameterList& value);

    long getType() const { return m_type; }
    bool isNumber() const { return m_type <= typeDouble; }

    // Each getter gives the value of its own kind and 0, an empty text or no list for the others;
    // getLong serves both truth values and integers.
    LONG getLong() const;
    double getDouble() const;
    const std::wstring& getString() const;
    const QKParameterList* getList() const;
    QKParameterList* getList();

    // Each setter makes the value of that kind (the type follows).
    void setBool(LONG value);
    void setLong(LONG value);
    void setDouble(double value);
    void setString(const std::wstring& value);
    void setList(const QKParameterList& value);

    // The value as a number whatever its numeric kind; 0 for texts and lists.
    double getNumber() const;

    // Same type and same value (doubles exactly, texts code unit by code unit, lists element by element
    // with their names).
    bool isEqualValue(const QKParameter& other) const;

private:
    void assignValue(const QKParameter& other);
    void resetValue();

    long m_type = typeLong;
    LONG m_long = 0;
    double m_double = 0.0;
    std::wstring m_string;
    std::unique_ptr<QKParameterList> m_list; // only for typeList
};
