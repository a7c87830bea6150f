#pragma once
// What the program's tests share: the libraries started as the program starts them, small template
// collections made from template XML, temporary folders and file bytes.

#include <string>
#include <vector>

// The controls library's application object started once per test program, as the entry does.
void EnsureLibrariesStarted();

// One template as template XML: an edit view of `pairs` options with the pages a and b, and an output
// view. Pictures are named images\<id>.bmp and images\group-<group>.bmp unless given.
struct TemplateDesc
{
    std::wstring id;
    std::wstring group;
    std::wstring name;
    bool visible = true;
    int pairs = 2;
    std::wstring tip;
    std::wstring imageTitle;
    std::wstring imageGroup;
};
std::wstring TemplateXml(const TemplateDesc& desc);

// Empties the process-wide collection and reads the templates into it, in this order.
void UseCollection(const std::vector<TemplateDesc>& templates);

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class ScopedTempFolder
{
public:
    ScopedTempFolder();
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;
    // The folder with name appended, as the program's wide paths.
    std::wstring Path(const std::wstring& name) const;

private:
    std::string m_folder;
};

std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
