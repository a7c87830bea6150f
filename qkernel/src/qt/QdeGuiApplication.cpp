#include "QdeGuiApplication.h"

#include <QGuiApplication>

#include <cstdlib>

namespace qde {

bool HaveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return HaveGuiApplication();
    // Without a display there is still the off-screen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quiltra";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return HaveGuiApplication();
}

} // namespace qde
