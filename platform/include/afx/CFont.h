#pragma once
// CFont: the framework's wrapper of a font handle (see CGdiObject.h for ownership and the handle map).

#include <afx/CGdiObject.h>

class CDC;

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)
public:
    // The wrapper of a font handle; null for a null handle or when the handle's wrapper is no CFont.
    static CFont* FromHandle(HFONT hFont);

    CFont() = default;

    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // A font of nPointSize tenths of a point, its height in the logical units of pDC's attribute DC (of
    // a screen DC when pDC is null).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    // The same with lfHeight in tenths of a point.
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);

    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    int GetLogFont(LOGFONT* pLogFont) const;
};
