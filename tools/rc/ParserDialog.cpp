// DIALOG and DIALOGEX templates, coordinates in dialog units as written.
// DIALOG: { DWORD style, DWORD extended style, WORD items, short x, y, cx, cy, menu, class, title,
// [DS_SETFONT: WORD points, face] }, each item aligned to 4: { DWORD style, DWORD extended style,
// short x, y, cx, cy, WORD id, class, title, WORD extra bytes }.
// DIALOGEX: { WORD 1, WORD 0xFFFF, DWORD help id, DWORD extended style, DWORD style, WORD items,
// short x, y, cx, cy, menu, class, title, [font: WORD points, WORD weight, BYTE italic, BYTE charset,
// face] }, items { DWORD help id, DWORD extended style, DWORD style, short x, y, cx, cy, DWORD id,
// class, title, WORD extra bytes, extra bytes }.
// Menu, class and title are 0 (none), 0xFFFF and a number, or zero-terminated UTF-16 text.

#include "Parser.h"

#include "RcError.h"
#include "Symbols.h"

#include <platform/textcodec.h>

namespace rc {

namespace {

// Parses one dialog statement and writes it as a single binary template. Dialog first reads the
// position and the options, then collects each control into an Item, and only then writes, because
// the header holds the item count and style bits that depend on which options appeared. The
// anonymous-namespace helpers turn class names into atoms and write the fields that can be empty,
// a number or text. Both template forms share the parsing and part ways in field order and width
// when written. Input that doesn't fit ends in Fail, before Add is reached.
constexpr std::uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                        WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000,
                        WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, DS_SETFONT = 0x40;

// Holds one of three states: nothing (the default), a number, or text. Write tests isOrdinal
// first, so an ordinal must be built through Ordinal, which also clears `empty`.
struct NameOrOrdinal
{
    bool isOrdinal = false;
    std::uint16_t ordinal = 0;
    std::wstring text;
    bool empty = true;
};

// Produces one zero word for nothing, two words for an ordinal (0xFFFF, 0x0080 for a button
// class), and otherwise the text itself.
void Write(ByteWriter& out, const NameOrOrdinal& value)
{
    if (value.isOrdinal) {
        out.Word(0xFFFF);
        out.Word(value.ordinal);
    } else if (value.empty) {
        out.Word(0);
    } else {
        out.Text(value.text);
    }
}

NameOrOrdinal Ordinal(std::uint16_t n)
{
    NameOrOrdinal v;
    v.isOrdinal = true;
    v.ordinal = n;
    v.empty = false;
    return v;
}

// An empty string counts as "none", so CAPTION "" is written as the single zero word.
NameOrOrdinal Text(const std::wstring& text)
{
    NameOrOrdinal v;
    v.text = text;
    v.empty = text.empty();
    return v;
}

// The predefined window classes by their atom.
bool ClassAtom(std::wstring name, std::uint16_t& atom)
{
    // Folds ASCII letters only, in the by-value copy, so the caller's spelling survives for use as
    // a class text.
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - 32 : c);
    static const std::pair<const wchar_t*, std::uint16_t> atoms[] = {
        {L"BUTTON", 0x80},  {L"EDIT", 0x81},      {L"STATIC", 0x82},
        {L"LISTBOX", 0x83}, {L"SCROLLBAR", 0x84}, {L"COMBOBOX", 0x85},
    };
    for (const auto& [text, value] : atoms) {
        if (name == text) {
            atom = value;
            return true;
        }
    }
    // `atom` is left unassigned here, so callers must test the result before using it.
    return false;
}

struct ControlKind
{
    const wchar_t* keyword;
    bool hasText;
    std::uint16_t atom;
    std::uint32_t style; // besides WS_CHILD | WS_VISIBLE
};

// Styles here are joined with WS_CHILD | WS_VISIBLE later: DEFPUSHBUTTON's 0x00010001 becomes
// 0x50010001. Entries without text go straight from the keyword to the id.
const ControlKind kControls[] = {
    {L"LTEXT", true, 0x82, 0x0 | WS_GROUP},
    {L"RTEXT", true, 0x82, 0x2 | WS_GROUP},
    {L"CTEXT", true, 0x82, 0x1 | WS_GROUP},
    {L"PUSHBUTTON", true, 0x80, 0x0 | WS_TABSTOP},
    {L"DEFPUSHBUTTON", true, 0x80, 0x1 | WS_TABSTOP},
    {L"PUSHBOX", true, 0x80, 0xA | WS_TABSTOP},
    {L"CHECKBOX", true, 0x80, 0x2 | WS_TABSTOP},
    {L"AUTOCHECKBOX", true, 0x80, 0x3 | WS_TABSTOP},
    {L"STATE3", true, 0x80, 0x5 | WS_TABSTOP},
    {L"AUTO3STATE", true, 0x80, 0x6 | WS_TABSTOP},
    {L"RADIOBUTTON", true, 0x80, 0x4},
    {L"AUTORADIOBUTTON", true, 0x80, 0x9},
    {L"GROUPBOX", true, 0x80, 0x7},
    {L"EDITTEXT", false, 0x81, WS_BORDER | WS_TABSTOP},
    {L"COMBOBOX", false, 0x85, 0x1 | WS_TABSTOP},
    {L"LISTBOX", false, 0x83, 0x1 | WS_BORDER},
    {L"SCROLLBAR", false, 0x84, 0x0},
    {L"ICON", true, 0x82, 0x3},
};

struct Item
{
    std::uint32_t style = 0, exStyle = 0, helpId = 0;
    // Kept wide while parsing; fitsShort checks the range before a value is stored, so writing 16
    // bits loses nothing.
    long long x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;
    NameOrOrdinal cls, title;
    std::vector<std::uint8_t> extra;
};

} // namespace

