#pragma once
// A parameter as a property editor shows it: a name, a typed value (the QKParameter it is), named
// sub-parameters ("min" and "max" bound numbers, "value" holds the choices of a drop-down), the editor
// it wants, its property page, whether it may be edited, a mixed flag for values that differ between
// several edited objects, and a tag that several objects must agree on to share the parameter.

#include <qkernel/QKParameter.h>
#include <qkernel/QKParameterList.h>

#include <string>

class QKVisualParameter : public QKParameter
{
public:
    enum Editor : long
    {
        editorText = 0,   // no editor: the value is shown as text, read only
        editorEdit = 1,   // a plain edit
        editorChoice = 2, // a drop-down choice from the "value" list
        editorBrowse = 3, // an edit with a button that opens a file dialog
        editorColour = 5  // a colour box; the value is a long holding a COLORREF
    };

    // What setLimitedValue did.
    enum SetResult : long
    {
        setChanged = 1,
        setUnchanged = 0,  // the value was already that
        setDisabled = -1,  // the parameter may not be edited
        setWrongType = -2, // the value is of another kind, or the parameter holds a list
        setBelowMin = -3,  // below "min"
        setAboveMax = -4   // above "max"
    };

    QKVisualParameter();
    QKVisualParameter(const std::wstring& name, const QKParameter& value, long editor = editorEdit,
                      long page = 0);

    const std::wstring& getName() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }

    // The value alone, without name and properties.
    const QKParameter& getValue() const { return *this; }
    void setValue(const QKParameter& value) { QKParameter::operator=(value); }

    QKParameterList& getParams() { return m_params; }
    const QKParameterList& getParams() const { return m_params; }

    long getEditor() const { return m_editor; }
    void setEditor(long editor) { m_editor = editor; }
    long getPage() const { return m_page; }
    void setPage(long page) { m_page = page; }
    BOOL isEnable() const { return m_enable; }
    void setEnable(BOOL enable) { m_enable = enable ? TRUE : FALSE; }
    BOOL isMixed() const { return m_mixed; }
    void setMixed(BOOL mixed) { m_mixed = mixed ? TRUE : FALSE; }
    long getTag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }

    // The bounds, null when not given. They bound truth values, longs and doubles; for texts and lists
    // they mean nothing.
    const QKParameter* getMin() const { return m_params.find(L"min"); }
    const QKParameter* getMax() const { return m_params.find(L"max"); }
    void setMin(const QKParameter& min) { m_params.set(L"min", min); }
    void setMax(const QKParameter& max) { m_params.set(L"max", max); }

    // The choices of a drop-down: pairs of (text shown, value) in one list; null when there is no
    // "value" sub-parameter holding a list.
    const QKParameterList* getChoices() const;
    void setChoices(const QKParameterList& pairs) { m_params.set(L"value", QKParameter::makeList(pairs)); }

    // 0 when the value lies within the bounds (or is no number, or a bound is no number), -1 below "min",
    // 1 above "max".
    long checkLimits(const QKParameter& value) const;

    // Sets the value the way an editor does: refused for a disabled parameter, for a value of another
    // kind than the parameter's, for lists and for numbers outside the bounds; the value then stays.
    long setLimitedValue(const QKParameter& value);

private:
    std::wstring m_name;
    QKParameterList m_params;
    long m_editor = editorEdit;
    long m_page = 0;
    BOOL m_enable = TRUE;
    BOOL m_mixed = FALSE;
    long m_tag = 0;
};
