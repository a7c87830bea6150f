#pragma once
// A dialog template read from its binary form (DIALOG or DIALOGEX).

#include <platform/dialogs.h>

#include <string>
#include <vector>

namespace platform::dialogs {

// A name or a number, as templates hold them.
struct TemplateName
{
    WORD ordinal = 0; // nonzero: a number
    std::wstring text;
    bool Empty() const { return ordinal == 0 && text.empty(); }
};

struct DialogItemTemplate
{
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    TemplateName windowClass; // an ordinal is one of the standard classes
    TemplateName title;
    std::vector<BYTE> data; // creation data, handed to the control in WM_CREATE
};

struct DialogTemplate
{
    bool extended = false;
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::wstring caption;
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::wstring face;
    std::vector<DialogItemTemplate> items;
};

// False when the template is cut short.
bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate& out);
// The class name of a standard class ordinal (0x80 "Button" ... 0x85 "ComboBox"), or null.
const wchar_t* StandardClassName(WORD ordinal);

} // namespace platform::dialogs
