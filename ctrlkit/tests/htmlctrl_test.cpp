// The web-browser host: every call before Create fails cleanly, the HTML round trip (a character beyond
// the first plane included), pages from the program's resources, back and forward, select all and copy
// with their command states, properties stored as numbers read as text, and post data.

#include "support/CtrlkitStarted.h"
#include "windowshot.h"

#include <ctrlkit/CCLHtmlCtrl.h>

#include <afx/CFrameWnd.h>
#include <afx/afxres.h>
#include <afx/afxwin.h>

#include <platform/clipboard.h>
#include <platform/memory.h>
#include <platform/system.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using platform::testing::PumpUntilIdle;

// Stands in for a menu item or button: the control's update code calls the overrides, which note
// the values and do not call the base class. A field still at -1 means that the call was never
// made, which differs from 0, a call that switched the state off.
class RecordingCmdUI : public CCmdUI
{
public:
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetRadio(BOOL bOn) override { radio = bOn; }
    int enabled = -1, checked = -1, radio = -1;
};

// Maps a command of its own to a browser command that is not supported here, and one that is.
class MappingHtmlCtrl : public CCLHtmlCtrl
{
public:
    // The flags choose how a command's state is shown: with 1 the tests see SetCheck called, with
    // 2 SetRadio. Other commands go on to the base class, which supplies the mapping for select
    // all.
    OLECMDID GetHtmlCommandMapping(UINT nCmdID, UINT& nFlags) override
    {
        nFlags = 0;
        if (nCmdID == ID_FILE_PRINT) {
            nFlags = 1;
            return OLECMDID_PRINT;
        }
        if (nCmdID == ID_VIEW_REFRESH_TEST) {
            nFlags = 2;
            return OLECMDID_REFRESH;
        }
        return CCLHtmlCtrl::GetHtmlCommandMapping(nCmdID, nFlags);
    }
    static constexpr UINT ID_VIEW_REFRESH_TEST = 0x8123;
};

std::wstring ProgramPath()
{
    wchar_t path[1024] = {};
    ::GetModuleFileName(nullptr, path, 1024);
    return path;
}

