// The printing members of CDC: printer DCs, the print job on the output DC, and HIMETRIC sizes through
// the attribute DC.
#include <afx/CDC.h>

#include <platform/olepicture.h>
#include <platform/printing.h>

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
    // A CDC that already holds a DC refuses here, before a second one is created, so the held
    // handle is never overwritten.
    if (m_hDC)
        return FALSE;
    HDC hDC = ::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODE*>(lpInitData));
    if (!hDC)
        return FALSE;
    // From here the new DC belongs to this object's handle bookkeeping, not to the caller.
    return Attach(hDC);
}

int CDC::StartDoc(DOCINFO* lpDocInfo)
{
    return ::StartDoc(m_hDC, lpDocInfo);
}

int CDC::StartDoc(LPCTSTR lpszDocName)
{
    // Zeroing leaves the output name null, so the job goes to the device the DC was made for;
    // cbSize has to be set because the call checks the structure by its size.
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = lpszDocName;
    return ::StartDoc(m_hDC, &info);
}

int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc()
{
    return ::AbortDoc(m_hDC);
}

// The callback has to be in place before StartDoc for it to govern the job.
int CDC::SetAbortProc(BOOL (*lpfn)(HDC, int))
{
    return ::SetAbortProc(m_hDC, lpfn);
}

// Converts in place: lpSize is both the input and the result.
void CDC::HIMETRICtoLP(LPSIZE lpSize) const
{
    ::HIMETRICtoLP(m_hAttribDC, lpSize);
}

void CDC::LPtoHIMETRIC(LPSIZE lpSize) const
{
    ::LPtoHIMETRIC(m_hAttribDC, lpSize);
}

void CDC::HIMETRICtoDP(LPSIZE lpSize) const
{
    ::HIMETRICtoDP(m_hAttribDC, lpSize);
}

void CDC::DPtoHIMETRIC(LPSIZE lpSize) const
{
    ::DPtoHIMETRIC(m_hAttribDC, lpSize);
}
