#pragma once
// CCtrlkitMenu: a menu that measures and draws its owner-drawn items in the library's flat style, with
// an image column that shows the toolbar image of each command that has one. The images are kept in one
// storage for the whole process, filled from toolbars.
//
// ctrlkitUpdateMenu runs the command-update protocol over a menu's items; ctrlkitGetSubMenu finds a
// pop-up by its exact text.

#include <afx/CMenu.h>
#include <platform/CString.h>
#include <platform/imagelist.h>

#include <map>

class CFrameWnd;
class CToolBar;
class CWnd;

class CCtrlkitMenu : public CMenu
{
public:
    CCtrlkitMenu() = default;
    ~CCtrlkitMenu() override = default;

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Adds the images of the toolbar's commands; a command already stored keeps its first image.
    static BOOL AppendImages2Storage(CToolBar* pBar);
    // The same for each toolbar among the frame's control bars, in the frame's order.
    static BOOL AppendImages2Storage(CFrameWnd* pFrame);
    // Forgets every command and removes the stored images; the lists stay for later toolbars.
    static BOOL ClearImageStorage();
    // The storage index of the command's image, or -1.
    static int FindImage(UINT nID);
    // The storage lists (null before the first toolbar).
    static HIMAGELIST GetImages() { return s_hImages; }
    static HIMAGELIST GetDisabledImages() { return s_hDisabledImages; }

protected:
    // Ends the text at its first tab and copies what follows into lpszShortcut; with bRemoveAmpersands
    // every '&' is removed from the text. Both lengths are updated.
    static void ProcessMenuText(BOOL bRemoveAmpersands, wchar_t* lpszText, long& nLength,
                                wchar_t* lpszShortcut, long& nShortcutLength);
    // The item's text by command, else by the position of the pop-up whose handle is the id.
    long GetItemText(UINT nItemID, wchar_t* lpszText, int nMax) const;

    static std::map<UINT, int> s_mapImages;
    static HIMAGELIST s_hImages;
    static HIMAGELIST s_hDisabledImages;
};

// Offers each item of pMenu (separators excepted) to pTarget for its command update.
void ctrlkitUpdateMenu(CWnd* pTarget, CMenu* pMenu);
// The pop-up of pMenu, at any depth, whose text is exactly strText; null when none matches.
CMenu* ctrlkitGetSubMenu(CMenu* pMenu, const CString& strText);
