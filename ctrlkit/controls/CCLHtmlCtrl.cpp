// The web-browser host: creation through control containment, navigation with variants, properties,
// command status and execution, and the document's HTML through streams on global memory.
#include <ctrlkit/CCLHtmlCtrl.h>

#include "../frame/CtrlkitModule.h"

#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/memory.h>
#include <platform/objidl.h>
#include <platform/resources.h>
#include <platform/system.h>
#include <platform/textcodec.h>

#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CCLHtmlCtrl, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CCLHtmlCtrl, CWnd)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
END_MESSAGE_MAP()
// clang-format on

namespace {

const wchar_t kWindowName[] = L"QL CTRLKIT Html Control";
constexpr OLECMDID kNoCommand = static_cast<OLECMDID>(-1);

// Owns a variant for the length of a call.
struct Variant
{
    VARIANT v;
    Variant() { ::VariantInit(&v); }
    ~Variant() { ::VariantClear(&v); }
    // A copy would share the string or array, and both destructors would free it.
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* operator&() { return &v; }
};

// Expects a fresh variant: a string or array already in it would be overwritten without being
// freed. A null text is sent as an empty string, so the type is VT_BSTR either way.
void SetText(Variant& var, const wchar_t* text)
{
    var.v.vt = VT_BSTR;
    var.v.bstrVal = ::SysAllocString(text ? text : L"");
}

// A one-dimensional byte array, empty without data.
void SetBytes(Variant& var, const void* data, DWORD length)
{
    const ULONG count = data ? length : 0;
    SAFEARRAY* array = ::SafeArrayCreateVector(VT_UI1, 0, count);
    if (!array)
        return;
    if (count) {
        void* target = nullptr;
        if (SUCCEEDED(::SafeArrayAccessData(array, &target))) {
            std::memcpy(target, data, count);
            ::SafeArrayUnaccessData(array);
        }
    }
    var.v.vt = VT_ARRAY | VT_UI1;
    var.v.parray = array;
}

// The bytes of an item list with its terminating zero count.
DWORD ItemListBytes(LPCITEMIDLIST pIDL)
{
    if (!pIDL)
        return 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(pIDL);
    DWORD total = 0;
    // The count cb at the head of an item includes its own two bytes. With one item of 20 bytes,
    // total goes to 2, then 20, and the zero count makes it 22. The list must end in that zero,
    // since nothing else stops the loop.
    for (;;) {
        USHORT cb = 0;
        std::memcpy(&cb, p + total, sizeof cb);
        total += sizeof cb;
        if (cb == 0)
            return total;
        total += cb - static_cast<DWORD>(sizeof cb);
    }
}

} // namespace

CCLHtmlCtrl::CCLHtmlCtrl() = default;

CCLHtmlCtrl::~CCLHtmlCtrl()
{
    // Gives back the reference that the QueryInterface in Create took.
    if (m_pBrowser)
        m_pBrowser->Release();
    m_pBrowser = nullptr;
}

