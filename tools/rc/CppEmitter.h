#pragma once
// Writes the compiled resources as a C++ source that registers them with the platform's resource
// search when its module is loaded.

#include "Resource.h"

#include <ostream>
#include <string>
#include <vector>

namespace rc {

void EmitCpp(std::ostream& out, const std::vector<Resource>& resources, const std::string& moduleName,
             bool program, const std::string& scriptName);

} // namespace rc
