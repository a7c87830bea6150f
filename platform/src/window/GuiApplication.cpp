#include "Internal.h"

#include <platform/application.h>

#include <QCoreApplication>

#include <cstdlib>

namespace platform::window {

void EnsureGuiApplication()
{
    bool first = !QCoreApplication::instance();
    platform::EnsureApplication();
    // Registered after the window system started, so it runs before the window system's own clean-up.
    if (first && QCoreApplication::instance())
        std::atexit(ReleaseSurfacesAtExit);
}

} // namespace platform::window