// Makes the browser control and keeps its IWebBrowser2 in m_pBrowser. Until this has succeeded the
// pointer is null, and the methods that need it test for that and leave the browser call out.
BOOL CCLHtmlCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Control containment has to be on before CreateControl can host an ActiveX control.
    AfxEnableControlContainer();
    if (!CreateControl(CLSID_WebBrowser, kWindowName, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    IUnknown* pUnknown = GetControlUnknown();
    void* pBrowser = nullptr;
    if (!pUnknown || FAILED(pUnknown->QueryInterface(IID_IWebBrowser2, &pBrowser)) || !pBrowser) {
        // A window without a usable browser is taken down again, so FALSE leaves no half-made
        // control behind.
        DestroyWindow();
        return FALSE;
    }
    m_pBrowser = static_cast<IWebBrowser2*>(pBrowser);
    return TRUE;
}

// Ties a command ID to a browser command for OnCmdMsg, which reads the value 1 in nFlags as "set
// the check mark" and 2 as "set the radio mark". This one maps nothing, so update requests go on
// to CWnd.
OLECMDID CCLHtmlCtrl::GetHtmlCommandMapping(UINT, UINT& nFlags)
{
    nFlags = 0;
    return kNoCommand;
}

// ---- Navigation -------------------------------------------------------------------------------------

BOOL CCLHtmlCtrl::NavigateWith(const wchar_t* url, DWORD flags, const wchar_t* targetFrame,
                               const wchar_t* headers, const void* postData, DWORD postLength, BOOL bSecond)
{
    if (!m_pBrowser || !url)
        return FALSE;
    // The variants live past the browser call and free their strings and array on return. Without
    // post data, vPost is an empty byte array.
    Variant vFlags, vTarget, vHeaders, vPost;
    vFlags.v.vt = VT_I4;
    vFlags.v.lVal = static_cast<LONG>(flags);
    SetText(vTarget, targetFrame);
    SetText(vHeaders, headers);
    SetBytes(vPost, postData, postLength);
    HRESULT hr;
    // Navigate takes the address as a BSTR, Navigate2 as a variant, which lets the item list
    // overload pass a byte array in its place.
    if (bSecond) {
        Variant vUrl;
        SetText(vUrl, url);
        hr = m_pBrowser->Navigate2(&vUrl, &vFlags, &vTarget, &vPost, &vHeaders);
    } else {
        BSTR bstr = ::SysAllocString(url);
        hr = m_pBrowser->Navigate(bstr, &vFlags, &vTarget, &vPost, &vHeaders);
        ::SysFreeString(bstr);
    }
    // Success means that the browser took the request; loading goes on afterwards, and GetBusy and
    // GetReadyState tell how far it is.
    return SUCCEEDED(hr);
}

BOOL CCLHtmlCtrl::Navigate(const wchar_t* url, DWORD flags, const wchar_t* targetFrame,
                           const wchar_t* headers, void* postData, DWORD postLength)
{
    return NavigateWith(url, flags, targetFrame, headers, postData, postLength, FALSE);
}

BOOL CCLHtmlCtrl::Navigate2(const wchar_t* url, DWORD flags, const wchar_t* targetFrame,
                            const wchar_t* headers, void* postData, DWORD postLength)
{
    return NavigateWith(url, flags, targetFrame, headers, postData, postLength, TRUE);
}

// Goes to a place in the shell namespace: the item list travels as a byte array in the variant
// that otherwise holds the address. Post data and headers stay empty variants.
BOOL CCLHtmlCtrl::Navigate2(LPITEMIDLIST pIDL, DWORD flags, const wchar_t* targetFrame)
{
    if (!m_pBrowser || !pIDL)
        return FALSE;
    Variant vList, vFlags, vTarget, vEmpty1, vEmpty2;
    SetBytes(vList, pIDL, ItemListBytes(pIDL));
    vFlags.v.vt = VT_I4;
    vFlags.v.lVal = static_cast<LONG>(flags);
    SetText(vTarget, targetFrame);
    return SUCCEEDED(m_pBrowser->Navigate2(&vList, &vFlags, &vTarget, &vEmpty1, &vEmpty2));
}

BOOL CCLHtmlCtrl::Navigate2(const wchar_t* url, DWORD flags, CByteArray& postData, const wchar_t* targetFrame,
                            const wchar_t* headers)
{
    return NavigateWith(url, flags, targetFrame, headers, postData.GetData(),
                        static_cast<DWORD>(postData.GetSize()), TRUE);
}

BOOL CCLHtmlCtrl::LoadFromResource(const wchar_t* name)
{
    if (!m_pBrowser || !name)
        return FALSE;
    wchar_t module[261] = {};
    {
        // The module state is switched just for this block, which asks for the path of the module
        // that holds the kit's resources; Navigate runs under the caller's state again.
        AFX_MANAGE_STATE(CtrlkitModuleState());
        if (!::GetModuleFileName(AfxGetResourceHandle(), module, 261) || !module[0])
            return FALSE;
    }
    CString url;
    url.Format(L"res://%s/%s", module, name);
    return Navigate(url);
}

BOOL CCLHtmlCtrl::LoadFromResource(UINT nID)
{
    CString name;
    // The number becomes the name in decimal, so ID 101 asks for the resource "101".
    name.Format(L"%d", nID);
    return LoadFromResource(name);
}

BOOL CCLHtmlCtrl::SetAboutBlank()
{
    if (!m_pBrowser)
        return FALSE;
    BSTR url = ::SysAllocString(L"about:blank");
    Variant a, b, c, d;
    const HRESULT hr = m_pBrowser->Navigate(url, &a, &b, &c, &d);
    ::SysFreeString(url);
    return SUCCEEDED(hr);
}

BOOL CCLHtmlCtrl::GoBack()
{
    // Without a browser the call is not made. FALSE also comes back when the browser refuses, for
    // example with no earlier page in its history.
    return m_pBrowser && SUCCEEDED(m_pBrowser->GoBack());
}

BOOL CCLHtmlCtrl::GoForward()
{
    return m_pBrowser && SUCCEEDED(m_pBrowser->GoForward());
}

BOOL CCLHtmlCtrl::GoHome()
{
    return m_pBrowser && SUCCEEDED(m_pBrowser->GoHome());
}

BOOL CCLHtmlCtrl::GoSearch()
{
    return m_pBrowser && SUCCEEDED(m_pBrowser->GoSearch());
}

BOOL CCLHtmlCtrl::Refresh()
{
    return m_pBrowser && SUCCEEDED(m_pBrowser->Refresh());
}

BOOL CCLHtmlCtrl::Refresh2(int level)
{
    if (!m_pBrowser)
        return FALSE;
    Variant v;
    v.v.vt = VT_I4;
    v.v.lVal = level;
    return SUCCEEDED(m_pBrowser->Refresh2(&v));
}

BOOL CCLHtmlCtrl::Stop()
{
    return m_pBrowser && SUCCEEDED(m_pBrowser->Stop());
}

// ---- Properties -------------------------------------------------------------------------------------

CString CCLHtmlCtrl::GetString(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(BSTR*)) const
{
    CString text;
    // The getter comes in as a member pointer, so one body serves the four string properties. A
    // failed call and an empty property both give an empty string. The BSTR belongs to this
    // method, and freeing a null one does nothing.
    BSTR bstr = nullptr;
    if (m_pBrowser && SUCCEEDED((m_pBrowser->*get)(&bstr)) && bstr)
        text = bstr;
    ::SysFreeString(bstr);
    return text;
}

// Hands back the VARIANT_BOOL as it is, so true is -1, not 1, and callers should test for nonzero.
// Failure reads as 0, the same as false.
int CCLHtmlCtrl::GetFlag(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(VARIANT_BOOL*)) const
{
    VARIANT_BOOL value = VARIANT_FALSE;
    if (!m_pBrowser || FAILED((m_pBrowser->*get)(&value)))
        return 0;
    return value;
}

void CCLHtmlCtrl::SetFlag(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*put)(VARIANT_BOOL), BOOL value)
{
    // The browser expects VARIANT_TRUE, which is -1, so a BOOL of 1 is translated, not cast. The
    // result of the call is dropped.
    if (m_pBrowser)
        (m_pBrowser->*put)(value ? VARIANT_TRUE : VARIANT_FALSE);
}