// A browser that records the post data it is handed; everything else is not implemented.
class RecordingBrowser : public IWebBrowser2
{
public:
    // Neither start value is one that a byte array leaves behind, so a navigation that never
    // arrived cannot look like one with empty data.
    long postBytes = -1;
    VARTYPE postType = VT_NULL;
    std::wstring url;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Nothing is counted: the object lives on the test's stack, so a Release must not delete it.
    // The fixed 2 and 1 tell a caller that references remain.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }
    // Counts the bytes from the array's bounds: three bytes have the bounds 0 and 2, which gives 2
    // - 0 + 1 = 3. The start values 0 and -1 give 0 when there is no array, so the type is kept as
    // well, to tell an empty array from none.
    void Record(VARIANT* post)
    {
        postType = post ? post->vt : static_cast<VARTYPE>(VT_NULL);
        LONG low = 0, high = -1;
        if (post && post->vt == (VT_ARRAY | VT_UI1) && post->parray) {
            SafeArrayGetLBound(post->parray, 1, &low);
            SafeArrayGetUBound(post->parray, 1, &high);
        }
        postBytes = high - low + 1;
    }
    HRESULT STDMETHODCALLTYPE Navigate(BSTR u, VARIANT*, VARIANT*, VARIANT* post, VARIANT*) override
    {
        url = u ? u : L"";
        Record(post);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Navigate2(VARIANT* u, VARIANT*, VARIANT*, VARIANT* post, VARIANT*) override
    {
        url = u && u->vt == VT_BSTR ? u->bstrVal : L"";
        Record(post);
        return S_OK;
    }
// Supplies the override mark and a body that returns E_NOTIMPL. A pure virtual function left
// without a body would make RecordingBrowser impossible to create. In the run below, each use
// closes one function before the next declaration starts on the same line.
#define NOT_HERE(...)                                                                                        \
    override                                                                                                 \
    {                                                                                                        \
        return E_NOTIMPL;                                                                                    \
    }
    HRESULT STDMETHODCALLTYPE GoBack() NOT_HERE() HRESULT STDMETHODCALLTYPE GoForward()
        NOT_HERE() HRESULT STDMETHODCALLTYPE GoHome() NOT_HERE() HRESULT STDMETHODCALLTYPE GoSearch()
            NOT_HERE() HRESULT STDMETHODCALLTYPE Refresh() NOT_HERE() HRESULT STDMETHODCALLTYPE
        Refresh2(VARIANT*) NOT_HERE() HRESULT STDMETHODCALLTYPE Stop() NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_Application(IDispatch**) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_Parent(IDispatch**) NOT_HERE() HRESULT STDMETHODCALLTYPE get_Container(IDispatch**)
            NOT_HERE() HRESULT STDMETHODCALLTYPE get_Document(IDispatch**)
                NOT_HERE() HRESULT STDMETHODCALLTYPE get_TopLevelContainer(VARIANT_BOOL*)
                    NOT_HERE() HRESULT STDMETHODCALLTYPE get_Type(BSTR*) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_Left(LONG*) NOT_HERE() HRESULT STDMETHODCALLTYPE put_Left(LONG)
            NOT_HERE() HRESULT STDMETHODCALLTYPE get_Top(LONG*) NOT_HERE() HRESULT STDMETHODCALLTYPE
        put_Top(LONG) NOT_HERE() HRESULT STDMETHODCALLTYPE get_Width(LONG*)
            NOT_HERE() HRESULT STDMETHODCALLTYPE put_Width(LONG) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_Height(LONG*) NOT_HERE() HRESULT STDMETHODCALLTYPE put_Height(LONG)
            NOT_HERE() HRESULT STDMETHODCALLTYPE get_LocationName(BSTR*) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_LocationURL(BSTR*) NOT_HERE() HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL*)
            NOT_HERE() HRESULT STDMETHODCALLTYPE Quit() NOT_HERE() HRESULT STDMETHODCALLTYPE
        ClientToWindow(int*, int*) NOT_HERE() HRESULT STDMETHODCALLTYPE PutProperty(BSTR, VARIANT)
            NOT_HERE() HRESULT STDMETHODCALLTYPE GetProperty(BSTR, VARIANT*)
                NOT_HERE() HRESULT STDMETHODCALLTYPE get_Name(BSTR*) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_HWND(LONG_PTR*) NOT_HERE() HRESULT STDMETHODCALLTYPE get_FullName(BSTR*)
            NOT_HERE() HRESULT STDMETHODCALLTYPE get_Path(BSTR*) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_Visible(VARIANT_BOOL*) NOT_HERE() HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL)
            NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_StatusBar(VARIANT_BOOL*) NOT_HERE() HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL)
            NOT_HERE() HRESULT STDMETHODCALLTYPE get_StatusText(BSTR*) NOT_HERE() HRESULT STDMETHODCALLTYPE
        put_StatusText(BSTR) NOT_HERE() HRESULT STDMETHODCALLTYPE get_ToolBar(int*)
            NOT_HERE() HRESULT STDMETHODCALLTYPE put_ToolBar(int) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_MenuBar(VARIANT_BOOL*) NOT_HERE() HRESULT STDMETHODCALLTYPE
        put_MenuBar(VARIANT_BOOL) NOT_HERE() HRESULT STDMETHODCALLTYPE get_FullScreen(VARIANT_BOOL*)
            NOT_HERE() HRESULT STDMETHODCALLTYPE put_FullScreen(VARIANT_BOOL)
                NOT_HERE() HRESULT STDMETHODCALLTYPE QueryStatusWB(OLECMDID, OLECMDF*)
                    NOT_HERE() HRESULT STDMETHODCALLTYPE ExecWB(OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*)
                        NOT_HERE() HRESULT STDMETHODCALLTYPE ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*)
                            NOT_HERE() HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE*)
                                NOT_HERE() HRESULT STDMETHODCALLTYPE get_Offline(VARIANT_BOOL*)
                                    NOT_HERE() HRESULT STDMETHODCALLTYPE
        put_Offline(VARIANT_BOOL) NOT_HERE() HRESULT STDMETHODCALLTYPE get_Silent(VARIANT_BOOL*)
            NOT_HERE() HRESULT STDMETHODCALLTYPE put_Silent(VARIANT_BOOL) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_RegisterAsBrowser(VARIANT_BOOL*) NOT_HERE() HRESULT STDMETHODCALLTYPE
        put_RegisterAsBrowser(VARIANT_BOOL) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_RegisterAsDropTarget(VARIANT_BOOL*) NOT_HERE() HRESULT STDMETHODCALLTYPE
        put_RegisterAsDropTarget(VARIANT_BOOL) NOT_HERE() HRESULT STDMETHODCALLTYPE
        get_TheaterMode(VARIANT_BOOL*) NOT_HERE() HRESULT STDMETHODCALLTYPE put_TheaterMode(VARIANT_BOOL)
            NOT_HERE() HRESULT STDMETHODCALLTYPE get_AddressBar(VARIANT_BOOL*)
                NOT_HERE() HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL)
                    NOT_HERE() HRESULT STDMETHODCALLTYPE get_Resizable(VARIANT_BOOL*)
                        NOT_HERE() HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL) NOT_HERE()
