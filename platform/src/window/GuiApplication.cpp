#include "Internal.h"

#include <QGuiApplication>

namespace platform::window {

void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    // The layer's own application object, for programs and tests that did not make one.
    static int argc = 1;
    static char name[] = "quiltra";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace platform::window
