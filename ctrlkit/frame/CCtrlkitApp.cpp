#include <ctrlkit/CCtrlkitApp.h>

#include "CtrlkitModule.h"

#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

namespace {

CCtrlkitApp theApp;

AFX_EXTENSION_MODULE extensionModule = {FALSE, nullptr, nullptr};
CDynLinkLibrary* extensionLibrary = nullptr;

// Once per attach: the library's resources go to the front of the framework's search.
void RegisterExtensionModule()
{
    if (extensionLibrary)
        return;
    if (AfxInitExtensionModule(extensionModule, L"ctrlkit"))
        extensionLibrary = new CDynLinkLibrary(extensionModule);
}

void UnregisterExtensionModule()
{
    if (!extensionLibrary)
        return;
    // Deletes the CDynLinkLibrary made for this module only.
    AfxTermExtensionModule(extensionModule, FALSE);
    extensionLibrary = nullptr;
}

} // namespace

CCtrlkitApp::CCtrlkitApp() : CWinApp(nullptr) {}

BOOL CCtrlkitApp::InitInstance()
{
    RegisterExtensionModule();
    if (!CWinApp::InitInstance())
        return FALSE;
    ctrlkitData.UpdateAll();
    return TRUE;
}

int CCtrlkitApp::ExitInstance()
{
    ctrlkitData.DeleteAll();
    UnregisterExtensionModule();
    return CWinApp::ExitInstance();
}

CCtrlkitApp& CtrlkitApp()
{
    return theApp;
}
