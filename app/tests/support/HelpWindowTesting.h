#pragma once
// The platform tests' reading of the help window, shared with the program's tests.
#include "../../../platform/tests/support/HelpWindowTesting.h"
