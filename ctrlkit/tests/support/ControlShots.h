#pragma once
// What the control tests share: a pump that offers messages to the windows' PreTranslateMessage as the
// application's loop does, waiting for a condition with a generous deadline, and screenshots of a
// window saved as PNG under the build folder (controls-shots/) for a person to look at.

#include <platform/CString.h>
#include <platform/wintypes.h>

#include <functional>
#include <ostream>
#include <string>

// A fixture's first member: the library (and so the shared UI data the controls read when they are
// constructed) is started before the fixture's controls are made.
struct CtrlkitStartedFirst
{
    CtrlkitStartedFirst();
};

// Failure messages show texts as texts.
void PrintTo(const CString& text, std::ostream* os);

// Dispatches what is queued now, each message offered to PreTranslateMessage first.
void PumpTranslated();
// Pumps (timers included) until done() holds or the deadline passes; returns done().
bool PumpUntil(const std::function<bool()>& done, unsigned deadlineMs = 5000);
// The window as its top-level surface shows it, saved as <build>/controls-shots/<name>.png. Returns the
// path, empty when it could not be written.
std::string SaveWindowShot(HWND hwnd, const std::string& name);
