#pragma once
// The constants every script may use without including a header: window, dialog and control styles,
// virtual keys, menu flags and version-block values. The framework's standard identifiers are not
// among them: they come from the framework's header, afx/afxres.h (see Preprocessor.h).

#include <map>
#include <string>

namespace rc {

const std::map<std::wstring, long long>& BuiltinNumbers();
// Window class names of the common controls (as their headers define them, as text).
const std::map<std::wstring, std::wstring>& BuiltinTexts();
// Headers and scripts of the platform and framework that scripts include; their contents are built in.
bool IsBuiltinInclude(const std::string& name);
// "afxres.h" in any folder: the framework's identifiers, read from its header when the script's
// folders have no file of that name.
bool IsFrameworkIdentifiers(const std::string& name);

} // namespace rc
