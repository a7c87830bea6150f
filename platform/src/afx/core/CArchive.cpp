// CArchive: the buffer, the value encodings, strings, and the class and object tags.

#include <afx/CArchive.h>

#include <platform/textcodec.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Tags of the class and object stream.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
// Announces a DWORD tag. Index 7FFF cannot use the short form: as a class it would become 8000 |
// 7FFF = FFFF, which already means a new class.
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
// Keeps every index below 80000000, so the class bit of a big tag stays free.
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;

// The smallest buffer that holds any single value.
constexpr UINT kMinBufSize = 8;

// Long texts are read piecewise, so that a damaged length ends at the end of the file instead of in one
// huge allocation.
constexpr UINT kStringChunk = 0x10000;

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(nullptr), m_pFile(pFile), m_nMode(nMode), m_nObjectSchema(static_cast<UINT>(-1)),
      m_lpBuf(nullptr), m_nBufSize(0), m_nCur(0), m_nMax(0), m_bUserBuf(false), m_nMapCount(1)
{
    if (pFile == nullptr) {
        AfxThrowInvalidArgException();
    }
    m_strFileName = pFile->GetFilePath();
    // A caller's buffer is used only if it holds at least 8 bytes; otherwise the archive allocates
    // its own. A size of 3 or a negative size ends up as 8.
    if (lpBuf != nullptr && nBufSize >= static_cast<int>(kMinBufSize)) {
        m_lpBuf = static_cast<BYTE*>(lpBuf);
        m_nBufSize = static_cast<UINT>(nBufSize);
        m_bUserBuf = true;
    } else {
        m_nBufSize = std::max(static_cast<UINT>(std::max(nBufSize, 0)), kMinBufSize);
        m_lpBuf = new BYTE[m_nBufSize];
    }
    // When loading, m_nMax is the end of the bytes read so far, so 0 makes the first read fill the
    // buffer. When storing, it is the buffer size.
    m_nMax = IsLoading() ? 0 : m_nBufSize;
    // Entry 0 is a placeholder, because index 0 means null. It makes positions in m_loadArray
    // equal the indices in the stream, which start at 1 like m_nMapCount.
    m_loadArray.push_back(LoadEntry{nullptr, nullptr, 0});
}

CArchive::~CArchive()
{
    // After Close or Abort the file pointer is null and nothing more is flushed. A CException from
    // the final flush is swallowed here, so callers who need to know about a failed write must
    // call Close themselves.
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    if (!m_bUserBuf) {
        delete[] m_lpBuf;
    }
}

// Hands out the schema once: the call resets it to UINT(-1), which a second call then returns.
// ReadObject sets it just before Serialize, and ReadClass sets it when the caller passes no
// pSchema.
UINT CArchive::GetObjectSchema()
{
    const UINT nSchema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nSchema;
}

void CArchive::ThrowArchive(int cause) const
{
    throw new CArchiveException(cause, m_strFileName);
}

void CArchive::CheckOpen() const
{
    if (m_pFile == nullptr) {
        ThrowArchive(CArchiveException::genericException);
    }
}

void CArchive::CheckStoring() const
{
    CheckOpen();
    if (IsLoading()) {
        ThrowArchive(CArchiveException::readOnly);
    }
}

void CArchive::CheckLoading() const
{
    CheckOpen();
    if (IsStoring()) {
        ThrowArchive(CArchiveException::writeOnly);
    }
}

// ---- The buffer ----

void CArchive::WriteBuffer()
{
    if (m_nCur != 0) {
        const UINT n = m_nCur;
        // Reset before the write, so that if Write throws, a later flush does not send the same
        // bytes again.
        m_nCur = 0;
        m_pFile->Write(m_lpBuf, n);
    }
}

