#pragma once
// Where the program's data files are: the application folder that the formula library reports with a
// relative path appended unchanged.

#include <platform/CString.h>

#include <string>

// Paths of the data files, relative to the application folder.
inline constexpr wchar_t kSplashPicture[] = L"-quiltra\\bin\\ziro.jpg";
inline constexpr wchar_t kTemplateCollection[] = L"-quiltra\\bin\\qtemplate.cts";
inline constexpr wchar_t kTemplateDataFolder[] = L"-quiltra\\";
inline constexpr wchar_t kTipsFile[] = L"help\\tips.txt";
inline constexpr wchar_t kHelpFile[] = L"help\\Quiltra Help.chm";

// The application folder with relative appended.
CString AppDataPath(const wchar_t* relative);

// A picture that a template names, inside the template data folder. FALSE (and path empty) for an
// empty name and for one that would lead out of that folder: an absolute path, a drive, or a ".."
// component. The collection file comes from outside, so its names are not trusted.
BOOL TemplatePicturePath(const std::wstring& name, CString& path);
