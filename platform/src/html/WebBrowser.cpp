// The web-browser control on the HTML control: navigation, history, properties, commands and a
// document that saves itself as UTF-16 text and loads itself from it. Its window is the HTML control's,
// subclassed so that the control goes when the window goes.
#include <platform/htmlview.h>
#include <platform/messages.h>
#include <platform/rect.h>
#include <platform/system.h>
#include <platform/textcodec.h>
#include <platform/webbrowser.h>
#include <platform/window.h>
#include <platform/winuser.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <map>
#include <string>

namespace {

// The window property that ties a control's window to its WebBrowser object. CreateHostedControl
// sets it, GetHostedControl reads it and HostedBrowserProc removes it as the window is destroyed.
const wchar_t kControlProp[] = L"QuiltraHostedControl";
const wchar_t kAboutBlank[] = L"about:blank";

// Sends the same message twice: without a buffer for the length, then with one for the text. A
// five-character address gives a length of 5, a buffer of 6 with room for the terminator, and a
// string cut back to 5.
std::wstring CopyOut(HWND hwnd, UINT message)
{
    const auto length = static_cast<size_t>(::SendMessage(hwnd, message, 0, 0));
    std::wstring text(length + 1, L'\0');
    const auto copied = static_cast<size_t>(::SendMessage(hwnd, message, static_cast<WPARAM>(text.size()),
                                                          reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(copied, length));
    return text;
}

// The caller must free the new BSTR with SysFreeString. An empty text still gives an allocated
// BSTR, so a null one means that memory ran out.
HRESULT PutString(BSTR* out, const std::wstring& text)
{
    if (!out)
        return E_POINTER;
    *out = ::SysAllocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT PutBool(VARIANT_BOOL* out, bool value)
{
    if (!out)
        return E_POINTER;
    *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// The text of a variant given as a URL, target or header; empty for anything else.
std::wstring TextOf(const VARIANT* value)
{
    if (!value)
        return {};
    if (value->vt == VT_BSTR && value->bstrVal)
        return value->bstrVal;
    // An argument passed by reference wraps the real variant in another one, so the wrapper is
    // followed until something else turns up. A number ends as empty text, which Go then refuses
    // with E_INVALIDARG.
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal)
        return TextOf(value->pvarVal);
    return {};
}

// The two classes need each other: get_Document, written inside WebBrowser, creates an
// HtmlDocument, while HtmlDocument's methods call WebBrowser. That is why HtmlDocument is declared
// before WebBrowser and its longer methods are defined after it.
class WebBrowser;

// The document shown: saves and loads the page's source.
class HtmlDocument : public IDispatch, public IPersistStreamInit
{
public:
    // Takes a reference on the browser, so a document that a client still holds keeps its browser
    // alive after the window is gone. The browser keeps no pointer back, so the references form no
    // cycle.
    explicit HtmlDocument(WebBrowser* browser);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return count ? S_OK : E_POINTER;
    }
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

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;

private:
    virtual ~HtmlDocument();
    std::string Bytes() const;

    std::atomic<ULONG> m_refs{1};
    WebBrowser* m_browser;
    bool m_dirty = false;
};

// One object for each hosted window. The window holds the first reference and clients may hold
// more, so the object can outlive the window. m_hwnd is then null, and methods that need the
// window return a failure or a neutral value such as false or zero.
class WebBrowser final : public IWebBrowser2
{
public:
    explicit WebBrowser(HWND hwnd) : m_hwnd(hwnd) {}

    HWND Window() const { return m_hwnd; }
    // HostedBrowserProc calls this before it releases the window's reference, so that clients with
    // references left do not reach a dead handle.
    void WindowGone() { m_hwnd = nullptr; }
    bool HasDocument() const { return m_hasDocument; }
    // Shows source text as the page (after a document loaded itself).
    void ShowSource(const std::wstring& source)
    {
        if (!m_hwnd)
            return;
        const std::wstring base = CopyOut(m_hwnd, HVM_GETURL);
        ::SendMessage(m_hwnd, HVM_SETHTML, reinterpret_cast<WPARAM>(base.c_str()),
                      reinterpret_cast<LPARAM>(source.c_str()));
        m_hasDocument = true;
    }
    std::wstring Source() const { return m_hwnd ? CopyOut(m_hwnd, HVM_GETHTML) : std::wstring(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IWebBrowser2) {
            *object = static_cast<IWebBrowser2*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return count ? S_OK : E_POINTER;
    }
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

    // ---- Navigation ----
    HRESULT Go(const std::wstring& url)
    {
        if (!m_hwnd)
            return E_FAIL;
        if (url.empty())
            return E_INVALIDARG;
        if (url == kAboutBlank) {
            ::SendMessage(m_hwnd, HVM_SETHTML, reinterpret_cast<WPARAM>(kAboutBlank),
                          reinterpret_cast<LPARAM>(L""));
        } else {
            // A page that cannot be loaded shows the error page; the navigation itself went ahead.
            ::SendMessage(m_hwnd, HVM_NAVIGATE, 0, reinterpret_cast<LPARAM>(url.c_str()));
        }
        // Set whatever the control answered, since a failed load also leaves a page to read. From
        // here on get_Type and get_ReadyState report a document.
        m_hasDocument = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GoBack() override
    {
        return m_hwnd && ::SendMessage(m_hwnd, HVM_GOBACK, 0, 0) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GoForward() override
    {
        return m_hwnd && ::SendMessage(m_hwnd, HVM_GOFORWARD, 0, 0) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GoHome() override { return Go(kAboutBlank); }
    // There is no search page here.
    HRESULT STDMETHODCALLTYPE GoSearch() override { return E_NOTIMPL; }
    // Of the arguments only the address is used. A null one becomes empty text, which Go refuses
    // with E_INVALIDARG.
    HRESULT STDMETHODCALLTYPE Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override
    {
        return Go(url ? std::wstring(url) : std::wstring());
    }
    HRESULT STDMETHODCALLTYPE Navigate2(VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override
    {
        if (!url)
            return E_POINTER;
        if (url->vt == (VT_ARRAY | VT_UI1))
            return E_INVALIDARG; // a shell item list: no shell namespace here
        return Go(TextOf(url));
    }
    HRESULT STDMETHODCALLTYPE Refresh() override
    {
        if (!m_hwnd)
            return E_FAIL;
        const std::wstring url = CopyOut(m_hwnd, HVM_GETURL);
        if (url.empty() || url == kAboutBlank)
            return S_OK;
        // Read the page again in place: back to it after the history step the reload adds.
        ::SendMessage(m_hwnd, HVM_NAVIGATE, 0, reinterpret_cast<LPARAM>(url.c_str()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Refresh2(VARIANT*) override { return Refresh(); }
    HRESULT STDMETHODCALLTYPE Stop() override { return m_hwnd ? S_OK : E_FAIL; }

    // ---- Objects ----
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override
    {
        if (!value)
            return E_POINTER;
        *value = this;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override { return get_Application(value); }
    HRESULT STDMETHODCALLTYPE get_Container(IDispatch** value) override
    {
        if (!value)
            return E_POINTER;
        *value = nullptr; // hosted in a window, not in another browser
        return S_OK;
    }
    // Each call makes a new document with its own reference count and dirty flag, so two calls
    // give two objects over the same page. The caller owns the reference it starts with. Before
    // the first page, or after the window is gone, the result is a null pointer with S_OK, so
    // callers must test the pointer too.
    HRESULT STDMETHODCALLTYPE get_Document(IDispatch** value) override
    {
        if (!value)
            return E_POINTER;
        *value = m_hasDocument && m_hwnd ? static_cast<IDispatch*>(new HtmlDocument(this)) : nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_TopLevelContainer(VARIANT_BOOL* value) override
    {
        return PutBool(value, false);
    }
    HRESULT STDMETHODCALLTYPE get_Type(BSTR* value) override
    {
        if (!m_hasDocument)
            return E_FAIL;
        return PutString(value, L"HTML Document");
    }

    // ---- Position ----
    RECT Placement() const
    {
        // Without a window the rectangle stays all zeros, so the position getters answer 0 with
        // S_OK.
        RECT r = {};
        if (m_hwnd) {
            ::GetWindowRect(m_hwnd, &r);
            // GetWindowRect gives screen coordinates, while SetWindowPos places a child relative
            // to its parent's client area. With that area starting at (100, 50) on the screen, a
            // control at (110, 70) is reported at (10, 20). Both corners go through the same step,
            // so the size comes from their difference as before.
            POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
            if (HWND parent = ::GetParent(m_hwnd)) {
                ::ScreenToClient(parent, &corners[0]);
                ::ScreenToClient(parent, &corners[1]);
            }
            r = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        }
        return r;
    }
    HRESULT Place(LONG left, LONG top, LONG width, LONG height)
    {
        // The four position setters read Placement, replace one value and pass the other three
        // back here. Negative sizes become zero. Stacking order and activation are left alone, so
        // moving the control does not take the focus.
        if (!m_hwnd)
            return E_FAIL;
        ::SetWindowPos(m_hwnd, nullptr, left, top, std::max<LONG>(width, 0), std::max<LONG>(height, 0),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        return S_OK;
    }
    static HRESULT PutLong(LONG* out, LONG value)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Left(LONG* value) override { return PutLong(value, Placement().left); }
    HRESULT STDMETHODCALLTYPE put_Left(LONG value) override
    {
        const RECT r = Placement();
        return Place(value, r.top, r.right - r.left, r.bottom - r.top);
    }
    HRESULT STDMETHODCALLTYPE get_Top(LONG* value) override { return PutLong(value, Placement().top); }
    HRESULT STDMETHODCALLTYPE put_Top(LONG value) override
    {
        const RECT r = Placement();
        return Place(r.left, value, r.right - r.left, r.bottom - r.top);
    }
    HRESULT STDMETHODCALLTYPE get_Width(LONG* value) override
    {
        const RECT r = Placement();
        return PutLong(value, r.right - r.left);
    }
    HRESULT STDMETHODCALLTYPE put_Width(LONG value) override
    {
        const RECT r = Placement();
        return Place(r.left, r.top, value, r.bottom - r.top);
    }
    HRESULT STDMETHODCALLTYPE get_Height(LONG* value) override
    {
        const RECT r = Placement();
        return PutLong(value, r.bottom - r.top);
    }
    HRESULT STDMETHODCALLTYPE put_Height(LONG value) override
    {
        const RECT r = Placement();
        return Place(r.left, r.top, r.right - r.left, value);
    }

    // ---- Location ----
    HRESULT STDMETHODCALLTYPE get_LocationName(BSTR* value) override
    {
        if (!m_hwnd)
            return E_FAIL;
        // The page's title, else its address.
        const std::wstring source = Source();
        std::wstring lower = source;
        // Lower-casing goes character by character and keeps the length, so positions found in the
        // copy are valid in the source.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
        // Each search starts where the last one ended, and npos is carried along when one fails.
        // For a title element holding Hi at the very start of the source, open is 0, start is 6
        // and close is 9, so two characters from position 7 are taken. Looking for the closing
        // bracket separately lets the tag carry attributes.
        const size_t open = lower.find(L"<title");
        const size_t start = open == std::wstring::npos ? open : lower.find(L'>', open);
        const size_t close = start == std::wstring::npos ? start : lower.find(L"</title", start);
        if (close != std::wstring::npos)
            return PutString(value, source.substr(start + 1, close - start - 1));
        return PutString(value, CopyOut(m_hwnd, HVM_GETURL));
    }
    HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* value) override
    {
        return m_hwnd ? PutString(value, CopyOut(m_hwnd, HVM_GETURL)) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL* value) override { return PutBool(value, false); }
    HRESULT STDMETHODCALLTYPE Quit() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClientToWindow(int* cx, int* cy) override
    {
        return cx && cy ? S_OK : E_POINTER;
    }

    // ---- Properties of the owner's ----
    HRESULT STDMETHODCALLTYPE PutProperty(BSTR name, VARIANT value) override
    {
        if (!name)
            return E_INVALIDARG;
        // Indexing adds a zeroed variant for a new name, which is VT_EMPTY and can be cleared like
        // an old value. The map keeps a copy of its own, so the caller still frees the value it
        // passed.
        VARIANT& slot = m_properties[name];
        ::VariantClear(&slot);
        return ::VariantCopy(&slot, &value);
    }
    HRESULT STDMETHODCALLTYPE GetProperty(BSTR name, VARIANT* value) override
    {
        // The output is initialised and not cleared: it may be raw memory on entry, but a value it
        // still held would not be freed.
        if (!name || !value)
            return E_INVALIDARG;
        ::VariantInit(value);
        // A name that was not put before gives VT_EMPTY with S_OK and no error, so callers must
        // look at the type.
        auto it = m_properties.find(name);
        return it == m_properties.end() ? S_OK : ::VariantCopy(value, &it->second);
    }
    ~WebBrowser()
    {
        for (auto& entry : m_properties)
            ::VariantClear(&entry.second);
    }

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override
    {
        return PutString(value, L"HTML Browser Control");
    }
    // A hosted control has no top-level window of its own.
    HRESULT STDMETHODCALLTYPE get_HWND(LONG_PTR*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_FullName(BSTR* value) override
    {
        wchar_t path[1024] = {};
        ::GetModuleFileName(nullptr, path, 1024);
        return PutString(value, path);
    }
    HRESULT STDMETHODCALLTYPE get_Path(BSTR* value) override
    {
        wchar_t path[1024] = {};
        ::GetModuleFileName(nullptr, path, 1024);
        std::wstring folder = path;
        // Both kinds of slash count as separators, and the last one is kept: C:\App\a.exe gives
        // C:\App\. A path with none gives an empty string.
        const size_t slash = folder.find_last_of(L"/\\");
        return PutString(value, slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1));
    }
    HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* value) override
    {
        return PutBool(value, m_hwnd && ::IsWindowVisible(m_hwnd));
    }
    HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL value) override
    {
        if (!m_hwnd)
            return E_FAIL;
        ::ShowWindow(m_hwnd, value ? SW_SHOW : SW_HIDE);
        return S_OK;
    }
    // The bars, full screen and the flags further down are only remembered: the setter keeps the
    // value, the getter returns it, and neither touches the window.
    HRESULT STDMETHODCALLTYPE get_StatusBar(VARIANT_BOOL* value) override
    {
        return PutBool(value, m_statusBar);
    }
    HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL value) override { return Store(m_statusBar, value); }
    HRESULT STDMETHODCALLTYPE get_StatusText(BSTR* value) override { return PutString(value, m_statusText); }
    HRESULT STDMETHODCALLTYPE put_StatusText(BSTR value) override
    {
        // A null BSTR stands for an empty string in COM, but a std::wstring must not be assigned a
        // null pointer, so it is replaced.
        m_statusText = value ? value : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ToolBar(int* value) override
    {
        if (!value)
            return E_POINTER;
        *value = m_toolBar;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ToolBar(int value) override
    {
        m_toolBar = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_MenuBar(VARIANT_BOOL* value) override { return PutBool(value, m_menuBar); }
    HRESULT STDMETHODCALLTYPE put_MenuBar(VARIANT_BOOL value) override { return Store(m_menuBar, value); }
    HRESULT STDMETHODCALLTYPE get_FullScreen(VARIANT_BOOL* value) override
    {
        return PutBool(value, m_fullScreen);
    }
    HRESULT STDMETHODCALLTYPE put_FullScreen(VARIANT_BOOL value) override
    {
        return Store(m_fullScreen, value);
    }

    // ---- Commands ----
    OLECMDF Status(OLECMDID command) const
    {
        // The result is a set of bits: supported means that the command is known, enabled that it
        // can be carried out now. Zero, for unknown commands, makes QueryStatusWB and ExecWB
        // answer OLECMDERR_E_NOTSUPPORTED.
        const int both = OLECMDF_SUPPORTED | OLECMDF_ENABLED;
        switch (command) {
        case OLECMDID_COPY:
            // Sent without a buffer, the message is taken to answer with the length of the
            // selected text, so copying is enabled when that is above zero.
            return static_cast<OLECMDF>(
                OLECMDF_SUPPORTED |
                (m_hwnd && ::SendMessage(m_hwnd, HVM_GETSELTEXT, 0, 0) > 0 ? OLECMDF_ENABLED : 0));
        case OLECMDID_SELECTALL:
        case OLECMDID_REFRESH:
        case OLECMDID_STOP:
            return static_cast<OLECMDF>(m_hwnd ? both : OLECMDF_SUPPORTED);
        default:
            return static_cast<OLECMDF>(0);
        }
    }
    HRESULT STDMETHODCALLTYPE QueryStatusWB(OLECMDID command, OLECMDF* status) override
    {
        if (!status)
            return E_POINTER;
        *status = Status(command);
        return *status ? S_OK : OLECMDERR_E_NOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE ExecWB(OLECMDID command, OLECMDEXECOPT, VARIANT*, VARIANT*) override
    {
        // Only the supported bit is tested, so a copy with nothing selected is passed on to the
        // control. The window is tested afterwards, which gives an unknown command and a lost
        // window different codes.
        if (!(Status(command) & OLECMDF_SUPPORTED))
            return OLECMDERR_E_NOTSUPPORTED;
        if (!m_hwnd)
            return E_FAIL;
        switch (command) {
        case OLECMDID_COPY:
            ::SendMessage(m_hwnd, WM_COPY, 0, 0);
            return S_OK;
        case OLECMDID_SELECTALL:
            ::SendMessage(m_hwnd, HVM_SELECTALL, 0, 0);
            return S_OK;
        case OLECMDID_REFRESH:
            return Refresh();
        default:
            return S_OK;
        }
    }
    HRESULT STDMETHODCALLTYPE ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE* value) override
    {
        if (!value)
            return E_POINTER;
        *value = m_hasDocument ? READYSTATE_COMPLETE : READYSTATE_UNINITIALIZED;
        return S_OK;
    }

    // ---- Flags kept for the owner ----
    HRESULT STDMETHODCALLTYPE get_Offline(VARIANT_BOOL* value) override { return PutBool(value, m_offline); }
    HRESULT STDMETHODCALLTYPE put_Offline(VARIANT_BOOL value) override { return Store(m_offline, value); }
    HRESULT STDMETHODCALLTYPE get_Silent(VARIANT_BOOL* value) override { return PutBool(value, m_silent); }
    HRESULT STDMETHODCALLTYPE put_Silent(VARIANT_BOOL value) override { return Store(m_silent, value); }
    HRESULT STDMETHODCALLTYPE get_RegisterAsBrowser(VARIANT_BOOL* value) override
    {
        return PutBool(value, m_registerAsBrowser);
    }
    HRESULT STDMETHODCALLTYPE put_RegisterAsBrowser(VARIANT_BOOL value) override
    {
        return Store(m_registerAsBrowser, value);
    }
    HRESULT STDMETHODCALLTYPE get_RegisterAsDropTarget(VARIANT_BOOL* value) override
    {
        return PutBool(value, m_registerAsDropTarget);
    }
    HRESULT STDMETHODCALLTYPE put_RegisterAsDropTarget(VARIANT_BOOL value) override
    {
        return Store(m_registerAsDropTarget, value);
    }
    HRESULT STDMETHODCALLTYPE get_TheaterMode(VARIANT_BOOL* value) override
    {
        return PutBool(value, m_theater);
    }
    HRESULT STDMETHODCALLTYPE put_TheaterMode(VARIANT_BOOL value) override { return Store(m_theater, value); }
    HRESULT STDMETHODCALLTYPE get_AddressBar(VARIANT_BOOL* value) override
    {
        return PutBool(value, m_addressBar);
    }
    HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL value) override
    {
        return Store(m_addressBar, value);
    }
    HRESULT STDMETHODCALLTYPE get_Resizable(VARIANT_BOOL* value) override
    {
        return PutBool(value, m_resizable);
    }
    HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL value) override { return Store(m_resizable, value); }

private:
    // Anything but VARIANT_FALSE counts as true, so 1 works as well as VARIANT_TRUE. The flag then
    // reads back through PutBool as VARIANT_TRUE, which is -1.
    static HRESULT Store(bool& flag, VARIANT_BOOL value)
    {
        flag = value != VARIANT_FALSE;
        return S_OK;
    }

    std::atomic<ULONG> m_refs{1};
    HWND m_hwnd;
    // Turns true with the first page and stays so even after the window is gone, which is why
    // get_Document tests m_hwnd as well.
    bool m_hasDocument = false;
    std::map<std::wstring, VARIANT> m_properties;
    std::wstring m_statusText;
    int m_toolBar = 0;
    bool m_statusBar = false, m_menuBar = false, m_fullScreen = false, m_offline = false, m_silent = false;
    bool m_registerAsBrowser = false, m_registerAsDropTarget = true, m_theater = false, m_addressBar = false;
    bool m_resizable = false;
};

// ---- The document ---------------------------------------------------------------------------------------

HtmlDocument::HtmlDocument(WebBrowser* browser) : m_browser(browser)
{
    m_browser->AddRef();
}

HtmlDocument::~HtmlDocument()
{
    m_browser->Release();
}

HRESULT HtmlDocument::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // IDispatch and IPersistStreamInit each bring their own IUnknown, so the cast has to name one.
    // IUnknown is served through IDispatch each time, because COM tells objects apart by that
    // pointer.
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
    } else if (riid == IID_IPersistStreamInit || riid == IID_IPersist) {
        *object = static_cast<IPersistStreamInit*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG HtmlDocument::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT HtmlDocument::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_WebBrowser;
    return S_OK;
}

std::string HtmlDocument::Bytes() const
{
    return platform::Utf16LEBytesFromWide(m_browser->Source());
}

HRESULT HtmlDocument::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    if (!m_browser->Window())
        return E_FAIL;
    // The whole page is converted just to be counted. The size holds for the page as it is now.
    size->QuadPart = Bytes().size();
    return S_OK;
}

HRESULT HtmlDocument::Save(LPSTREAM stream, BOOL clearDirty)
{
    if (!stream)
        return E_POINTER;
    if (!m_browser->Window())
        return E_FAIL;
    const std::string bytes = Bytes();
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    // A stream can report success and still take fewer bytes, which is turned into
    // STG_E_MEDIUMFULL. On either failure the dirty flag stays as it was.
    if (FAILED(hr) || written != bytes.size())
        return FAILED(hr) ? hr : STG_E_MEDIUMFULL;
    if (clearDirty)
        m_dirty = false;
    return S_OK;
}

HRESULT HtmlDocument::Load(LPSTREAM stream)
{
    if (!stream)
        return E_POINTER;
    if (!m_browser->Window())
        return E_FAIL;
    // Everything is gathered before ShowSource is called, so a failing read leaves the present
    // page as it is. Save writes no length, so the text runs to the end of the stream, and
    // whatever follows it would be read as part of the page.
    std::string bytes;
    char buffer[4096];
    for (;;) {
        ULONG read = 0;
        const HRESULT hr = stream->Read(buffer, sizeof buffer, &read);
        if (FAILED(hr))
            return hr;
        bytes.append(buffer, read);
        // A short read is not the end; a read of zero bytes is. The limit is tested after the
        // append, so the text can pass it by up to one buffer, and what has been read by then is
        // shown without an error.
        if (read == 0 || bytes.size() > HTMLVIEW_MAX_SOURCE * 4)
            break;
    }
    // Each UTF-16 unit takes two bytes. An odd count means that the last one is cut in half: of
    // 4097 bytes, 4096 are used and the stray one is dropped.
    if (bytes.size() % 2)
        bytes.pop_back();
    m_browser->ShowSource(platform::WideFromUtf16LEBytes(bytes));
    m_dirty = false;
    return S_OK;
}

HRESULT HtmlDocument::InitNew()
{
    if (!m_browser->Window())
        return E_FAIL;
    m_browser->ShowSource(L"");
    return S_OK;
}

// ---- The window -----------------------------------------------------------------------------------------

WNDPROC g_htmlViewProc = nullptr;

LRESULT CALLBACK HostedBrowserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Looked up before the branch below removes the property, since WM_NCDESTROY itself is still
    // passed on at the end.
    WNDPROC next = reinterpret_cast<WNDPROC>(::GetProp(hwnd, L"QuiltraHostedControlNext"));
    // A message can arrive after the procedure has been swapped but before this property is set;
    // the procedure saved from the first control then serves.
    if (!next)
        next = g_htmlViewProc;
    // WM_NCDESTROY is the last message a window gets, so its object is let go here. With the
    // property removed, GetHostedControl finds nothing from now on. The handle is cleared before
    // the release because clients may keep the object alive.
    if (message == WM_NCDESTROY) {
        if (auto* browser = static_cast<WebBrowser*>(::RemoveProp(hwnd, kControlProp))) {
            browser->WindowGone();
            browser->Release();
        }
        ::RemoveProp(hwnd, L"QuiltraHostedControlNext");
    }
    return next ? ::CallWindowProc(next, hwnd, message, wParam, lParam)
                : ::DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// Returns null for any class id but the browser's, or if the window cannot be made. The caller
// looks after the window alone: destroying it, directly or with its parent, releases the window's
// reference on the object.
HWND CreateHostedControl(REFCLSID clsid, LPCWSTR windowName, DWORD style, const RECT& rect, HWND parent,
                         UINT id)
{
    if (!(clsid == CLSID_WebBrowser))
        return nullptr;
    // The HTML control takes a name it is made with as its first page: the name comes afterwards.
    HWND hwnd = ::CreateWindowEx(0, WC_HTMLVIEW, nullptr, style | WS_CHILD, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    if (windowName)
        ::SetWindowText(hwnd, windowName);
    // The constructor's single reference passes to the window and is released in
    // HostedBrowserProc. The property is set before the procedure is replaced, so that
    // HostedBrowserProc finds the object from its first message on.
    auto* browser = new WebBrowser(hwnd);
    ::SetProp(hwnd, kControlProp, browser);
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostedBrowserProc)));
    ::SetProp(hwnd, L"QuiltraHostedControlNext", reinterpret_cast<HANDLE>(previous));
    if (!g_htmlViewProc)
        g_htmlViewProc = previous;
    return hwnd;
}

// Hands out the pointer without adding a reference: it is good while the window lives, and a
// caller that keeps it longer must call AddRef. A window without the property gives null.
IUnknown* GetHostedControl(HWND hwnd)
{
    if (!hwnd || !::IsWindow(hwnd))
        return nullptr;
    auto* browser = static_cast<WebBrowser*>(::GetProp(hwnd, kControlProp));
    return browser ? static_cast<IWebBrowser2*>(browser) : nullptr;
}
