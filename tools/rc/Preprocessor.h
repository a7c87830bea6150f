#pragma once
// Reads a script and the files it includes, obeys #define, #undef, #include, #if/#ifdef/#ifndef/
// #elif/#else/#endif, #pragma code_page and #error, and turns the text into tokens with macros
// replaced. Scripts are 8-bit Windows-1252 unless they start with a UTF-8 or UTF-16LE signature or
// switch with #pragma code_page(65001). Included C headers contribute their directives only.
//
// The framework's identifiers come from its header, afx/afxres.h in the platform's include folder:
// it is read before every script, so that its symbols are always known, and a script's
// #include <afx/afxres.h> or #include "afxres.h" names it.

#include "Token.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rc {

// The bytes of a script, header or resource file; RcError at shownAs:line for a file that is not
// there, a folder or device in its place, or one too large to be a resource.
std::string ReadScriptFile(const std::string& path, const std::string& shownAs, int line);

class Preprocessor
{
public:
    // The framework's include folder is searched after includeDirs.
    explicit Preprocessor(std::vector<std::string> includeDirs,
                          std::string frameworkIncludeDir = DefaultFrameworkIncludeDir());

    // The platform's include folder of the source tree the compiler was built from.
    static std::string DefaultFrameworkIncludeDir();
    // The framework's identifiers: afx/afxres.h in the framework's include folder.
    std::string FrameworkHeader() const;

    // Throws RcError.
    std::vector<Token> Run(const std::string& path);

    // Every file read, for the build's dependency file.
    const std::set<std::string>& Dependencies() const { return m_dependencies; }

    // Finds a file named in a script: beside the naming file, beside the main script, then in the
    // include folders. Empty when not found; only plain files are found.
    std::string Locate(const std::string& name, const std::string& fromFile) const;

private:
    struct Condition
    {
        bool active; // lines are kept
        bool taken;  // a branch of this group was already kept
        bool outerActive;
    };

    void ProcessFile(const std::string& path, int depth);
    void Directive(const std::wstring& line, const std::shared_ptr<const std::string>& file, int lineNo,
                   int depth, std::vector<Condition>& conditions, int& codePage);
    std::vector<Token> Tokenize(const std::wstring& text, const std::shared_ptr<const std::string>& file,
                                int lineNo) const;
    void Expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::wstring>& active) const;
    // Expand, counting what was added to out since start against the bound of one line; site is the
    // script's own token whose macro is being expanded (null at the top).
    void ExpandInto(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::wstring>& active,
                    std::size_t start, const Token* site) const;
    long long EvaluateCondition(const std::wstring& text, const std::shared_ptr<const std::string>& file,
                                int lineNo) const;
    bool Active(const std::vector<Condition>& conditions) const;

    std::vector<std::string> m_includeDirs;
    std::string m_frameworkIncludeDir;
    std::string m_mainDir;
    std::map<std::wstring, std::vector<Token>> m_macros;
    std::set<std::wstring> m_functionMacros;
    std::vector<Token> m_out;
    std::set<std::string> m_dependencies;
    bool m_headerOnly = false;
};

} // namespace rc
