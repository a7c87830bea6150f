#pragma once
// A child window hosting the web-browser control, with its navigation, properties and commands as
// member functions and the document's HTML as text in both directions. Copy and select all go to the
// browser; a subclass can map further command ids to browser commands. Every call made before Create
// succeeded fails cleanly (FALSE, empty, 0, NULL, E_FAIL or status 0).

#include <afx/CByteArray.h>
#include <afx/CWnd.h>

#include <platform/webbrowser.h>

class CCLHtmlCtrl : public CWnd
{
    DECLARE_DYNCREATE(CCLHtmlCtrl)
public:
    CCLHtmlCtrl();
    ~CCLHtmlCtrl() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    using CWnd::Create;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The browser command of a framework command; flags bit 1: a check mark, bit 2: a radio mark. This
    // class maps nothing (-1).
    virtual OLECMDID GetHtmlCommandMapping(UINT nCmdID, UINT& nFlags);

    IWebBrowser2* GetBrowser() const { return m_pBrowser; }

    // ---- Navigation ----
    // A post length of 0 means no post data.
    BOOL Navigate(const wchar_t* url, DWORD flags = 0, const wchar_t* targetFrame = nullptr,
                  const wchar_t* headers = nullptr, void* postData = nullptr, DWORD postLength = 0);
    BOOL Navigate2(const wchar_t* url, DWORD flags = 0, const wchar_t* targetFrame = nullptr,
                   const wchar_t* headers = nullptr, void* postData = nullptr, DWORD postLength = 0);
    BOOL Navigate2(LPITEMIDLIST pIDL, DWORD flags = 0, const wchar_t* targetFrame = nullptr);
    BOOL Navigate2(const wchar_t* url, DWORD flags, CByteArray& postData,
                   const wchar_t* targetFrame = nullptr, const wchar_t* headers = nullptr);
    // A page of the module that supplies the library's resources.
    BOOL LoadFromResource(const wchar_t* name);
    BOOL LoadFromResource(UINT nID);
    BOOL SetAboutBlank();
    BOOL GoBack();
    BOOL GoForward();
    BOOL GoHome();
    BOOL GoSearch();
    BOOL Refresh();
    BOOL Refresh2(int level);
    BOOL Stop();

    // ---- Properties ----
    CString GetType() const;
    CString GetLocationName() const;
    CString GetLocationURL() const;
    CString GetFullName() const;
    long GetLeft() const;
    long GetTop() const;
    long GetHeight() const;
    void SetLeft(long value);
    void SetTop(long value);
    void SetHeight(long value);
    int GetToolBar() const;
    void SetToolBar(int value);
    int GetVisible() const;
    int GetBusy() const;
    int GetOffline() const;
    int GetSilent() const;
    int GetTopLevelContainer() const;
    int GetMenuBar() const;
    int GetFullScreen() const;
    int GetStatusBar() const;
    int GetRegisterAsBrowser() const;
    int GetRegisterAsDropTarget() const;
    int GetTheaterMode() const;
    int GetAddressBar() const;
    void SetVisible(BOOL value);
    void SetMenuBar(BOOL value);
    void SetOffline(BOOL value);
    void SetSilent(BOOL value);
    void SetFullScreen(BOOL value);
    void SetAddressBar(BOOL value);
    void SetStatusBar(BOOL value);
    void SetRegisterAsBrowser(BOOL value);
    void SetRegisterAsDropTarget(BOOL value);
    void SetTheaterMode(BOOL value);
    READYSTATE GetReadyState() const;
    // References the caller releases; NULL without them.
    IDispatch* GetApplication() const;
    IDispatch* GetParentBrowser() const;
    IDispatch* GetContainer() const;
    IDispatch* GetHtmlDocument() const;
    BOOL PutProperty(const wchar_t* name, const VARIANT& value);
    BOOL PutProperty(const wchar_t* name, long value);
    BOOL PutProperty(const wchar_t* name, short value);
    BOOL PutProperty(const wchar_t* name, const wchar_t* value);
    BOOL PutProperty(const wchar_t* name, double value);
    // The property as text, whatever kind it was stored as; FALSE when there is none or it has no text.
    BOOL GetProperty(const wchar_t* name, CString& value) const;

    // ---- Commands ----
    OLECMDF QueryStatusWB(OLECMDID cmdID) const;
    HRESULT ExecWB(OLECMDID cmdID, OLECMDEXECOPT option, VARIANT* pvaIn, VARIANT* pvaOut);

    // ---- The document's HTML ----
    BOOL GetDocumentHTML(CString& html) const;
    BOOL SetDocumentHTML(CString& html);

protected:
    void OnUpdateCmdUI(OLECMDID cmdID, CCmdUI* pCmdUI);
    BOOL NavigateWith(const wchar_t* url, DWORD flags, const wchar_t* targetFrame, const wchar_t* headers,
                      const void* postData, DWORD postLength, BOOL bSecond);
    CString GetString(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(BSTR*)) const;
    int GetFlag(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(VARIANT_BOOL*)) const;
    void SetFlag(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*put)(VARIANT_BOOL), BOOL value);
    long GetLong(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(LONG*)) const;
    IDispatch* GetObject(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(IDispatch**)) const;

    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    IWebBrowser2* m_pBrowser = nullptr;
};
