// The run-time library's files on wide paths: _wfopen over the C library's streams, _wstat64 and the
// time texts.

#include <platform/paths.h>
#include <platform/wcrt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// What ParseMode makes of a mode text and _wfopen acts on. It has to start from these defaults,
// since ParseMode reads exclusive to spot a second "x".
struct OpenMode
{
    std::string narrow;     // the C library's mode
    bool textRead = false;  // read-only in text mode: CR LF reads as LF
    bool exclusive = false; // "x": the file must not exist
};

// Takes one of r, w or a, then modifiers in any order. A repeated "+" or "x", a second "t" or "b",
// or "x" without "w" makes the mode invalid. On false, narrow is still empty in a fresh out,
// though exclusive may already be set.
bool ParseMode(const wchar_t* mode, OpenMode& out)
{
    if (!mode || (*mode != L'r' && *mode != L'w' && *mode != L'a'))
        return false;
    const wchar_t base = *mode;
    bool plus = false, text = false, binary = false;
    for (const wchar_t* p = mode + 1; *p; ++p) {
        switch (*p) {
        case L'+':
            if (plus)
                return false;
            plus = true;
            break;
        case L't':
            if (text || binary)
                return false;
            text = true;
            break;
        case L'b':
            if (text || binary)
                return false;
            binary = true;
            break;
        case L'x':
            if (base != L'w' || out.exclusive)
                return false;
            out.exclusive = true;
            break;
        // Commit, no-commit, not inherited, sequential, random, short-lived: hints for the platform's
        // cache and handles with no counterpart here.
        case L'c':
        case L'n':
        case L'N':
        case L'S':
        case L'R':
        case L'T':
            break;
        default:
            return false; // an encoding (", ccs=") and delete-on-close ("D") among them
        }
    }
    // The "b" goes in whatever the caller asked for, because TextModeStream does the text
    // translation itself: "w+xt" becomes "w+bx" and "rt" becomes "rb".
    out.narrow =
        std::string(1, static_cast<char>(base)) + (plus ? "+" : "") + "b" + (out.exclusive ? "x" : "");
    // "r" and "rt" ask for translation; "rb", "r+" and the writing modes pass bytes through
    // unchanged.
    out.textRead = base == L'r' && !plus && !binary;
    return true;
}

// Asks the open descriptor rather than the path, so the answer is about the very file that was
// opened. A failed fstat counts as no folder.
bool IsFolder(FILE* file)
{
    struct stat st = {};
    return fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file's text as the platform's text mode reads it, in a stream of its own; the stream itself when
// it reads the same (no CR LF, no Ctrl+Z) or is no regular file.
FILE* TextModeStream(FILE* file)
{
    struct stat st = {};
    // A pipe or device cannot be rewound after a trial read, so it is handed back unread.
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode))
        return file;
    std::string bytes;
    char buffer[65536];
    // The whole file is held in memory. The loop ends on an error as well as at the end, and
    // ferror tells the two apart.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, n);
    if (std::ferror(file)) {
        // fclose may change errno, so the read's error is kept across it.
        const int error = errno;
        std::fclose(file);
        errno = error;
        return nullptr;
    }
    if (bytes.find("\r\n") == std::string::npos && bytes.find('\x1A') == std::string::npos) {
        std::rewind(file);
        return file;
    }
    // From here the caller's stream is gone, and the caller gets the translated copy or null. The
    // copy is a snapshot: later changes to the file do not show in it.
    std::fclose(file);
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Ctrl+Z ends the text: "a\r\nb\x1Ac" comes out as "a\nb".
        if (c == '\x1A')
            break;
        // A CR is dropped only directly before LF. A lone CR stays, and "\r\r\n" becomes "\r\n".
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text.push_back(c);
    }
    // The system removes this file by itself once the stream is closed.
    FILE* copy = std::tmpfile();
    if (!copy)
        return nullptr;
    // Flushing here makes a full disk fail the open instead of surfacing later during the caller's
    // reads.
    if (std::fwrite(text.data(), 1, text.size(), copy) != text.size() || std::fflush(copy) != 0) {
        const int error = errno;
        std::fclose(copy);
        errno = error;
        return nullptr;
    }
    std::rewind(copy);
    return copy;
}

} // namespace

