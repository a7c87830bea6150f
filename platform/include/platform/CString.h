#pragma once
// The framework's string: wide text (wchar_t), with the usual operations. Positions and lengths are
// int; out-of-range positions are clamped rather than trusted. Format takes printf-style wide formats
// with the platform's meaning (see wcrt.h) and always formats numbers in the C locale.

#include <platform/wcrt.h>
#include <platform/wintypes.h>

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CString
{
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    CString(const wchar_t* text);
    CString(const wchar_t* text, int length);
    CString(wchar_t ch, int repeat = 1);
    // Narrow text is Windows-1252.
    CString(const char* ansi);
    CString(const char* ansi, int length);
    CString(const unsigned char* ansi);
    explicit CString(std::wstring_view text);
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(const wchar_t* text);
    CString& operator=(wchar_t ch);
    CString& operator=(const char* ansi);
    CString& operator=(const unsigned char* ansi);

    operator LPCTSTR() const noexcept { return m_text.c_str(); }
    LPCTSTR GetString() const noexcept { return m_text.c_str(); }
    int GetLength() const noexcept { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const noexcept { return m_text.empty(); }
    void Empty() noexcept { m_text.clear(); }
    void SetString(const wchar_t* text);
    void SetString(const wchar_t* text, int length);

    // Reading outside the text returns 0; writing outside it does nothing.
    wchar_t GetAt(int index) const noexcept;
    void SetAt(int index, wchar_t ch) noexcept;
    wchar_t operator[](int index) const noexcept { return GetAt(index); }

    // The buffer holds at least minLength characters and a terminator until ReleaseBuffer, which takes
    // the new length (-1: up to the first zero). Until then GetLength counts the whole buffer.
    wchar_t* GetBuffer();
    wchar_t* GetBuffer(int minLength);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength);
    void Preallocate(int length);
    void FreeExtra();
    int GetAllocLength() const noexcept { return static_cast<int>(m_text.capacity()); }
    void Truncate(int length);

    CString& operator+=(const CString& text);
    CString& operator+=(const wchar_t* text);
    CString& operator+=(wchar_t ch);
    CString& operator+=(const char* ansi);
    void Append(const CString& text) { *this += text; }
    void Append(const wchar_t* text) { *this += text; }
    void Append(const wchar_t* text, int length);
    void AppendChar(wchar_t ch) { m_text.push_back(ch); }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const wchar_t* b);
    friend CString operator+(const wchar_t* a, const CString& b);
    friend CString operator+(const CString& a, wchar_t b);
    friend CString operator+(wchar_t a, const CString& b);

    // Ordinal comparison in the order of UTF-16 code units, as the platform compares text: characters
    // above U+FFFF sort after U+D7FF and before U+E000. A null pointer compares as empty text.
    int Compare(const wchar_t* text) const noexcept;
    int CompareNoCase(const wchar_t* text) const noexcept;
    int Collate(const wchar_t* text) const noexcept { return Compare(text); }
    int CollateNoCase(const wchar_t* text) const noexcept { return CompareNoCase(text); }

    friend bool operator==(const CString& a, const CString& b) noexcept { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const wchar_t* b) noexcept { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) noexcept;
    friend std::strong_ordering operator<=>(const CString& a, const wchar_t* b) noexcept;

    // Positions of the first match at or after start, or -1.
    int Find(wchar_t ch, int start = 0) const noexcept;
    int Find(const wchar_t* sub, int start = 0) const noexcept;
    int ReverseFind(wchar_t ch) const noexcept;
    int FindOneOf(const wchar_t* chars) const noexcept;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const wchar_t* chars) const;
    CString SpanExcluding(const wchar_t* chars) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Without an argument these remove blanks (white space).
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* chars);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* chars);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* chars);

    // Return the number of replacements or removals; an empty pattern replaces nothing.
    int Replace(wchar_t oldCh, wchar_t newCh);
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Remove(wchar_t ch);
    // Return the new length; positions are clamped to the text.
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* text);
    int Delete(int index, int count = 1);

    // The next token at or after start, skipping leading delimiters; start moves past it, and becomes
    // -1 (with an empty result) when no token is left.
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    // The string resource `id`, found through the modules' resource chain (program first). On failure
    // the text is left empty.
    BOOL LoadString(UINT id);

    template <class... Args> void Format(const wchar_t* format, const Args&... args)
    {
        m_text = platform::wfmt::FormatArgs(format, args...);
    }
    template <class... Args> void AppendFormat(const wchar_t* format, const Args&... args)
    {
        m_text += platform::wfmt::FormatArgs(format, args...);
    }
    // The va_list forms read %s as a plain pointer (LPCTSTR): pass GetString(), not a CString.
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormatV(const wchar_t* format, va_list args);

    // The whole text, embedded zeros included.
    std::wstring_view View() const noexcept { return m_text; }

private:
    std::wstring m_text;
};

template <> struct std::hash<CString>
{
    std::size_t operator()(const CString& s) const noexcept
    {
        return std::hash<std::wstring_view>()(s.View());
    }
};
