#pragma once
// The parameters of one edited object as a property bar shows them: the parameters by key, the
// property pages they are spread over (a page may show all parameters), and the object's name, the
// bar's title and the bar's kind ("tree" asks for a selector of several objects).

#include <qkernel/QKVisualParameterList.h>

#include <string>
#include <vector>

class QKVisualParameterBar : public QKVisualParameterList
{
public:
    QKVisualParameterBar() = default;

    const std::wstring& getName() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& getTitle() const { return m_title; }
    void setTitle(const std::wstring& title) { m_title = title; }
    const std::wstring& getKind() const { return m_kind; }
    void setKind(const std::wstring& kind) { m_kind = kind; }

    // Pages are numbered from 0 in the order they were added; a parameter's page number names one.
    long addPage(const std::wstring& name, BOOL all = FALSE);
    long getPageCount() const { return static_cast<long>(m_pages.size()); }
    // Empty for a page that is not there.
    const std::wstring& getPageName(long page) const;
    // Non-zero when the page shows every parameter of the bar; FALSE for a page that is not there.
    BOOL isPropertyPage_All(long page) const;
    BOOL setPropertyPage_All(long page, BOOL all);
    void clearPages() { m_pages.clear(); }

private:
    struct Page
    {
        std::wstring name;
        BOOL all;
    };
    std::wstring m_name;
    std::wstring m_title;
    std::wstring m_kind;
    std::vector<Page> m_pages;
};
