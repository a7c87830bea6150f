// The data of drops and of the clipboard read through COleDataObject: text in both code unit sizes,
// files as a DROPFILES block, registered formats by their bytes, and the list of formats.
#include "support/WindowFixture.h"

#include <afx/COleDataObject.h>
#include <afx/COleDropTarget.h>
#include <afx/CWnd.h>

#include <platform/clipboard.h>
#include <platform/dialogtesting.h>
#include <platform/dragdrop.h>
#include <platform/droptesting.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// Hands the data of the drop to the test while the drop lasts.
class ReadingTarget : public COleDropTarget
{
public:
    // Must be set before a drop arrives, since calling an empty std::function throws; DropAndRead
    // sets it for every drop.
    std::function<void(COleDataObject*)> read;
    // The answer has to be an effect other than DROPEFFECT_NONE, or the drop would end as a leave
    // and OnDrop would not run.
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT, CPoint) override
    {
        // Runs inside the callback, so the checks see the data object while the drag still backs
        // it.
        read(pDataObject);
        return TRUE;
    }
};

std::vector<BYTE> Bytes(const std::string& s)
{
    // Built from the string's full length, so zero bytes inside it or at its end are kept.
    return std::vector<BYTE>(s.begin(), s.end());
}

// The block's bytes; the block is freed.
std::vector<BYTE> Take(HGLOBAL h)
{
    // No block becomes an empty vector, so missing data fails the caller's comparison instead of
    // reaching GlobalLock.
    if (!h)
        return {};
    const auto* p = static_cast<const BYTE*>(GlobalLock(h));
    // Copies the whole block by GlobalSize, terminator included. Expected values have to count
    // that zero too, and a block with spare bytes at the end would not match.
    std::vector<BYTE> bytes(p, p + GlobalSize(h));
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr) << "the caller owns the block";
    return bytes;
}

std::wstring TakeWide(HGLOBAL h)
{
    std::vector<BYTE> bytes = Take(h);
    if (bytes.size() < sizeof(wchar_t))
        return L"<none>";
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    // Checks the last unit of the block, while the line below cuts at the first zero; the text
    // returned has no terminator.
    EXPECT_EQ(text.back(), L'\0') << "terminated";
    return text.substr(0, text.find(L'\0'));
}

// Collects the formats in the order they are offered. BeginEnumFormats starts afresh, so the list
// can be read again from the same object.
std::vector<CLIPFORMAT> Formats(COleDataObject& data)
{
    std::vector<CLIPFORMAT> formats;
    data.BeginEnumFormats();
    FORMATETC f{};
    while (data.GetNextFormat(&f)) {
        // Every entry must describe plain content in a global memory block for no particular
        // device; -1 is the index that stands for all of the content.
        EXPECT_EQ(f.ptd, nullptr);
        EXPECT_EQ(f.dwAspect, DWORD{DVASPECT_CONTENT});
        EXPECT_EQ(f.lindex, -1);
        EXPECT_EQ(f.tymed, DWORD{TYMED_HGLOBAL});
        formats.push_back(f.cfFormat);
    }
    EXPECT_FALSE(data.GetNextFormat(&f)) << "the enumeration stays at its end";
    return formats;
}

class DataObjectTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the window is made with its helpers. TearDown runs
        // the other way round and revokes the target before the base cleans up.
        WindowTest::SetUp();
        top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {80, 80, 380, 280});
        PumpUntilIdle();
        ASSERT_TRUE(target.Register(CWnd::FromHandle(top)));
    }
    void TearDown() override
    {
        target.Revoke();
        WindowTest::TearDown();
    }
    // Drops the data on the window and reads it in OnDrop.
    void DropAndRead(DragData data, std::function<void(COleDataObject*)> read)
    {
        bool readIt = false;
        // The lambda refers to locals of this call, so it is usable only until DropAndRead
        // returns; the next call replaces it.
        target.read = [&](COleDataObject* p) {
            readIt = true;
            read(p);
        };
        // The session takes over the data and ends with this function, so whatever a reader keeps
        // outlives its drag.
        DragSession drag(std::move(data));
        drag.Enter(top, 100, 100);
        EXPECT_EQ(drag.Drop(top, 100, 100), DROPEFFECT_COPY);
        // Without this check a drop that did not reach OnDrop would skip all the reader's
        // expectations unnoticed.
        EXPECT_TRUE(readIt);
    }
    HWND top = nullptr;
    ReadingTarget target;
};

