// The clipboard on the window system's clipboard (Qt): what this program sets is published when the
// clipboard is closed; what another program set is read from Qt and converted on demand.
#include "ClipboardFormats.h"

#include "../window/Internal.h"

#include <platform/clipboard.h>
#include <platform/dialogtesting.h>
#include <platform/textcodec.h>
#include <platform/winuser.h>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

// MimeOfFormat puts this before a name that is no MIME type, and FormatOfMime recognises it to get
// the name back.
const char kFormatPrefix[] = "application/x-quiltra-format.";

struct FormatNames
{
    std::map<UINT, std::wstring> byId;
    // Registered formats take IDs from 0xC000 to 0xFFFF; Publish uses the lower bound to tell them
    // from the predefined ones.
    UINT next = 0xC000;
};

FormatNames& Names()
{
    static FormatNames n;
    return n;
}

std::wstring Lower(const std::wstring& s)
{
    std::wstring r = s;
    for (auto& c : r)
        c = static_cast<wchar_t>(std::towlower(c));
    return r;
}

// Shared by all the clipboard functions. Data this program set lives in data and order, and is
// valid to read while current or emptied is true; otherwise reads go to Qt and their results are
// kept in imported.
struct ClipboardState
{
    HWND openBy = nullptr;
    bool open = false;
    bool emptied = false; // EmptyClipboard since OpenClipboard: publish on close
    HWND owner = nullptr;
    std::map<UINT, HGLOBAL> data; // what this program set; null: promised (delayed rendering)
    // Formats in the order they were set, which enumeration has to keep and the map, sorted by ID,
    // would lose.
    std::vector<UINT> order;
    bool current = false; // the Qt clipboard still holds what this program set
    bool publishing = false;
    std::map<UINT, HGLOBAL> imported; // converted from another program's data, freed when it changes
    bool connected = false;
};

// Never destroyed: what the clipboard holds at exit stays reachable from here.
ClipboardState& State()
{
    static auto* s = new ClipboardState;
    return *s;
}

void FreeAll(std::map<UINT, HGLOBAL>& m)
{
    for (auto& [f, h] : m)
        if (h)
            GlobalFree(h);
    m.clear();
}

// Every access to Qt's clipboard goes through here, so the change signal is connected once, on
// first use.
QClipboard* SystemClipboard()
{
    platform::window::EnsureGuiApplication();
    ClipboardState& s = State();
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb && !s.connected) {
        s.connected = true;
        QObject::connect(cb, &QClipboard::dataChanged, [] {
            ClipboardState& st = State();
            // A change signalled while publishing is this program's own and must not mark its data
            // as replaced.
            if (st.publishing)
                return;
            st.current = false;
            if (!st.open)
                FreeAll(st.imported);
        });
    }
    return cb;
}

// Returns a new movable block that the caller owns, or null if allocation fails. With n equal to 0
// nothing is locked or copied.
HGLOBAL Copy(const void* bytes, size_t n)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    if (h && n)
        std::memcpy(GlobalLock(h), bytes, n), GlobalUnlock(h);
    return h;
}

