/*
 * Gives the process a Qt GUI application: an existing instance is only checked for GUI support,
 * otherwise a new one is made.
 */
#include <platform/application.h>

#include <QApplication>

namespace platform {

bool EnsureApplication()
{
    if (QCoreApplication::instance())
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv, hence static.
    static int argc = 1;
    static char name[] = "quiltra";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives as long as the process
    return true;
}

} // namespace platform
