#pragma once
// The HTML control: a child window of class WC_HTMLVIEW that lays out HTML and CSS and draws it with the
// window's device context. No script runs (<script> is ignored).
//
// Pages come from a string (HVM_SETHTML), a file path (absolute, or file:///path), a resource
// (res://<module>/<name or id>[/<type>], the type HTML (23) unless named) or a scheme registered by
// another part of the layer (the help window serves its compiled files so). Links inside a page are
// followed relative to the page; "#name" scrolls to the element with that id or anchor name. A page
// that cannot be loaded shows an error page. Only the first HTMLVIEW_MAX_SOURCE bytes of a page and
// elements nested no deeper than HTMLVIEW_MAX_DEPTH are laid out; the rest is left out.
//
// The mouse selects text by dragging (a click without a drag follows a link); Ctrl+A or HVM_SELECTALL
// selects everything, Ctrl+C or WM_COPY puts the selection on the clipboard as CF_UNICODETEXT.
#include <platform/messages.h>
#include <platform/wintypes.h>

#define WC_HTMLVIEW L"QuiltraHtmlView"

#define HTMLVIEW_MAX_SOURCE (1024 * 1024)
#define HTMLVIEW_MAX_DEPTH 192

// ---- Messages ---------------------------------------------------------------------------------------

// lParam: the HTML text (LPCWSTR); wParam: the base URL for its links and images (LPCWSTR, may be
// null). Kept exactly as given for HVM_GETHTML. Returns TRUE.
#define HVM_SETHTML (WM_USER + 0x101)
// Copies the source of the page shown (the error page's own when loading failed) into lParam
// (LPWSTR, wParam characters with the terminator); returns the characters copied, or with a null
// buffer the whole length.
#define HVM_GETHTML (WM_USER + 0x102)
// lParam: the URL or path to load (LPCWSTR). Returns TRUE when it loaded, FALSE when the error page is
// shown. Adds the page to the history.
#define HVM_NAVIGATE (WM_USER + 0x103)
// Copies the URL of the page shown as HVM_GETHTML does (empty for a page set as text without a base).
#define HVM_GETURL (WM_USER + 0x104)
#define HVM_GOBACK (WM_USER + 0x105)    // returns FALSE when there is nothing back
#define HVM_GOFORWARD (WM_USER + 0x106) // returns FALSE when there is nothing forward
#define HVM_CANGOBACK (WM_USER + 0x107)
#define HVM_CANGOFORWARD (WM_USER + 0x108)
// Selects all text; HVM_GETSELTEXT copies the selected text as HVM_GETHTML does.
#define HVM_SELECTALL (WM_USER + 0x109)
#define HVM_GETSELTEXT (WM_USER + 0x10A)
// The height of the laid-out page in pixels.
#define HVM_GETDOCHEIGHT (WM_USER + 0x10B)

// ---- Notifications (WM_NOTIFY to the parent, carrying an NMHTMLVIEW) -------------------------------------

#define HVN_FIRST (0U - 3000U)
// A link was clicked: pszUrl is the resolved target. A nonzero result from the parent refuses it (the
// host may load it itself).
#define HVN_BEFORENAVIGATE (HVN_FIRST - 1)
// A page was loaded (or its error page shown): pszUrl is its URL.
#define HVN_NAVIGATECOMPLETE (HVN_FIRST - 2)

struct NMHTMLVIEW
{
    NMHDR hdr;
    LPCWSTR pszUrl;
};
typedef NMHTMLVIEW* LPNMHTMLVIEW;
