#pragma once
// Start and stop of the draw engine and the making of engines on a target.

#include <qkernel/CQfmDrawEngine.h>

class CQdeImage;

// Kind 2 is the antialiased engine, the only kind there is. Returns TRUE when the engine is ready.
// Starting is counted: each StartUpQDE is matched by one ShutDownQDE.
BOOL StartUpQDE(int kind);
void ShutDownQDE();

// An engine painting on the image (NULL for a missing or invalid image); the image must outlive it.
// Free it with DeleteQDE, which also finishes the drawing.
CQfmDrawEngine* CreateQDE(CQdeImage* image);
void DeleteQDE(CQfmDrawEngine* engine);
