#pragma once
// The user-interface values every window of the library and the program draw with: system colours and
// their brushes, metrics, cursors, fonts and a few derived values. One record, ctrlkitData, filled when
// the library starts and refreshed when the system colours change.

#include <afx/CFont.h>
#include <platform/wintypes.h>

class CTRLKIT_DATA_VALUES
{
public:
    CTRLKIT_DATA_VALUES();
    virtual ~CTRLKIT_DATA_VALUES();
    CTRLKIT_DATA_VALUES(const CTRLKIT_DATA_VALUES&) = delete;
    CTRLKIT_DATA_VALUES& operator=(const CTRLKIT_DATA_VALUES&) = delete;

    // System colours.
    COLORREF clrBtnShadow, clrBtnDkShadow, clrBtnFace, clrBtnHilite, clrActiveBorder, clrActiveCaption,
        clrInactiveBorder, clrInactiveCaption, clrBackground, clrCaptionText, clrWindow, clrWindowFrame,
        clrWindowText, clrGrayText, clrHighlightText, clrBtnText, clrMenuText, clrMenu, clrMenuHilight,
        clrMenuBar, clr3DShadow, clr3DHilight, clr3DLight, clr3DFace, clrHighlight;

    // The system's brushes of those colours; never deleted.
    HBRUSH hbrBtnShadow, hbrBtnDkShadow, hbrBtnFace, hbrBtnHilite, hbrActiveBorder, hbrActiveCaption,
        hbrInactiveBorder, hbrInactiveCaption, hbrBackground, hbrCaptionText, hbrWindow, hbrWindowFrame,
        hbrWindowText, hbrGrayText, hbrHighlightText, hbrBtnText, hbrMenuText, hbrMenu, hbrMenuHilight,
        hbrMenuBar, hbr3DShadow, hbr3DHilight, hbr3DLight, hbr3DFace, hbrHighlight;

    // System metrics, pixels.
    int cxIcon, cyIcon, cxSmIcon, cySmIcon, cxBorder, cyBorder, cxBorder2, cyBorder2, cxEdge, cyEdge,
        cxDlgFrame, cyDlgFrame, cxFixedFrame, cyFixedFrame, cxFrame, cyFrame, cxSizeFrame, cySizeFrame,
        cxSize, cySize, cxSmSize, cySmSize, cxVScroll, cyHScroll, cyMenu, cxMenuCheck, cyMenuCheck,
        cxMenuSize, cyMenuSize, cxHThumb, cyVThumb, cyCaption, cySmCaption;

    // System cursors (shared), then the library's own (owned).
    HCURSOR hcurWait, hcurArrow, hcurIBeam, hcurSize, hcurSizeAll, hcurSizeNESW, hcurSizeNS, hcurSizeNWSE,
        hcurSizeWE;
    HCURSOR hcurSplitRow, hcurSplitColumn, hcurSplitCross, hcurArrowMove, hcurCross;

    // Stock fonts (shared), then the record's own.
    HFONT hfontAnsiFixed, hfontAnsiVar, hfontGui;
    CFont fontMenu, fontMenuBold, fontVerdana;
    int nMenuFontHeight;

    // Derived values (UpdateCustomUI); the brushes and pens are owned.
    int cxSplitter, cxGripperLine, cxMenuImage, cyMenuImage;
    COLORREF clrMenuImageBack;
    HBRUSH hbrMenuImageBack;
    COLORREF clrMenuBack;
    HBRUSH hbrMenuBack;
    HPEN hpenMenuDivider;
    COLORREF clrMenuSelFrame;
    HBRUSH hbrMenuSelFrame;
    HPEN hpenMenuSelFrame;
    COLORREF clrMenuSelBack;
    HBRUSH hbrMenuSelBack;

    void UpdateAll();
    void UpdateColors();
    void UpdateBrushes();
    void UpdateMetrics();
    void UpdateFonts();
    void UpdateCursors();
    void UpdateCustomUI();
    void DeleteAll();

protected:
    void CreateFonts();
    void DeleteFonts();
    void CreateCursors();
    void DeleteCursors();
    void CreateCustomUI();
    void DeleteCustomUI();
};

extern CTRLKIT_DATA_VALUES ctrlkitData;
