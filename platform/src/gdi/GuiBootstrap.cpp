/*
 * Creates a QApplication on first need; if an application exists already, reports whether it is a
 * GUI one.
 */
#include "GuiBootstrap.h"

#include <QApplication>
#include <QGuiApplication>

namespace platform::gdi {

bool EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Qt keeps referring to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "quiltra";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives as long as the process
    return true;
}

} // namespace platform::gdi