#undef NOT_HERE
};

// A host whose browser is the recording one.
class HostOfRecordingBrowser : public CCLHtmlCtrl
{
public:
    // Puts the browser straight into the base class's pointer, without Create and without taking a
    // reference. The caller keeps ownership, so the browser has to outlive the host.
    explicit HostOfRecordingBrowser(RecordingBrowser* pBrowser) { m_pBrowser = pBrowser; }
    // Runs before the base class's destructor, which then finds no browser and leaves the borrowed
    // one alone.
    ~HostOfRecordingBrowser() override { m_pBrowser = nullptr; }
};

// Puts a control with a real browser into a visible frame. The control belongs to m_html, whereas
// the frame object deletes itself when its window is destroyed, as a CFrameWnd does. That is why
// the handle is kept apart: TearDown works with m_hFrame and does not touch m_frame.
class HtmlCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        m_frame = new CFrameWnd;
        CRect rect(0, 0, 400, 300);
        ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
        // The rectangle began as the client area wanted, 400 by 300, and has grown by the borders
        // and the caption, so left and top are now negative. A left of -8 is moved by 48, which
        // puts the window's corner at 40, 40.
        rect.OffsetRect(40 - rect.left, 40 - rect.top);
        ASSERT_TRUE(m_frame->Create(nullptr, L"Browser", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        m_hFrame = m_frame->m_hWnd;
        m_html = std::make_unique<MappingHtmlCtrl>();
        ASSERT_TRUE(m_html->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), m_frame, 400));
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The control goes first, while its parent window is still there. The IsWindow check then
        // covers a SetUp that stopped before the frame had a window.
        m_html.reset();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        PumpUntilIdle();
    }
    // Uses EXPECT_TRUE because the ASSERT macros can only stand in functions that return void.
    // After a failed read the caller compares an empty text.
    CString Html()
    {
        CString html;
        EXPECT_TRUE(m_html->GetDocumentHTML(html));
        return html;
    }

    CFrameWnd* m_frame = nullptr;
    HWND m_hFrame = nullptr;
    std::unique_ptr<MappingHtmlCtrl> m_html;
};

