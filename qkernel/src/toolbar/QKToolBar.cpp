/*
 * Keeps a toolbar's settings and owns its buttons through a vector of unique_ptr, so copying is
 * written by hand and clones each button. Buttons are addressed by position from 0; each lookup
 * checks its position and answers a bad one with null or FALSE instead of indexing. File names are
 * kept per look in small arrays that are read and written only after a range check.
 */
#include <qkernel/QKToolBar.h>

namespace {
// Returned by reference for a look out of range, so it has to outlive the call.
const std::wstring kNoFile;

bool isLook(long look)
{
    return look >= QKToolBar::lookNormal && look <= QKToolBar::lookDisabled;
}
} // namespace

QKToolBar::QKToolBar(const QKToolBar& other)
{
    *this = other;
}

QKToolBar& QKToolBar::operator=(const QKToolBar& other)
{
    if (this == &other)
        return *this;
    // The clones are complete before any member changes, so a failed allocation here leaves this
    // toolbar as it was.
    std::vector<std::unique_ptr<QKToolBarButton>> buttons;
    buttons.reserve(other.m_buttons.size());
    for (const auto& button : other.m_buttons)
        buttons.push_back(std::make_unique<QKToolBarButton>(*button));
    m_id = other.m_id;
    m_inUse = other.m_inUse;
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_name = other.m_name;
    m_group = other.m_group;
    m_title = other.m_title;
    for (int k = 0; k < 3; ++k) {
        m_strips[k] = other.m_strips[k];
        m_icons[k] = other.m_icons[k];
    }
    m_enabled = other.m_enabled;
    m_visible = other.m_visible;
    m_command = other.m_command;
    m_buttons = std::move(buttons);
    return *this;
}

QKToolBar::~QKToolBar() = default;

const std::wstring& QKToolBar::getStripFile(long look) const
{
    return isLook(look) ? m_strips[look] : kNoFile;
}

void QKToolBar::setStripFile(long look, const std::wstring& file)
{
    if (isLook(look))
        m_strips[look] = file;
}

const std::wstring& QKToolBar::getIconFile(long look) const
{
    return isLook(look) ? m_icons[look] : kNoFile;
}

void QKToolBar::setIconFile(long look, const std::wstring& file)
{
    if (isLook(look))
        m_icons[look] = file;
}

QKToolBarButton* QKToolBar::getButton(long i)
{
    return (i >= 0 && i < getButtonCount()) ? m_buttons[i].get() : nullptr;
}

const QKToolBarButton* QKToolBar::getButton(long i) const
{
    return (i >= 0 && i < getButtonCount()) ? m_buttons[i].get() : nullptr;
}

// A negative start counts as 0 and one past the end finds nothing. To go on after a hit at 4, pass
// 5.
long QKToolBar::findButton(const std::wstring& name, long start) const
{
    for (long i = start < 0 ? 0 : start; i < getButtonCount(); ++i) {
        if (m_buttons[i]->getName() == name)
            return i;
    }
    return -1;
}

QKToolBarButton* QKToolBar::addButton(const QKToolBarButton& button)
{
    // The button lives on the heap, so the returned pointer survives growth of the vector. It ends
    // when the button is deleted or the toolbar is assigned.
    m_buttons.push_back(std::make_unique<QKToolBarButton>(button));
    return m_buttons.back().get();
}

BOOL QKToolBar::deleteButton(long i)
{
    if (i < 0 || i >= getButtonCount())
        return FALSE;
    // Later buttons move down: after deleting 1, the former 2 answers to 1.
    m_buttons.erase(m_buttons.begin() + i);
    return TRUE;
}