// Fills the buffer, flushes it when full and buffers the rest. With an 8-byte buffer already
// holding 6, a write of 20 copies 2, flushes 8, sends 16 directly and keeps 2.
void CArchive::PutBytes(const void* p, UINT n)
{
    CheckStoring();
    const BYTE* src = static_cast<const BYTE*>(p);
    while (n != 0) {
        if (m_nCur == m_nBufSize) {
            WriteBuffer();
        }
        // The direct path requires an empty buffer, or these bytes would reach the file ahead of
        // earlier ones.
        if (m_nCur == 0 && n >= m_nBufSize) {
            // Whole buffers go straight to the file.
            const UINT direct = n - n % m_nBufSize;
            m_pFile->Write(src, direct);
            src += direct;
            n -= direct;
            continue;
        }
        const UINT part = std::min(n, m_nBufSize - m_nCur);
        std::memcpy(m_lpBuf + m_nCur, src, part);
        m_nCur += part;
        src += part;
        n -= part;
    }
}

// Moves the unread bytes to the front, then reads until nBytes are available, the buffer is full
// or the file ends. It asks for all the free room, so it may read ahead. Running short is not
// reported; callers compare m_nMax with m_nCur.
void CArchive::FillBuffer(UINT nBytes)
{
    if (m_nCur != 0) {
        std::memmove(m_lpBuf, m_lpBuf + m_nCur, m_nMax - m_nCur);
        m_nMax -= m_nCur;
        m_nCur = 0;
    }
    while (m_nMax < nBytes && m_nMax < m_nBufSize) {
        const UINT got = m_pFile->Read(m_lpBuf + m_nMax, m_nBufSize - m_nMax);
        if (got == 0) {
            break;
        }
        m_nMax += got;
    }
}

// Builds the value from its bytes, lowest first, so the result does not depend on the host's byte
// order: 34 12 gives 1234 hex. At the end of the file it throws without consuming the leftover
// bytes.
unsigned long long CArchive::ReadValue(int nBytes)
{
    CheckLoading();
    const UINT n = static_cast<UINT>(nBytes);
    if (m_nMax - m_nCur < n) {
        FillBuffer(n);
        if (m_nMax - m_nCur < n) {
            ThrowArchive(CArchiveException::endOfFile);
        }
    }
    unsigned long long value = 0;
    for (UINT i = 0; i < n; ++i) {
        value |= static_cast<unsigned long long>(m_lpBuf[m_nCur + i]) << (8 * i);
    }
    m_nCur += n;
    return value;
}

// Returns the number of bytes copied, which is less than nMax at the end of the file; unlike
// ReadValue it does not throw for that. With an empty 4096-byte buffer, a request for 10000 takes
// 8192 directly and 1808 through the buffer.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    if (nMax == 0) {
        return 0;
    }
    if (lpBuf == nullptr) {
        AfxThrowInvalidArgException();
    }
    BYTE* dst = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_nCur == m_nMax) {
            const UINT left = nMax - done;
            if (left >= m_nBufSize) {
                // Whole buffers come straight from the file.
                const UINT direct = left - left % m_nBufSize;
                const UINT got = m_pFile->Read(dst + done, direct);
                done += got;
                // A short direct read counts as the end of the file.
                if (got < direct) {
                    break;
                }
                continue;
            }
            m_nCur = m_nMax = 0;
            FillBuffer(left);
            if (m_nMax == 0) {
                break;
            }
        }
        const UINT part = std::min(nMax - done, m_nMax - m_nCur);
        std::memcpy(dst + done, m_lpBuf + m_nCur, part);
        m_nCur += part;
        done += part;
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (nMax != 0 && lpBuf == nullptr) {
        AfxThrowInvalidArgException();
    }
    PutBytes(lpBuf, nMax);
}

