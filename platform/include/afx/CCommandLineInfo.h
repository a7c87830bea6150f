#pragma once
// The program's command line as the framework reads it: a file to open or print, and the flags that say
// how the program was started.

#include <afx/CObject.h>
#include <platform/CString.h>

#include <string>
#include <vector>

class CCommandLineInfo : public CObject
{
public:
    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;

    enum
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand = FileNew;

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

    // One argument: bFlag when it was given as an option (its '-' or '/' taken off), bLast for the last one.
    virtual void ParseParam(const wchar_t* pszParam, BOOL bFlag, BOOL bLast);

    // Splits the arguments into options and parameters and hands each to ParseParam. An option is an
    // argument beginning with '-', or one of the platform's own '/' options; any other argument
    // beginning with '/' is an absolute path, not an option.
    void ParseArguments(const std::vector<std::wstring>& args);

protected:
    void ParseParamFlag(const wchar_t* pszParam);
    void ParseParamNotFlag(const wchar_t* pszParam);
    void ParseLast(BOOL bLast);
};

// The program's arguments after its name, as the entry gave them (empty when it gave none).
const std::vector<std::wstring>& AfxGetCommandLineArguments();
void AfxSetCommandLineArguments(int argc, char** argv);
