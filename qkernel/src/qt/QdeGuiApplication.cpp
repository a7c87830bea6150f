/*
 * Checks for Qt's GUI application, a plain QCoreApplication not counting, and has the platform
 * layer ensure one.
 */
#include "QdeGuiApplication.h"

#include <platform/application.h>

#include <QGuiApplication>

namespace qde {

bool HaveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool EnsureGuiApplication()
{
    return platform::EnsureApplication();
}

} // namespace qde