// Create is never called, so the control has no browser. Failure takes the form that suits each
// return type: FALSE, an empty string, 0, a null pointer or E_FAIL.
TEST(HtmlCtrlWithoutBrowser, EveryCallFailsCleanly)
{
    EnsureCtrlkitStarted();
    CCLHtmlCtrl html;
    CString text = L"kept";
    EXPECT_FALSE(html.Navigate(L"about:blank"));
    EXPECT_FALSE(html.Navigate2(L"about:blank"));
    CByteArray post;
    EXPECT_FALSE(html.Navigate2(L"about:blank", 0, post));
    EXPECT_FALSE(html.LoadFromResource(L"page.htm"));
    EXPECT_FALSE(html.LoadFromResource(200u));
    EXPECT_FALSE(html.SetAboutBlank());
    EXPECT_FALSE(html.GoBack());
    EXPECT_FALSE(html.GoForward());
    EXPECT_FALSE(html.GoHome());
    EXPECT_FALSE(html.Refresh());
    EXPECT_FALSE(html.Refresh2(1));
    EXPECT_FALSE(html.Stop());
    EXPECT_TRUE(html.GetType().IsEmpty());
    EXPECT_TRUE(html.GetLocationURL().IsEmpty());
    EXPECT_TRUE(html.GetLocationName().IsEmpty());
    EXPECT_TRUE(html.GetFullName().IsEmpty());
    EXPECT_EQ(html.GetLeft(), 0);
    EXPECT_EQ(html.GetHeight(), 0);
    html.SetLeft(5);
    html.SetVisible(TRUE);
    html.SetToolBar(3);
    EXPECT_EQ(html.GetToolBar(), 0);
    EXPECT_EQ(html.GetVisible(), 0);
    EXPECT_EQ(html.GetReadyState(), READYSTATE_UNINITIALIZED);
    EXPECT_EQ(html.GetApplication(), nullptr);
    EXPECT_EQ(html.GetHtmlDocument(), nullptr);
    EXPECT_FALSE(html.PutProperty(L"a", 1L));
    EXPECT_FALSE(html.GetProperty(L"a", text));
    EXPECT_EQ(html.QueryStatusWB(OLECMDID_SELECTALL), 0);
    EXPECT_EQ(html.ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr), E_FAIL);
    EXPECT_FALSE(html.GetDocumentHTML(text));
    EXPECT_EQ(text, CString(L"kept")) << "left unchanged on failure";
    EXPECT_FALSE(html.SetDocumentHTML(text));
    RecordingCmdUI ui(ID_EDIT_SELECT_ALL);
    // The control still answers for its command and returns TRUE, which ends the routing, and it
    // greys the item because no browser supports it.
    EXPECT_TRUE(html.OnCmdMsg(ID_EDIT_SELECT_ALL, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(ui.enabled, FALSE);
}

TEST_F(HtmlCtrlTest, CreateGivesTheBrowserInItsOwnWindow)
{
    ASSERT_NE(m_html->GetBrowser(), nullptr);
    CString name;
    m_html->GetWindowText(name);
    EXPECT_EQ(name, CString(L"QL CTRLKIT Html Control"));
    EXPECT_EQ(m_html->GetDlgCtrlID(), 400);
    // The value is VARIANT_TRUE, which is -1 with all bits set; a comparison with TRUE, which is
    // 1, would fail.
    EXPECT_EQ(m_html->GetVisible(), -1);
    m_html->SetVisible(FALSE);
    EXPECT_EQ(m_html->GetVisible(), 0);
    EXPECT_FALSE(m_html->IsWindowVisible());
    m_html->SetVisible(TRUE);
    m_html->SetLeft(10);
    m_html->SetHeight(200);
    EXPECT_EQ(m_html->GetLeft(), 10);
    EXPECT_EQ(m_html->GetHeight(), 200);
    EXPECT_EQ(m_html->GetFullName(), CString(ProgramPath().c_str()));
    m_html->SetTheaterMode(TRUE);
    EXPECT_EQ(m_html->GetTheaterMode(), -1);
    m_html->SetToolBar(7);
    EXPECT_EQ(m_html->GetToolBar(), 7);
    EXPECT_EQ(m_html->GetReadyState(), READYSTATE_UNINITIALIZED) << "no document yet";
    IDispatch* pApp = m_html->GetApplication();
    ASSERT_NE(pApp, nullptr);
    // GetApplication hands out a counted reference, and the caller has to give it back.
    pApp->Release();
}

// A wchar_t holds a whole character here, so the clef is one character in the CString but a pair
// of units in the document's UTF-16 stream. The text must come back the same after both
// conversions.
TEST_F(HtmlCtrlTest, HtmlRoundTripKeepsCharactersBeyondTheFirstPlane)
{
    CString html = L"<html><body><p>G clef \U0001D11E and \u00E9t\u00E9</p></body></html>";
    ASSERT_TRUE(m_html->SetDocumentHTML(html));
    EXPECT_EQ(m_html->GetReadyState(), READYSTATE_COMPLETE);
    EXPECT_EQ(m_html->GetType(), CString(L"HTML Document"));
    EXPECT_EQ(Html(), html);

    // The stream holds two bytes a UTF-16 unit: the clef takes two units.
    IDispatch* pDoc = m_html->GetHtmlDocument();
    ASSERT_NE(pDoc, nullptr);
    void* pv = nullptr;
    ASSERT_EQ(pDoc->QueryInterface(IID_IPersistStreamInit, &pv), S_OK);
    auto* pPersist = static_cast<IPersistStreamInit*>(pv);
    ULARGE_INTEGER size = {};
    ASSERT_EQ(pPersist->GetSizeMax(&size), S_OK);
    // The text has 49 characters. The clef needs two units and the accented letters one each, so
    // the stream holds 50 units or 100 bytes, with nothing added for a byte-order mark or a
    // terminator.
    EXPECT_EQ(size.QuadPart, 2u * (html.GetLength() + 1)) << "one character outside the first plane";
    pPersist->Release();
    pDoc->Release();

    CString thousand(L'a', 1000);
    ASSERT_TRUE(m_html->SetDocumentHTML(thousand));
    EXPECT_EQ(Html(), thousand);
    pDoc = m_html->GetHtmlDocument();
    ASSERT_EQ(pDoc->QueryInterface(IID_IPersistStreamInit, &pv), S_OK);
    pPersist = static_cast<IPersistStreamInit*>(pv);
    ASSERT_EQ(pPersist->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, 2000u);
    pPersist->Release();
    pDoc->Release();

    CString empty;
    EXPECT_TRUE(m_html->SetDocumentHTML(empty));
    EXPECT_TRUE(Html().IsEmpty());
}

// Loads one page by name and one by number, then walks the history between them. The second step
// back fails, so the first page loaded is the oldest entry and creating the control leaves none of
// its own.
TEST_F(HtmlCtrlTest, PagesFromResourcesAndBackAndForward)
{
    ASSERT_TRUE(m_html->LoadFromResource(L"page.htm"));
    const std::wstring expected = L"res://" + ProgramPath() + L"/page.htm";
    EXPECT_EQ(m_html->GetLocationURL(), CString(expected.c_str()));
    EXPECT_NE(Html().Find(L"From the resources"), -1);
    EXPECT_EQ(m_html->GetLocationName(), CString(L"Resource page"));

    ASSERT_TRUE(m_html->LoadFromResource(200u));
    EXPECT_EQ(m_html->GetLocationURL(), CString((L"res://" + ProgramPath() + L"/200").c_str()));
    EXPECT_NE(Html().Find(L"two hundred"), -1);

    ASSERT_TRUE(m_html->GoBack());
    EXPECT_NE(Html().Find(L"From the resources"), -1);
    EXPECT_FALSE(m_html->GoBack()) << "nothing further back";
    ASSERT_TRUE(m_html->GoForward());
    EXPECT_NE(Html().Find(L"two hundred"), -1);
    EXPECT_FALSE(m_html->GoForward());

    // A name that no loaded module holds shows the error page, and nothing is loaded for it.
    ASSERT_TRUE(m_html->Navigate(L"res://libnosuchmodule.so/page.htm"));
    EXPECT_EQ(Html().Find(L"From the resources"), -1);
    PumpUntilIdle();
    // The earlier pages in the history both come from the resources, so one step back takes the
    // control off the error page before its picture is taken.
    ASSERT_TRUE(m_html->GoBack());
    PumpUntilIdle();
    EXPECT_FALSE(SaveWindowShot(m_html->m_hWnd, "htmlctrl").empty());
}

TEST_F(HtmlCtrlTest, SelectAllAndCopyWithTheirCommandStates)
{
    CString html = L"<html><body><p>Copy this text</p></body></html>";
    ASSERT_TRUE(m_html->SetDocumentHTML(html));
    PumpUntilIdle();
    EXPECT_EQ(m_html->QueryStatusWB(OLECMDID_COPY), OLECMDF_SUPPORTED) << "nothing selected yet";
    RecordingCmdUI selectAll(ID_EDIT_SELECT_ALL);
    ASSERT_TRUE(m_html->OnCmdMsg(ID_EDIT_SELECT_ALL, CN_UPDATE_COMMAND_UI, &selectAll, nullptr));
    EXPECT_EQ(selectAll.enabled, TRUE);
    EXPECT_EQ(selectAll.checked, 0);

    m_html->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    EXPECT_EQ(m_html->QueryStatusWB(OLECMDID_COPY), OLECMDF_SUPPORTED | OLECMDF_ENABLED);
    m_html->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    ASSERT_TRUE(::OpenClipboard(m_html->m_hWnd));
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    // The handle belongs to the clipboard and is not freed here. The text is copied into a string
    // of its own while the memory is locked, so it can still be examined once the clipboard is
    // closed.
    const std::wstring copied = static_cast<const wchar_t*>(::GlobalLock(data));
    ::GlobalUnlock(data);
    ::CloseClipboard();
    EXPECT_NE(copied.find(L"Copy this text"), std::wstring::npos);

    // A command the browser does not support is greyed out, its check mark taken away.
    RecordingCmdUI print(ID_FILE_PRINT);
    ASSERT_TRUE(m_html->OnCmdMsg(ID_FILE_PRINT, CN_UPDATE_COMMAND_UI, &print, nullptr));
    EXPECT_EQ(print.enabled, FALSE);
    EXPECT_EQ(print.checked, 0);
    RecordingCmdUI refresh(MappingHtmlCtrl::ID_VIEW_REFRESH_TEST);
    ASSERT_TRUE(
        m_html->OnCmdMsg(MappingHtmlCtrl::ID_VIEW_REFRESH_TEST, CN_UPDATE_COMMAND_UI, &refresh, nullptr));
    EXPECT_EQ(refresh.enabled, TRUE);
    EXPECT_EQ(refresh.radio, FALSE) << "supported, not latched";
    EXPECT_FALSE(m_html->OnCmdMsg(ID_FILE_PRINT, CN_UPDATE_COMMAND_UI, nullptr, nullptr))
        << "no command-UI object";
    EXPECT_EQ(m_html->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr),
              OLECMDERR_E_NOTSUPPORTED);
}

