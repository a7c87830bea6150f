#pragma once
// Fonts and screens need a Qt application; drawing can come before any window exists (memory DCs in
// tests and tools), so the drawing layer makes one when there is none yet.

namespace platform::gdi {

// Makes the process's Qt application (a widgets application, so that dialogs work later) if none
// exists. False when none can be had (no display).
bool EnsureGuiApplication();

} // namespace platform::gdi
