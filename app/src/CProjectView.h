#pragma once
// The view of a document window. For now it ties the document to its template when it first shows and
// paints an empty page; the strips of views and options and their object windows come later.

#include <afx/CView.h>

class CZevereDoc;

class CProjectView : public CView
{
    DECLARE_DYNCREATE(CProjectView)
protected:
    CProjectView();

public:
    ~CProjectView() override;

    CZevereDoc* GetDocument() const;

    // Edits still open in the input windows go into the document's data before it is written.
    virtual void StoreInputWindows();
    // TRUE when an input window holds a change not yet stored into the data.
    virtual BOOL IsInputModified() const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

};
