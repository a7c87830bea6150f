#pragma once
// The model library's application object: one per process, made when the library is loaded.

#include <afx/CWinApp.h>

class CquiltralApp : public CWinApp
{
public:
    CquiltralApp();
    BOOL InitInstance() override;
};

// The library's one object.
CquiltralApp& QuiltralApp();
