#pragma once
// A program's registry identity (company, product, version, component) and its typed parameters per
// user and per machine under company\product\version\component\<section>.

#include <platform/CString.h>
#include <platform/wintypes.h>

class CCLRegMan
{
public:
    CCLRegMan() = default;
    CCLRegMan(const CCLRegMan&) = default;
    CCLRegMan& operator=(const CCLRegMan&) = default;

    void SetRegInfo(const wchar_t* company, const wchar_t* product, const wchar_t* version,
                    const wchar_t* component);

    const wchar_t* GetOneCompany() const { return m_strCompany; }
    const wchar_t* GetOneProduct() const { return m_strProduct; }
    const wchar_t* GetOneVersion() const { return m_strVersion; }
    const wchar_t* GetOneComponent() const { return m_strComponent; }
    // company\product\version
    const wchar_t* GetProductName() const { return m_strProductPath; }
    // The component.
    const wchar_t* GetProfileName() const { return m_strProfileName; }
    // company\product\version\component
    const wchar_t* GetRegInfo() const { return m_strRegInfo; }

    // HKEY_CURRENT_USER. A text read leaves value alone when nothing is stored; a number read returns
    // the default then; a binary read takes the buffer size in size and returns the data size there.
    void GetCUParameter(const wchar_t* section, const wchar_t* name, CString& value) const;
    DWORD GetCUParameter(const wchar_t* section, const wchar_t* name, DWORD defaultValue) const;
    void GetCUParameter(const wchar_t* section, const wchar_t* name, void* buffer, DWORD& size) const;
    void SetCUParameter(const wchar_t* section, const wchar_t* name, CString& value) const;
    void SetCUParameter(const wchar_t* section, const wchar_t* name, DWORD value) const;
    void SetCUParameter(const wchar_t* section, const wchar_t* name, void* data, DWORD size) const;

    // The same under HKEY_LOCAL_MACHINE.
    void GetLMParameter(const wchar_t* section, const wchar_t* name, CString& value) const;
    DWORD GetLMParameter(const wchar_t* section, const wchar_t* name, DWORD defaultValue) const;
    void GetLMParameter(const wchar_t* section, const wchar_t* name, void* buffer, DWORD& size) const;
    void SetLMParameter(const wchar_t* section, const wchar_t* name, CString& value) const;
    void SetLMParameter(const wchar_t* section, const wchar_t* name, DWORD value) const;
    void SetLMParameter(const wchar_t* section, const wchar_t* name, void* data, DWORD size) const;

    // company\product\version\component\section, the key every parameter call uses.
    CString GetSectionKey(const wchar_t* section) const;

private:
    CString m_strCompany;
    CString m_strProduct;
    CString m_strVersion;
    CString m_strComponent;
    CString m_strProductPath;
    CString m_strProfileName;
    CString m_strRegInfo;
};
