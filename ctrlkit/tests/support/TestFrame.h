#pragma once
// The platform tests' shown frame for bar tests, shared rather than copied.
#include "../../../platform/tests/support/TestFrame.h"