long CCLHtmlCtrl::GetLong(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(LONG*)) const
{
    LONG value = 0;
    if (!m_pBrowser || FAILED((m_pBrowser->*get)(&value)))
        return 0;
    return value;
}

// The reference that the getter took passes to the caller, who has to Release it, as
// GetDocumentHTML and SetDocumentHTML do.
IDispatch* CCLHtmlCtrl::GetObject(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(IDispatch**)) const
{
    IDispatch* pDisp = nullptr;
    if (!m_pBrowser || FAILED((m_pBrowser->*get)(&pDisp)))
        return nullptr;
    return pDisp;
}

CString CCLHtmlCtrl::GetType() const
{
    return GetString(&IWebBrowser2::get_Type);
}

CString CCLHtmlCtrl::GetLocationName() const
{
    return GetString(&IWebBrowser2::get_LocationName);
}

CString CCLHtmlCtrl::GetLocationURL() const
{
    return GetString(&IWebBrowser2::get_LocationURL);
}

CString CCLHtmlCtrl::GetFullName() const
{
    return GetString(&IWebBrowser2::get_FullName);
}

long CCLHtmlCtrl::GetLeft() const
{
    return GetLong(&IWebBrowser2::get_Left);
}

long CCLHtmlCtrl::GetTop() const
{
    return GetLong(&IWebBrowser2::get_Top);
}