// When storing, writes out the pending bytes. When loading, drops the bytes read ahead and moves
// the file back over them, so its position matches what the archive has consumed: 4096 read and
// 100 used means going back 3996.
void CArchive::Flush()
{
    CheckOpen();
    if (IsStoring()) {
        WriteBuffer();
    } else {
        const UINT unread = m_nMax - m_nCur;
        m_nCur = m_nMax = 0;
        if (unread != 0) {
            // The cast comes before the minus, since negating an unsigned count would give a large
            // positive offset.
            m_pFile->Seek(-static_cast<LONGLONG>(unread), CFile::current);
        }
    }
}

// Flushes and detaches from the file but does not close it. The pointer is cleared even if the
// flush throws, so a further Close does nothing and other operations fail in CheckOpen.
void CArchive::Close()
{
    if (m_pFile == nullptr) {
        return;
    }
    try {
        Flush();
    } catch (...) {
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

// Detaches without flushing: pending output is discarded, and when loading the file position is
// not moved back.
void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nCur = 0;
    m_nMax = IsLoading() ? 0 : m_nBufSize;
}

// ---- Values ----

CArchive& CArchive::operator<<(float f)
{
    DWORD bits;
    static_assert(sizeof(bits) == sizeof(f));
    // The bit pattern is copied, not the value converted, so the float is stored exactly.
    std::memcpy(&bits, &f, sizeof(bits));
    return WriteValue<4>(bits);
}

CArchive& CArchive::operator<<(double d)
{
    unsigned long long bits;
    static_assert(sizeof(bits) == sizeof(d));
    std::memcpy(&bits, &d, sizeof(bits));
    return WriteValue<8>(bits);
}

CArchive& CArchive::operator>>(BYTE& by)
{
    by = static_cast<BYTE>(ReadValue(1));
    return *this;
}

CArchive& CArchive::operator>>(char& ch)
{
    ch = static_cast<char>(ReadValue(1));
    return *this;
}

CArchive& CArchive::operator>>(signed char& ch)
{
    ch = static_cast<signed char>(ReadValue(1));
    return *this;
}

CArchive& CArchive::operator>>(bool& b)
{
    b = ReadValue(1) != 0;
    return *this;
}

CArchive& CArchive::operator>>(short& w)
{
    w = static_cast<short>(static_cast<WORD>(ReadValue(2)));
    return *this;
}

CArchive& CArchive::operator>>(WORD& w)
{
    w = static_cast<WORD>(ReadValue(2));
    return *this;
}

CArchive& CArchive::operator>>(wchar_t& ch)
{
    // Two bytes are read even where wchar_t is wider, so this yields a single UTF-16 unit.
    ch = static_cast<wchar_t>(ReadValue(2));
    return *this;
}

CArchive& CArchive::operator>>(int& i)
{
    i = static_cast<int>(static_cast<DWORD>(ReadValue(4)));
    return *this;
}

CArchive& CArchive::operator>>(unsigned& u)
{
    u = static_cast<unsigned>(ReadValue(4));
    return *this;
}

CArchive& CArchive::operator>>(long& l)
{
    // The stream holds 4 bytes. Going through int32_t extends the sign where long has 64 bits, so
    // FFFFFFFF becomes -1 and not 4294967295.
    l = static_cast<long>(static_cast<std::int32_t>(static_cast<DWORD>(ReadValue(4))));
    return *this;
}

CArchive& CArchive::operator>>(unsigned long& ul)
{
    ul = static_cast<unsigned long>(static_cast<DWORD>(ReadValue(4)));
    return *this;
}

CArchive& CArchive::operator>>(long long& ll)
{
    ll = static_cast<long long>(ReadValue(8));
    return *this;
}

CArchive& CArchive::operator>>(unsigned long long& ull)
{
    ull = ReadValue(8);
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    const DWORD bits = static_cast<DWORD>(ReadValue(4));
    std::memcpy(&f, &bits, sizeof(f));
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    const unsigned long long bits = ReadValue(8);
    std::memcpy(&d, &bits, sizeof(d));
    return *this;
}

// ---- Strings ----
// Stored as FF FE FF (the wide-text marker), then the length in UTF-16 units as a BYTE below 0xFF, or
// FF and a WORD below 0xFFFE, or FF FFFF and a DWORD, or FF FFFF FFFFFFFF and a 64-bit value; then the
// units. Without the marker the length counts bytes of 8-bit text.

CArchive& CArchive::operator<<(const CString& str)
{
    // The length is counted in UTF-16 units, which can exceed str's own length where wchar_t has
    // 32 bits, as a character may then need two units.
    const std::u16string units = platform::Utf16FromWide(str.View());
    const unsigned long long length = units.size();
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    // A length of 5 is written as 05 and 300 as FF 2C 01. FFFE is left out of the WORD form
    // because the reader would take it for the wide-text marker.
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else if (length < 0xFFFFFFFF) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(length);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(0xFFFFFFFF)
              << length;
    }
    const std::string bytes = platform::Utf16LEBytesFromWide(str.View());
    PutBytes(bytes.data(), static_cast<UINT>(bytes.size()));
    return *this;
}

