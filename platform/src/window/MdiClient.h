#pragma once
// What an MDI client window keeps, and the operations that its messages and the frame's and children's
// default procedures share.

#include <platform/menus.h>
#include <platform/winuser.h>

#include <string>
#include <vector>

namespace platform::window::mdi {

struct ClientState
{
    HWND client = nullptr;
    HWND frame = nullptr;
    HMENU windowMenu = nullptr;
    UINT firstId = 0;
    std::vector<HWND> children; // in creation order: child n has the id firstId + n
    HWND active = nullptr;
    HWND maximized = nullptr; // the child merged into the frame's menu bar and title
    std::wstring frameTitle;  // the frame's own title, without the maximised child's
    // What the merge put into which menu bar, so that it can be taken out again.
    HMENU mergedBar = nullptr;
    HMENU mergedSystemMenu = nullptr;
    // The Window menu that lists the children now, the ids it lists and whether the list put a
    // separator in front.
    HMENU listedIn = nullptr;
    std::vector<UINT> listedIds;
    bool listedSeparator = false;
    bool forwarding = false; // a command is on its way from the frame to the active child
};

ClientState* StateOf(HWND client);
// The client of `child` when it is one of a client's children.
ClientState* ClientOfChild(HWND child);
bool IsListed(const ClientState* s, HWND child);
// Visible children of the client in z-order, the top first.
std::vector<HWND> ChildrenInZOrder(const ClientState* s);
// The window rectangle of a maximised child: its client area fills the client's.
RECT MaximizedChildRect(const ClientState* s, HWND child);

// Children (MdiClient.cpp). A state pointer may be stale after any of these; look it up again.
HWND CreateChild(ClientState* s, const MDICREATESTRUCT& mcs, DWORD exStyle);
void Activate(ClientState* s, HWND child);
// Takes a child out of the list before it is destroyed: the next one is activated, the merge undone.
void RemoveChild(ClientState* s, HWND child);
void ActivateNext(ClientState* s, HWND from, bool previous);
void MinimizeChild(ClientState* s, HWND child);
void ChildSized(ClientState* s, HWND child, WPARAM type);

// The frame's menu bar, title and Window menu (MdiMenus.cpp).
void Merge(ClientState* s, HWND child);
void Unmerge(ClientState* s);
void UpdateFrameTitle(ClientState* s);
void RefreshWindowMenu(ClientState* s);
void UnlistChildren(ClientState* s);
HMENU SetMenus(ClientState* s, HMENU frameMenu, HMENU windowMenu);
// A new child's system menu gets the keys of a document window and the command to go to the next one.
void PrepareSystemMenu(HWND child);

// Arranging (MdiArrange.cpp).
BOOL Cascade(ClientState* s, UINT flags);
BOOL Tile(ClientState* s, UINT flags);
void ArrangeIcons(ClientState* s);
// Where a child about to be minimised goes: the first place in the icon rows that no other takes.
POINT FreeIconSlot(const ClientState* s, HWND child);
// The position of the next child placed by CW_USEDEFAULT.
POINT DefaultPosition(const ClientState* s);

} // namespace platform::window::mdi
