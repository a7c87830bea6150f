/*
 * Creates fonts and attaches them to a CFont, either from exact logical heights or from point
 * sizes. CreatePointFont packs its arguments into a LOGFONT whose height is in tenths of a point,
 * and CreatePointFontIndirect turns that into logical units of a DC. Creation works on an empty
 * CFont and otherwise returns FALSE.
 */
#include <afx/CDC.h>
#include <afx/CFont.h>
#include <platform/gdidc.h>

#include <cstdlib>
#include <cwchar>

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

CFont* CFont::FromHandle(HFONT hFont)
{
    // The downcast gives null when the handle's wrapper is of another class, such as a pen's.
    return DYNAMIC_DOWNCAST(CFont, CGdiObject::FromHandle(hFont));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    // The test comes first, so no font is created that could not be attached.
    return !m_hObject && AttachCreated(::CreateFontIndirect(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    return !m_hObject && AttachCreated(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight,
                                                    bItalic, bUnderline, cStrikeOut, nCharSet, nOutPrecision,
                                                    nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont{};
    // Zero would mean the ANSI character set, so the default has to be asked for.
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    if (lpszFaceName) {
        // Copies at most 31 characters; the zeroed structure supplies the terminator.
        std::wcsncpy(logFont.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    }
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont || m_hObject) {
        return FALSE;
    }
    // A memory DC compatible with the screen has the screen's resolution and MM_TEXT.
    HDC hDC = pDC ? pDC->m_hAttribDC : ::CreateCompatibleDC(nullptr);
    if (!hDC) {
        return FALSE;
    }
    LOGFONT logFont = *lpLogFont;
    // 72 points an inch, 10 units a point; rounded as the platform's MulDiv does.
    const long long scaled = static_cast<long long>(::GetDeviceCaps(hDC, LOGPIXELSY)) * logFont.lfHeight;
    // At 96 dpi a size of 100 gives 9600, plus 360 is 9960, and dividing by 720 yields 13 pixels.
    POINT pt{0, static_cast<LONG>((scaled >= 0 ? scaled + 360 : scaled - 360) / 720)};
    ::DPtoLP(hDC, &pt, 1);
    // DPtoLP also applies the DC's origins; subtracting the converted zero point leaves a pure
    // distance.
    POINT origin{0, 0};
    ::DPtoLP(hDC, &origin, 1);
    // A negative height asks for character height rather than cell height, and abs covers mapping
    // modes whose y axis points up.
    logFont.lfHeight = -std::abs(pt.y - origin.y);
    if (!pDC) {
        ::DeleteDC(hDC);
    }
    return AttachCreated(::CreateFontIndirect(&logFont));
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return GetObject(sizeof(LOGFONT), pLogFont);
}