CArchive& CArchive::operator>>(CString& str)
{
    bool wide = false;
    unsigned long long length = 0;
    BYTE bLength;
    *this >> bLength;
    if (bLength < 0xFF) {
        length = bLength;
    } else {
        WORD wLength;
        *this >> wLength;
        // FF followed by FFFE is the marker, so the real length starts with the next byte. FF FE
        // FF 05 thus sets wide and a length of 5.
        if (wLength == 0xFFFE) {
            wide = true;
            *this >> bLength;
            if (bLength < 0xFF) {
                length = bLength;
            } else {
                *this >> wLength;
            }
        }
        // Reached with FF for either kind of text; wLength is then the WORD that followed the last
        // FF, and FFFF in it leads on to the longer forms.
        if (bLength == 0xFF) {
            if (wLength < 0xFFFF) {
                length = wLength;
            } else {
                DWORD dwLength;
                *this >> dwLength;
                if (dwLength < 0xFFFFFFFF) {
                    length = dwLength;
                } else {
                    *this >> length;
                }
            }
        }
    }
    // Keeps the doubling below from overflowing 64 bits.
    if (length > (~0ULL) / 2) {
        ThrowArchive(CArchiveException::endOfFile);
    }

    const unsigned long long unitSize = wide ? 2 : 1;
    std::string bytes;
    unsigned long long left = length * unitSize;
    while (left != 0) {
        const UINT part = static_cast<UINT>(std::min<unsigned long long>(left, kStringChunk));
        const std::size_t at = bytes.size();
        bytes.resize(at + part);
        if (Read(bytes.data() + at, part) != part) {
            ThrowArchive(CArchiveException::endOfFile);
        }
        left -= part;
    }
    const std::wstring text = wide ? platform::WideFromUtf16LEBytes(bytes) : platform::WideFromAnsi(bytes);
    // str is assigned only after all the text has been read, so a failed read leaves it unchanged.
    str = CString(std::wstring_view(text));
    return *this;
}

// ---- Counts ----

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    const unsigned long long count = dwCount;
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
    } else if (count < 0xFFFFFFFF) {
        *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(count);
    } else {
        *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(0xFFFFFFFF) << count;
    }
}

// Each all-ones value announces the next wider form. A count of 70000 is stored as FFFF and the
// DWORD 00011170; FFFF itself also needs the DWORD form.
DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF) {
        return wCount;
    }
    DWORD dwCount;
    *this >> dwCount;
    if (dwCount != 0xFFFFFFFF) {
        return dwCount;
    }
    unsigned long long qwCount;
    *this >> qwCount;
    return static_cast<DWORD_PTR>(qwCount);
}

// ---- Classes and objects ----
// Every class and object gets the next index (from 1) the first time it is stored. A new class is
// written as FFFF, its schema, the length of its name and the name; a known class as 8000 | index; an
// object already stored as its index; null as 0. Indices from 7FFF on are written as 7FFF and a DWORD
// (with 80000000 set for a class).

