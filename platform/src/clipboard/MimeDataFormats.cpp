// What another program's data (the window system's clipboard, a drag) offers in clipboard formats.
#include "ClipboardFormats.h"
#include "DropFiles.h"

#include <platform/clipboard.h>
#include <platform/textcodec.h>

#include <QMimeData>

#include <algorithm>
#include <cstring>

namespace platform::clipboard {

namespace {

// Zero bytes still give a valid, empty block, so null means only that the allocation failed.
HGLOBAL CopyBytes(const void* bytes, size_t n)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    if (h && n) {
        std::memcpy(GlobalLock(h), bytes, n);
        GlobalUnlock(h);
    }
    return h;
}

// Qt reads a list of URLs as text too; a drag of files offers no text of its own.
bool HasText(const QMimeData* md)
{
    return md->hasFormat(QStringLiteral("text/plain")) || (md->hasText() && !md->hasUrls());
}

} // namespace

std::vector<UINT> FormatsOfMimeData(const QMimeData* md)
{
    std::vector<UINT> list;
    if (!md)
        return list;
    // Drops 0, which stands for a MIME type without a registered format, and formats already
    // listed.
    auto add = [&list](UINT f) {
        if (f && std::find(list.begin(), list.end(), f) == list.end())
            list.push_back(f);
    };
    if (HasText(md)) {
        add(CF_UNICODETEXT);
        add(CF_TEXT);
    }
    // Asks for the files themselves, because data with only web links has URLs but nothing to put
    // in a CF_HDROP block.
    if (!platform::dragdrop::FilesOf(md).empty())
        add(CF_HDROP);
    for (const QString& mime : md->formats())
        add(FormatOfMime(mime));
    return list;
}

HGLOBAL GlobalDataOfMimeData(const QMimeData* md, UINT format)
{
    if (!md)
        return nullptr;
    if (format == CF_TEXT || format == CF_UNICODETEXT) {
        if (!HasText(md))
            return nullptr;
        std::wstring text = md->text().toStdWString();
        // The terminator is copied too: "ab" takes three code units.
        if (format == CF_UNICODETEXT)
            return CopyBytes(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        std::string ansi = platform::AnsiFromWide(text);
        return CopyBytes(ansi.c_str(), ansi.size() + 1);
    }
    if (format == CF_HDROP) {
        // The block has the same layout as a drop's, with a placeholder point.
        std::vector<std::wstring> files = platform::dragdrop::FilesOf(md);
        return files.empty() ? nullptr : platform::dragdrop::MakeDropFiles(POINT{0, 0}, FALSE, files);
    }
    // Registered formats start at 0xC000; the predefined ones below it, other than those handled
    // above, are not converted.
    if (format < 0xC000)
        return nullptr;
    QString mime = MimeOfFormat(format);
    // Tells data that is absent, which gives null, from data that is present but empty, which
    // gives an empty block.
    if (mime.isEmpty() || !md->hasFormat(mime))
        return nullptr;
    QByteArray bytes = md->data(mime);
    return CopyBytes(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace platform::clipboard
