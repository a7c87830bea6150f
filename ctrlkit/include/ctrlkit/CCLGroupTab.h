#pragma once
// The tab strip inside a group bar: each tab holds a copy of a toolbar, or a second carrier of a palette
// group that shows the same buttons with the same commands, so that several toolbars share one place.
// The copies are the group tab's own; their pictures are their own too, so a copy never draws with the
// lists of a bar that has gone.

#include <ctrlkit/CCLSimpleTab.h>

#include <vector>

class CCLToolBarIE;
class CCLToolBarCarrier;
class CFrameWnd;
class CToolBar;

class CCLGroupTab : public CCLSimpleTab
{
    DECLARE_DYNAMIC(CCLGroupTab)
public:
    CCLGroupTab();
    ~CCLGroupTab() override;

    void OnSetCurItem(DWORD nItem) override;
    void OnHideCurItem() override;
    void OnShowCurItem() override;
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    BOOL AddBar(CCLToolBarIE* pBar);
    BOOL AddBar(CCLToolBarCarrier* pCarrier);
    void DelAllBars();

    CToolBar* GetCurBar() const;

protected:
    BOOL CopyToolBar(CCLToolBarIE* pSource, CCLToolBarIE* pCopy, DWORD dwCtrlStyle, DWORD dwStyle,
                     BOOL bButtons);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    // Each carrier copy with the window of its carrier, so that the carrier forgets the copy before the
    // copy goes.
    struct CarrierCopy
    {
        CCLToolBarCarrier* pCopy;
        CCLToolBarCarrier* pCarrier;
        HWND hCarrier;
    };
    std::vector<CarrierCopy> m_carrierCopies;
};