void CArchive::WriteTag(DWORD nIndex, bool bClass)
{
    // Class index 5 becomes 8005 and object index 5 becomes 0005. Class index 7FFF becomes 7FFF
    // followed by 80007FFF.
    if (nIndex < kBigObjectTag) {
        *this << static_cast<WORD>(bClass ? (kClassTag | nIndex) : nIndex);
    } else {
        *this << kBigObjectTag << static_cast<DWORD>(bClass ? (kBigClassTag | nIndex) : nIndex);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (pClassRef == nullptr) {
        AfxThrowInvalidArgException();
    }
    if (pClassRef->m_wSchema == 0xFFFF) {
        // Only classes declared serialisable can be stored.
        AfxThrowNotSupportedException();
    }
    // Classes and objects share one map keyed by address and one index sequence.
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, true);
        return;
    }
    if (m_nMapCount > kMaxMapCount) {
        ThrowArchive(CArchiveException::badIndex);
    }
    *this << kNewClassTag;
    pClassRef->Store(*this);
    // The index is taken only after the class description is written, just as ReadTag registers
    // the class after loading it.
    m_storeMap.emplace(pClassRef, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (pOb == nullptr) {
        *this << kNullTag;
        return;
    }
    // Identity is the address. A stored object must stay alive while the archive is in use, or
    // another object at the same address would be written as a reference to it.
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, false);
        return;
    }
    // The class goes first and takes its index before the object. The first object of a class gets
    // 2 if its class got 1; the next one is written as 8001 and gets 3.
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount > kMaxMapCount) {
        ThrowArchive(CArchiveException::badIndex);
    }
    // Registered before Serialize, so that a cycle back to this object writes its index instead of
    // recursing without end. ReadObject must register in the same order.
    m_storeMap.emplace(pOb, m_nMapCount++);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Reads one tag and has three outcomes: a returned class means a class tag was read, null with
// pObject set is a reference to an object already loaded, and null with pObject null is a stored
// null.
CRuntimeClass* CArchive::ReadTag(UINT& nSchema, CObject*& pObject, DWORD& obTag)
{
    CheckLoading();
    pObject = nullptr;
    nSchema = 0;
    WORD wTag;
    *this >> wTag;
    if (wTag == kNewClassTag) {
        obTag = kBigClassTag | kBigObjectTag;
        CRuntimeClass* pClass = CRuntimeClass::Load(*this, &nSchema);
        if (pClass == nullptr) {
            ThrowArchive(CArchiveException::badClass);
        }
        if (m_nMapCount > kMaxMapCount) {
            ThrowArchive(CArchiveException::badIndex);
        }
        // Entry and counter advance together; otherwise later indices would point to the wrong
        // entries.
        m_loadArray.push_back(LoadEntry{pClass, nullptr, nSchema});
        ++m_nMapCount;
        return pClass;
    }
    if (wTag == kBigObjectTag) {
        *this >> obTag;
    } else {
        // Widens a short tag to the big layout by moving the class bit from 8000 to 80000000, so
        // 8005 becomes 80000005 and both forms share the checks below.
        obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag & 0xFFFF);
    }
    if (obTag == kNullTag) {
        return nullptr;
    }
    const DWORD nIndex = obTag & ~kBigClassTag;
    // Index 0 gets here only with the class bit set, as in tag 8000, and names nothing.
    if (nIndex == 0 || nIndex >= m_loadArray.size()) {
        ThrowArchive(CArchiveException::badIndex);
    }
    const LoadEntry& entry = m_loadArray[nIndex];
    if (obTag & kBigClassTag) {
        if (entry.pClass == nullptr) {
            ThrowArchive(CArchiveException::badIndex);
        }
        nSchema = entry.nSchema;
        return entry.pClass;
    }
    // An entry holds either a class or an object. This rejects an object tag that points to a
    // class, and an object whose loading failed, since ReadObject clears that entry.
    if (entry.pObject == nullptr) {
        ThrowArchive(CArchiveException::badIndex);
    }
    pObject = entry.pObject;
    return nullptr;
}

