#pragma once
// The process's one application object of the window system underneath.

namespace platform {

// Makes the application object when the process has none yet: a widget application, so that the
// standard file, colour and print dialogs work. Without any display it uses the off-screen platform.
// True when the process has an application that can show windows and measure fonts.
bool EnsureApplication();

} // namespace platform
