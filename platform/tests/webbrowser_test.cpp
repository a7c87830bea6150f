// The web-browser control: made only for its class, the document saved to and loaded from streams as
// UTF-16, the history, commands, and every call failing once its window is gone.

#include "support/WindowFixture.h"

#include <platform/htmlview.h>
#include <platform/memory.h>
#include <platform/objidl.h>
#include <platform/webbrowser.h>

#include <cstring>
#include <string>

namespace {

// Each test starts with a visible browser control, id 9, in a top-level window and with no page
// loaded yet. m_browser holds its own reference, so its methods can still be called after the
// control's window is destroyed.
class WebBrowserTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        const RECT rect = {0, 0, 200, 100};
        m_hwnd = CreateHostedControl(CLSID_WebBrowser, L"named", WS_VISIBLE, rect, m_top, 9);
        ASSERT_NE(m_hwnd, nullptr);
        void* pv = nullptr;
        // On success this adds the reference that TearDown releases.
        ASSERT_EQ(GetHostedControl(m_hwnd)->QueryInterface(IID_IWebBrowser2, &pv), S_OK);
        m_browser = static_cast<IWebBrowser2*>(pv);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed assertion, and then the pointer may
        // still be null.
        if (m_browser)
            m_browser->Release();
        WindowTest::TearDown();
    }
    // Returns a reference that the caller must release, or null when there is no document. It uses
    // EXPECT because the ASSERT macros work only in functions that return void.
    IPersistStreamInit* Document()
    {
        IDispatch* pDoc = nullptr;
        EXPECT_EQ(m_browser->get_Document(&pDoc), S_OK);
        if (!pDoc)
            return nullptr;
        void* pv = nullptr;
        EXPECT_EQ(pDoc->QueryInterface(IID_IPersistStreamInit, &pv), S_OK);
        pDoc->Release();
        return static_cast<IPersistStreamInit*>(pv);
    }
    std::wstring Url()
    {
        BSTR url = nullptr;
        EXPECT_EQ(m_browser->get_LocationURL(&url), S_OK);
        // Copies the text before the BSTR is freed; a null BSTR stands for an empty string.
        std::wstring text = url ? url : L"";
        SysFreeString(url);
        return text;
    }

    HWND m_top = nullptr;
    HWND m_hwnd = nullptr;
    IWebBrowser2* m_browser = nullptr;
};

TEST_F(WebBrowserTest, OnlyTheBrowserClassIsMadeAndItsNameIsNoPage)
{
    const CLSID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(CreateHostedControl(other, L"x", WS_VISIBLE, RECT{0, 0, 10, 10}, m_top, 1), nullptr);
    EXPECT_EQ(GetHostedControl(m_top), nullptr);
    EXPECT_EQ(GetDlgCtrlID(m_hwnd), 9);
    wchar_t name[16] = {};
    GetWindowText(m_hwnd, name, 16);
    EXPECT_STREQ(name, L"named");
    // If the name had been opened as an address there might be a page to go back to.
    EXPECT_EQ(SendMessage(m_hwnd, HVM_CANGOBACK, 0, 0), FALSE);
    // A marker that is never dereferenced: the call must overwrite it with null while still
    // returning S_OK.
    IDispatch* pDoc = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(m_browser->get_Document(&pDoc), S_OK);
    EXPECT_EQ(pDoc, nullptr) << "no document before the first page";
}

TEST_F(WebBrowserTest, TheDocumentSavesAndLoadsUtf16)
{
    BSTR blank = SysAllocString(L"about:blank");
    ASSERT_EQ(m_browser->Navigate(blank, nullptr, nullptr, nullptr, nullptr), S_OK);
    SysFreeString(blank);
    IPersistStreamInit* pDoc = Document();
    ASSERT_NE(pDoc, nullptr);

    const std::wstring page = L"<p>x \U0001F600</p>";
    const std::u16string units = u"<p>x \U0001F600</p>";
    // Eleven units, as the emoji takes two, so 22 bytes. No terminator is stored, and the sizes
    // checked below must not count one.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, units.size() * 2);
    std::memcpy(GlobalLock(block), units.data(), units.size() * 2);
    GlobalUnlock(block);
    IStream* in = nullptr;
    // TRUE hands the block to the stream, which frees it on its last release, so the test must not
    // free it.
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &in), S_OK);
    ASSERT_EQ(pDoc->Load(in), S_OK);
    in->Release();

    ULARGE_INTEGER size = {};
    ASSERT_EQ(pDoc->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, units.size() * 2);
    IStream* out = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &out), S_OK);
    ASSERT_EQ(pDoc->Save(out, TRUE), S_OK);
    STATSTG stat = {};
    out->Stat(&stat, STATFLAG_NONAME);
    EXPECT_EQ(stat.cbSize.QuadPart, units.size() * 2);
    HGLOBAL saved = nullptr;
    // The handle still belongs to the stream, so the comparison must be finished before the stream
    // is released.
    GetHGlobalFromStream(out, &saved);
    EXPECT_EQ(std::memcmp(GlobalLock(saved), units.data(), units.size() * 2), 0);
    GlobalUnlock(saved);
    out->Release();
    pDoc->Release();
}

TEST_F(WebBrowserTest, CommandsHistoryAndAFinishedWindow)
{
    // Starts with a flag set so that the 0 expected below must come from the call.
    OLECMDF status = OLECMDF_SUPPORTED;
    EXPECT_EQ(m_browser->QueryStatusWB(OLECMDID_PRINT, &status), OLECMDERR_E_NOTSUPPORTED);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m_browser->QueryStatusWB(OLECMDID_SELECTALL, &status), S_OK);
    EXPECT_EQ(status, OLECMDF_SUPPORTED | OLECMDF_ENABLED);
    EXPECT_EQ(m_browser->GoBack(), E_FAIL) << "nothing back";

    VARIANT url;
    VariantInit(&url);
    url.vt = VT_BSTR;
    url.bstrVal = SysAllocString(L"res://platform/NOSUCHPAGE");
    ASSERT_EQ(m_browser->Navigate2(&url, nullptr, nullptr, nullptr, nullptr), S_OK);
    // Frees the BSTR inside the variant too, so it needs no SysFreeString.
    VariantClear(&url);
    EXPECT_EQ(Url(), L"res://platform/NOSUCHPAGE") << "the error page stands at that address";
    READYSTATE state = READYSTATE_UNINITIALIZED;
    EXPECT_EQ(m_browser->get_ReadyState(&state), S_OK);
    // No messages are pumped in between, so loading must be complete when Navigate2 returns.
    EXPECT_EQ(state, READYSTATE_COMPLETE);

    // Only the window goes; the object stays alive through m_browser. From here on navigation and
    // commands return E_FAIL, while get_Document still succeeds with a null document.
    DestroyWindow(m_hwnd);
    EXPECT_EQ(GetHostedControl(m_hwnd), nullptr);
    BSTR blank = SysAllocString(L"about:blank");
    EXPECT_EQ(m_browser->Navigate(blank, nullptr, nullptr, nullptr, nullptr), E_FAIL);
    SysFreeString(blank);
    EXPECT_EQ(m_browser->ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr), E_FAIL);
    IDispatch* pDoc = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(m_browser->get_Document(&pDoc), S_OK);
    EXPECT_EQ(pDoc, nullptr);
}

} // namespace