namespace {

// The stored schema must be the class's own unless the class accepts every schema.
bool SchemaAccepted(const CRuntimeClass* pClass, UINT nSchema)
{
    // The versionable flag is masked off before comparing, as it is not part of the schema number.
    return (pClass->m_wSchema & ~VERSIONABLE_SCHEMA) == nSchema || (pClass->m_wSchema & VERSIONABLE_SCHEMA);
}

} // namespace

// Reads a class tag without creating an object. A caller that passes pObTag accepts object
// references too: it gets null back and the tag to interpret.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    UINT nSchema;
    CObject* pObject;
    DWORD obTag;
    CRuntimeClass* pClass = ReadTag(nSchema, pObject, obTag);
    if (pObTag != nullptr) {
        *pObTag = obTag;
    }
    if (pClass == nullptr) {
        // A null tag, or an object reference where a class was expected.
        if (pObject != nullptr && pObTag == nullptr) {
            ThrowArchive(CArchiveException::badIndex);
        }
        return nullptr;
    }
    if (pClassRefRequested != nullptr && !pClass->IsDerivedFrom(pClassRefRequested)) {
        ThrowArchive(CArchiveException::badClass);
    }
    if (!SchemaAccepted(pClass, nSchema)) {
        ThrowArchive(CArchiveException::badSchema);
    }
    if (pSchema != nullptr) {
        *pSchema = nSchema;
    } else {
        m_nObjectSchema = nSchema;
    }
    return pClass;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring()) {
        WriteClass(pClassRef);
    } else {
        // On loading, pClassRef is a requirement: a stored class not derived from it raises
        // badClass.
        ReadClass(pClassRef);
    }
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema;
    CObject* pObject;
    DWORD obTag;
    CRuntimeClass* pClass = ReadTag(nSchema, pObject, obTag);
    if (pClass == nullptr) {
        // A reference returns the pointer loaded earlier, so an object stored twice is created
        // once and shared. Its type is still checked against this request.
        if (pObject != nullptr && pClassRefRequested != nullptr && !pObject->IsKindOf(pClassRefRequested)) {
            ThrowArchive(CArchiveException::badClass);
        }
        return pObject;
    }
    if (pClassRefRequested != nullptr && !pClass->IsDerivedFrom(pClassRefRequested)) {
        ThrowArchive(CArchiveException::badClass);
    }
    if (pClass->m_wSchema == 0xFFFF) {
        // Named in the file, but not a serialisable class.
        ThrowArchive(CArchiveException::badClass);
    }
    if (!SchemaAccepted(pClass, nSchema)) {
        ThrowArchive(CArchiveException::badSchema);
    }
    CObject* pOb = pClass->CreateObject();
    if (pOb == nullptr) {
        AfxThrowMemoryException();
    }
    if (m_nMapCount > kMaxMapCount) {
        delete pOb;
        ThrowArchive(CArchiveException::badIndex);
    }
    // A position is kept because nested reads append to m_loadArray while Serialize runs.
    const std::size_t entry = m_loadArray.size();
    m_loadArray.push_back(LoadEntry{nullptr, pOb, 0});
    ++m_nMapCount;
    // Serialize may read nested objects, each setting its own schema. Saving and restoring the
    // value on both exits gives the outer object's schema state back to its caller.
    const UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nobody was handed the object yet: it goes with the failed read.
        m_loadArray[entry].pObject = nullptr;
        m_nObjectSchema = nSchemaSave;
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    // No class is requested, so any serialisable class is accepted and the caller must check the
    // type before casting down.
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}