TEST_F(DataObjectTest, DroppedTextComesInBothCodeUnitSizes)
{
    // Two of the ten characters have a place in the 8-bit code page, as 0xB2 and 0xFC, and two
    // have none and turn into question marks. With the closing zero the CF_TEXT block has eleven
    // bytes.
    DropAndRead({L"x\u00b2 + \u00fc \u2260 \u03c0"}, [](COleDataObject* p) {
        EXPECT_TRUE(p->IsDataAvailable(CF_UNICODETEXT));
        EXPECT_TRUE(p->IsDataAvailable(CF_TEXT));
        EXPECT_FALSE(p->IsDataAvailable(CF_HDROP));
        EXPECT_EQ(TakeWide(p->GetGlobalData(CF_UNICODETEXT)), L"x\u00b2 + \u00fc \u2260 \u03c0");
        // The 8-bit code page has no sign for "not equal" or pi.
        EXPECT_EQ(Take(p->GetGlobalData(CF_TEXT)), Bytes(std::string("x\xb2 + \xfc ? ?", 10) + '\0'));
        EXPECT_EQ(p->GetGlobalData(CF_HDROP), nullptr);
        // Only wide text was dropped, yet both text formats are listed, the wide one first.
        EXPECT_EQ(Formats(*p), (std::vector<CLIPFORMAT>{CF_UNICODETEXT, CF_TEXT}));
    });
}

TEST_F(DataObjectTest, DroppedFilesComeAsADropFilesBlock)
{
    const std::vector<std::wstring> files = {L"/tmp/fractions.qzl", L"/tmp/a folder/\u00e9quations.qzl"};
    // The text is empty, so files alone must not make a text format appear.
    DropAndRead({L"", files}, [&](COleDataObject* p) {
        EXPECT_TRUE(p->IsDataAvailable(CF_HDROP));
        EXPECT_FALSE(p->IsDataAvailable(CF_TEXT));
        HGLOBAL h = p->GetGlobalData(CF_HDROP);
        ASSERT_NE(h, nullptr);
        auto drop = reinterpret_cast<HDROP>(h);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        ASSERT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 2u);
        for (UINT i = 0; i < 2; ++i) {
            wchar_t name[260];
            DragQueryFile(drop, i, name, 260);
            EXPECT_EQ(std::wstring(name), files[i]);
        }
        const auto* header = static_cast<const DROPFILES*>(GlobalLock(h));
        // The list of names must begin directly behind the header, and fWide says that it holds
        // wide characters.
        EXPECT_EQ(header->pFiles, sizeof(DROPFILES));
        EXPECT_TRUE(header->fWide);
        GlobalUnlock(h);
        // The reader owns this block as well, so it is freed here, after the last query on the
        // handle.
        EXPECT_EQ(GlobalFree(h), nullptr);
    });
}

