#pragma once
// The view of a document window: the strip of the template's views along the bottom, the strip of the
// chosen view's options along the right, and over the rest the object window of the chosen view. It
// switches object windows and options on the strips' notifications and routes commands to its
// document and then to the current object window.

#include "CProjectViewCtrl.h"

#include <afx/CArray.h>

class CObjectWnd;
class CZevereDoc;
class DOZ_ZevereBasicObject;

class CProjectView : public CProjectViewCtrl
{
    DECLARE_DYNCREATE(CProjectView)
protected:
    CProjectView();

public:
    ~CProjectView() override;

    CZevereDoc* GetDocument() const;

    CProjectBar* GetViewBar() const { return GetBar(0); }
    CProjectBar* GetOptionsBar() const { return GetBar(1); }
    int GetObjectWindowCount() const { return static_cast<int>(m_objects.GetSize()); }
    // Null outside the list and for a view whose window could not be made.
    CObjectWnd* GetObjectWindow(int index) const;
    // The object window of the current view tab, or null.
    CObjectWnd* GetCurrentObjectWindow() const;

    // Sets or clears the complete mark of an option's tab: every page of the option holds MathML.
    void UpdateOptionState(DOZ_ZevereBasicObject* option, CProjectItem* tab);
    void UpdateOptionStates();
    // True for a cell text that counts as an expression.
    static bool IsFilledMathML(const std::wstring& text);

    // Edits still open in the input windows go into the document's data before it is written.
    virtual void StoreInputWindows();
    virtual void LoadInputWindows();
    // TRUE when an input window holds a change not yet stored into the data.
    virtual BOOL IsInputModified() const;
    void GetIdleMessage(CString& text) const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void RecalcLayout() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // The object window of a view: an input window for the edit view, a plain one otherwise.
    virtual CObjectWnd* MakeObjectWindow(DOZ_ZevereBasicObject* view);
    void DeleteObjectWindows();
    // The output window when one is current; null for an input or no view.
    CObjectWnd* CurrentOutputWindow() const;

    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnDestroy();
    afx_msg void OnViewActivated();
    afx_msg void OnViewDeactivated();
    afx_msg void OnViewChanged();

    CArray<CObjectWnd*, CObjectWnd*> m_objects;

    DECLARE_MESSAGE_MAP()
};
