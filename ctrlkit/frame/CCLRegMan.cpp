/*
 * Reads and writes registry values for one component, under the current user or the local machine.
 * SetRegInfo builds the base path, GetSectionKey appends the section, and the accessors pass root,
 * key and name to GetSysParameter or SetSysParameter. SetRegInfo therefore has to run before any
 * access, and calling it again redirects later calls. The setters return nothing, so a caller
 * cannot learn from them whether a write succeeded.
 */
#include <ctrlkit/CCLRegMan.h>

#include <qkernel/QKSysParameter.h>

void CCLRegMan::SetRegInfo(const wchar_t* company, const wchar_t* product, const wchar_t* version,
                           const wchar_t* component)
{
    m_strCompany = company;
    m_strProduct = product;
    m_strVersion = version;
    m_strComponent = component;
    // The pieces A, B, 1.0 and C give the product path A\B\1.0 and the full path A\B\1.0\C. The
    // product path must be built first, as the full path starts with it.
    m_strProductPath.Format(L"%s\\%s\\%s", m_strCompany, m_strProduct, m_strVersion);
    m_strProfileName = m_strComponent;
    m_strRegInfo.Format(L"%s\\%s", m_strProductPath, m_strProfileName);
}

CString CCLRegMan::GetSectionKey(const wchar_t* section) const
{
    CString key;
    // A null section counts as empty, and the key then ends in a backslash.
    key.Format(L"%s\\%s", m_strRegInfo, section ? section : L"");
    return key;
}

void CCLRegMan::GetCUParameter(const wchar_t* section, const wchar_t* name, CString& value) const
{
    GetSysParameter(HKEY_CURRENT_USER, GetSectionKey(section), name, value);
}

DWORD CCLRegMan::GetCUParameter(const wchar_t* section, const wchar_t* name, DWORD defaultValue) const
{
    return GetSysParameter(HKEY_CURRENT_USER, GetSectionKey(section), name, defaultValue);
}

void CCLRegMan::GetCUParameter(const wchar_t* section, const wchar_t* name, void* buffer, DWORD& size) const
{
    // size goes by reference and may come back changed, so set it again before reusing it.
    GetSysParameter(HKEY_CURRENT_USER, GetSectionKey(section), name, buffer, size);
}

void CCLRegMan::SetCUParameter(const wchar_t* section, const wchar_t* name, CString& value) const
{
    SetSysParameter(HKEY_CURRENT_USER, GetSectionKey(section), name, value);
}

void CCLRegMan::SetCUParameter(const wchar_t* section, const wchar_t* name, DWORD value) const
{
    SetSysParameter(HKEY_CURRENT_USER, GetSectionKey(section), name, value);
}

void CCLRegMan::SetCUParameter(const wchar_t* section, const wchar_t* name, void* data, DWORD size) const
{
    SetSysParameter(HKEY_CURRENT_USER, GetSectionKey(section), name, static_cast<const void*>(data), size);
}

void CCLRegMan::GetLMParameter(const wchar_t* section, const wchar_t* name, CString& value) const
{
    // The path is the same as for the current user, but the two roots are separate: neither getter
    // falls back to the other.
    GetSysParameter(HKEY_LOCAL_MACHINE, GetSectionKey(section), name, value);
}

DWORD CCLRegMan::GetLMParameter(const wchar_t* section, const wchar_t* name, DWORD defaultValue) const
{
    return GetSysParameter(HKEY_LOCAL_MACHINE, GetSectionKey(section), name, defaultValue);
}

void CCLRegMan::GetLMParameter(const wchar_t* section, const wchar_t* name, void* buffer, DWORD& size) const
{
    GetSysParameter(HKEY_LOCAL_MACHINE, GetSectionKey(section), name, buffer, size);
}

void CCLRegMan::SetLMParameter(const wchar_t* section, const wchar_t* name, CString& value) const
{
    // Writing under HKEY_LOCAL_MACHINE normally needs administrator rights.
    SetSysParameter(HKEY_LOCAL_MACHINE, GetSectionKey(section), name, value);
}

void CCLRegMan::SetLMParameter(const wchar_t* section, const wchar_t* name, DWORD value) const
{
    SetSysParameter(HKEY_LOCAL_MACHINE, GetSectionKey(section), name, value);
}

void CCLRegMan::SetLMParameter(const wchar_t* section, const wchar_t* name, void* data, DWORD size) const
{
    SetSysParameter(HKEY_LOCAL_MACHINE, GetSectionKey(section), name, static_cast<const void*>(data), size);
}
