#pragma once
// A diagnostics list: the problems met while reading or writing, one entry each, in the order added.

#include <platform/CString.h>

#include <vector>

struct DRMessageEntry
{
    long level = 0;
    CString text;       // as given; a %s in it stands for the argument
    CString file;       // the file argument, or the default file name at the time of adding
    long line = -1;     // -1: no line
    CString argument;   // fills the first %s of the text
    long position = -1; // column within the line, -1: none
};

class DRMessageManager
{
public:
    // level, text, line, argument, position; the file is the default file name.
    void AddLine(long level, const wchar_t* text, long line, const wchar_t* argument, long position);
    // level, text, file, line, argument, position; an empty file means the default file name.
    void AddLine(long level, const wchar_t* text, const wchar_t* file, long line, const wchar_t* argument,
                 long position);

    CString getDefaultProperty_FileName() const { return m_defaultFileName; }
    void setDefaultProperty_FileName(const wchar_t* fileName)
    {
        m_defaultFileName = fileName ? fileName : L"";
    }

    long getCount() const noexcept { return static_cast<long>(m_entries.size()); }
    // Null outside 0 .. getCount() - 1.
    const DRMessageEntry* getEntry(long index) const noexcept;

    // The entry as one line for the user: "file(line,column): text", leaving out what is absent, with
    // the argument in place of the first %s of the text (or after it when it has none). The text is
    // never read as a format: every other % stands as it is. Empty outside the list.
    CString getFormatedText(long index) const;

private:
    CString m_defaultFileName;
    std::vector<DRMessageEntry> m_entries;
};
