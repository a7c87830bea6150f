// Reading the command line.
#include <afx/CCommandLineInfo.h>

#include <platform/textcodec.h>

#include <cwctype>
#include <mutex>

namespace {

std::mutex g_argsMutex;
std::vector<std::wstring> g_args;

// The loop stops at the first terminator or difference. The final comparison is true only when
// both strings ended together, so "p" does not match "pt".
bool EqualsNoCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    }
    return *a == *b;
}

// The '/' options of the platform's command line; with '-' any option is one.
bool IsSlashOption(const std::wstring& arg)
{
    // A slash also begins an absolute path, so a word after '/' is taken as an option only if
    // listed here: "/p" is one, "/home/a.txt" is a file. A new slash option must be added here as
    // well as in ParseParamFlag.
    static const wchar_t* const options[] = {L"p",           L"pt",         L"dde",
                                             L"embedding",   L"automation", L"regserver",
                                             L"unregserver", L"unregister", L"nologo"};
    for (const wchar_t* o : options) {
        if (EqualsNoCase(arg.c_str() + 1, o))
            return true;
    }
    return false;
}

} // namespace

// Hands out the stored list itself, not a copy, so a later call of the setter changes what the
// caller sees.
const std::vector<std::wstring>& AfxGetCommandLineArguments()
{
    return g_args;
}

void AfxSetCommandLineArguments(int argc, char** argv)
{
    std::lock_guard<std::mutex> lock(g_argsMutex);
    g_args.clear();
    // Starts at 1 because argv[0] is the program itself. A null argv leaves the list empty.
    for (int i = 1; i < argc && argv; ++i)
        g_args.push_back(platform::WideFromUtf8(argv[i]));
}

void CCommandLineInfo::ParseArguments(const std::vector<std::wstring>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        // The emptiness test comes first, so an empty argument is passed on as a plain parameter.
        BOOL bFlag = !arg.empty() && (arg[0] == L'-' || (arg[0] == L'/' && IsSlashOption(arg)));
        const wchar_t* param = bFlag ? arg.c_str() + 1 : arg.c_str();
        ParseParam(param, bFlag, i + 1 == args.size());
    }
}

// ParseLast runs after the parameter has been stored, so on the last one it sees the whole command
// line.
void CCommandLineInfo::ParseParam(const wchar_t* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

// An option that matches nothing here is ignored. Embedding and automation set flags of their own
// and leave the shell command as it was.
void CCommandLineInfo::ParseParamFlag(const wchar_t* pszParam)
{
    if (EqualsNoCase(pszParam, L"pt")) {
        m_nShellCommand = FilePrintTo;
    } else if (EqualsNoCase(pszParam, L"p")) {
        m_nShellCommand = FilePrint;
    } else if (EqualsNoCase(pszParam, L"dde")) {
        m_nShellCommand = FileDDE;
    } else if (EqualsNoCase(pszParam, L"regserver")) {
        m_nShellCommand = AppRegister;
    } else if (EqualsNoCase(pszParam, L"unregister") || EqualsNoCase(pszParam, L"unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (EqualsNoCase(pszParam, L"embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (EqualsNoCase(pszParam, L"automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    } else if (EqualsNoCase(pszParam, L"nologo")) {
        m_bShowSplash = FALSE;
    }
}

// Names fill the first free field in order, and any left over are dropped. The printer fields open
// only once "pt" has been read: "/pt a.txt laser" stores laser as the printer, while "a.txt laser
// /pt" loses it.
void CCommandLineInfo::ParseParamNotFlag(const wchar_t* pszParam)
{
    // Print-to takes the file, then the printer, the driver and the port.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

// A file name alone means open. The decision waits for the end so that an option after the name
// still counts: "a.txt /p" stays a print command.
void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
}
