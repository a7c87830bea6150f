#pragma once
// Reads data in clipboard formats: the data of a drag in progress (a drop target's callbacks get one) or
// the clipboard. The object holds one data object at a time.

#include <platform/clipboard.h>
#include <platform/oledragdrop.h>

class COleDataObject
{
public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // bAutoRelease: this object releases the data object when it lets it go.
    void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
    // Lets the data object go without releasing it.
    LPDATAOBJECT Detach();
    // Lets the data object go, releasing it when attached with bAutoRelease.
    void Release();
    // The clipboard as it is at each call (FALSE when it cannot be had).
    BOOL AttachClipboard();
    LPDATAOBJECT GetIDataObject(BOOL bAddRef);

    // The formats, one per GetNextFormat, in the order the data prefers them.
    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // A new global block the caller frees with GlobalFree, or null. CF_TEXT: the 8-bit code page with a
    // terminating zero; CF_UNICODETEXT: wide text with a terminating zero; CF_HDROP: a DROPFILES block
    // (DragQueryFile reads it); registered formats: their bytes.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // The medium as the data gives it; the caller frees it with ReleaseStgMedium.
    BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);

protected:
    LPDATAOBJECT m_lpDataObject = nullptr;
    LPENUMFORMATETC m_lpEnumerator = nullptr;
    BOOL m_bAutoRelease = TRUE;

private:
    void EndEnumFormats();
};