HGLOBAL WideText(const std::wstring& text)
{
    // The terminator is copied too: "ab" takes three units.
    return Copy(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

HGLOBAL AnsiText(const std::wstring& text)
{
    std::string a = platform::AnsiFromWide(text);
    return Copy(a.c_str(), a.size() + 1);
}

// Reads up to the first zero or the end of the block, whichever comes first, so text without a
// terminator does not run past its memory.
std::wstring TextOf(UINT format, HGLOBAL h)
{
    SIZE_T n = GlobalSize(h);
    const void* p = GlobalLock(h);
    if (!p)
        return {};
    std::wstring text;
    if (format == CF_UNICODETEXT) {
        const auto* w = static_cast<const wchar_t*>(p);
        size_t count = n / sizeof(wchar_t);
        size_t len = 0;
        while (len < count && w[len])
            ++len;
        text.assign(w, len);
    } else {
        const char* a = static_cast<const char*>(p);
        size_t len = 0;
        while (len < n && a[len])
            ++len;
        text = platform::WideFromAnsi(std::string_view(a, len));
    }
    GlobalUnlock(h);
    return text;
}

// Hands this program's formats to Qt in the order they were set. Predefined formats other than
// text are not passed on, but stay in data for this program's own reads.
void Publish()
{
    ClipboardState& s = State();
    QClipboard* cb = SystemClipboard();
    if (!cb)
        return;
    auto* md = new QMimeData;
    bool text = false;
    for (UINT f : s.order) {
        HGLOBAL h = s.data[f];
        if (!h && s.owner && IsWindow(s.owner)) {
            // Promised data is rendered now, as the program may go before another one asks.
            SendMessage(s.owner, WM_RENDERFORMAT, f, 0);
            // Read again, because the owner answers WM_RENDERFORMAT by calling SetClipboardData,
            // which replaces the null entry.
            h = s.data[f];
        }
        if (!h)
            continue;
        if ((f == CF_UNICODETEXT || f == CF_TEXT) && !text) {
            md->setText(QString::fromStdWString(TextOf(f, h)));
            // Only Unicode text closes the matter: CF_TEXT set first is overwritten by a later
            // CF_UNICODETEXT, while CF_TEXT after Unicode is skipped.
            text = f == CF_UNICODETEXT;
        } else if (f >= 0xC000) {
            QString mime = platform::clipboard::MimeOfFormat(f);
            // An ID that was never registered has no name and so no MIME type to publish under.
            if (!mime.isEmpty()) {
                const void* p = GlobalLock(h);
                md->setData(mime,
                            QByteArray(static_cast<const char*>(p), static_cast<qsizetype>(GlobalSize(h))));
                GlobalUnlock(h);
            }
        }
    }
    s.publishing = true;
    // Qt takes ownership of md here, so it is not deleted in this function.
    cb->setMimeData(md);
    s.publishing = false;
    s.current = true;
}

// The formats available now, in order.
std::vector<UINT> Available()
{
    ClipboardState& s = State();
    std::vector<UINT> list;
    auto add = [&list](UINT f) {
        for (UINT g : list)
            if (g == f)
                return;
        list.push_back(f);
    };
    // Data set since emptying counts before it is published, so a program sees its own formats
    // while it still has the clipboard open.
    if (s.current || (s.open && s.emptied)) {
        for (UINT f : s.order)
            add(f);
        bool hasText = s.data.count(CF_TEXT) || s.data.count(CF_UNICODETEXT);
        if (hasText) {
            // Either text format implies the other, as GetClipboardData converts on demand. The
            // helper add drops the one already listed.
            add(CF_UNICODETEXT);
            add(CF_TEXT);
        }
        return list;
    }
    QClipboard* cb = SystemClipboard();
    return platform::clipboard::FormatsOfMimeData(cb ? cb->mimeData() : nullptr);
}

} // namespace

// The same name in any case gives the same ID for the life of the process. Zero means a null or
// empty name, or that the IDs up to 0xFFFF are used up.
UINT RegisterClipboardFormat(LPCWSTR name)
{
    if (!name || !*name)
        return 0;
    std::wstring key = Lower(name);
    for (auto& [id, n] : Names().byId)
        if (Lower(n) == key)
            return id;
    if (Names().next > 0xFFFF)
        return 0;
    UINT id = Names().next++;
    Names().byId[id] = name;
    return id;
}

int GetClipboardFormatName(UINT format, LPWSTR buffer, int maxCount)
{
    auto it = Names().byId.find(format);
    if (it == Names().byId.end() || !buffer || maxCount <= 0)
        return 0;
    // One place is kept for the terminator: "Rich Text" with maxCount 5 is cut to "Rich" and
    // returns 4.
    size_t n = std::min<size_t>(it->second.size(), static_cast<size_t>(maxCount) - 1);
    std::wmemcpy(buffer, it->second.c_str(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

namespace platform::clipboard {

QString MimeOfFormat(UINT format)
{
    auto it = Names().byId.find(format);
    if (it == Names().byId.end())
        return QString();
    QString name = QString::fromStdWString(it->second);
    // A type names itself: a slash between two words without blanks.
    qsizetype slash = name.indexOf(QLatin1Char('/'));
    // "Text/HTML" passes and becomes "text/html"; "My Format" has no slash and becomes the prefix
    // followed by "My%20Format".
    if (slash > 0 && slash < name.size() - 1 && name.indexOf(QLatin1Char('/'), slash + 1) < 0 &&
        !name.contains(QLatin1Char(' ')))
        return name.toLower();
    return QString::fromLatin1(kFormatPrefix) + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

UINT FormatOfMime(const QString& mime)
{
    if (mime.startsWith(QString::fromLatin1(kFormatPrefix))) {
        QString name = QUrl::fromPercentEncoding(
            mime.mid(static_cast<qsizetype>(std::strlen(kFormatPrefix))).toLatin1());
        // A prefixed type carries its name, so a format this process has not met yet is registered
        // on the spot.
        return RegisterClipboardFormat(name.toStdWString().c_str());
    }
    std::wstring key = Lower(mime.toStdWString());
    for (auto& [id, n] : Names().byId)
        if (Lower(n) == key && MimeOfFormat(id).compare(mime, Qt::CaseInsensitive) == 0)
            return id;
    return 0;
}

} // namespace platform::clipboard

BOOL OpenClipboard(HWND owner)
{
    ClipboardState& s = State();
    // Refused only while a different window has the clipboard open.
    if (s.open && s.openBy != owner)
        return FALSE;
    s.open = true;
    s.openBy = owner;
    s.emptied = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    // Publishing comes before open is cleared, because an owner rendering promised data calls
    // SetClipboardData, which fails on a closed clipboard.
    if (s.emptied)
        Publish();
    s.open = false;
    s.openBy = nullptr;
    s.emptied = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    // The former owner is told before its data is freed. A window that empties its own clipboard
    // gets no message.
    if (s.owner && s.owner != s.openBy && IsWindow(s.owner))
        SendMessage(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
    FreeAll(s.data);
    FreeAll(s.imported);
    s.order.clear();
    // Ownership passes to the window that opened the clipboard, which is the one later asked to
    // render promised formats.
    s.owner = s.openBy;
    s.emptied = true;
    s.current = false;
    return TRUE;
}

// On success the clipboard owns the handle and frees it when it is replaced or emptied, so the
// caller must not. Null data is a promise to render later, and for that the result is null as
// well.
HANDLE SetClipboardData(UINT format, HANDLE data)
{
    ClipboardState& s = State();
    if (!s.open || !format)
        return nullptr;
    if (data && GlobalSize(data) == 0 && !GlobalHandle(data))
        return nullptr;
    if (!s.emptied) {
        // Setting without emptying first adds to what this program set before.
        if (!s.current)
            FreeAll(s.data), s.order.clear();
        s.emptied = true;
    }
    auto it = s.data.find(format);
    if (it != s.data.end()) {
        // Setting the same handle again must not free it, as it stays in use.
        if (it->second && it->second != data)
            GlobalFree(it->second);
    } else {
        s.order.push_back(format);
    }
    s.data[format] = data;
    return data;
}

// The handle returned still belongs to the clipboard, and the caller must not free it. Own data is
// looked up first, then text converted from the other text format, then what another program set.
HANDLE GetClipboardData(UINT format)
{
    ClipboardState& s = State();
    if (!s.open)
        return nullptr;
    if (s.current || s.emptied) {
        auto it = s.data.find(format);
        if (it != s.data.end()) {
            if (!it->second && s.owner && IsWindow(s.owner))
                SendMessage(s.owner, WM_RENDERFORMAT, format, 0);
            // Looked up afresh, since the owner may have just filled in the promised entry.
            return s.data[format];
        }
        // Text in the other code unit size, made once and kept with the data.
        if (format == CF_TEXT || format == CF_UNICODETEXT) {
            UINT other = format == CF_TEXT ? CF_UNICODETEXT : CF_TEXT;
            auto o = s.data.find(other);
            // Text that is only promised in the other format is not rendered for the conversion;
            // the result is null.
            if (o == s.data.end() || !o->second)
                return nullptr;
            auto im = s.imported.find(format);
            if (im != s.imported.end())
                return im->second;
            std::wstring text = TextOf(other, o->second);
            HGLOBAL h = format == CF_TEXT ? AnsiText(text) : WideText(text);
            s.imported[format] = h;
            return h;
        }
        return nullptr;
    }
    // A format converted before is served from imported, so repeated calls give the same handle.
    auto im = s.imported.find(format);
    if (im != s.imported.end())
        return im->second;
    QClipboard* cb = SystemClipboard();
    const QMimeData* md = cb ? cb->mimeData() : nullptr;
    if (!md)
        return nullptr;
    HGLOBAL h = platform::clipboard::GlobalDataOfMimeData(md, format);
    if (h)
        s.imported[format] = h;
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    for (UINT f : Available())
        if (f == format)
            return TRUE;
    return FALSE;
}

// Zero starts the walk and each result is passed in to get the next. If only CF_UNICODETEXT (13)
// was set, the calls give 13, then 1 for CF_TEXT, then 0. An unlisted format also gives 0.
UINT EnumClipboardFormats(UINT format)
{
    std::vector<UINT> list = Available();
    if (format == 0)
        return list.empty() ? 0 : list.front();
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i] == format)
            return list[i + 1];
    return 0;
}

int CountClipboardFormats()
{
    return static_cast<int>(Available().size());
}

HWND GetClipboardOwner()
{
    ClipboardState& s = State();
    // Null once another program's data has replaced this one's.
    return s.current || s.emptied ? s.owner : nullptr;
}

HWND GetOpenClipboardWindow()
{
    ClipboardState& s = State();
    // Null can also mean that the clipboard was opened without a window.
    return s.open ? s.openBy : nullptr;
}

namespace platform::testing {

// Reads straight from Qt, past the state above, so a test sees what other programs would see.
std::wstring SystemClipboardText()
{
    QClipboard* cb = SystemClipboard();
    const QMimeData* md = cb ? cb->mimeData() : nullptr;
    return md && md->hasText() ? md->text().toStdWString() : std::wstring();
}

std::vector<BYTE> SystemClipboardData(const std::string& mimeType)
{
    QClipboard* cb = SystemClipboard();
    const QMimeData* md = cb ? cb->mimeData() : nullptr;
    if (!md)
        return {};
    QByteArray bytes = md->data(QString::fromStdString(mimeType));
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// Stands in for another program: publishing stays false, so the change signal marks this program's
// own data as no longer current. Text and typed data can be set together, and empty text or an
// empty type leaves that part out.
void SetSystemClipboard(const std::wstring& text, const std::string& mimeType, const std::vector<BYTE>& data)
{
    QClipboard* cb = SystemClipboard();
    if (!cb)
        return;
    auto* md = new QMimeData;
    if (!text.empty())
        md->setText(QString::fromStdWString(text));
    if (!mimeType.empty())
        md->setData(QString::fromStdString(mimeType), QByteArray(reinterpret_cast<const char*>(data.data()),
                                                                 static_cast<qsizetype>(data.size())));
    cb->setMimeData(md);
}

} // namespace platform::testing
