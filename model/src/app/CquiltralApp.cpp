/*
 * Defines the one application object and the accessor that returns it by reference.
 */
#include <model/CquiltralApp.h>

CquiltralApp::CquiltralApp() : CWinApp(nullptr) {}

BOOL CquiltralApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}

namespace {

CquiltralApp theApp;

} // namespace

CquiltralApp& QuiltralApp()
{
    return theApp;
}
