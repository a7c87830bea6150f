#pragma once
// The texts of the document XML diagnostics, as the program shows them.

inline constexpr const wchar_t* kDocCantCreateFile = L"can't create file";
inline constexpr const wchar_t* kDocCantOpenFile = L"can't open file";
inline constexpr const wchar_t* kDocCorrupted = L"Save file % is corrupted";
inline constexpr const wchar_t* kDocNoTemplate =
    L"Document must have \"template\" tag with non-empty \"id\" attribute that contains identifier of the "
    L"existing document template";
