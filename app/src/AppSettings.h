#pragma once
// The program's own values in the settings store, through the application base's per-user parameters
// (company\product\3.9\Quiltra\<section>).

#include <platform/CString.h>
#include <platform/wintypes.h>

inline constexpr wchar_t kSettingsSection[] = L"Settings";
inline constexpr wchar_t kLastTemplateId[] = L"last-template-id";
inline constexpr wchar_t kShowNewAtStartup[] = L"show-new-at-startup";

// Empty when absent: the first template of the collection is meant.
CString GetLastTemplateID();
void SetLastTemplateID(const CString& id);
// 1 when absent.
DWORD GetShowNewAtStartup();
void SetShowNewAtStartup(DWORD show);
