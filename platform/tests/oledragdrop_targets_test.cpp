// The platform's drop-target registry under the framework: what registering and revoking answer, the
// references the registry holds, and the data object a target is handed.
#include "support/WindowFixture.h"

#include <platform/clipboard.h>
#include <platform/dialogtesting.h>
#include <platform/droptesting.h>
#include <platform/oledragdrop.h>

#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// Counts its references and notes its calls; answers DROPEFFECT_COPY.
class CountingTarget final : public IDropTarget
{
public:
    // The count starts at zero and Release never deletes, so the tests can keep targets on the
    // stack and read refs as exactly the references that others hold.
    ULONG refs = 0;
    std::vector<std::string> calls;
    POINTL last{};
    DWORD allowed = 0;
    std::wstring dropped;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        // A COM object hands out a counted pointer for the interfaces it knows, and clears the out
        // pointer for the rest, so a caller that ignores the result does not use a stale one.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override
    {
        calls.push_back("enter");
        last = pt;
        // On entry the effect holds what the drag's source permits, so it has to be read before
        // the answer overwrites it.
        allowed = *effect;
        *effect = DROPEFFECT_COPY;
        // The three queries share one clipboard format. The second changes only the medium and the
        // third only the aspect, so each refusal can be pinned to a single field.
        FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        EXPECT_EQ(data->QueryGetData(&text), S_OK);
        FORMATETC picture{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
        EXPECT_EQ(data->QueryGetData(&picture), DV_E_TYMED) << "only global memory";
        FORMATETC icon{CF_UNICODETEXT, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL};
        EXPECT_EQ(data->QueryGetData(&icon), DV_E_DVASPECT);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL pt, DWORD* effect) override
    {
        calls.push_back("over");
        last = pt;
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        calls.push_back("leave");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override
    {
        calls.push_back("drop");
        last = pt;
        FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        EXPECT_EQ(data->GetData(&text, &medium), S_OK);
        EXPECT_EQ(medium.tymed, DWORD{TYMED_HGLOBAL});
        // A null pUnkForRelease leaves the memory to the receiver, so ReleaseStgMedium below frees
        // the block itself and clears the medium, which the null handle then shows.
        EXPECT_EQ(medium.pUnkForRelease, nullptr);
        // The text is copied into a string here because the pointer is good only while the block
        // is locked.
        dropped = static_cast<const wchar_t*>(GlobalLock(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        EXPECT_EQ(medium.hGlobal, nullptr);
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
};

class TargetsTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The popup has no frame and stands at 100, 100 on the screen, so the client point 10, 20
        // of a drag arrives at a target as 110, 120.
        top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {100, 100, 400, 300});
        PumpUntilIdle();
    }
    HWND top = nullptr;
};

TEST_F(TargetsTest, RegisteringAnswersWhatWentWrongAndHoldsTheTarget)
{
    CountingTarget target, other;
    EXPECT_EQ(RegisterDragDrop(nullptr, &target), DRAGDROP_E_INVALIDHWND);
    EXPECT_EQ(RegisterDragDrop(top, nullptr), E_INVALIDARG);
    // Neither refused registration above may leave anything behind, so there is still nothing to
    // revoke.
    EXPECT_EQ(RevokeDragDrop(top), DRAGDROP_E_NOTREGISTERED);
    ASSERT_EQ(RegisterDragDrop(top, &target), S_OK);
    EXPECT_EQ(target.refs, 1u);
    // A second target does not replace the first. It is turned away without a reference being
    // taken, and the first one goes on to receive the drag below.
    EXPECT_EQ(RegisterDragDrop(top, &other), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(other.refs, 0u);

    // While the drag is over the window it holds one more.
    DragSession drag({L"text"});
    EXPECT_EQ(drag.Enter(top, 10, 20), DROPEFFECT_COPY);
    EXPECT_EQ(target.refs, 2u);
    EXPECT_EQ(target.last.x, 110) << "screen coordinates";
    EXPECT_EQ(target.last.y, 120);
    EXPECT_EQ(target.allowed, DWORD{DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK});
    // The drop lands on another point than the entry, and the target hears "over" for it before
    // "drop". Afterwards the drag's own reference is gone and only the registry's is left.
    EXPECT_EQ(drag.Drop(top, 15, 25), DROPEFFECT_COPY);
    EXPECT_EQ(target.refs, 1u);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "over", "drop"}));
    EXPECT_EQ(target.dropped, L"text");

    // Revoking gives back the last reference, so the count returns to the zero it started from.
    EXPECT_EQ(RevokeDragDrop(top), S_OK);
    EXPECT_EQ(target.refs, 0u);
}

TEST_F(TargetsTest, AWindowThatGoesLetsItsTargetGo)
{
    HWND child = MakeChild("child", top, {10, 10, 110, 110});
    CountingTarget target;
    ASSERT_EQ(RegisterDragDrop(child, &target), S_OK);
    // The session is declared after the target and is therefore destroyed first, while the target
    // still exists.
    DragSession drag({L"text"});
    drag.Enter(child, 5, 5);
    EXPECT_EQ(target.refs, 2u);
    // Destroying the window in the middle of a drag has to give up both references, the registry's
    // and the drag's, and the target is told that the drag left. Nobody revokes by hand here.
    DestroyWindow(child);
    EXPECT_EQ(target.refs, 0u);
    EXPECT_EQ(target.calls.back(), "leave");
    EXPECT_EQ(RevokeDragDrop(child), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(TargetsTest, TheClipboardAsADataObject)
{
    SetSystemClipboard(L"a\u00e9");
    LPDATAOBJECT data = nullptr;
    ASSERT_EQ(OleGetClipboard(&data), S_OK);
    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    formats->Release();
    // The variable still holds the enumerator released above, so the null found afterwards proves
    // that the refused call wrote to it.
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    EXPECT_EQ(formats, nullptr);
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC got[3] = {};
    ULONG fetched = 0;
    // Three entries are asked for and two exist, so both are delivered, fetched says 2 and the
    // result is S_FALSE rather than an error.
    EXPECT_EQ(formats->Next(3, got, &fetched), S_FALSE) << "fewer than asked for";
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, CLIPFORMAT{CF_UNICODETEXT});
    EXPECT_EQ(got[1].cfFormat, CLIPFORMAT{CF_TEXT});
    IEnumFORMATETC* copy = nullptr;
    // Both entries have been read by now, so a clone that keeps the position has nothing to give,
    // while one that began afresh would return the first entry.
    ASSERT_EQ(formats->Clone(&copy), S_OK);
    EXPECT_EQ(copy->Next(1, got, nullptr), S_FALSE) << "the copy stands where the original stood";
    // Back at position 0, skipping one leads to position 1, which is CF_TEXT. The count may be
    // null because a single entry is asked for.
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(1), S_OK);
    EXPECT_EQ(formats->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].cfFormat, CLIPFORMAT{CF_TEXT});
    copy->Release();
    formats->Release();

    FORMATETC ansi{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&ansi, &medium), S_OK);
    // The clipboard was given wide text. In its narrow form the é is the single byte E9 of the
    // ANSI code page, not the two bytes that UTF-8 would use.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(medium.hGlobal)), "a\xe9");
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    // A file list is not among the two formats offered, and asking for it and fetching it must be
    // refused with the same code.
    FORMATETC files{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->GetData(&files, &medium), DV_E_FORMATETC);
    EXPECT_EQ(data->QueryGetData(&files), DV_E_FORMATETC);
    data->Release();
}

} // namespace
