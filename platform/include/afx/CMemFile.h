#pragma once
// A file in memory. Its buffer grows by the grow step as writes need it; a caller's buffer can be
// attached (read as the file's content when it may not grow) and taken back with Detach.

#include <afx/CFile.h>

#include <cstddef>

class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // As Attach.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // With nGrowBytes 0 the buffer keeps its size and its nBufferSize bytes are the file's content;
    // otherwise the file starts empty and the buffer, which must come from malloc, is reallocated as it
    // grows. The file never frees an attached buffer.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // The buffer, now the caller's (free it with free()); the file is empty and closed afterwards.
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    // Writing past the end of a buffer that may not grow throws CMemoryException.
    void Write(const void* lpBuf, UINT nCount) override;
    // Positions past the end are allowed; a write there fills the gap with zeros.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

protected:
    virtual BYTE* Alloc(std::size_t nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, std::size_t nBytes);
    virtual void Free(BYTE* lpMem);
    // Makes the buffer hold at least dwNewLen bytes.
    virtual void GrowFile(std::size_t dwNewLen);

    UINT m_nGrowBytes;
    std::size_t m_nPosition;
    std::size_t m_nBufferSize;
    std::size_t m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;
};
