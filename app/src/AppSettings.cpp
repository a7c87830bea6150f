/*
 * Keeps two per-user values in the application object's parameter store, with an empty ID and 1 as
 * the fallbacks.
 */
#include "AppSettings.h"

#include <ctrlkit/CCLApp.h>

namespace {

// Null when the running application is not a CCLApp; the getters then return their defaults and
// the setters drop the value.
CCLApp* App()
{
    return dynamic_cast<CCLApp*>(AfxGetApp());
}

} // namespace

CString GetLastTemplateID()
{
    CString id;
    if (CCLApp* app = App())
        app->GetCUParameter(kSettingsSection, kLastTemplateId, id);
    return id;
}

void SetLastTemplateID(const CString& id)
{
    CString value = id;
    if (CCLApp* app = App())
        app->SetCUParameter(kSettingsSection, kLastTemplateId, value);
}

DWORD GetShowNewAtStartup()
{
    CCLApp* app = App();
    return app ? app->GetCUParameter(kSettingsSection, kShowNewAtStartup, DWORD(1)) : 1;
}

void SetShowNewAtStartup(DWORD show)
{
    if (CCLApp* app = App())
        app->SetCUParameter(kSettingsSection, kShowNewAtStartup, show);
}