// All cases write the same property, each replacing the last, and read it back through the text
// getter. The short -1 comes back as 65535, because its 16 set bits are taken as an unsigned
// number.
TEST_F(HtmlCtrlTest, PropertiesStoredAsNumbersReadAsText)
{
    const struct
    {
        const char* what;
        // A function for each case lets the argument's type choose the PutProperty overload where
        // the call is written; a table of values with one common type could not.
        std::function<BOOL()> put;
        const wchar_t* expected;
    } cases[] = {
        {"long", [&] { return m_html->PutProperty(L"p", 42L); }, L"42"},
        {"short", [&] { return m_html->PutProperty(L"p", static_cast<short>(-1)); }, L"65535"},
        {"text", [&] { return m_html->PutProperty(L"p", L"words"); }, L"words"},
        {"double", [&] { return m_html->PutProperty(L"p", 2.5); }, L"2.5"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.put()) << c.what;
        CString value;
        ASSERT_TRUE(m_html->GetProperty(L"p", value)) << c.what;
        EXPECT_EQ(value, CString(c.expected)) << c.what;
    }
    CString value = L"kept";
    EXPECT_FALSE(m_html->GetProperty(L"never put", value));
    EXPECT_EQ(value, CString(L"kept"));
}

// Hands the host a byte buffer with an explicit length and reads from RecordingBrowser what
// arrived. A null buffer counts as no data whatever length goes with it: 5 is given in the last
// case and 0 bytes arrive.
TEST(HtmlCtrlPostData, TheLengthGivenIsTheByteCountAndZeroMeansNone)
{
    EnsureCtrlkitStarted();
    RecordingBrowser browser;
    // Declared after the browser, so it is destroyed first and drops its pointer while the browser
    // still exists.
    HostOfRecordingBrowser host(&browser);
    // Bytes with no terminator anywhere near: a length of 0 reads none of them.
    BYTE bytes[3] = {'a', 'b', 'c'};
    const struct
    {
        const char* what;
        std::function<BOOL()> call;
        long expected;
    } cases[] = {
        {"Navigate, length 0", [&] { return host.Navigate(L"u", 0, nullptr, nullptr, bytes, 0); }, 0},
        {"Navigate, 3 bytes", [&] { return host.Navigate(L"u", 0, nullptr, nullptr, bytes, 3); }, 3},
        {"Navigate2, length 0", [&] { return host.Navigate2(L"u", 0, nullptr, nullptr, bytes, 0); }, 0},
        {"Navigate2, 2 bytes", [&] { return host.Navigate2(L"u", 0, nullptr, nullptr, bytes, 2); }, 2},
        {"Navigate2, no data", [&] { return host.Navigate2(L"u", 0, nullptr, nullptr, nullptr, 5); }, 0},
    };
    for (const auto& c : cases) {
        // Reset for each case, or a count left from the case before could pass for a new one.
        browser.postBytes = -1;
        ASSERT_TRUE(c.call()) << c.what;
        // The type is a byte array in all five cases, so having no data is passed on as an array
        // without elements and not as a missing argument.
        EXPECT_EQ(browser.postType, VT_ARRAY | VT_UI1) << c.what;
        EXPECT_EQ(browser.postBytes, c.expected) << c.what;
        EXPECT_EQ(browser.url, L"u") << c.what;
    }
    CByteArray post;
    post.Add('x');
    post.Add('y');
    // This overload takes no length; the count comes from the array, which holds two bytes after
    // the two Adds.
    ASSERT_TRUE(host.Navigate2(L"u", 0, post));
    EXPECT_EQ(browser.postBytes, 2);
}

TEST_F(HtmlCtrlTest, ItemListsHaveNoShellHere)
{
    // The list is complete: one item of 4 bytes, its own two-byte size included, and a closing
    // size of 0. The FALSE is therefore not due to a malformed list.
    BYTE list[6] = {4, 0, 'a', 'b', 0, 0};
    EXPECT_FALSE(m_html->Navigate2(reinterpret_cast<LPITEMIDLIST>(list)));
}

// The C++ object outlives its window here. Once the window is destroyed the calls answer as they
// do before Create, with FALSE, an empty string and 0. TearDown's reset then deals with an object
// that has no window left.
TEST_F(HtmlCtrlTest, CallsAfterTheWindowWentFailCleanly)
{
    m_html->DestroyWindow();
    CString text;
    EXPECT_FALSE(m_html->Navigate(L"about:blank"));
    EXPECT_FALSE(m_html->GetDocumentHTML(text));
    EXPECT_TRUE(m_html->GetLocationURL().IsEmpty());
    EXPECT_EQ(m_html->GetVisible(), 0);
}

} // namespace
