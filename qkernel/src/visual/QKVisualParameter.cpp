/*
 * Extends a plain parameter value with a name, an editor, a page and a set of attributes, and
 * guards changes to the value. setLimitedValue runs its checks in turn and stores the value once
 * all have passed.
 */
#include <qkernel/QKVisualParameter.h>

QKVisualParameter::QKVisualParameter() = default;

QKVisualParameter::QKVisualParameter(const std::wstring& name, const QKParameter& value, long editor,
                                     long page)
    : QKParameter(value), m_name(name), m_editor(editor), m_page(page)
{
}

const QKParameterList* QKVisualParameter::getChoices() const
{
    const QKParameter* choices = m_params.find(L"value");
    return choices ? choices->getList() : nullptr;
}

// Returns -1, 0 or 1 for below, within or above. Both bounds are inclusive, and a bound that is
// absent or not a number doesn't limit.
long QKVisualParameter::checkLimits(const QKParameter& value) const
{
    if (!value.isNumber())
        return 0;
    const double v = value.getNumber();
    const QKParameter* min = getMin();
    if (min && min->isNumber() && v < min->getNumber())
        return -1;
    const QKParameter* max = getMax();
    if (max && max->isNumber() && v > max->getNumber())
        return 1;
    return 0;
}

long QKVisualParameter::setLimitedValue(const QKParameter& value)
{
    if (!m_enable)
        return setDisabled;
    // Lists are refused even when both types match.
    if (getType() == typeList || value.getType() != getType())
        return setWrongType;
    long limits = checkLimits(value);
    if (limits < 0)
        return setBelowMin;
    if (limits > 0)
        return setAboveMax;
    if (isEqualValue(value))
        return setUnchanged;
    setValue(value);
    return setChanged;
}
