#pragma once
// Start and stop of the draw engine and the making of engines on a target.

#include <qkernel/CQfmDrawEngine.h>

#include <platform/wintypes.h>

#include <concepts>
#include <cstddef>

class CQdeImage;

// Kind 2 is the antialiased engine, the only kind there is. Returns TRUE when the engine is ready.
// Starting is counted: each StartUpQDE is matched by one ShutDownQDE.
BOOL StartUpQDE(int kind);
void ShutDownQDE();

// An engine painting on the image (NULL for a missing or invalid image); the image must outlive it.
// Free it with DeleteQDE, which also finishes the drawing.
CQfmDrawEngine* CreateQDE(CQdeImage* image);

// An engine painting through the device context (NULL for an unknown DC or one without pixels). It
// starts under the DC's mapping (mapping mode, window and viewport origins and extents, world
// transform) and within its clip region. Until DeleteQDE the DC takes no GDI calls, nor do other DCs
// of the same window; afterwards it is as it was. The DC must outlive the engine.
CQfmDrawEngine* CreateQDE(HDC dc);

// A null constant, which would otherwise fit both targets, names none and makes no engine.
inline CQfmDrawEngine* CreateQDE(std::nullptr_t)
{
    return nullptr;
}
template <class Null>
requires std::same_as<Null, decltype(NULL)> CQfmDrawEngine* CreateQDE(Null)
{
    return nullptr;
}

void DeleteQDE(CQfmDrawEngine* engine);
