#pragma once
// One formula area of an input window: a formula document of its own, the formula window that edits
// it, and the edit-view page (the cell) whose expression it shows.

#include <platform/wintypes.h>

class CEquarionDoc;
class CNodeWindow;
class CWnd;
class DOZ_ZevereBasicObject;

class CEquarionObject
{
public:
    // Makes the document and the window as a child of parent; when either fails the area has neither.
    CEquarionObject(CWnd* pParent, DOZ_ZevereBasicObject* pSlot);
    virtual ~CEquarionObject();
    CEquarionObject(const CEquarionObject&) = delete;
    CEquarionObject& operator=(const CEquarionObject&) = delete;

    CEquarionDoc* GetDocument() const { return m_pDoc; }
    CNodeWindow* GetWindow() const { return m_pWnd; }
    // Both a window and a document: only such an area is loaded, stored, shown or focused.
    bool IsUsable() const { return m_pDoc && m_pWnd; }
    DOZ_ZevereBasicObject* GetSlotObject() const { return m_pSlot; }
    void SetSlotObject(DOZ_ZevereBasicObject* pSlot) { m_pSlot = pSlot; }
    // The formula holds something: more than one line, or a first line with content.
    bool IsFilled() const;
    // Zoom in per cent (the window's scale × 100, truncated).
    int GetZoom() const;
    void SetZoom(int percent);

    // The change callback the formula windows report to; the caret message goes to the status bar.
    static int OnFormulaChange(CWnd* pWnd);

private:
    CEquarionDoc* m_pDoc = nullptr;
    CNodeWindow* m_pWnd = nullptr;
    DOZ_ZevereBasicObject* m_pSlot = nullptr;
};
