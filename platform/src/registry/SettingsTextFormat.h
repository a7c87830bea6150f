#pragma once
// The text form of a settings store. Every line ends with a line break:
//
//   [Software\Company\Product\3.9\Quiltra\Settings]      a key, by its path; [] is the root itself
//   "last-template-id" = text:"T-12"                     REG_SZ, the terminator implied
//   "show-new-at-startup" = number:1                     REG_DWORD, four bytes
//   "check4updates-time" = binary:00FF10                 REG_BINARY
//   @ = bytes(7):41000000000000000000                    the unnamed value; any other kind or size
//
// In names and text, %XX stands for a character below U+0080 that cannot stand for itself (controls, '%'
// and '"') and %{X} for a code that UTF-8 cannot carry, so every value reads back exactly. Reading skips
// what it cannot understand: lines that do not parse, values under a key line that does not parse, and a
// last line without a line break (the file was cut short). What is intact is still read.

#include "SettingsTree.h"

#include <string>
#include <string_view>

namespace platform::settings {

SettingsKey ParseSettingsText(std::string_view text);
std::string FormatSettingsText(const SettingsKey& root);

} // namespace platform::settings
