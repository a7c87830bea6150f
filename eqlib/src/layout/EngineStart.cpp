/*
 * Probes whether a font can be made and starts the engine only if not, remembering the outcome for
 * later calls.
 */
#include "layout/EngineStart.h"

#include <qkernel/CQdeFont.h>
#include <qkernel/QdeStartup.h>

namespace eqlayout {

bool EnsureDrawEngine()
{
    static const bool started = [] {
        QdeFontSpec probe;
        probe.family = L"TeX Gyre Termes Math";
        if (CQdeFont(probe).IsValid())
            return true;
        return StartUpQDE(2) != FALSE;
    }();
    return started;
}

} // namespace eqlayout