// Returns a stream the caller must close, or null with errno set. In text reading mode the stream
// may be the temporary copy from TextModeStream instead of the named file.
FILE* _wfopen(const wchar_t* path, const wchar_t* mode)
{
    OpenMode parsed;
    if (!path || !*path || !ParseMode(mode, parsed)) {
        errno = EINVAL;
        return nullptr;
    }
    FILE* file = std::fopen(platform::NativePath(path).c_str(), parsed.narrow.c_str());
    // EISDIR comes from opening a folder for writing; ENOTDIR means that a file stands where the
    // path needs a folder.
    if (!file) {
        // The platform refuses folders as access denied.
        if (errno == EISDIR)
            errno = EACCES;
        else if (errno == ENOTDIR)
            errno = ENOENT;
        return nullptr;
    }
    // Opening a folder for reading succeeds on Linux, so it has to be refused here with the same
    // error as for writing.
    if (IsFolder(file)) {
        std::fclose(file);
        errno = EACCES;
        return nullptr;
    }
    return parsed.textRead ? TextModeStream(file) : file;
}

// Returns the error code directly. When the open fails, *file is set to null; a null file pointer
// returns EINVAL without touching errno.
int _wfopen_s(FILE** file, const wchar_t* path, const wchar_t* mode)
{
    if (!file)
        return EINVAL;
    *file = _wfopen(path, mode);
    return *file ? 0 : errno;
}

// Follows symbolic links. On failure it returns -1 with errno set and leaves the buffer as it was.
int _wstat64(const wchar_t* path, struct _stat64* buffer)
{
    if (!path || !*path || !buffer) {
        errno = EINVAL;
        return -1;
    }
    struct stat st = {};
    if (stat(platform::NativePath(path).c_str(), &st) != 0) {
        if (errno == ENOTDIR)
            errno = ENOENT;
        return -1;
    }
    *buffer = {};
    buffer->st_dev = static_cast<unsigned int>(st.st_dev);
    // The field keeps the low 16 bits, so inode 65537 reads as 1 and the number does not identify
    // a file.
    buffer->st_ino = static_cast<unsigned short>(st.st_ino);
    buffer->st_mode = static_cast<unsigned short>(st.st_mode);
    buffer->st_nlink = static_cast<short>(st.st_nlink);
    buffer->st_uid = static_cast<short>(st.st_uid);
    buffer->st_gid = static_cast<short>(st.st_gid);
    buffer->st_rdev = static_cast<unsigned int>(st.st_rdev);
    buffer->st_size = static_cast<__int64>(st.st_size);
    buffer->st_atime = st.st_atime;
    buffer->st_mtime = st.st_mtime;
    // Linux records no creation time; the modification time stands in for it.
    buffer->st_ctime = st.st_mtime;
    return 0;
}

// ---- Time texts ----------------------------------------------------------------------------------------

namespace {

// The platform's limit: 3000-12-31 23:59:59 UTC.
constexpr __time64_t kLastTime = 32535215999LL;

// Writes local time such as "Thu Jan 01 00:00:00 1970" plus a line feed, 25 characters and the
// terminator for four-digit years. A null, negative or too late time gives false with EINVAL.
bool TimeText(const __time64_t* time, char (&out)[64])
{
    if (!time || *time < 0 || *time > kLastTime) {
        errno = EINVAL;
        return false;
    }
    const std::time_t t = static_cast<std::time_t>(*time);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        errno = EINVAL;
        return false;
    }
    // Fixed English names keep the text independent of the current locale.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(out, sizeof out, "%s %s %02d %02d:%02d:%02d %d\n", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return true;
}

} // namespace

__time64_t _time64(__time64_t* time)
{
    const __time64_t now = static_cast<__time64_t>(std::time(nullptr));
    if (time)
        *time = now;
    return now;
}

// The buffer belongs to the thread and is overwritten by its next call; the caller must not free
// it.
char* _ctime64(const __time64_t* time)
{
    thread_local char text[64];
    return TimeText(time, text) ? text : nullptr;
}

// Uses a buffer of its own, so a text from _ctime64 survives this call. The next call on the same
// thread overwrites the result.
wchar_t* _wctime64(const __time64_t* time)
{
    thread_local wchar_t wide[64];
    char text[64];
    if (!TimeText(time, text))
        return nullptr;
    // Looking at the previous character makes the loop copy the terminator too before it stops; i
    // == 0 keeps it from reading text[-1].
    for (size_t i = 0; i == 0 || text[i - 1] != 0; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    return wide;
}

// Widens the time for _wctime64 and shares its buffer. Null is caught here because the value is
// read before that call's own check.
wchar_t* _wctime(const time_t* time)
{
    if (!time) {
        errno = EINVAL;
        return nullptr;
    }
    const __time64_t wide = static_cast<__time64_t>(*time);
    return _wctime64(&wide);
}