long CCLHtmlCtrl::GetHeight() const
{
    return GetLong(&IWebBrowser2::get_Height);
}

void CCLHtmlCtrl::SetLeft(long value)
{
    if (m_pBrowser)
        m_pBrowser->put_Left(static_cast<LONG>(value));
}

void CCLHtmlCtrl::SetTop(long value)
{
    if (m_pBrowser)
        m_pBrowser->put_Top(static_cast<LONG>(value));
}

void CCLHtmlCtrl::SetHeight(long value)
{
    if (m_pBrowser)
        m_pBrowser->put_Height(static_cast<LONG>(value));
}

int CCLHtmlCtrl::GetToolBar() const
{
    // The tool bar property is an int in the interface, not a VARIANT_BOOL, so GetFlag and SetFlag
    // do not fit it.
    int value = 0;
    if (!m_pBrowser || FAILED(m_pBrowser->get_ToolBar(&value)))
        return 0;
    return value;
}

void CCLHtmlCtrl::SetToolBar(int value)
{
    if (m_pBrowser)
        m_pBrowser->put_ToolBar(value);
}

int CCLHtmlCtrl::GetVisible() const
{
    return GetFlag(&IWebBrowser2::get_Visible);
}

int CCLHtmlCtrl::GetBusy() const
{
    return GetFlag(&IWebBrowser2::get_Busy);
}

int CCLHtmlCtrl::GetOffline() const
{
    return GetFlag(&IWebBrowser2::get_Offline);
}

int CCLHtmlCtrl::GetSilent() const
{
    return GetFlag(&IWebBrowser2::get_Silent);
}

int CCLHtmlCtrl::GetTopLevelContainer() const
{
    return GetFlag(&IWebBrowser2::get_TopLevelContainer);
}

int CCLHtmlCtrl::GetMenuBar() const
{
    return GetFlag(&IWebBrowser2::get_MenuBar);
}

int CCLHtmlCtrl::GetFullScreen() const
{
    return GetFlag(&IWebBrowser2::get_FullScreen);
}

int CCLHtmlCtrl::GetStatusBar() const
{
    return GetFlag(&IWebBrowser2::get_StatusBar);
}

int CCLHtmlCtrl::GetRegisterAsBrowser() const
{
    return GetFlag(&IWebBrowser2::get_RegisterAsBrowser);
}

int CCLHtmlCtrl::GetRegisterAsDropTarget() const
{
    return GetFlag(&IWebBrowser2::get_RegisterAsDropTarget);
}

int CCLHtmlCtrl::GetTheaterMode() const
{
    return GetFlag(&IWebBrowser2::get_TheaterMode);
}

int CCLHtmlCtrl::GetAddressBar() const
{
    return GetFlag(&IWebBrowser2::get_AddressBar);
}

void CCLHtmlCtrl::SetVisible(BOOL value)
{
    SetFlag(&IWebBrowser2::put_Visible, value);
}

void CCLHtmlCtrl::SetMenuBar(BOOL value)
{
    SetFlag(&IWebBrowser2::put_MenuBar, value);
}

void CCLHtmlCtrl::SetOffline(BOOL value)
{
    SetFlag(&IWebBrowser2::put_Offline, value);
}

void CCLHtmlCtrl::SetSilent(BOOL value)
{
    SetFlag(&IWebBrowser2::put_Silent, value);
}

void CCLHtmlCtrl::SetFullScreen(BOOL value)
{
    SetFlag(&IWebBrowser2::put_FullScreen, value);
}

