/*
 * Collects diagnostic messages as entries and turns one entry at a time into a readable line. Both
 * AddLine forms store the pieces unformatted, with null texts turned into empty ones;
 * getFormatedText joins them only when asked, finding the entry through getEntry.
 */
#include <qkernel/DRMessageManager.h>

namespace {

CString Text(const wchar_t* text)
{
    return CString(text != nullptr ? text : L"");
}

} // namespace

void DRMessageManager::AddLine(long level, const wchar_t* text, long line, const wchar_t* argument,
                               long position)
{
    m_entries.push_back({level, Text(text), m_defaultFileName, line, Text(argument), position});
}

void DRMessageManager::AddLine(long level, const wchar_t* text, const wchar_t* file, long line,
                               const wchar_t* argument, long position)
{
    // A null or empty file falls back to the default name as it stands now; changing the default
    // later leaves stored entries alone.
    const bool hasFile = file != nullptr && *file != L'\0';
    m_entries.push_back(
        {level, Text(text), hasFile ? CString(file) : m_defaultFileName, line, Text(argument), position});
}

const DRMessageEntry* DRMessageManager::getEntry(long index) const noexcept
{
    if (index < 0 || index >= getCount())
        return nullptr;
    return &m_entries[static_cast<std::size_t>(index)];
}

CString DRMessageManager::getFormatedText(long index) const
{
    const DRMessageEntry* entry = getEntry(index);
    if (entry == nullptr)
        return CString();

    CString result;
    if (!entry->file.IsEmpty()) {
        result = entry->file;
        if (entry->line >= 0) {
            if (entry->position >= 0)
                result.AppendFormat(L"(%ld,%ld)", entry->line, entry->position);
            else
                result.AppendFormat(L"(%ld)", entry->line);
        }
        result += L": ";
    } else if (entry->line >= 0) {
        if (entry->position >= 0)
            result.AppendFormat(L"line %ld, column %ld: ", entry->line, entry->position);
        else
            result.AppendFormat(L"line %ld: ", entry->line);
    }

    // The stored text is plain text with one place for the argument; nothing else in it is a format.
    const int slot = entry->text.Find(L"%s");
    // Joined by hand, so a percent sign in the argument stays plain text. Without a slot, a
    // non-empty argument follows after a colon.
    if (slot >= 0) {
        result += entry->text.Left(slot);
        result += entry->argument;
        result += entry->text.Mid(slot + 2);
    } else {
        result += entry->text;
        if (!entry->argument.IsEmpty()) {
            result += L": ";
            result += entry->argument;
        }
    }
    return result;
}
