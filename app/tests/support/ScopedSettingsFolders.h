#pragma once
// The platform tests' temporary settings folders, shared rather than copied.
#include "../../../platform/tests/support/ScopedSettingsFolders.h"
