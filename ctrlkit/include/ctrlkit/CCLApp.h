#pragma once
// The application base the library offers to programs: a CWinApp that knows its registry identity,
// reads and writes typed parameters under it, reads the program's product information and fetches a
// document over HTTP.

#include <ctrlkit/CCLRegMan.h>

#include <afx/CWinApp.h>

// Adds no message map entry: commands go to CWinApp's map.
class CCLApp : public CWinApp
{
public:
    // The limits of HttpGET: waits for a connection and for bytes (ms), and the largest body taken.
    static constexpr DWORD kHttpConnectTimeout = 10000;
    static constexpr DWORD kHttpReceiveTimeout = 15000;
    static constexpr size_t kHttpBodyLimit = 1 << 20;

    DECLARE_DYNCREATE(CCLApp)
protected:
    CCLApp();

public:
    ~CCLApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Sets the identity and moves the framework's profile to
    // HKEY_CURRENT_USER\Software\company\product\version\component.
    void SetRegInfo(const wchar_t* company, const wchar_t* product, const wchar_t* version,
                    const wchar_t* component);
    const wchar_t* GetRegInfo() const { return m_regMan.GetRegInfo(); }

    void GetCUParameter(const wchar_t* section, const wchar_t* name, CString& value) const
    {
        m_regMan.GetCUParameter(section, name, value);
    }
    DWORD GetCUParameter(const wchar_t* section, const wchar_t* name, DWORD defaultValue) const
    {
        return m_regMan.GetCUParameter(section, name, defaultValue);
    }
    void GetCUParameter(const wchar_t* section, const wchar_t* name, void* buffer, DWORD& size) const
    {
        m_regMan.GetCUParameter(section, name, buffer, size);
    }
    void SetCUParameter(const wchar_t* section, const wchar_t* name, CString& value) const
    {
        m_regMan.SetCUParameter(section, name, value);
    }
    void SetCUParameter(const wchar_t* section, const wchar_t* name, DWORD value) const
    {
        m_regMan.SetCUParameter(section, name, value);
    }
    void SetCUParameter(const wchar_t* section, const wchar_t* name, void* data, DWORD size) const
    {
        m_regMan.SetCUParameter(section, name, data, size);
    }
    void GetLMParameter(const wchar_t* section, const wchar_t* name, CString& value) const
    {
        m_regMan.GetLMParameter(section, name, value);
    }
    DWORD GetLMParameter(const wchar_t* section, const wchar_t* name, DWORD defaultValue) const
    {
        return m_regMan.GetLMParameter(section, name, defaultValue);
    }
    void GetLMParameter(const wchar_t* section, const wchar_t* name, void* buffer, DWORD& size) const
    {
        m_regMan.GetLMParameter(section, name, buffer, size);
    }
    void SetLMParameter(const wchar_t* section, const wchar_t* name, CString& value) const
    {
        m_regMan.SetLMParameter(section, name, value);
    }
    void SetLMParameter(const wchar_t* section, const wchar_t* name, DWORD value) const
    {
        m_regMan.SetLMParameter(section, name, value);
    }
    void SetLMParameter(const wchar_t* section, const wchar_t* name, void* data, DWORD size) const
    {
        m_regMan.SetLMParameter(section, name, data, size);
    }

protected:
    CCLRegMan& GetRegMan() { return m_regMan; }
    // ProductName, FileVersion and SpecialBuild of the program's version block (U.S. English,
    // Unicode); FALSE when the program has none or it cannot be read.
    BOOL GetProductInfo(CString& productName, CString& fileVersion, CString& specialBuild);
    // A plain blocking GET on port 80; the body as text (8-bit text of the code page). FALSE when a step
    // fails, the reply is not 200, the body is larger than kHttpBodyLimit or the server falls silent past
    // the time-outs (connect kHttpConnectTimeout, each wait for bytes kHttpReceiveTimeout).
    BOOL HttpGET(const CString& host, const CString& path, CString& text);
    // The same, with the reply's status code (0 when no reply came) and the port (for a local server).
    BOOL HttpGET(const CString& host, const CString& path, CString& text, DWORD* pStatus,
                 unsigned short port = 80);

private:
    CCLRegMan m_regMan;
};
