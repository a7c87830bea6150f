#pragma once
// What a frame hands to the windows it makes for a document: the view class to make, the document the
// view shows, and the template, view and frame it comes from. Passed as the creation parameter of
// CWnd::Create, so a view finds its document in WM_CREATE.

#include <afx/CObject.h>

class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;

struct CCreateContext
{
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