void Parser::Dialog(const Token& statement, const ResourceId& name, std::uint16_t language, bool extended)
{
    // Accepts the signed 16-bit range of the template's coordinate fields. Callers take the token
    // before Number() consumes it, so that an error points at the value itself.
    auto fitsShort = [&](long long v, const Token& at) {
        if (v < -32768 || v > 32767)
            Fail(at, "coordinate " + std::to_string(v) + " does not fit the template");
        return v;
    };
    long long coords[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            ExpectComma();
        const Token& at = Peek();
        coords[i] = fitsShort(Number(), at);
    }
    std::uint32_t helpId = 0;
    // Only the extended form has a help id after the size; it stays 0 if left out.
    if (extended && AcceptComma())
        helpId = static_cast<std::uint32_t>(Number());

    bool styleGiven = false, captionGiven = false, fontGiven = false;
    // This style applies only when no STYLE option is given, since STYLE starts from 0 and
    // replaces it whole.
    std::uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU, exStyle = 0;
    NameOrOrdinal menu, cls, caption;
    // Weight, italic and charset keep these values when FONT stops after the face name.
    long long points = 0, weight = 0, italic = 0, charset = 1;
    std::wstring face;
    // Options may come in any order, and a repeated STYLE or CAPTION overwrites the earlier one.
    // The loop stops with BEGIN still unread.
    while (!AtBegin()) {
        if (AtEnd())
            Fail(statement, "expected BEGIN of the dialog's controls");
        const Token& option = Next();
        if (IsKeyword(option, L"STYLE")) {
            style = Style(0);
            styleGiven = true;
        } else if (IsKeyword(option, L"EXSTYLE")) {
            exStyle = Style(0);
        } else if (IsKeyword(option, L"CAPTION")) {
            caption = Text(String());
            captionGiven = true;
        } else if (IsKeyword(option, L"FONT")) {
            points = Number();
            ExpectComma();
            face = String();
            fontGiven = true;
            // The extended font values are positional: a charset can be given only after weight
            // and italic, hence the nesting.
            if (extended && AcceptComma()) {
                weight = Number();
                if (AcceptComma()) {
                    italic = Number();
                    if (AcceptComma())
                        charset = Number();
                }
            }
        } else if (IsKeyword(option, L"MENU")) {
            ResourceId id = NameOrNumber();
            menu = id.isNumber ? Ordinal(id.number) : Text(id.text);
        } else if (IsKeyword(option, L"CLASS")) {
            if (Peek().kind == TokenKind::String)
                cls = Text(String());
            else
                cls = Ordinal(static_cast<std::uint16_t>(Number()));
        } else if (IsKeyword(option, L"LANGUAGE")) {
            long long primary = Number();
            ExpectComma();
            long long sub = Number();
            // The sublanguage sits above the 10 bits of the primary language: primary 9 and sub 1
            // give 0x0409. Only the local parameter changes, so m_language stays as it was for
            // later statements.
            language = static_cast<std::uint16_t>((sub << 10) | primary);
        } else if (IsKeyword(option, L"CHARACTERISTICS") || IsKeyword(option, L"VERSION")) {
            // The value is read and dropped; left unread, it would be taken for the next option.
            Number();
        } else {
            Fail(option, "unknown keyword " + Describe(option) + " in a dialog's options");
        }
    }
    (void)styleGiven;
    // Added after the loop so that a STYLE following CAPTION or FONT can't wipe these bits. STYLE
    // 0x80000000 with a caption ends as 0x80C00000.
    if (captionGiven)
        style |= WS_CAPTION;
    if (fontGiven)
        style |= DS_SETFONT;
    const Token begin = Next();

    std::vector<Item> items;
    while (!AcceptEnd()) {
        if (AtEnd())
            Fail(begin, "BEGIN without matching END");
        const Token keyword = Next();
        Item item;
        // A quoted string is literal text. A bare identifier that isn't a known number is taken as
        // a name and upper-cased, so myicon becomes MYICON. Everything else goes through Number()
        // and is cut to 16 bits.
        auto textOrOrdinal = [&]() {
            const Token& t = Peek();
            if (t.kind == TokenKind::String)
                return Text(String());
            if (t.kind == TokenKind::Identifier && !BuiltinNumbers().count(t.text)) {
                std::wstring upper = Next().text;
                for (wchar_t& c : upper)
                    c = static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - 32 : c);
                return Text(upper);
            }
            return Ordinal(static_cast<std::uint16_t>(Number()));
        };
        // With sizeOptional, the comma before cx decides whether a size follows. If it is missing,
        // cx and cy stay 0 and the result is false; if present, it has already been consumed, so
        // ExpectComma is skipped for that field.
        auto coordinates = [&](bool sizeOptional) {
            std::vector<long long*> fields = {&item.x, &item.y, &item.cx, &item.cy};
            for (size_t i = 0; i < fields.size(); ++i) {
                if (sizeOptional && i == 2 && !AcceptComma())
                    return false;
                if (i > 0 && !(sizeOptional && i == 2))
                    ExpectComma();
                const Token& at = Peek();
                *fields[i] = fitsShort(Number(), at);
            }
            return true;
        };
        // Reads the optional end of a control: style, extended style, then help id in the extended
        // form. Passing the defaults to Style lets "NOT term" take away a bit such as WS_VISIBLE.
        auto tail = [&](std::uint32_t defaults, bool withStyle) {
            item.style = defaults;
            if (withStyle && AcceptComma())
                item.style = Style(defaults);
            if (AcceptComma()) {
                item.exStyle = Style(0);
                if (extended && AcceptComma())
                    item.helpId = static_cast<std::uint32_t>(Number());
            }
        };

        // CONTROL names its class and style itself, in the order text, id, class, style,
        // coordinates, extended style.
        if (IsKeyword(keyword, L"CONTROL")) {
            item.title = textOrOrdinal();
            ExpectComma();
            item.id = static_cast<std::uint32_t>(Number());
            ExpectComma();
            const Token& classToken = Peek();
            std::wstring className;
            if (classToken.kind == TokenKind::String) {
                className = String();
            } else if (classToken.kind == TokenKind::Identifier) {
                Next();
                // An unquoted class must be a known text constant or one of the predefined
                // classes. A quoted one may be anything, as the program may register it.
                auto text = BuiltinTexts().find(classToken.text);
                className = text != BuiltinTexts().end() ? text->second : classToken.text;
                std::uint16_t atom;
                if (text == BuiltinTexts().end() && !ClassAtom(className, atom))
                    Fail(classToken, "unknown window class " + Describe(classToken));
            } else {
                Fail(classToken, "expected a window class, found " + Describe(classToken));
            }
            std::uint16_t atom;
            // Quoted predefined names also end up as atoms, whatever their case: "button" is
            // written as 0x80.
            item.cls = ClassAtom(className, atom) ? Ordinal(atom) : Text(className);
            ExpectComma();
            item.style = Style(WS_CHILD | WS_VISIBLE);
            ExpectComma();
            coordinates(false);
            // The style was read before the coordinates, so it is handed back as the default to
            // keep tail from replacing it.
            tail(item.style, false);
        } else {
            const ControlKind* kind = nullptr;
            for (const ControlKind& k : kControls) {
                if (IsKeyword(keyword, k.keyword))
                    kind = &k;
            }
            if (!kind)
                Fail(keyword, "unknown keyword " + Describe(keyword) + " in a dialog's controls");
            if (kind->hasText) {
                item.title = textOrOrdinal();
                ExpectComma();
            }
            item.id = static_cast<std::uint32_t>(Number());
            ExpectComma();
            bool isIcon = IsKeyword(keyword, L"ICON");
            bool sized = coordinates(isIcon);
            item.cls = Ordinal(kind->atom);
            // A combo box's own kind (drop-down, drop-down list) replaces the simple one it has by default.
            constexpr std::uint32_t kComboKind = 0x3;
            const bool combo = kind->atom == 0x85;
            std::uint32_t defaults = WS_CHILD | WS_VISIBLE | kind->style;
            // Otherwise the kinds would mix: the table's 0x1 joined with a given 0x2 would make
            // 0x3. If no kind was given, the table's 0x1 is put back after tail.
            if (combo)
                defaults &= ~kComboKind;
            tail(defaults, !isIcon || sized);
            if (combo && !(item.style & kComboKind))
                item.style |= kind->style & kComboKind;
        }
        if (AtBegin()) {
            // Creation data of the control.
            const Token dataBegin = Next();
            ByteWriter data;
            while (!AcceptEnd()) {
                if (AtEnd())
                    Fail(dataBegin, "BEGIN without matching END");
                // Strings go in without a terminator, so a script that needs one must write it;
                // numbers take one word each. Commas between values are optional.
                if (Peek().kind == TokenKind::String)
                    data.Text(String(), false);
                else
                    data.Word(static_cast<std::uint32_t>(Number()));
                AcceptComma();
            }
            item.extra = std::move(data.Data());
        }
        items.push_back(std::move(item));
    }
    // The header stores the count in one word, so a larger number would be cut off.
    if (items.size() > 0xFFFF)
        Fail(statement, "too many controls in one dialog");

    ByteWriter out;
    if (extended) {
        // These two words tell an extended template from a plain one, which starts directly with
        // its style.
        out.Word(1);
        out.Word(0xFFFF);
        out.DWord(helpId);
        out.DWord(exStyle);
        out.DWord(style);
    } else {
        out.DWord(style);
        out.DWord(exStyle);
    }
    out.Word(static_cast<std::uint32_t>(items.size()));
    // Masking keeps the two's complement form of negative values: -1 is stored as 0xFFFF.
    for (long long c : coords)
        out.Word(static_cast<std::uint32_t>(c) & 0xFFFF);
    Write(out, menu);
    Write(out, cls);
    Write(out, caption);
    // Tests the style bit because that bit tells a reader of the template that font fields follow.
    if (style & DS_SETFONT) {
        out.Word(static_cast<std::uint32_t>(points));
        if (extended) {
            out.Word(static_cast<std::uint32_t>(weight));
            out.Byte(static_cast<std::uint8_t>(italic));
            out.Byte(static_cast<std::uint8_t>(charset));
        }
        out.Text(face);
    }
    for (const Item& item : items) {
        // Padding goes before each item, as the texts of the header or the previous item can end
        // off a 4-byte boundary.
        out.Align4();
        if (extended) {
            out.DWord(item.helpId);
            out.DWord(item.exStyle);
            out.DWord(item.style);
        } else {
            out.DWord(item.style);
            out.DWord(item.exStyle);
        }
        for (long long c : {item.x, item.y, item.cx, item.cy})
            out.Word(static_cast<std::uint32_t>(c) & 0xFFFF);
        if (extended)
            out.DWord(item.id);
        else
            out.Word(item.id & 0xFFFF);
        Write(out, item.cls);
        Write(out, item.title);
        out.Word(static_cast<std::uint32_t>(item.extra.size()));
        if (!item.extra.empty()) {
            if (!extended)
                out.Align4();
            out.Bytes(item.extra);
        }
    }
    Add(ResourceId::Number(5), name, language, std::move(out.Data()), statement);
}

} // namespace rc
