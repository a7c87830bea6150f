#pragma once
// CPalette: the framework's wrapper of a palette handle (see CGdiObject.h for ownership and the handle
// map). The devices are all true colour, so palettes are colour tables only.

#include <afx/CGdiObject.h>

class CPalette : public CGdiObject
{
    DECLARE_DYNAMIC(CPalette)
public:
    // The wrapper of a palette handle; null for a null handle or when the handle's wrapper is no CPalette.
    static CPalette* FromHandle(HPALETTE hPalette);

    CPalette() = default;

    BOOL CreatePalette(const LOGPALETTE* lpLogPalette);
    operator HPALETTE() const { return reinterpret_cast<HPALETTE>(m_hObject); }
    // The number of entries, 0 when nothing is held.
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, PALETTEENTRY* lpPaletteColors) const;
};
