#pragma once
// Typed parameters on the settings store: a value name under a key path below a root key
// (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE). The key path is kept below the root's Software branch,
// beside the framework's own profile: root\Software\<key>\<name>.
//
// Every call returns ERROR_SUCCESS or the store's error code, except the number read.

#include <platform/CString.h>
#include <platform/registry.h>
#include <platform/wintypes.h>

// Text: value gets the stored text; when there is none (or it is not text) value stays as it was.
LONG GetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, CString& value);
// Number: the stored number, or defaultValue when there is none (or it is not a number).
DWORD GetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, DWORD defaultValue);
// Binary: size is the buffer's size on entry and the data's size on return (0 when there is none).
// A buffer that is too small gets nothing: ERROR_MORE_DATA, size the size needed.
LONG GetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, void* buffer, DWORD& size);

// Write a text, a number or binary data, creating the key path as needed.
LONG SetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, const CString& value);
LONG SetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value);
LONG SetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, const void* data, DWORD size);
