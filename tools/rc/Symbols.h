#pragma once
// The constants every script may use without including a header: window, dialog and control styles,
// virtual keys, menu flags, version-block values and the framework's standard command identifiers.

#include <map>
#include <string>

namespace rc {

const std::map<std::wstring, long long>& BuiltinNumbers();
// Window class names of the common controls (as their headers define them, as text).
const std::map<std::wstring, std::wstring>& BuiltinTexts();
// Headers and scripts of the platform and framework that scripts include; their contents are built in.
bool IsBuiltinInclude(const std::string& name);

} // namespace rc
