/*
 * Counts start-ups and makes drawing engines for an image or a device context. The shutdown that
 * brings the count back to zero empties the font face and picture caches. The caller owns the
 * engine it gets and returns it through DeleteQDE.
 */
#include <qkernel/QdeStartup.h>

#include <qkernel/CQdeImage.h>
#include <qkernel/CQdePicture.h>

#include <platform/gdiinterop.h>

#include "CQdeQtEngine.h"
#include "QdeFontFace.h"
#include "QdeImageImpl.h"

#include <atomic>

namespace {

std::atomic<int> g_started{0};

} // namespace

BOOL StartUpQDE(int kind)
{
    if (kind != 2)
        return FALSE;
    ++g_started;
    return TRUE;
}

void ShutDownQDE()
{
    // A call at zero does nothing, so the count stays out of the negative.
    if (g_started > 0 && --g_started == 0) {
        qde::QdeFontFace::ClearCache();
        CQdePicture::ClearCache();
    }
}

CQfmDrawEngine* CreateQDE(CQdeImage* image)
{
    if (!image || !image->IsValid())
        return nullptr;
    auto* engine = new CQdeQtEngine(&image->GetImpl()->image);
    if (!engine->IsActive()) {
        delete engine;
        return nullptr;
    }
    return engine;
}

CQfmDrawEngine* CreateQDE(HDC dc)
{
    if (!dc)
        return nullptr;
    void* native = platform::BeginNativePaint(dc);
    if (!native)
        return nullptr;
    // The callback carries what is needed to end the paint begun above.
    auto* engine = new CQdeQtEngine(static_cast<QPainter*>(native),
                                    [dc, native] { platform::EndNativePaint(dc, native); });
    if (!engine->IsActive()) {
        delete engine;
        return nullptr;
    }
    return engine;
}

void DeleteQDE(CQfmDrawEngine* engine)
{
    delete engine;
}
