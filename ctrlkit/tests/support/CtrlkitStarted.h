#pragma once
// Starts the library once per test program, as the framework does when the library is attached.

void EnsureCtrlkitStarted();