void CCLHtmlCtrl::SetAddressBar(BOOL value)
{
    SetFlag(&IWebBrowser2::put_AddressBar, value);
}

void CCLHtmlCtrl::SetStatusBar(BOOL value)
{
    SetFlag(&IWebBrowser2::put_StatusBar, value);
}

void CCLHtmlCtrl::SetRegisterAsBrowser(BOOL value)
{
    SetFlag(&IWebBrowser2::put_RegisterAsBrowser, value);
}

void CCLHtmlCtrl::SetRegisterAsDropTarget(BOOL value)
{
    SetFlag(&IWebBrowser2::put_RegisterAsDropTarget, value);
}

void CCLHtmlCtrl::SetTheaterMode(BOOL value)
{
    SetFlag(&IWebBrowser2::put_TheaterMode, value);
}

READYSTATE CCLHtmlCtrl::GetReadyState() const
{
    READYSTATE state = READYSTATE_UNINITIALIZED;
    if (!m_pBrowser || FAILED(m_pBrowser->get_ReadyState(&state)))
        return READYSTATE_UNINITIALIZED;
    return state;
}

IDispatch* CCLHtmlCtrl::GetApplication() const
{
    return GetObject(&IWebBrowser2::get_Application);
}

IDispatch* CCLHtmlCtrl::GetParentBrowser() const
{
    return GetObject(&IWebBrowser2::get_Parent);
}

IDispatch* CCLHtmlCtrl::GetContainer() const
{
    return GetObject(&IWebBrowser2::get_Container);
}

IDispatch* CCLHtmlCtrl::GetHtmlDocument() const
{
    return GetObject(&IWebBrowser2::get_Document);
}

// The other overloads pack their value into a variant and end here. The variant stays the caller's
// to clear.
BOOL CCLHtmlCtrl::PutProperty(const wchar_t* name, const VARIANT& value)
{
    if (!m_pBrowser || !name)
        return FALSE;
    BSTR bstr = ::SysAllocString(name);
    const HRESULT hr = m_pBrowser->PutProperty(bstr, value);
    ::SysFreeString(bstr);
    return SUCCEEDED(hr);
}

BOOL CCLHtmlCtrl::PutProperty(const wchar_t* name, long value)
{
    Variant v;
    // Sent as unsigned: -1 goes out as 4294967295.
    v.v.vt = VT_UI4;
    v.v.ulVal = static_cast<ULONG>(value);
    return PutProperty(name, v.v);
}

BOOL CCLHtmlCtrl::PutProperty(const wchar_t* name, short value)
{
    Variant v;
    v.v.vt = VT_UI2;
    v.v.uiVal = static_cast<USHORT>(value);
    return PutProperty(name, v.v);
}

BOOL CCLHtmlCtrl::PutProperty(const wchar_t* name, const wchar_t* value)
{
    Variant v;
    SetText(v, value);
    return PutProperty(name, v.v);
}

BOOL CCLHtmlCtrl::PutProperty(const wchar_t* name, double value)
{
    Variant v;
    v.v.vt = VT_R8;
    v.v.dblVal = value;
    return PutProperty(name, v.v);
}

// value is written on success alone; on FALSE it keeps what the caller had in it.
BOOL CCLHtmlCtrl::GetProperty(const wchar_t* name, CString& value) const
{
    if (!m_pBrowser || !name)
        return FALSE;
    BSTR bstr = ::SysAllocString(name);
    Variant v;
    const HRESULT hr = m_pBrowser->GetProperty(bstr, &v);
    ::SysFreeString(bstr);
    // A successful call may still bring an empty variant, so the type is tested as well as the
    // result.
    if (FAILED(hr) || v.v.vt == VT_EMPTY || v.v.vt == VT_NULL)
        return FALSE;
    // A property stored as a number is written out as text.
    Variant text;
    if (FAILED(::VariantChangeType(&text, &v, 0, VT_BSTR)) || text.v.vt != VT_BSTR)
        return FALSE;
    value = text.v.bstrVal ? text.v.bstrVal : L"";
    return TRUE;
}

// ---- Commands ---------------------------------------------------------------------------------------

