#pragma once
// A picture in a borderless pop-up, centred, while the application starts, with an optional progress
// text and bar drawn over it. Driven through static members; at most one splash exists at a time.

#include <afx/CBitmap.h>
#include <afx/CWnd.h>
#include <platform/CString.h>

class CSplashWnd : public CWnd
{
protected:
    CSplashWnd();

public:
    ~CSplashWnd() override;

    static void setBMP(CString path) { c_strPath = path; }
    static void setBMP(UINT nIDResource) { c_nIDResource = nIDResource; }
    static void setTopLeft(long x, long y) { m_ptTopLeft = CPoint(static_cast<int>(x), static_cast<int>(y)); }
    static void setWidth(long width) { m_nWidht = width; }
    static void EnableSplashScreen(BOOL bEnable) { c_bShowSplashWnd = bEnable; }
    static void ShowProgress(BOOL bShow) { c_bShowProgress = bShow; }

    static void ShowSplashScreen(CWnd* pParent);
    static void HideSplashScreen();
    // Store the value and repaint a shown splash at once.
    static void SetProgress(UINT nPercent);
    static void SetProgress(CString& text);
    // A key or mouse button while a splash shows hides it and is consumed (TRUE).
    static BOOL PreTranslateAppMessage(MSG* pMsg);

    // The one splash window, or null.
    static CSplashWnd* GetSplashWnd() { return c_pSplashWnd; }

    static BOOL c_bShowSplashWnd;
    static BOOL c_bShowProgress;
    static UINT c_nIDResource;
    static long m_nWidht;
    static CPoint m_ptTopLeft;
    static UINT c_nProgress;
    static CSplashWnd* c_pSplashWnd;
    static CString c_strProgress;
    static CString c_strPath;

protected:
    BOOL Create(CWnd* pParent);
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CBitmap m_bitmap;
};

// The texts of the start-up steps 0, 1 and 2 from the library's strings; empty for any other.
CString GetSplashMessage(int step);
