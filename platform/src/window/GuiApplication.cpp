#include "Internal.h"

#include <platform/application.h>

namespace platform::window {

void EnsureGuiApplication()
{
    platform::EnsureApplication();
}

} // namespace platform::window
