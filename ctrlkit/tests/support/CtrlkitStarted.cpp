/*
 * Runs the library's InitInstance on the first call only, through a function-local static.
 */
#include "support/CtrlkitStarted.h"

#include <ctrlkit/CCtrlkitApp.h>

void EnsureCtrlkitStarted()
{
    static const bool started = CtrlkitApp().InitInstance() != FALSE;
    (void)started;
}
