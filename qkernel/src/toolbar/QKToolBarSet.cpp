/*
 * Owns an ordered list of toolbars and remembers the current pick as a toolbar identifier plus a
 * button position, not as pointers. The pick is looked up afresh on each request, so a stale one
 * yields null. Loading lets QKToolBarSetReader fill a separate set, which replaces this one only
 * when the whole description was accepted.
 */
#include <qkernel/QKToolBarSet.h>

#include "QKToolBarSetReader.h"

QKToolBarSet::QKToolBarSet(const QKToolBarSet& other)
{
    *this = other;
}

QKToolBarSet& QKToolBarSet::operator=(const QKToolBarSet& other)
{
    if (this == &other)
        return *this;
    std::vector<std::unique_ptr<QKToolBar>> toolbars;
    toolbars.reserve(other.m_toolbars.size());
    for (const auto& toolbar : other.m_toolbars)
        toolbars.push_back(std::make_unique<QKToolBar>(*toolbar));
    m_toolbars = std::move(toolbars);
    m_currentToolBarID = other.m_currentToolBarID;
    m_currentButton = other.m_currentButton;
    return *this;
}

QKToolBarSet::~QKToolBarSet() = default;

QKToolBar* QKToolBarSet::getToolBar(long i)
{
    return (i >= 0 && i < getToolBarCount()) ? m_toolbars[i].get() : nullptr;
}

const QKToolBar* QKToolBarSet::getToolBar(long i) const
{
    return (i >= 0 && i < getToolBarCount()) ? m_toolbars[i].get() : nullptr;
}

// The first match in list order wins. The reader refuses duplicate identifiers, but addToolBar
// doesn't check for them.
QKToolBar* QKToolBarSet::getToolBarByID(long id)
{
    for (auto& toolbar : m_toolbars) {
        if (toolbar->getID() == id)
            return toolbar.get();
    }
    return nullptr;
}

QKToolBar* QKToolBarSet::getToolBarByName(const std::wstring& name)
{
    for (auto& toolbar : m_toolbars) {
        if (toolbar->getName() == name)
            return toolbar.get();
    }
    return nullptr;
}

QKToolBar* QKToolBarSet::addToolBar(const QKToolBar& toolbar)
{
    m_toolbars.push_back(std::make_unique<QKToolBar>(toolbar));
    return m_toolbars.back().get();
}

BOOL QKToolBarSet::deleteToolBar(long i)
{
    if (i < 0 || i >= getToolBarCount())
        return FALSE;
    // The pick is left alone: it goes by identifier, so the shift of later positions doesn't
    // disturb it.
    m_toolbars.erase(m_toolbars.begin() + i);
    return TRUE;
}

void QKToolBarSet::clear()
{
    m_toolbars.clear();
    // -1 in both means no pick; a toolbar identifier below 0 is never searched for.
    m_currentToolBarID = -1;
    m_currentButton = -1;
}

QKToolBar* QKToolBarSet::getCurrentToolBar()
{
    return m_currentToolBarID < 0 ? nullptr : getToolBarByID(m_currentToolBarID);
}

QKToolBarButton* QKToolBarSet::getCurrentButton()
{
    QKToolBar* toolbar = getCurrentToolBar();
    // getButton checks the range, so -1 or a position past the last button gives null.
    return toolbar ? toolbar->getButton(m_currentButton) : nullptr;
}

int QKToolBarSet::Load(const wchar_t* path, DRMessageManager& messages, long level,
                       const wchar_t* imagesFolder)
{
    // A null path becomes empty text, which ReadFile reports as a file it can't open. A null
    // images folder is passed on as it is, since it switches off the check that picture files
    // exist.
    QKToolBarSetReader reader(path ? path : L"", imagesFolder, messages, level);
    // The reader clears its target and fills it even while reporting problems. Reading straight
    // into this set would lose the old toolbars on failure; on success the cleared pick of built
    // comes along too.
    QKToolBarSet built;
    if (!reader.ReadFile(built))
        return -1;
    *this = std::move(built);
    return 0;
}

int QKToolBarSet::LoadText(const wchar_t* sourceName, std::string_view text, DRMessageManager& messages,
                           long level, const wchar_t* imagesFolder)
{
    // The source name only labels messages here; Read opens no description file.
    QKToolBarSetReader reader(sourceName ? sourceName : L"", imagesFolder, messages, level);
    QKToolBarSet built;
    if (!reader.Read(text, built))
        return -1;
    *this = std::move(built);
    return 0;
}
