#pragma once
// The value forms of the template collection file, read and written through the framework archive:
// 4-byte integers whatever the width of long, doubles, bytes, wide strings as a count of UTF-16 units
// and the units, child lists and identifier tables.
//
// Reading never trusts a stored count: while a load scope is open on an archive, every value is
// charged against the bytes the file still holds, and a count that cannot fit is reported as a
// premature end before anything is allocated for it.

#include <common/CDSRMap.h>
#include <common/MArray.h>

#include <string>

class CArchive;

namespace ZevereArchive {

void writeLong(CArchive& ar, long value);
long readLong(CArchive& ar);
void writeULong(CArchive& ar, unsigned long value);
unsigned long readULong(CArchive& ar);
void writeDouble(CArchive& ar, double value);
double readDouble(CArchive& ar);
void writeByte(CArchive& ar, unsigned char value);
unsigned char readByte(CArchive& ar);
void writeWide(CArchive& ar, const std::wstring& text);
std::wstring readWide(CArchive& ar);

// Count, elements and grow step.
void writeChildList(CArchive& ar, const MArray<long>& list);
void readChildList(CArchive& ar, MArray<long>& list);
// Count, then key and value of every entry in key order, walked with the map's own cursor.
void writeIdTable(CArchive& ar, CDSRMap<std::wstring, long>& table);
void readIdTable(CArchive& ar, CDSRMap<std::wstring, long>& table);

// Throws the archive's end-of-file error when count items of at least itemBytes bytes each cannot
// be in what is left of the file.
void checkCount(CArchive& ar, unsigned long long count, unsigned long long itemBytes);
// Room for count elements, at most what a bounded first step needs.
std::size_t boundedReserve(unsigned long long count);

// Reports damage of a well-formed but inconsistent file (CArchiveException cause).
[[noreturn]] void throwDamaged(int cause);

// Opened by every Load; the outermost one on an archive measures the bytes left in its file.
class LoadScope
{
public:
    explicit LoadScope(CArchive& ar);
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    struct Saved
    {
        CArchive* ar;
        int depth;
        bool known;
        unsigned long long left;
    } m_saved;
    bool m_outer;
};

} // namespace ZevereArchive
