/*
 * Holds the settings formulas share: text styles, sizes by level, line spacing and toolbars.
 * Styles are addressed by their position in a list that loadStyles fills, and the chosen user
 * style is -1 or an index into it. Numeric setters bring values into a usable range before storing
 * them, so layout can read them unchecked.
 */
#include <eqlib/EQUARION__GlobalsStorage.h>

#include <eqlib/EqlibStartup.h>

#include <qkernel/DRMessageManager.h>

#include <algorithm>
#include <cmath>

EQUARION__GlobalsStorage::EQUARION__GlobalsStorage() = default;
EQUARION__GlobalsStorage::~EQUARION__GlobalsStorage() = default;

int EQUARION__GlobalsStorage::loadStyles(int)
{
    // The order counts, as callers name a style by its index. Loading again discards what setStyle
    // changed.
    m_styles = {
        {L"Text", L"normal", L"mtext"},
        {L"Function", L"normal", L"mi"},
        {L"Variable", L"italic", L"mi"},
        {L"Greek", L"italic", L"mi"},
        {L"Greek capital", L"normal", L"mi"},
        {L"Symbol", L"normal", L"mo"},
        {L"Matrix-Vector", L"bold", L"mi"},
        {L"Number", L"normal", L"mn"},
        {L"Bold", L"bold", L"mi"},
        {L"Italic", L"italic", L"mi"},
        {L"Double-struck", L"double-struck", L"mi"},
        {L"Script", L"script", L"mi"},
        {L"Fixed", L"monospace", L"mtext"},
    };
    if (m_userStyle >= getStyleCount())
        m_userStyle = -1;
    return 0;
}

void EQUARION__GlobalsStorage::clearStyles()
{
    m_styles.clear();
    m_userStyle = -1;
}

const EqTextStyle* EQUARION__GlobalsStorage::getStyle(long index) const
{
    if (index < 0 || index >= getStyleCount())
        return nullptr;
    // Points into the list, so it must not be kept across loadStyles or clearStyles.
    return &m_styles[static_cast<size_t>(index)];
}

void EQUARION__GlobalsStorage::setStyle(long index, const EqTextStyle& style)
{
    if (index >= 0 && index < getStyleCount())
        m_styles[static_cast<size_t>(index)] = style;
}

void EQUARION__GlobalsStorage::setCurrentUserStyle(long style)
{
    m_userStyle = style >= 0 && style < getStyleCount() ? style : -1;
}

double EQUARION__GlobalsStorage::getSizeOfLevel(int level) const
{
    // Levels -1 to 2 sit in slots 0 to 3; level 5 is read as 2, slot 3.
    return m_sizes[std::clamp(level, -1, 2) + 1];
}

void EQUARION__GlobalsStorage::setSizeOfLevel(int level, double points)
{
    // Unlike reading, setting ignores a level out of range, so it cannot overwrite a neighbour's
    // size. NaN has to be refused here because clamp would let it through.
    if (level < -1 || level > 2 || !std::isfinite(points))
        return;
    // A size outside what any page shows would make the layout useless.
    m_sizes[level + 1] = std::clamp(points, 1.0, 400.0);
}

void EQUARION__GlobalsStorage::setLineSpacing(double em)
{
    if (std::isfinite(em))
        m_lineSpacing = std::clamp(em, 0.0, 5.0);
}

void EQUARION__GlobalsStorage::setCurrentSizeLevel(int level)
{
    m_sizeLevel = std::clamp(level, -1, 2);
    // An offset belongs to the level it was made for, so a new level starts without one.
    m_sizeOffset = 0.0;
}

int EQUARION__GlobalsStorage::loadToolBarSet()
{
    m_toolbars.clear();
    const CString path = Eqlib_GetAppDir() + L"-quiltra\\palettes\\palettes.qtbs";
    const CString images = Eqlib_GetImagesPath();
    DRMessageManager messages;
    // Loaded into a local set first: after a failure the toolbars are empty, not half filled.
    QKToolBarSet set;
    if (set.Load(path.GetString(), messages, 0, images.GetString()) != 0)
        return -1;
    m_toolbars = std::move(set);
    return 0;
}

EQUARION__GlobalsStorage* getProjectGlobalsStorage()
{
    static EQUARION__GlobalsStorage storage;
    return &storage;
}
