// MENU and MENUEX templates.
// MENU: header { WORD 0, WORD 0 }, then items: pop-up { WORD flags | MF_POPUP, text, items },
// command { WORD flags, WORD id, text }; the last item of each level carries MF_END (0x80).
// MENUEX: header { WORD 1, WORD 4, DWORD help id }, items { DWORD type, DWORD state, DWORD id,
// WORD 0x01 pop-up | 0x80 last, text, align 4, [pop-up: DWORD help id, items] }.

#include "Parser.h"

#include "RcError.h"

#include <platform/textcodec.h>

namespace rc {

namespace {

// MenuItems ORs these bits straight into an item's flags WORD. MENUEX takes its type and state as
// numbers from the script, so of these constants it needs only kMftSeparator.
constexpr std::uint32_t kMfGrayed = 0x01, kMfInactive = 0x02, kMfChecked = 0x08, kMfPopup = 0x10,
                        kMfMenuBarBreak = 0x20, kMfMenuBreak = 0x40, kMfEnd = 0x80, kMfHelp = 0x4000;
constexpr std::uint32_t kMftSeparator = 0x800;

} // namespace

// Both statements become resource type 4; the first WORD of the header, 0 or 1, tells the two
// layouts apart. The header has to go first, because the item methods append to the same buffer.
void Parser::Menu(const Token& statement, const ResourceId& name, std::uint16_t language, bool extended)
{
    ByteWriter out;
    if (extended) {
        out.Word(1);
        out.Word(4);
        out.DWord(0);
    } else {
        out.Word(0);
        out.Word(0);
    }
    const Token begin = ExpectBegin(statement);
    if (extended)
        MenuExItems(out, begin);
    else
        MenuItems(out, begin);
    Add(ResourceId::Number(4), name, language, std::move(out.Data()), statement);
}

// Writes one level of items up to its END and calls itself for each pop-up. Which item is last is
// known only when END arrives, so the offset and value of the latest flags WORD are kept and
// patched then. Both are locals, so a nested level cannot disturb those of its parent.
void Parser::MenuItems(ByteWriter& out, const Token& owner)
{
    size_t lastFlags = static_cast<size_t>(-1);
    std::uint32_t lastValue = 0;
    while (!AcceptEnd()) {
        if (AtEnd())
            Fail(owner, "BEGIN without matching END");
        const Token item = Next();
        bool popup = IsKeyword(item, L"POPUP");
        if (!popup && !IsKeyword(item, L"MENUITEM"))
            Fail(item, "unknown keyword " + Describe(item) + " in a menu (MENUITEM or POPUP expected)");
        if (!popup && PeekKeyword(L"SEPARATOR")) {
            Next();
            // A separator is three zero WORDs: flags, id and the terminator of an empty text. In
            // last place its flags become 0x80.
            lastFlags = out.Size();
            lastValue = 0;
            out.Word(0);
            out.Word(0);
            out.Word(0);
            continue;
        }
        std::wstring text = String();
        std::uint32_t id = 0;
        if (!popup) {
            ExpectComma();
            id = static_cast<std::uint32_t>(Number());
        }
        std::uint32_t flags = popup ? kMfPopup : 0;
        auto optionAhead = [this] {
            for (const wchar_t* o :
                 {L"CHECKED", L"GRAYED", L"INACTIVE", L"MENUBARBREAK", L"MENUBREAK", L"HELP"})
                if (PeekKeyword(o))
                    return true;
            return false;
        };
        // Options may follow a comma or stand alone: 100 GRAYED CHECKED gives 0x01 | 0x08 = 0x09.
        // Without a comma the loop goes on only if a known option is next, so the MENUITEM of the
        // following line ends it.
        while (AcceptComma() || optionAhead()) {
            const Token& option = Next();
            if (option.kind != TokenKind::Identifier)
                Fail(option, "expected a menu option, found " + Describe(option));
            std::wstring upper = option.text;
            for (wchar_t& c : upper)
                c = static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - 32 : c);
            if (upper == L"CHECKED")
                flags |= kMfChecked;
            else if (upper == L"GRAYED")
                flags |= kMfGrayed;
            else if (upper == L"INACTIVE")
                flags |= kMfInactive;
            else if (upper == L"MENUBARBREAK")
                flags |= kMfMenuBarBreak;
            else if (upper == L"MENUBREAK")
                flags |= kMfMenuBreak;
            else if (upper == L"HELP")
                flags |= kMfHelp;
            else
                Fail(option, "unknown menu option " + Describe(option));
        }
        lastFlags = out.Size();
        lastValue = flags;
        out.Word(flags);
        if (!popup)
            out.Word(id);
        out.Text(text);
        if (popup) {
            Nested nested(*this, item);
            MenuItems(out, ExpectBegin(item));
        }
    }
    // The sentinel is still there if the level had no items, and then there is nothing to mark. A
    // grayed pop-up in last place goes from 0x11 to 0x91.
    if (lastFlags != static_cast<size_t>(-1))
        out.PatchWord(lastFlags, lastValue | kMfEnd);
}

// Works like MenuItems, but the value kept for patching is the WORD of pop-up and last-item bits,
// not the item's type or state.
void Parser::MenuExItems(ByteWriter& out, const Token& owner)
{
    size_t lastResInfo = static_cast<size_t>(-1);
    std::uint32_t lastValue = 0;
    while (!AcceptEnd()) {
        if (AtEnd())
            Fail(owner, "BEGIN without matching END");
        const Token item = Next();
        bool popup = IsKeyword(item, L"POPUP");
        if (!popup && !IsKeyword(item, L"MENUITEM"))
            Fail(item, "unknown keyword " + Describe(item) + " in a menu (MENUITEM or POPUP expected)");
        std::wstring text;
        std::uint32_t id = 0, type = 0, state = 0, helpId = 0;
        if (!popup && PeekKeyword(L"SEPARATOR")) {
            Next();
            type = kMftSeparator;
        } else {
            text = String();
            // Text, id, type, state (and help id for a pop-up); each may be left empty.
            std::uint32_t* fields[] = {&id, &type, &state, &helpId};
            int maxFields = popup ? 4 : 3;
            // A comma right after the one just taken means an empty field, which keeps its 0.
            // After the text, ", 100, , 8" sets id to 100, leaves type 0 and sets state to 8.
            for (int f = 0; f < maxFields && AcceptComma(); ++f) {
                if (PeekPunct(L","))
                    continue;
                *fields[f] = static_cast<std::uint32_t>(Number());
            }
        }
        // Three DWORDs of 4 bytes precede the WORD to be patched, so its offset is 12 past the
        // item's start and must be computed before they are written.
        lastResInfo = out.Size() + 12;
        lastValue = popup ? 0x01 : 0;
        out.DWord(type);
        out.DWord(state);
        out.DWord(id);
        out.Word(lastValue);
        out.Text(text);
        out.Align4();
        if (popup) {
            out.DWord(helpId);
            Nested nested(*this, item);
            MenuExItems(out, ExpectBegin(item));
        }
    }
    if (lastResInfo != static_cast<size_t>(-1))
        out.PatchWord(lastResInfo, lastValue | 0x80);
}

} // namespace rc
