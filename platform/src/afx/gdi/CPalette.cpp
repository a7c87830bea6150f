/*
 * Wraps logical palettes: creation hands the new handle to AttachCreated, and queries read from
 * the attached palette.
 */
#include <afx/CPalette.h>

IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

CPalette* CPalette::FromHandle(HPALETTE hPalette)
{
    return DYNAMIC_DOWNCAST(CPalette, CGdiObject::FromHandle(hPalette));
}

BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette)
{
    return !m_hObject && AttachCreated(::CreatePalette(lpLogPalette));
}

int CPalette::GetEntryCount() const
{
    WORD count = 0;
    // For a palette GetObject writes just a WORD holding the entry count; any other returned size,
    // including 0 when nothing is attached, gives 0.
    return GetObject(sizeof count, &count) == static_cast<int>(sizeof count) ? count : 0;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, PALETTEENTRY* lpPaletteColors) const
{
    return m_hObject ? ::GetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors) : 0;
}
