/*
 * Holds the pages of a parameter bar, addressed by the zero-based index that addPage returns.
 */
#include <qkernel/QKVisualParameterBar.h>

namespace {
const std::wstring kNoPage;
}

long QKVisualParameterBar::addPage(const std::wstring& name, BOOL all)
{
    // BOOL is an integer type, so a value such as 5 is stored as TRUE; setPropertyPage_All does
    // the same.
    m_pages.push_back(Page{name, all ? TRUE : FALSE});
    return getPageCount() - 1;
}

const std::wstring& QKVisualParameterBar::getPageName(long page) const
{
    return (page >= 0 && page < getPageCount()) ? m_pages[page].name : kNoPage;
}

BOOL QKVisualParameterBar::isPropertyPage_All(long page) const
{
    return (page >= 0 && page < getPageCount()) ? m_pages[page].all : FALSE;
}

BOOL QKVisualParameterBar::setPropertyPage_All(long page, BOOL all)
{
    if (page < 0 || page >= getPageCount())
        return FALSE;
    m_pages[page].all = all ? TRUE : FALSE;
    return TRUE;
}
