// Resources compiled from tests/data/resources/load.rc by the resource compiler at build time, loaded
// back through the platform's calls.

#include <platform/accelerators.h>
#include <platform/resources.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Loads resources from the running program and checks them at two levels: the results of calls
// such as LoadString, and the raw bytes of menus, dialogs, images and toolbars. For the raw
// checks, Resource finds and locks an entry and hands out a view of pointer and size, which Reader
// walks with a running offset. Fields must therefore be read in exactly their stored order and
// width, since one wrong read shifts everything after it. The version tests instead work on a
// block copied into their own buffer by file path.
struct Bytes
{
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// Takes the type first and the name second, the reverse of FindResource. The bytes belong to the
// loaded module, so callers do not free them.
Bytes Resource(LPCWSTR type, LPCWSTR name)
{
    HRSRC found = FindResource(nullptr, name, type);
    // The empty braces use the defaults of Bytes, so a missing resource shows as null data with
    // size 0.
    if (!found)
        return {};
    return {static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found))),
            SizeofResource(nullptr, found)};
}

// Reads the platform's little-endian template layouts.
class Reader
{
public:
    // Keeps the view, not a copy of the bytes, so the resource must stay loaded as long as the
    // reader is used.
    explicit Reader(Bytes bytes) : m_bytes(bytes) {}
    WORD Word()
    {
        // A read may touch the end but not cross it: with 8 bytes, offset 6 gives 6 + 2 = 8 and
        // passes, while offset 7 is reported.
        EXPECT_LE(m_at + 2, m_bytes.size);
        // Putting the value together from single bytes works at odd offsets and on any host byte
        // order: 0x34 followed by 0x12 gives 0x1234.
        WORD v = static_cast<WORD>(m_bytes.data[m_at] | (m_bytes.data[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    DWORD DWord()
    {
        // The low half is read in a statement of its own because the order of two Word() calls
        // within one expression is not fixed. The words 0x0001 and 0x5001 give 0x50010001.
        DWORD lo = Word();
        return lo | (static_cast<DWORD>(Word()) << 16);
    }
    // Reads the same two bytes as signed, so 0xFFFF becomes -1.
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte() { return m_bytes.data[m_at++]; }
    std::wstring Text()
    {
        std::wstring text;
        // Widens one 16-bit unit at a time, since wchar_t may be larger than the stored unit. The
        // terminating zero is consumed but not kept, which leaves the offset at the next field.
        for (WORD w = Word(); w != 0; w = Word())
            text.push_back(static_cast<wchar_t>(w));
        return text;
    }
    // A menu, class or title field: "#n" for a number.
    std::wstring NameOrOrdinal()
    {
        // The first word decides between three forms: 0xFFFF is followed by a number, so 0xFFFF,
        // 128 gives "#128"; 0 is an empty field; anything else is already the first character.
        WORD first = Word();
        if (first == 0xFFFF)
            return L"#" + std::to_wstring(Word());
        std::wstring text;
        // Starts with the word already read, or the first character would be lost.
        for (WORD w = first; w != 0; w = Word())
            text.push_back(static_cast<wchar_t>(w));
        return text;
    }
    // Rounds up to a multiple of 4, counted from the start of the resource and not from its memory
    // address: 42 becomes 44, and 44 stays as it is.
    void Align4() { m_at = (m_at + 3) & ~size_t(3); }
    // Compared with the resource's size at the end of a test, it shows that no bytes are left
    // over.
    size_t Offset() const { return m_at; }

private:
    Bytes m_bytes;
    size_t m_at = 0;
};

TEST(ResourcesLoad, StringsWithBufferSizes)
{
    struct Case
    {
        UINT id;
        // Counts the terminator, whereas the result does not.
        int bufferMax;
        int result;
        std::wstring text;
    };
    // String 1 has 12 characters, so 13 is the exact fit, 6 leaves room for 5, and 1 leaves room
    // for the terminator only. String 17 lies in the second group, as string tables are stored in
    // blocks of sixteen identifiers.
    const Case cases[] = {
        {1, 100, 12, L"Hello, world"},
        {1, 13, 12, L"Hello, world"},
        {1, 6, 5, L"Hello"},
        {1, 1, 0, L""},
        {2, 100, 35, L"Tab\there \"quoted\" back\\slash caf\u00e9 \u20ac"},
        {17, 100, 9, L"block two"},
        {32800, 100, 25, L"Create a new document\nNew"},
        {57345, 100, 5, L"Ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        wchar_t buffer[100];
        // With the buffer filled beforehand, the terminator that ends the comparison has to come
        // from LoadString itself.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(LoadString(nullptr, c.id, buffer, c.bufferMax), c.result);
        EXPECT_EQ(std::wstring(buffer), c.text);
    }
}

TEST(ResourcesLoad, MissingStringGivesZeroAndAnEmptyBuffer)
{
    // 3 and 16 fall into the same blocks of sixteen as the existing strings 1 and 17, so an empty
    // slot within a stored block must count as missing too.
    for (UINT id : {3u, 16u, 999u, 65535u}) {
        SCOPED_TRACE(id);
        wchar_t buffer[8] = L"junk";
        // Cleared first, so that the code checked below can only come from this call.
        SetLastError(0);
        EXPECT_EQ(LoadString(nullptr, id, buffer, 8), 0);
        EXPECT_EQ(buffer[0], L'\0');
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
}

TEST(ResourcesLoad, ZeroBufferSizeHandsOutTheStringItself)
{
    LPCWSTR text = nullptr;
    // With size 0 the buffer argument is taken as the address of a pointer, which receives the
    // place of the stored text. The length is 21 + 1 + 3 = 25, the newline included.
    EXPECT_EQ(LoadString(nullptr, 32800, reinterpret_cast<LPWSTR>(&text), 0), 25);
    ASSERT_NE(text, nullptr);
    // Built without the length, so this relies on the stored text being terminated in place.
    EXPECT_EQ(std::wstring(text), L"Create a new document\nNew");
    LPCWSTR again = nullptr;
    LoadString(GetModuleHandle(nullptr), 32800, reinterpret_cast<LPWSTR>(&again), 0);
    // Compares addresses, not characters: null and the program's own handle mean the same module,
    // and neither call makes a new copy.
    EXPECT_EQ(again, text);
}

// Walks the classic menu layout, in which nothing is aligned and nesting is shown only by the
// pop-up and last-item flags.
TEST(ResourcesLoad, MenuTemplateBytes)
{
    Reader r(Resource(RT_MENU, MAKEINTRESOURCE(128)));
    EXPECT_EQ(r.Word(), 0); // version
    EXPECT_EQ(r.Word(), 0); // header size
    // Pop-up "&File".
    EXPECT_EQ(r.Word(), 0x10);
    EXPECT_EQ(r.Text(), L"&File");
    // An ordinary item has flags, identifier and text, while the pop-up before it has no
    // identifier word and goes straight from flags to text.
    EXPECT_EQ(r.Word(), 0);
    EXPECT_EQ(r.Word(), 32800);
    EXPECT_EQ(r.Text(), L"&New...\tCtrl+N");
    EXPECT_EQ(r.Word(), 0); // separator
    EXPECT_EQ(r.Word(), 0);
    EXPECT_EQ(r.Text(), L"");
    EXPECT_EQ(r.Word(), 0x01); // grayed
    EXPECT_EQ(r.Word(), 57616);
    EXPECT_EQ(r.Text(), L"Recent File");
    // 0x80 closes the current level, so the entry after this item belongs to the menu bar again.
    EXPECT_EQ(r.Word(), 0x80); // the pop-up's last item
    EXPECT_EQ(r.Word(), 57665);
    EXPECT_EQ(r.Text(), L"E&xit");
    // Pop-up "&Help", the menu's last, right-aligned.
    EXPECT_EQ(r.Word(), 0x10 | 0x4000 | 0x80);
    EXPECT_EQ(r.Text(), L"&Help");
    // Checked (0x08) and last in its pop-up (0x80). The pop-up itself was also marked last, so the
    // template ends after this text.
    EXPECT_EQ(r.Word(), 0x08 | 0x80);
    EXPECT_EQ(r.Word(), 57664);
    EXPECT_EQ(r.Text(), L"&About...");
    EXPECT_EQ(r.Offset(), Resource(RT_MENU, MAKEINTRESOURCE(128)).size);
}

TEST(ResourcesLoad, ExtendedMenuTemplateBytes)
{
    Bytes bytes = Resource(RT_MENU, MAKEINTRESOURCE(153));
    Reader r(bytes);
    EXPECT_EQ(r.Word(), 1);
    // The distance from the end of this word to the first item: 4 bytes, taken up by the double
    // word read next.
    EXPECT_EQ(r.Word(), 4);
    EXPECT_EQ(r.DWord(), 0u);
    struct Item
    {
        DWORD type, state, id;
        WORD flags;
        std::wstring text;
    };
    // Reads one item in stored order, with a statement for each field so that the order is fixed.
    // A pop-up's help id is left to the caller, because ordinary items have none.
    auto item = [&]() {
        Item i;
        i.type = r.DWord();
        i.state = r.DWord();
        i.id = r.DWord();
        i.flags = r.Word();
        i.text = r.Text();
        // Items start on 4-byte boundaries. The pop-up begins at 8 and takes 14 bytes of fields
        // and 20 of text, so it ends at 42 and the next field is at 44.
        r.Align4();
        return i;
    };
    Item popup = item();
    // The extended layout marks a pop-up with 0x01, not with the 0x10 of the classic one; 0x80
    // still means last.
    EXPECT_EQ(popup.flags, 0x01 | 0x80);
    EXPECT_EQ(popup.text, L"&Equation");
    EXPECT_EQ(r.DWord(), 0u); // help id
    Item undo = item();
    EXPECT_EQ(undo.id, 57643u);
    EXPECT_EQ(undo.flags, 0);
    EXPECT_EQ(undo.text, L"&Undo\tCtrl+Z");
    Item separator = item();
    // Here a separator is marked by its type, not by zero flags and an empty text as in the
    // classic layout.
    EXPECT_EQ(separator.type, 0x800u);
    Item all = item();
    EXPECT_EQ(all.id, 57642u);
    // The state of a default item.
    EXPECT_EQ(all.state, 0x1000u);
    EXPECT_EQ(all.flags, 0x80);
    // The item reader aligns after the last item as well, so the stored size must include that
    // padding.
    EXPECT_EQ(r.Offset(), bytes.size);
}

TEST(ResourcesLoad, AcceleratorTable)
{
    HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(128));
    ASSERT_NE(table, nullptr);
    // Without a destination the call only reports the number of entries. It must be exactly 6, as
    // the array and the loop below are sized for that.
    ASSERT_EQ(CopyAcceleratorTable(table, nullptr, 0), 6);
    ACCEL entries[6];
    ASSERT_EQ(CopyAcceleratorTable(table, entries, 6), 6);
    struct Expected
    {
        BYTE flags;
        WORD key;
        WORD cmd;
    };
    // Entries are compared by position, so their order matters. Without FVIRTKEY the key is a
    // character code: "^C" is stored as 3, C being the third letter, and needs no FCONTROL. The
    // '1' row is the one with modifiers but no FNOINVERT.
    const Expected expected[] = {
        {FVIRTKEY | FCONTROL | FNOINVERT, 'N', 57600},
        {FVIRTKEY | FALT | FNOINVERT, 0x08, 57643},
        {FALT | FNOINVERT, '<', 32795}, // a character, not a key
        {FVIRTKEY | FCONTROL, '1', 32823},
        {0, 3, 57634}, // "^C": the control character
        {FVIRTKEY | FSHIFT | FNOINVERT, 0x09, 32881},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].fVirt, expected[i].flags);
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].cmd, expected[i].cmd);
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // The first call used up the handle, so a second one must report failure.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(129)), nullptr);
}

// One expected control, shared by both dialog tests. The fields are not in stored order: the
// classic layout has the style before the extended style, the extended layout the other way round.
// The identifier is 32 bits wide to suit the extended layout, and numbered classes and titles use
// the "#n" form of NameOrOrdinal.
struct DialogItem
{
    DWORD style, exStyle;
    short x, y, cx, cy;
    DWORD id;
    std::wstring cls, title;
};

TEST(ResourcesLoad, DialogTemplateInDialogUnits)
{
    Reader r(Resource(RT_DIALOG, MAKEINTRESOURCE(100)));
    const DWORD style = r.DWord();
    // DS_MODALFRAME | WS_POPUP | WS_SYSMENU as written, WS_CAPTION for the caption, DS_SETFONT for the font.
    EXPECT_EQ(style, 0x80u | 0x80000000u | 0x00080000u | 0x00C00000u | 0x40u);
    EXPECT_EQ(r.DWord(), 0u);
    // Fatal because the loop below reads four items; with another count it would run into the
    // wrong bytes.
    ASSERT_EQ(r.Word(), 4);
    EXPECT_EQ(r.Short(), 0);
    EXPECT_EQ(r.Short(), 0);
    EXPECT_EQ(r.Short(), 318);
    EXPECT_EQ(r.Short(), 198);
    // Three fields of the same form follow each other: menu, window class and caption. The first
    // two are empty here.
    EXPECT_EQ(r.NameOrOrdinal(), L"");
    EXPECT_EQ(r.NameOrOrdinal(), L"");
    EXPECT_EQ(r.NameOrOrdinal(), L"About");
    // Point size and typeface are present only because the style contains DS_SETFONT (0x40);
    // without it the items would follow the caption directly.
    EXPECT_EQ(r.Word(), 8);
    EXPECT_EQ(r.Text(), L"MS Sans Serif");
    // 0x50010001 is WS_CHILD, WS_VISIBLE and WS_TABSTOP plus the default-button style 1. The
    // classes are 128 for a button, 129 for an edit field and 130 for static text. The icon's
    // title is itself a number, naming the icon resource.
    const DialogItem expected[] = {
        {0x50010001, 0, 261, 177, 50, 14, 1, L"#128", L"OK"},           // DEFPUSHBUTTON: tab stop
        {0x50020080, 0, 7, 7, 120, 8, 0xFFFF, L"#130", L"Version 3.9"}, // LTEXT: group, SS_NOPREFIX
        {0x50000003, 0, 11, 17, 20, 20, 0xFFFF, L"#130", L"#128"},      // ICON by number
        {0x50010080, 0, 7, 30, 100, 12, 1001, L"#129", L""},            // EDITTEXT without its border
    };
    for (const DialogItem& e : expected) {
        SCOPED_TRACE(e.title);
        // Aligned before each item and not after it, since the padding depends on where the
        // previous text ended.
        r.Align4();
        EXPECT_EQ(r.DWord(), e.style);
        EXPECT_EQ(r.DWord(), e.exStyle);
        EXPECT_EQ(r.Short(), e.x);
        EXPECT_EQ(r.Short(), e.y);
        EXPECT_EQ(r.Short(), e.cx);
        EXPECT_EQ(r.Short(), e.cy);
        // The classic layout stores 16 bits, so an identifier of -1 reads as 0xFFFF here and as
        // 0xFFFFFFFF in the extended layout.
        EXPECT_EQ(r.Word(), e.id);
        EXPECT_EQ(r.NameOrOrdinal(), e.cls);
        EXPECT_EQ(r.NameOrOrdinal(), e.title);
        // The length of the creation data; zero means the next item follows after alignment only.
        EXPECT_EQ(r.Word(), 0);
    }
}

TEST(ResourcesLoad, ExtendedDialogTemplate)
{
    Reader r(Resource(RT_DIALOG, MAKEINTRESOURCE(145)));
    EXPECT_EQ(r.Word(), 1);
    // The words 1 and 0xFFFF mark the extended layout. A classic template has its style in this
    // place.
    EXPECT_EQ(r.Word(), 0xFFFF);
    EXPECT_EQ(r.DWord(), 0u);          // help id
    EXPECT_EQ(r.DWord(), 0x00010000u); // WS_EX_CONTROLPARENT
    EXPECT_EQ(r.DWord(), 0x40u | 0x80u | 0x80000000u | 0x00C00000u | 0x00080000u);
    ASSERT_EQ(r.Word(), 13);
    EXPECT_EQ(r.Short(), 10);
    EXPECT_EQ(r.Short(), 20);
    EXPECT_EQ(r.Short(), 381);
    EXPECT_EQ(r.Short(), 169);
    EXPECT_EQ(r.NameOrOrdinal(), L"");
    EXPECT_EQ(r.NameOrOrdinal(), L"");
    EXPECT_EQ(r.NameOrOrdinal(), L"Document Properties");
    EXPECT_EQ(r.Word(), 8);   // points
    // Weight, italic and character set exist only in the extended layout; the classic one goes
    // from point size to typeface.
    EXPECT_EQ(r.Word(), 400); // weight
    EXPECT_EQ(r.Byte(), 0);   // italic
    EXPECT_EQ(r.Byte(), 1);   // character set
    EXPECT_EQ(r.Text(), L"MS Sans Serif");
    const DialogItem expected[] = {
        {0x50010003, 0, 7, 7, 80, 10, 1001, L"#128", L"Check"},
        {0x50A00003, 0x200, 7, 20, 100, 50, 1002, L"#131", L""}, // LBS_NOTIFY|WS_BORDER kept, height (40+10)
        {0x50000000, 0, 7, 80, 100, 20, 1003, L"SysTabControl32", L""},
        {0x50000007, 0, 120, 7, 100, 60, 0xFFFFFFFF, L"#128", L"Group"},
        {0x50010003, 0, 120, 80, 100, 60, 1004, L"#133", L""},
        {0x50020009, 0, 130, 20, 40, 10, 1005, L"#128", L"One"},
        {0x50020002, 0, 130, 35, 40, 8, 0xFFFFFFFF, L"#130", L"Right"},
        {0x50020001, 0, 130, 45, 40, 8, 0xFFFFFFFF, L"#130", L"Centre"},
        {0x50010000, 0, 324, 148, 50, 14, 2, L"#128", L"Cancel"},
        {0x50000001, 0, 240, 7, 10, 60, 1006, L"#132", L""},
        {0x50010002, 0, 240, 70, 40, 10, 1007, L"#128", L"Plain"},
        {0x50000004, 0, 240, 80, 40, 10, 1008, L"#128", L"Radio"},
        {0x50010003, 0, 240, 90, 40, 10, 1009, L"#128", L"Auto"},
    };
    for (const DialogItem& e : expected) {
        // Several controls have an empty title, so the class is added to tell them apart.
        SCOPED_TRACE(e.title + L" " + e.cls);
        r.Align4();
        // Each item starts with a help id, then has the extended style before the style.
        EXPECT_EQ(r.DWord(), 0u); // help id
        EXPECT_EQ(r.DWord(), e.exStyle);
        EXPECT_EQ(r.DWord(), e.style);
        EXPECT_EQ(r.Short(), e.x);
        EXPECT_EQ(r.Short(), e.y);
        EXPECT_EQ(r.Short(), e.cx);
        EXPECT_EQ(r.Short(), e.cy);
        EXPECT_EQ(r.DWord(), e.id);
        EXPECT_EQ(r.NameOrOrdinal(), e.cls);
        EXPECT_EQ(r.NameOrOrdinal(), e.title);
        EXPECT_EQ(r.Word(), 0);
    }
}

TEST(ResourcesLoad, BitmapIsTheDibWithoutItsFileHeader)
{
    Bytes bitmap = Resource(RT_BITMAP, MAKEINTRESOURCE(200));
    // Four pixels of 3 bytes make 12 bytes a row, already a multiple of 4 and so without padding;
    // two rows and the 40-byte header give 64.
    ASSERT_EQ(bitmap.size, 40u + 2 * 12);
    Reader r(bitmap);
    EXPECT_EQ(r.DWord(), 40u);
    EXPECT_EQ(r.DWord(), 4u);
    // A positive height means that the rows are stored bottom-up.
    EXPECT_EQ(r.DWord(), 2u);
    EXPECT_EQ(r.Word(), 1);
    EXPECT_EQ(r.Word(), 24);
    // Rows bottom-up, pixels blue, green, red: the top row starts with red.
    const BYTE* top = bitmap.data + 40 + 12;
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(top[2], 255);
    // Three bytes into the first stored row is the second pixel of the bottom row; 30, 20, 10
    // there is red 10, green 20, blue 30.
    const BYTE* bottomSecond = bitmap.data + 40 + 3;
    EXPECT_EQ(bottomSecond[0], 30);
    EXPECT_EQ(bottomSecond[1], 20);
    EXPECT_EQ(bottomSecond[2], 10);
}

// Follows each group entry to the image it names: the group holds sizes and identifiers, and the
// pixels are resources of their own.
TEST(ResourcesLoad, IconAndCursorGroups)
{
    Reader group(Resource(RT_GROUP_ICON, MAKEINTRESOURCE(128)));
    EXPECT_EQ(group.Word(), 0);
    // 1 stands for icons; the cursor group below has 2 in this place.
    EXPECT_EQ(group.Word(), 1);
    ASSERT_EQ(group.Word(), 2);
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(group.Byte(), size);
        EXPECT_EQ(group.Byte(), size);
        // The colour count and the reserved byte are stepped over unchecked, to reach the planes.
        group.Byte();
        group.Byte();
        EXPECT_EQ(group.Word(), 1);
        EXPECT_EQ(group.Word(), 32);
        DWORD bytes = group.DWord();
        WORD id = group.Word();
        Bytes image = Resource(RT_ICON, MAKEINTRESOURCE(id));
        ASSERT_NE(image.data, nullptr);
        // The size recorded in the group has to agree with the size of the separate image
        // resource.
        EXPECT_EQ(image.size, bytes);
        Reader header(image);
        EXPECT_EQ(header.DWord(), 40u);
        EXPECT_EQ(header.DWord(), static_cast<DWORD>(size));
    }

    Reader cursors(Resource(RT_GROUP_CURSOR, MAKEINTRESOURCE(4000)));
    EXPECT_EQ(cursors.Word(), 0);
    EXPECT_EQ(cursors.Word(), 2);
    ASSERT_EQ(cursors.Word(), 1);
    // A cursor entry stores width and height as words, where an icon entry uses single bytes. The
    // height counts picture and mask: 2 * 16 = 32.
    EXPECT_EQ(cursors.Word(), 16);
    EXPECT_EQ(cursors.Word(), 32); // height with the mask
    EXPECT_EQ(cursors.Word(), 1);
    EXPECT_EQ(cursors.Word(), 32);
    cursors.DWord();
    // The identifier is the entry's last field. The image it names begins with the two hot-spot
    // words, before the bitmap header.
    Reader cursor(Resource(RT_CURSOR, MAKEINTRESOURCE(cursors.Word())));
    EXPECT_EQ(cursor.Word(), 3); // hot spot
    EXPECT_EQ(cursor.Word(), 5);
    EXPECT_EQ(cursor.DWord(), 40u);
}

TEST(ResourcesLoad, ToolbarRawAndOwnTypes)
{
    Reader toolbar(Resource(RT_TOOLBAR, MAKEINTRESOURCE(128)));
    // Version, button width and height, the number of items, then that many identifiers, where 0
    // is a separator.
    for (WORD expected : {1, 25, 24, 4, 57600, 57601, 0, 57664})
        EXPECT_EQ(toolbar.Word(), expected);

    // The text form "#300" has to find the resource numbered 300.
    Bytes raw = Resource(RT_RCDATA, L"#300");
    const BYTE expectedRaw[] = {1, 0, 2, 0, 0, 0, 'a', 'b', 'c', 0, 0xFF, 0xFF};
    // Fatal, so that the comparison below does not read beyond the shorter of the two.
    ASSERT_EQ(raw.size, sizeof expectedRaw);
    EXPECT_EQ(std::memcmp(raw.data, expectedRaw, raw.size), 0);

    // Text names and types compare without case.
    Bytes own = Resource(L"pngdata", L"Logo");
    EXPECT_EQ(own.size, 78u);
    EXPECT_EQ(own.data[0], 'B');
}

TEST(ResourcesLoad, FailuresSetTheLastError)
{
    SetLastError(0);
    // A type that is absent altogether has its own error code, distinct from a known type without
    // that name, as in the menu lookup below.
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(1), MAKEINTRESOURCE(99)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(999), RT_MENU), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // An address that is no module must be refused as a handle and not followed.
    EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(0x1234), MAKEINTRESOURCE(128), RT_MENU), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // FindResourceEx takes the type before the name, the reverse of FindResource.
    EXPECT_NE(
        FindResourceEx(nullptr, RT_MENU, MAKEINTRESOURCE(128), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)),
        nullptr);
    // Another language falls back to what there is.
    EXPECT_NE(FindResourceEx(nullptr, RT_MENU, MAKEINTRESOURCE(128), MAKELANGID(0x07, 1)), nullptr);
}

