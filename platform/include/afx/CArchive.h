#pragma once
// The framework's serialisation archive: a buffered stream of little-endian values over a CFile, with
// the framework's tags for classes and objects and its form of strings.
//
// `long` and `unsigned long` are 64 bits here but 4 bytes in the files: << writes the low 32 bits, >>
// reads 4 bytes, sign-extended for long and zero-extended for unsigned long. `long long` and
// `unsigned long long` take 8 bytes. wchar_t is stored as one UTF-16 unit (2 bytes).

#include <afx/CException.h>
#include <afx/CFile.h>
#include <afx/CObject.h>
#include <platform/CString.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

class CDocument;

class CArchive
{
public:
    enum Mode : UINT
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    // nBufSize bytes are buffered (at least 16); lpBuf, when given, is the caller's buffer of that size.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes the archive unless it was made with bNoFlushOnDelete; an error of that last flush is lost,
    // so callers that care call Close.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    // TRUE when a loading archive has no buffered bytes left.
    BOOL IsBufferEmpty() const { return m_nCur == m_nMax; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded; reading it resets it to (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns fewer bytes than asked at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Storing: writes the buffer to the file. Loading: gives the unread buffered bytes back to the file,
    // so that it stands where the archive stopped reading.
    void Flush();
    void Close();
    // Drops the archive without writing the buffer and without throwing.
    void Abort();

    // Classes and objects with the framework's tags.
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    void WriteObject(const CObject* pOb);
    // Throws CArchiveException badClass when the stored object is not of the requested class (or cannot
    // be created) and badSchema when its schema is not the class's.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);

    // Element counts: a WORD, escaping to a DWORD and a 64-bit value for larger counts.
    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

    CArchive& operator<<(BYTE by) { return WriteValue<1>(by); }
    CArchive& operator<<(char ch) { return WriteValue<1>(static_cast<BYTE>(ch)); }
    CArchive& operator<<(signed char ch) { return WriteValue<1>(static_cast<BYTE>(ch)); }
    CArchive& operator<<(bool b) { return WriteValue<1>(static_cast<BYTE>(b ? 1 : 0)); }
    CArchive& operator<<(short w) { return WriteValue<2>(static_cast<WORD>(w)); }
    CArchive& operator<<(WORD w) { return WriteValue<2>(w); }
    CArchive& operator<<(wchar_t ch) { return WriteValue<2>(static_cast<WORD>(ch)); }
    CArchive& operator<<(int i) { return WriteValue<4>(static_cast<DWORD>(i)); }
    CArchive& operator<<(unsigned u) { return WriteValue<4>(u); }
    CArchive& operator<<(long l) { return WriteValue<4>(static_cast<DWORD>(l)); }
    CArchive& operator<<(unsigned long ul) { return WriteValue<4>(static_cast<DWORD>(ul)); }
    CArchive& operator<<(long long ll) { return WriteValue<8>(static_cast<unsigned long long>(ll)); }
    CArchive& operator<<(unsigned long long ull) { return WriteValue<8>(ull); }
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(const CString& str);
    // Raw text and untyped pointers would silently be stored as a bool; store a CString instead.
    CArchive& operator<<(const wchar_t*) = delete;
    CArchive& operator<<(const char*) = delete;
    CArchive& operator<<(const void*) = delete;

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(signed char& ch);
    CArchive& operator>>(bool& b);
    CArchive& operator>>(short& w);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(wchar_t& ch);
    CArchive& operator>>(int& i);
    CArchive& operator>>(unsigned& u);
    CArchive& operator>>(long& l);
    CArchive& operator>>(unsigned long& ul);
    CArchive& operator>>(long long& ll);
    CArchive& operator>>(unsigned long long& ull);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(CString& str);

    // The document the archive serialises, for objects that need it.
    CDocument* m_pDocument;
    CString m_strFileName;

private:
    template <int N, class T> CArchive& WriteValue(T value)
    {
        BYTE bytes[N];
        for (int i = 0; i < N; ++i) {
            bytes[i] = static_cast<BYTE>(static_cast<unsigned long long>(value) >> (8 * i));
        }
        PutBytes(bytes, N);
        return *this;
    }
    // N bytes as a little-endian unsigned number; throws endOfFile when fewer are left.
    unsigned long long ReadValue(int nBytes);

    void PutBytes(const void* p, UINT n);
    void CheckStoring() const;
    void CheckLoading() const;
    void CheckOpen() const;
    // Makes at least nBytes unread bytes available in the buffer when the file has them.
    void FillBuffer(UINT nBytes);
    void WriteBuffer();
    [[noreturn]] void ThrowArchive(int cause) const;

    // Reads a class or object tag: the class (new or known) or, for an object reference, nullptr with
    // *pObject set. Null tags give nullptr for both.
    CRuntimeClass* ReadTag(UINT& nSchema, CObject*& pObject, DWORD& obTag);
    void WriteTag(DWORD nIndex, bool bClass);

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema;

    BYTE* m_lpBuf;
    UINT m_nBufSize;
    UINT m_nCur; // next byte to read or write
    UINT m_nMax; // loading: end of the valid bytes
    bool m_bUserBuf;

    // Storing: map from class record or object to its index. Loading: the classes and objects in the
    // order they were read, with the stored schema of each class. Index 0 is the null tag.
    struct LoadEntry
    {
        CRuntimeClass* pClass;
        CObject* pObject;
        UINT nSchema;
    };
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
    DWORD m_nMapCount;
};

CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);
