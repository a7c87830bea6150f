// CMemFile: a growing byte buffer behind the file interface.

#include <afx/CMemFile.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

// Keeps a file's contents in one block of memory, with position, length and capacity tracked
// separately. Write and SetLength enlarge the block through GrowFile in steps of m_nGrowBytes, or
// fail with a memory exception if more room is needed and the step is 0. The position may lie past
// the length; the gap is filled with zeros when something is written there. m_bAutoDelete says
// whether the object frees the block itself, and Attach and Detach hand a block in and out.
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    if (m_lpBuffer != nullptr && m_bAutoDelete) {
        Free(m_lpBuffer);
    }
    m_lpBuffer = nullptr;
}

// A step of 0 presents the block as a finished file of nBufferSize bytes that cannot grow; any
// other step treats it as empty space to write into. The object does not free the block, but
// growth passes it to Realloc, so it must then suit that allocator and may move; Detach returns
// the current address.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    if (m_lpBuffer != nullptr && m_bAutoDelete) {
        Free(m_lpBuffer);
    }
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

// The caller takes over the block. The length has to be read before the call, as it is reset here.
BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return lpBuffer;
}

BYTE* CMemFile::Alloc(std::size_t nBytes)
{
    return static_cast<BYTE*>(std::malloc(nBytes));
}

BYTE* CMemFile::Realloc(BYTE* lpMem, std::size_t nBytes)
{
    return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

void CMemFile::Free(BYTE* lpMem)
{
    std::free(lpMem);
}

void CMemFile::GrowFile(std::size_t dwNewLen)
{
    if (dwNewLen <= m_nBufferSize) {
        return;
    }
    if (m_nGrowBytes == 0) {
        AfxThrowMemoryException();
    }
    std::size_t newSize = m_nBufferSize;
    // With a step of 1024 and an empty buffer, a request for 1500 bytes takes (1500 + 1023) / 1024
    // = 2 steps, or 2048 bytes.
    if (dwNewLen - newSize > m_nGrowBytes) {
        // Whole grow steps, enough for the request.
        newSize += (dwNewLen - newSize + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
    } else {
        newSize += m_nGrowBytes;
    }
    BYTE* lpNew = m_lpBuffer == nullptr ? Alloc(newSize) : Realloc(m_lpBuffer, newSize);
    // A failed realloc leaves the old block valid, so the members change only after this test.
    if (lpNew == nullptr) {
        AfxThrowMemoryException();
    }
    m_lpBuffer = lpNew;
    m_nBufferSize = newSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Testing the position here also keeps the unsigned subtraction below from wrapping.
    if (nCount == 0 || m_nPosition >= m_nFileSize) {
        return 0;
    }
    if (lpBuf == nullptr) {
        AfxThrowInvalidArgException();
    }
    std::size_t n = m_nFileSize - m_nPosition;
    if (n > nCount) {
        n = nCount;
    }
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0) {
        return;
    }
    if (lpBuf == nullptr) {
        AfxThrowInvalidArgException();
    }
    const std::size_t end = m_nPosition + nCount;
    GrowFile(end);
    // GrowFile does not clear memory, so the gap left by a seek past the end is zeroed here:
    // length 10, position 16 and 4 new bytes clear offsets 10 to 15 and give length 20.
    if (m_nPosition > m_nFileSize) {
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    }
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    if (m_nPosition > m_nFileSize) {
        m_nFileSize = m_nPosition;
    }
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base;
    switch (nFrom) {
    case begin:
        base = 0;
        break;
    case current:
        base = static_cast<LONGLONG>(m_nPosition);
        break;
    case end:
        base = static_cast<LONGLONG>(m_nFileSize);
        break;
    default:
        AfxThrowInvalidArgException();
    }
    LONGLONG pos;
    if (__builtin_add_overflow(base, lOff, &pos) || pos < 0 ||
        static_cast<ULONGLONG>(pos) > std::numeric_limits<UINT>::max()) {
        throw new CFileException(CFileException::badSeek, EINVAL, m_strFileName);
    }
    m_nPosition = static_cast<std::size_t>(pos);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CMemFile::GetLength() const
{
    return m_nFileSize;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > std::numeric_limits<UINT>::max()) {
        AfxThrowMemoryException();
    }
    const std::size_t newLen = static_cast<std::size_t>(dwNewLen);
    if (newLen > m_nBufferSize) {
        GrowFile(newLen);
    }
    // Shrinking from 100 to 40 leaves the old bytes in the block; extending to 80 afterwards
    // clears offsets 40 to 79 so that they do not reappear.
    if (newLen > m_nFileSize) {
        std::memset(m_lpBuffer + m_nFileSize, 0, newLen - m_nFileSize);
    }
    if (newLen < m_nPosition) {
        m_nPosition = newLen;
    }
    m_nFileSize = newLen;
}

ULONGLONG CMemFile::GetPosition() const
{
    return m_nPosition;
}

void CMemFile::Flush() {}

void CMemFile::Close()
{
    if (m_lpBuffer != nullptr && m_bAutoDelete) {
        Free(m_lpBuffer);
    }
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Abort()
{
    Close();
}