OLECMDF CCLHtmlCtrl::QueryStatusWB(OLECMDID cmdID) const
{
    OLECMDF status = static_cast<OLECMDF>(0);
    // 0 has no OLECMDF bit set, so a failed query looks like an unsupported command, and the
    // update code disables the item.
    if (!m_pBrowser || FAILED(m_pBrowser->QueryStatusWB(cmdID, &status)))
        return static_cast<OLECMDF>(0);
    return status;
}

HRESULT CCLHtmlCtrl::ExecWB(OLECMDID cmdID, OLECMDEXECOPT option, VARIANT* pvaIn, VARIANT* pvaOut)
{
    return m_pBrowser ? m_pBrowser->ExecWB(cmdID, option, pvaIn, pvaOut) : E_FAIL;
}

void CCLHtmlCtrl::OnUpdateCmdUI(OLECMDID cmdID, CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    // Enabling and checking follow separate bits: SUPPORTED with LATCHED alone gives an item that
    // is checked but disabled.
    const int status = QueryStatusWB(cmdID);
    if (status & OLECMDF_SUPPORTED) {
        pCmdUI->SetCheck((status & OLECMDF_LATCHED) ? 1 : 0);
        pCmdUI->Enable((status & OLECMDF_ENABLED) != 0);
    } else {
        pCmdUI->SetCheck(0);
        pCmdUI->Enable(FALSE);
    }
}

BOOL CCLHtmlCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Steps in for update requests of commands that GetHtmlCommandMapping maps. Other messages,
    // the commands themselves included, take the normal CWnd route.
    if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI))
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    UINT flags = 0;
    const OLECMDID mapped = GetHtmlCommandMapping(nID, flags);
    if (mapped == kNoCommand)
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
    if (!pCmdUI)
        return FALSE;
    const int status = QueryStatusWB(mapped);
    const bool latched = (status & OLECMDF_LATCHED) != 0;
    // Either bit is enough to enable the item here, unlike in OnUpdateCmdUI. The flags decide
    // whether the check or radio mark is touched at all, so an unflagged item keeps its mark.
    if (!(status & (OLECMDF_LATCHED | OLECMDF_ENABLED))) {
        pCmdUI->Enable(FALSE);
        if (flags & 1)
            pCmdUI->SetCheck(0);
        if (flags & 2)
            pCmdUI->SetRadio(FALSE);
    } else {
        pCmdUI->Enable(TRUE);
        if (flags & 1)
            pCmdUI->SetCheck(latched ? 1 : 0);
        if (flags & 2)
            pCmdUI->SetRadio(latched);
    }
    // TRUE ends the routing; otherwise another handler could overwrite the state just set.
    return TRUE;
}

void CCLHtmlCtrl::OnEditCopy()
{
    ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
}

void CCLHtmlCtrl::OnUpdateEditCopy(CCmdUI*) {}

void CCLHtmlCtrl::OnEditSelectAll()
{
    ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
}

void CCLHtmlCtrl::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    OnUpdateCmdUI(OLECMDID_SELECTALL, pCmdUI);
}

// ---- The document's HTML ----------------------------------------------------------------------------

