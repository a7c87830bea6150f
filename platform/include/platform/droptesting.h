#pragma once
// Drags from another program over our windows, for tests: the data is offered the way the window
// system offers it (plain text, files as URLs, data by MIME type) and each step reaches the top-level
// window's surface as the window system's drag event, so the drop targets and the windows that accept
// files see exactly what a real drag gives them.

#include <platform/oledragdrop.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

struct DragData
{
    std::wstring text;                                           // empty: no text
    std::vector<std::wstring> files;                             // local paths
    std::vector<std::pair<std::string, std::vector<BYTE>>> data; // MIME type and bytes
};

// The MIME type under which the registered format `name` travels between programs.
std::string MimeTypeOfFormat(LPCWSTR name);

// One drag. Points are client coordinates of `hwnd` (any window of a shown top-level window); keys are
// MK_ bits (buttons, MK_SHIFT, MK_CONTROL, MK_ALT). Each step returns the effect the source is told:
// one of DROPEFFECT_COPY, _MOVE, _LINK, or DROPEFFECT_NONE when no window takes the drag there.
class DragSession
{
public:
    explicit DragSession(DragData data,
                         DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    // Leaves the window when the drag is still over one.
    ~DragSession();
    DragSession(const DragSession&) = delete;
    DragSession& operator=(const DragSession&) = delete;

    // The pointer comes over the window: the surface hears the drag enter and move to the point, as the
    // window system delivers a drag's first position.
    DROPEFFECT Enter(HWND hwnd, int x, int y, UINT keys = MK_LBUTTON);
    // The pointer moves; over another top-level window the drag leaves the old one and enters the new.
    DROPEFFECT Move(HWND hwnd, int x, int y, UINT keys = MK_LBUTTON);
    // The button goes up at the point; the drag is over.
    DROPEFFECT Drop(HWND hwnd, int x, int y, UINT keys = 0);
    // The pointer leaves the window, or the drag is cancelled with Escape.
    void Leave();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::testing
