#pragma once
// Fonts need Qt's GUI application. The program makes its own before it draws; a process without one
// (a test, a tool) gets one made here the first time a font is needed. It is kept to the end of the
// process, because fonts handed out may outlive the engine.

namespace qde {

// True when a GUI application exists (made here or by the program).
bool EnsureGuiApplication();
bool HaveGuiApplication();

} // namespace qde
