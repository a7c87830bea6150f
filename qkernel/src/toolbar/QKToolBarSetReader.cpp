// Toolbar set description, one statement per line:
//
//   quiltra-toolbarset 1          first statement: the format and its version
//   toolbar <name>                starts a toolbar ("@t@Separator@" separates toolbars of a group)
//     group <text>                required: the group (one carrier bar per group)
//     title <text>                tool tip and status prompt of the carrier button
//     id <1..2147483647>          identifier; default: the toolbar's position in the set, from 1
//     in-use <0|1>                default 1; only toolbars in use are shown
//     rows <0..128>               popup layout, 0 (default) when free
//     columns <0..128>
//     enabled <0|1>, visible <0|1>    default 1
//     strip, strip-hot, strip-disabled <file>    button image strips, one image per real button
//     icon, icon-hot, icon-disabled <file>       the carrier button's image
//     button <name>               starts a button ("@b@Separator@", "@b@Empty@" are the markers)
//       tip <text>                tool tip and status prompt
//       mathml <fragment>         the MathML the button inserts, on one line
//       image <file>              a picture of the button's own
//       enabled <0|1>, visible <0|1>    default 1
//
// The text is UTF-8 (a byte order mark is skipped), lines end with LF or CR LF. Blanks and tabs around
// a statement are ignored, so indentation is free; blank lines and lines whose first character is '#'
// are skipped. A statement is a keyword, then blanks, then its value up to the end of the line; every
// keyword needs a value. A toolbar's own statements come before its first button; "enabled" and
// "visible" after a button belong to that button. Each statement may appear once per toolbar or button.
// File names are relative to the images folder ('\' or '/' between folders, no ".."). Numbers are
// plain decimal digits. A toolbar holds at most 128 buttons and a set at most 128 toolbars, which is
// what the palette command ranges can address. Reading is strict: every problem is reported with its
// line and the description as a whole is refused; a toolbar over the limit ends the reading there.

#include "QKToolBarSetReader.h"

#include <platform/paths.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

const long kMaxToolBars = 128;
const long kMaxButtons = 128;
const wchar_t kHeader[] = L"quiltra-toolbarset";
const wchar_t kToolBarSeparator[] = L"@t@Separator@";

enum class Scope
{
    toolbar,
    button,
    either // the button's when a button is open, else the toolbar's
};

enum class Kind
{
    text,
    file,
    number,
    flag
};

enum class Slot
{
    group,
    title,
    id,
    inUse,
    rows,
    columns,
    enabled,
    visible,
    strip,
    stripHot,
    stripDisabled,
    icon,
    iconHot,
    iconDisabled,
    tip,
    mathml,
    image
};

// The value as it appears in a message: quoted, and cut when long.
std::wstring quotedValue(const std::wstring& value)
{
    const size_t kMax = 60;
    if (value.size() <= kMax)
        return L"\"" + value + L"\"";
    return L"\"" + value.substr(0, kMax) + L"...\"";
}

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring trimmed(const std::wstring& text)
{
    size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no control characters but tab.
bool decodeLine(std::string_view bytes, std::wstring& out)
{
    out.clear();
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        char32_t cp;
        size_t extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        if (i + extra >= bytes.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if ((cp < 0x20 && cp != U'\t') || cp == 0x7F)
            return false;
        out.push_back(static_cast<wchar_t>(cp));
        i += extra + 1;
    }
    return true;
}

bool parseNumber(const std::wstring& text, long& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    long long v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        v = v * 10 + (c - L'0');
    }
    if (v > 2147483647LL)
        return false;
    value = static_cast<long>(v);
    return true;
}

