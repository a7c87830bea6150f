#include "Internal.h"

#include <platform/application.h>

#include <QCoreApplication>

#include <cstdlib>

namespace platform::window {

void EnsureGuiApplication()
{
    bool first = !QCoreApplication::instance();
    platform::EnsureApplication();
    // Registered after the window system started and after the window table was made, so it runs
    // before the clean-up of either.
    if (first && QCoreApplication::instance()) {
        PrepareWindowTable();
        std::atexit(ReleaseSurfacesAtExit);
    }
}

} // namespace platform::window