TEST_F(DataObjectTest, ARegisteredFormatComesByItsMimeType)
{
    const std::string mathml = "<math><mfrac><mn>1</mn><mn>2</mn></mfrac></math>";
    struct Case
    {
        LPCWSTR name;
        std::string mime; // what the other program offers
    };
    const Case cases[] = {
        {L"MathML", MimeTypeOfFormat(L"MathML")},
        // A name that is a MIME type is understood from any program that offers the type.
        {L"application/mathml+xml", "application/mathml+xml"},
    };
    EXPECT_EQ(MimeTypeOfFormat(L"application/mathml+xml"), "application/mathml+xml");
    // An ordinary format name is mapped to a type of its own, so the two cases below offer the
    // data under different types.
    EXPECT_NE(MimeTypeOfFormat(L"MathML"), MimeTypeOfFormat(L"application/mathml+xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mime);
        // Registered formats are numbered from 0xC000 to 0xFFFF, so the cast to the 16-bit
        // CLIPFORMAT loses nothing.
        auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormat(c.name));
        // Registered but not offered by the drag: knowing a format must not make it look
        // available.
        auto other = static_cast<CLIPFORMAT>(RegisterClipboardFormat(L"Quiltra Unoffered"));
        DropAndRead({L"1/2", {}, {{c.mime, Bytes(mathml)}}}, [&](COleDataObject* p) {
            EXPECT_TRUE(p->IsDataAvailable(format));
            EXPECT_FALSE(p->IsDataAvailable(other));
            // Registered formats are passed on byte for byte, without the closing zero that text
            // gets.
            EXPECT_EQ(Take(p->GetGlobalData(format)), Bytes(mathml));
            EXPECT_EQ(p->GetGlobalData(other), nullptr);
            EXPECT_EQ(Formats(*p), (std::vector<CLIPFORMAT>{CF_UNICODETEXT, CF_TEXT, format}));
        });
    }
}

TEST_F(DataObjectTest, TheDataOfADragIsGoneWhenTheDragIsOver)
{
    LPDATAOBJECT kept = nullptr;
    // Only the pointer leaves the callback. The session is over when DropAndRead returns, so the
    // object must still answer but have no data.
    DropAndRead({L"soon gone"}, [&](COleDataObject* p) { kept = p->GetIDataObject(TRUE); });
    ASSERT_NE(kept, nullptr);
    COleDataObject late;
    late.Attach(kept);
    EXPECT_FALSE(late.IsDataAvailable(CF_UNICODETEXT));
    EXPECT_EQ(late.GetGlobalData(CF_UNICODETEXT), nullptr);
}

TEST_F(DataObjectTest, TheClipboardReadsAsItIsAtEachCall)
{
    const std::string mathml = "<math><mi>x</mi></math>";
    auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormat(L"MathML"));
    SetSystemClipboard(L"x", MimeTypeOfFormat(L"MathML"), Bytes(mathml));

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_TRUE(data.IsDataAvailable(format));
    EXPECT_EQ(TakeWide(data.GetGlobalData(CF_UNICODETEXT)), L"x");
    // The length 2 takes in the literal's own zero, so the expected bytes are 'x' and 0.
    EXPECT_EQ(Take(data.GetGlobalData(CF_TEXT)), Bytes(std::string("x", 2)));
    EXPECT_EQ(Take(data.GetGlobalData(format)), Bytes(mathml));
    EXPECT_EQ(Formats(data), (std::vector<CLIPFORMAT>{CF_UNICODETEXT, CF_TEXT, format}));

    // Another program puts something else there.
    SetSystemClipboard(L"y = 2");
    // The object was attached before the change and is not attached again, so it may not remember
    // formats or data from earlier calls.
    EXPECT_FALSE(data.IsDataAvailable(format));
    EXPECT_EQ(TakeWide(data.GetGlobalData(CF_UNICODETEXT)), L"y = 2");

    // Our own window holding the clipboard open keeps it from others.
    ASSERT_TRUE(OpenClipboard(top));
    EXPECT_EQ(data.GetGlobalData(CF_UNICODETEXT), nullptr);
    // Closed again before the test goes on, since the open clipboard would also block later reads.
    CloseClipboard();

    data.Release();
    // With nothing attached the calls answer FALSE and null, so a released object can still be
    // asked.
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
    EXPECT_EQ(data.GetIDataObject(FALSE), nullptr);
}

TEST_F(DataObjectTest, DetachHandsTheDataObjectOver)
{
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    // Detach empties data and leaves the caller with the pointer, which has to be handed on or
    // released.
    LPDATAOBJECT p = data.Detach();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(data.GetIDataObject(FALSE), nullptr);
    SetSystemClipboard(L"still readable");
    COleDataObject again;
    // TRUE makes the new object responsible for releasing the pointer. It still reads the live
    // clipboard, including text set after the Detach.
    again.Attach(p, TRUE);
    EXPECT_EQ(TakeWide(again.GetGlobalData(CF_UNICODETEXT)), L"still readable");
}

} // namespace