// Gives the version tests a file that surely has a version block. The string is built from the
// returned length, not by looking for a terminator.
std::wstring ProgramPath()
{
    wchar_t path[4096];
    DWORD n = GetModuleFileName(nullptr, path, 4096);
    return std::wstring(path, n);
}

TEST(ResourcesLoad, VersionBlockThroughVerQueryValue)
{
    std::wstring path = ProgramPath();
    // Starts at a value other than zero, so that the check below proves the call wrote to it.
    DWORD handle = 99;
    DWORD size = GetFileVersionInfoSize(path.c_str(), &handle);
    ASSERT_GT(size, 460u);
    EXPECT_EQ(handle, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfo(path.c_str(), 0, size, block.data()));

    struct Case
    {
        const wchar_t* key;
        const wchar_t* value;
    };
    // The table name joins language 0x0409 and code page 0x04B0, which is 1200, the same pair the
    // translation entry gives below. The last row changes the case of both table and key, so
    // lookups must ignore case.
    const Case cases[] = {
        {L"\\StringFileInfo\\040904b0\\ProductName", L"Equarion Quiltra"},
        {L"\\StringFileInfo\\040904b0\\FileVersion", L"3, 9, 0, 10123"},
        {L"\\StringFileInfo\\040904b0\\SpecialBuild", L"10123"},
        {L"\\StringFileInfo\\040904B0\\legalcopyright", L"\u00a9 the makers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LPVOID value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValue(block.data(), c.key, &value, &length));
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), c.value);
        // For strings the length is in characters and includes the terminator: "10123" gives 6.
        EXPECT_EQ(length, std::wcslen(c.value) + 1);
    }

    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), L"\\", &value, &length));
    // For the root block the length is in bytes, and it must match before the pointer is used as
    // the structure.
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
    // Each half holds two 16-bit numbers: 0x00030009 is 3 and 9, and 10123 in the low half is 0
    // and 10123, together 3.9.0.10123.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00030009u);
    EXPECT_EQ(fixed->dwFileVersionLS, 10123u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00030009u);
    EXPECT_EQ(fixed->dwFileFlags, static_cast<DWORD>(VS_FF_SPECIALBUILD));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    ASSERT_TRUE(VerQueryValue(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
    // Four bytes are one pair of words, language and code page, so there is just one translation.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0409);
    EXPECT_EQ(static_cast<const WORD*>(value)[1], 1200);

    // Two ways to miss: an existing table without the key, and a language that has no table.
    EXPECT_FALSE(VerQueryValue(block.data(), L"\\StringFileInfo\\040904b0\\Comments", &value, &length));
    EXPECT_FALSE(VerQueryValue(block.data(), L"\\StringFileInfo\\040704b0\\ProductName", &value, &length));

    // A copy of the block still answers: it holds everything it hands out.
    std::vector<BYTE> copy = block;
    // Wiping the original would expose any pointer in the copy that still led back to it.
    block.assign(block.size(), 0);
    ASSERT_TRUE(VerQueryValue(copy.data(), L"\\StringFileInfo\\040904b0\\ProductName", &value, &length));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), L"Equarion Quiltra");
}

TEST(ResourcesLoad, VersionOfAnUnknownFile)
{
    SetLastError(0);
    // The handle argument may be null when the caller does not want it.
    EXPECT_EQ(GetFileVersionInfoSize(L"/nowhere/program", nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    std::vector<BYTE> small(16, 0xAB);
    // The block is larger than 460 bytes, as the test before this one requires, so 16 cannot be
    // enough.
    EXPECT_FALSE(GetFileVersionInfo(ProgramPath().c_str(), 0, 16, small.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // On failure the buffer must be left as it was, with no partial block written.
    EXPECT_EQ(small, std::vector<BYTE>(16, 0xAB));
}

} // namespace
