#pragma once
// The library's own application object, made when the library is loaded and started by the framework
// before the program's: it fills the shared UI data and puts the library's resources into the
// framework's resource chain, and frees both at the end.

#include <afx/CWinApp.h>

class CCtrlkitApp : public CWinApp
{
public:
    CCtrlkitApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
};

// The library's one object.
CCtrlkitApp& CtrlkitApp();