bool isRelativeFile(const std::wstring& file)
{
    if (file.empty() || file[0] == L'\\' || file[0] == L'/' || file.find(L':') != std::wstring::npos)
        return false;
    size_t start = 0;
    while (start <= file.size()) {
        size_t end = file.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = file.size();
        std::wstring part = file.substr(start, end - start);
        if (part == L".." || part.empty())
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

struct QKToolBarSetKeyword
{
    const wchar_t* name;
    Scope scope;
    Kind kind;
    Slot slot;
    long min;
    long max;
};

static const QKToolBarSetKeyword kKeywords[] = {
    {L"group", Scope::toolbar, Kind::text, Slot::group, 0, 0},
    {L"title", Scope::toolbar, Kind::text, Slot::title, 0, 0},
    {L"id", Scope::toolbar, Kind::number, Slot::id, 1, 2147483647},
    {L"in-use", Scope::toolbar, Kind::flag, Slot::inUse, 0, 1},
    {L"rows", Scope::toolbar, Kind::number, Slot::rows, 0, 128},
    {L"columns", Scope::toolbar, Kind::number, Slot::columns, 0, 128},
    {L"enabled", Scope::either, Kind::flag, Slot::enabled, 0, 1},
    {L"visible", Scope::either, Kind::flag, Slot::visible, 0, 1},
    {L"strip", Scope::toolbar, Kind::file, Slot::strip, 0, 0},
    {L"strip-hot", Scope::toolbar, Kind::file, Slot::stripHot, 0, 0},
    {L"strip-disabled", Scope::toolbar, Kind::file, Slot::stripDisabled, 0, 0},
    {L"icon", Scope::toolbar, Kind::file, Slot::icon, 0, 0},
    {L"icon-hot", Scope::toolbar, Kind::file, Slot::iconHot, 0, 0},
    {L"icon-disabled", Scope::toolbar, Kind::file, Slot::iconDisabled, 0, 0},
    {L"tip", Scope::button, Kind::text, Slot::tip, 0, 0},
    {L"mathml", Scope::button, Kind::text, Slot::mathml, 0, 0},
    {L"image", Scope::button, Kind::file, Slot::image, 0, 0},
};

static const QKToolBarSetKeyword* findKeyword(const std::wstring& name)
{
    for (const auto& keyword : kKeywords) {
        if (name == keyword.name)
            return &keyword;
    }
    return nullptr;
}

QKToolBarSetReader::QKToolBarSetReader(std::wstring source, const wchar_t* imagesFolder,
                                       DRMessageManager& messages, long level)
    : m_source(std::move(source)), m_imagesFolder(imagesFolder ? imagesFolder : L""),
      m_checkImages(imagesFolder != nullptr), m_messages(messages), m_level(level),
      m_firstMessage(messages.getCount())
{
}

void QKToolBarSetReader::report(long line, const std::wstring& text, const std::wstring& argument)
{
    // Values from the description go in the argument, never into the text, which holds the %s for it.
    m_messages.AddLine(m_level, text.c_str(), m_source.c_str(), line, argument.c_str(), -1);
}

bool QKToolBarSetReader::ReadFile(QKToolBarSet& out)
{
    std::error_code error;
    const std::filesystem::path path(platform::NativePath(m_source));
    if (m_source.empty() || !std::filesystem::is_regular_file(path, error)) {
        report(-1, L"can't open file");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        report(-1, L"can't open file");
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        report(-1, L"can't read file");
        return false;
    }
    return Read(bytes, out);
}

bool QKToolBarSetReader::Read(std::string_view text, QKToolBarSet& out)
{
    m_set = &out;
    m_set->clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    bool headerSeen = false;
    long line = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view bytes = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.remove_suffix(1);

        std::wstring decoded;
        if (!decodeLine(bytes, decoded)) {
            report(line, L"the line is not UTF-8 text or holds control characters");
            continue;
        }
        std::wstring statement = trimmed(decoded);
        if (statement.empty() || statement[0] == L'#')
            continue;
        size_t blank = 0;
        while (blank < statement.size() && !isBlank(statement[blank]))
            ++blank;
        std::wstring keyword = statement.substr(0, blank);
        std::wstring value = trimmed(statement.substr(blank));

        if (!headerSeen) {
            // Anything else is not a description at all: stop rather than report every line of it.
            if (keyword != kHeader) {
                report(line, L"a toolbar set description begins with \"quiltra-toolbarset 1\"");
                return false;
            }
            if (value != L"1") {
                report(line, L"unknown description version %s", quotedValue(value));
                return false;
            }
            headerSeen = true;
            continue;
        }
        readLine(line, keyword, value);
        if (m_tooManyToolBars)
            return false;
    }
    const long lastLine = line > 0 ? line : 1;
    if (!headerSeen) {
        report(lastLine, L"the description is empty; it begins with \"quiltra-toolbarset 1\"");
        return false;
    }
    finishToolBar();
    if (m_set->getToolBarCount() == 0)
        report(lastLine, L"the description holds no toolbar");
    assignIdentifiers();
    return m_messages.getCount() == m_firstMessage;
}

bool QKToolBarSetReader::readLine(long line, const std::wstring& keyword, const std::wstring& value)
{
    if (keyword == kHeader) {
        report(line, L"\"quiltra-toolbarset\" belongs on the first line only");
        return false;
    }
    if (keyword == L"toolbar") {
        startToolBar(line, value);
        return true;
    }
    if (keyword == L"button") {
        startButton(line, value);
        return true;
    }
    const QKToolBarSetKeyword* known = findKeyword(keyword);
    if (!known) {
        report(line, L"unknown keyword %s", quotedValue(keyword));
        return false;
    }
    if (!m_toolbar) {
        report(line, L"\"" + keyword + L"\" stands before the first toolbar");
        return false;
    }
    if (known->scope == Scope::button && !m_button) {
        report(line, L"\"" + keyword + L"\" belongs to a button and needs a \"button\" line before it");
        return false;
    }
    if (known->scope == Scope::toolbar && m_button) {
        report(line, L"\"" + keyword + L"\" belongs to the toolbar and must come before its first button");
        return false;
    }
    std::vector<std::wstring>& given = m_button ? m_buttonFields : m_toolbarFields;
    for (const std::wstring& field : given) {
        if (field == keyword) {
            report(line, L"\"" + keyword + L"\" is given twice");
            return false;
        }
    }
    given.push_back(keyword);
    if (value.empty()) {
        report(line, L"\"" + keyword + L"\" needs a value");
        return false;
    }
    setField(line, *known, value);
    return true;
}

void QKToolBarSetReader::startToolBar(long line, const std::wstring& name)
{
    finishToolBar();
    if (name.empty())
        report(line, L"\"toolbar\" needs a name");
    if (m_set->getToolBarCount() == kMaxToolBars) {
        // The set is refused anyway; what follows would only cost time.
        report(line, L"a toolbar set holds at most 128 toolbars");
        m_tooManyToolBars = true;
        return;
    }
    // The toolbar is kept even after a problem, so that its statements are still checked.
    m_toolbar = m_set->addToolBar(QKToolBar(name));
    m_button = nullptr;
    m_toolbarLine = line;
    m_hasGroup = false;
    m_buttonsReported = false;
    m_toolbarFields.clear();
    m_buttonFields.clear();
    m_idLines.push_back(0);
    m_toolbarLines.push_back(line);
}

void QKToolBarSetReader::startButton(long line, const std::wstring& name)
{
    if (!m_toolbar) {
        report(line, L"\"button\" stands before the first toolbar");
        return;
    }
    if (name.empty())
        report(line, L"\"button\" needs a name");
    if (m_toolbar->getName() == kToolBarSeparator && m_toolbar->getButtonCount() == 0)
        report(line, L"a toolbar separator has no buttons");
    if (m_toolbar->getButtonCount() == kMaxButtons && !m_buttonsReported) {
        report(line, L"a toolbar holds at most 128 buttons");
        m_buttonsReported = true;
    }
    m_button = m_toolbar->addButton(QKToolBarButton(name));
    m_buttonFields.clear();
}

void QKToolBarSetReader::finishToolBar()
{
    if (m_toolbar && !m_hasGroup)
        report(m_toolbarLine, L"toolbar %s has no \"group\"", quotedValue(m_toolbar->getName()));
    m_toolbar = nullptr;
    m_button = nullptr;
}

bool QKToolBarSetReader::checkFile(long line, const std::wstring& keyword, const std::wstring& file)
{
    if (!isRelativeFile(file)) {
        report(line, L"\"" + keyword + L"\" names %s; picture files are named relative to the images folder",
               quotedValue(file));
        return false;
    }
    if (m_checkImages) {
        // Joined as the toolbars' users join them: the folder ends with its separator.
        std::error_code error;
        if (!std::filesystem::is_regular_file(platform::NativePath(m_imagesFolder + file), error)) {
            report(line, L"picture file %s is not in the images folder", quotedValue(file));
            return false;
        }
    }
    return true;
}

void QKToolBarSetReader::setField(long line, const QKToolBarSetKeyword& keyword, const std::wstring& value)
{
    long number = 0;
    switch (keyword.kind) {
    case Kind::number:
        if (!parseNumber(value, number)) {
            report(line, L"\"" + std::wstring(keyword.name) + L"\" takes a number, not %s",
                   quotedValue(value));
            return;
        }
        if (number < keyword.min || number > keyword.max) {
            report(line,
                   L"\"" + std::wstring(keyword.name) + L"\" lies between " + std::to_wstring(keyword.min) +
                       L" and " + std::to_wstring(keyword.max) + L", not %s",
                   value);
            return;
        }
        break;
    case Kind::flag:
        if (value != L"0" && value != L"1") {
            report(line, L"\"" + std::wstring(keyword.name) + L"\" takes 0 or 1, not %s", quotedValue(value));
            return;
        }
        number = value == L"1" ? 1 : 0;
        break;
    case Kind::file:
        if (!checkFile(line, keyword.name, value))
            return;
        break;
    case Kind::text:
        break;
    }

    QKToolBar& toolbar = *m_toolbar;
    switch (keyword.slot) {
    case Slot::group:
        toolbar.setGroup(value);
        m_hasGroup = true;
        break;
    case Slot::title:
        toolbar.setTitle(value);
        break;
    case Slot::id:
        toolbar.setID(number);
        m_idLines.back() = line;
        break;
    case Slot::inUse:
        toolbar.setInUse(number);
        break;
    case Slot::rows:
        toolbar.setRows(number);
        break;
    case Slot::columns:
        toolbar.setColumns(number);
        break;
    case Slot::enabled:
        if (m_button)
            m_button->setEnabled(static_cast<BYTE>(number));
        else
            toolbar.setEnabled(static_cast<BYTE>(number));
        break;
    case Slot::visible:
        if (m_button)
            m_button->setVisible(static_cast<BYTE>(number));
        else
            toolbar.setVisible(static_cast<BYTE>(number));
        break;
    case Slot::strip:
        toolbar.setStripFile(QKToolBar::lookNormal, value);
        break;
    case Slot::stripHot:
        toolbar.setStripFile(QKToolBar::lookHot, value);
        break;
    case Slot::stripDisabled:
        toolbar.setStripFile(QKToolBar::lookDisabled, value);
        break;
    case Slot::icon:
        toolbar.setIconFile(QKToolBar::lookNormal, value);
        break;
    case Slot::iconHot:
        toolbar.setIconFile(QKToolBar::lookHot, value);
        break;
    case Slot::iconDisabled:
        toolbar.setIconFile(QKToolBar::lookDisabled, value);
        break;
    case Slot::tip:
        m_button->setTip(value);
        break;
    case Slot::mathml:
        m_button->setMathML(value);
        break;
    case Slot::image:
        m_button->setImageFile(value);
        break;
    }
}

void QKToolBarSetReader::assignIdentifiers()
{
    const long count = m_set->getToolBarCount();
    for (long i = 0; i < count; ++i) {
        if (m_idLines[i] == 0)
            m_set->getToolBar(i)->setID(i + 1);
    }
    // The pick is told by identifier, so two toolbars must never share one.
    for (long i = 1; i < count; ++i) {
        const long id = m_set->getToolBar(i)->getID();
        for (long k = 0; k < i; ++k) {
            if (m_set->getToolBar(k)->getID() == id) {
                const long line = m_idLines[i] ? m_idLines[i] : m_toolbarLines[i];
                const long firstLine = m_idLines[k] ? m_idLines[k] : m_toolbarLines[k];
                report(line, L"toolbar identifier " + std::to_wstring(id) + L" is already used on line " +
                                 std::to_wstring(firstLine));
                break;
            }
        }
    }
}
