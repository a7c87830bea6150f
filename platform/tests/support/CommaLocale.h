#pragma once
// Formatting tests run under a locale that writes a decimal comma, to show that the output ignores it.

// Sets the process locale to de_DE.UTF-8, or any other locale of the machine with a decimal comma.
// Returns false (with the C locale set) when there is none.
bool SelectCommaLocale();
