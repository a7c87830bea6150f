#pragma once
// The platform tests' small HTTP server on the loopback address, shared rather than copied.
#include "../../../platform/tests/support/LoopbackServer.h"
