#pragma once
// Where an object's attribute values come from: its own element, or the apply-attr values in force
// around it. Both sources know the same names and accept the same number syntax (qkernel's), so that
// every attribute reader is written once.

#include <common/CDSRMap.h>

#include <string>

class AST_TXML_Tag;
class DRMessageManager;

namespace zevere_xml {

enum class NumberValue
{
    Absent,
    Valid,
    Invalid
};

class AttributeSource
{
public:
    virtual ~AttributeSource() = default;

    // False when the attribute is absent.
    virtual bool text(const wchar_t* name, std::wstring& value) const = 0;
    virtual NumberValue integer(const wchar_t* name, long& value) const = 0;
    virtual NumberValue real(const wchar_t* name, double& value) const = 0;
    bool has(const wchar_t* name) const;

    // The line the messages about these values carry.
    virtual long line() const = 0;
    // A message in the five-value form at the source's line.
    void report(DRMessageManager& messages, long level, const wchar_t* text,
                const wchar_t* argument = L"") const;
};

class ElementAttributes final : public AttributeSource
{
public:
    explicit ElementAttributes(AST_TXML_Tag* tag) : m_tag(tag) {}

    bool text(const wchar_t* name, std::wstring& value) const override;
    NumberValue integer(const wchar_t* name, long& value) const override;
    NumberValue real(const wchar_t* name, double& value) const override;
    long line() const override;

private:
    AST_TXML_Tag* m_tag;
};

class ApplyAttributes final : public AttributeSource
{
public:
    ApplyAttributes(const CDSRMap<std::wstring, std::wstring>& values, long line)
        : m_values(values), m_line(line)
    {
    }

    bool text(const wchar_t* name, std::wstring& value) const override;
    NumberValue integer(const wchar_t* name, long& value) const override;
    NumberValue real(const wchar_t* name, double& value) const override;
    long line() const override { return m_line; }

private:
    const CDSRMap<std::wstring, std::wstring>& m_values;
    long m_line;
};

// A message in the five-value form: level, text, line, argument, no column.
void Report(DRMessageManager& messages, long level, const wchar_t* text, long line,
            const wchar_t* argument = L"");

} // namespace zevere_xml