BOOL CCLHtmlCtrl::GetDocumentHTML(CString& html) const
{
    // The document is saved into a stream over a global memory block, and the text is read back
    // from that block. The dispatch pointer serves just for the QueryInterface and is released
    // before the result is tested, so the early return owes nothing.
    IDispatch* pDoc = GetHtmlDocument();
    if (!pDoc)
        return FALSE;
    void* pv = nullptr;
    const HRESULT qi = pDoc->QueryInterface(IID_IPersistStreamInit, &pv);
    pDoc->Release();
    if (FAILED(qi) || !pv)
        return FALSE;
    auto* pPersist = static_cast<IPersistStreamInit*>(pv);
    BOOL ok = FALSE;
    ULARGE_INTEGER size = {};
    if (SUCCEEDED(pPersist->GetSizeMax(&size)) && size.QuadPart < 0x7FFFFFF0ull) {
        // Two zero bytes more end a text that fills the block.
        const SIZE_T bytes = static_cast<SIZE_T>(size.QuadPart) + 2;
        HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        IStream* pStream = nullptr;
        // FALSE leaves the block with this method: releasing the stream does not free it, the
        // GlobalFree at the end does.
        if (hGlobal && SUCCEEDED(::CreateStreamOnHGlobal(hGlobal, FALSE, &pStream)) && pStream) {
            if (SUCCEEDED(pPersist->Save(pStream, FALSE))) {
                ok = TRUE;
                STATSTG stat = {};
                pStream->Stat(&stat, STATFLAG_NONAME);
                // Save may outgrow the block, and the stream can then reallocate it under another
                // handle, so the current one is asked for. It is also the one to free later.
                HGLOBAL hNow = hGlobal;
                ::GetHGlobalFromStream(pStream, &hNow);
                const auto* data = static_cast<const BYTE*>(::GlobalLock(hNow));
                if (data) {
                    // An odd last byte cannot form a 16-bit unit and is cut off: 7 becomes 6.
                    const size_t written =
                        static_cast<size_t>(stat.cbSize.QuadPart) & ~static_cast<size_t>(1);
                    // The stream's size can cover the whole block, zero tail included, so the text
                    // ends at the first zero unit. The bytes 41 00 42 00 00 00 stop the scan at
                    // end = 4 and give "AB". Without a zero unit, written bounds the scan.
                    size_t end = 0;
                    while (end + 2 <= written && (data[end] || data[end + 1]))
                        end += 2;
                    html = platform::WideFromUtf16LEBytes(
                               std::string_view(reinterpret_cast<const char*>(data), end))
                               .c_str();
                    ::GlobalUnlock(hNow);
                }
                hGlobal = hNow;
            }
            pStream->Release();
        }
        if (hGlobal)
            ::GlobalFree(hGlobal);
    }
    pPersist->Release();
    return ok;
}

// Replaces the content by letting the document load a stream of UTF-16LE bytes. That needs a
// document to load into, so about:blank is opened when there is none.
BOOL CCLHtmlCtrl::SetDocumentHTML(CString& html)
{
    if (!m_pBrowser)
        return FALSE;
    if (IDispatch* pDoc = GetHtmlDocument())
        pDoc->Release();
    else
        SetAboutBlank();
    // Asked again because SetAboutBlank can return before its page is there; if the document is
    // still missing, the method gives up with FALSE.
    IDispatch* pDoc = GetHtmlDocument();
    if (!pDoc)
        return FALSE;
    void* pv = nullptr;
    const HRESULT qi = pDoc->QueryInterface(IID_IPersistStreamInit, &pv);
    pDoc->Release();
    if (FAILED(qi) || !pv)
        return FALSE;
    auto* pPersist = static_cast<IPersistStreamInit*>(pv);
    // Sized from the converted text: a character beyond the first plane takes two units.
    const std::string bytes =
        platform::Utf16LEBytesFromWide(std::wstring_view(html.GetString(), html.GetLength()));
    BOOL ok = FALSE;
    // An empty text takes no block, since a movable block of zero bytes could not be locked. The
    // test below tells this case from a failed allocation, which ends in FALSE.
    HGLOBAL hGlobal = bytes.empty() ? nullptr : ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (bytes.empty() || hGlobal) {
        if (hGlobal) {
            if (void* p = ::GlobalLock(hGlobal)) {
                std::memcpy(p, bytes.data(), bytes.size());
                ::GlobalUnlock(hGlobal);
            }
        }
        IStream* pStream = nullptr;
        // Without a block the stream makes its own and, through TRUE, frees it on release. With
        // one, FALSE leaves it to the GlobalFree below, so the block is freed once.
        if (SUCCEEDED(::CreateStreamOnHGlobal(hGlobal, hGlobal ? FALSE : TRUE, &pStream)) && pStream) {
            ok = SUCCEEDED(pPersist->Load(pStream));
            pStream->Release();
        }
        if (hGlobal)
            ::GlobalFree(hGlobal);
    }
    pPersist->Release();
    return ok;
}
