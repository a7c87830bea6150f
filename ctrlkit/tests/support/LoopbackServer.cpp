// The platform tests' loopback HTTP server, shared rather than copied.
#include "../../../platform/tests/support/LoopbackServer.cpp"
