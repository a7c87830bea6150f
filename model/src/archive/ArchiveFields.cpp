/*
 * Converts values to archive bytes and back, and keeps a damaged count from causing a huge
 * allocation. LoadScope puts the bytes left in the file into a thread-local budget; the read
 * functions deduct their size from it before reading, while checkCount only compares. With no
 * scope open on the archive, or a file of unknown length, both checks let everything pass and the
 * archive's own end of file is the limit. Each write function has a read partner that must keep
 * the same widths and order.
 */
#include "ArchiveFields.h"

#include <afx/CArchive.h>
#include <afx/CException.h>
#include <platform/textcodec.h>

#include <algorithm>
#include <string>

namespace ZevereArchive {

namespace {

// The budget of the load in progress on this thread.
struct Budget
{
    CArchive* ar = nullptr;
    int depth = 0;
    bool known = false;
    unsigned long long left = 0;
};
thread_local Budget budget;

[[noreturn]] void throwEndOfFile()
{
    AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Charges n bytes against the budget of this archive, before they are read.
void charge(CArchive& ar, unsigned long long n)
{
    if (budget.ar != &ar || !budget.known)
        return;
    // Compared before subtracting because left is unsigned: it would wrap to a huge budget instead
    // of going negative.
    if (n > budget.left)
        throwEndOfFile();
    budget.left -= n;
}

constexpr std::size_t kChunk = 0x10000;

} // namespace

LoadScope::LoadScope(CArchive& ar) : m_saved{budget.ar, budget.depth, budget.known, budget.left}
{
    // A nested Load on the same archive joins the running budget; only a first scope, or one on a
    // different archive, measures anew.
    m_outer = budget.ar != &ar || budget.depth == 0;
    if (m_outer) {
        budget = Budget{&ar, 0, false, 0};
        CFile* file = ar.GetFile();
        if (file != nullptr && ar.IsLoading()) {
            try {
                // A loading archive gives its unread buffered bytes back to the file, so the file
                // position is where reading goes on.
                if (!ar.IsBufferEmpty())
                    ar.Flush();
                ULONGLONG length = file->GetLength();
                ULONGLONG position = file->GetPosition();
                budget.known = true;
                // A position at or past the end gives 0 instead of wrapping round.
                budget.left = length > position ? length - position : 0;
            } catch (CException* e) {
                // A file that cannot tell its length: the archive's own end of file still bounds
                // every read.
                e->Delete();
                budget.known = false;
            }
        }
    }
    ++budget.depth;
}

LoadScope::~LoadScope()
{
    --budget.depth;
    // Only the outermost scope restores the saved state. If a nested one did, the bytes charged
    // inside it would be given back to the budget.
    if (m_outer)
        budget = Budget{m_saved.ar, m_saved.depth, m_saved.known, m_saved.left};
}

void checkCount(CArchive& ar, unsigned long long count, unsigned long long itemBytes)
{
    if (budget.ar != &ar || !budget.known)
        return;
    // Dividing avoids the overflow that count * itemBytes could have. With 10 bytes left and
    // 4-byte items, 10 / 4 is 2, so a count of 3 is refused. An item size of 0 skips the check and
    // the division.
    if (itemBytes != 0 && count > budget.left / itemBytes)
        throwEndOfFile();
}

std::size_t boundedReserve(unsigned long long count)
{
    // Caps only the first reservation; a longer list still loads and grows as its elements arrive.
    return std::size_t(std::min<unsigned long long>(count, 4096));
}

void throwDamaged(int cause)
{
    AfxThrowArchiveException(cause);
}

void writeLong(CArchive& ar, long value)
{
    // The cast fixes the stored width at 4 bytes even where long has 8, so a value beyond 32 bits
    // does not survive.
    ar << static_cast<LONG>(value);
}

long readLong(CArchive& ar)
{
    charge(ar, 4);
    LONG value = 0;
    ar >> value;
    return long(value);
}

void writeULong(CArchive& ar, unsigned long value)
{
    ar << static_cast<DWORD>(value);
}

unsigned long readULong(CArchive& ar)
{
    charge(ar, 4);
    DWORD value = 0;
    ar >> value;
    return (unsigned long)value;
}

void writeDouble(CArchive& ar, double value)
{
    ar << value;
}

double readDouble(CArchive& ar)
{
    charge(ar, 8);
    double value = 0.0;
    ar >> value;
    return value;
}

void writeByte(CArchive& ar, unsigned char value)
{
    ar << static_cast<BYTE>(value);
}

unsigned char readByte(CArchive& ar)
{
    charge(ar, 1);
    BYTE value = 0;
    ar >> value;
    return value;
}

void writeWide(CArchive& ar, const std::wstring& text)
{
    const std::string bytes = platform::Utf16LEBytesFromWide(text);
    // Counts UTF-16 units, not wchar_t elements: where wchar_t has 32 bits, a character above
    // U+FFFF counts as two.
    writeULong(ar, (unsigned long)(bytes.size() / 2));
    for (std::size_t at = 0; at < bytes.size(); at += kChunk)
        ar.Write(bytes.data() + at, UINT(std::min(kChunk, bytes.size() - at)));
}

std::wstring readWide(CArchive& ar)
{
    const unsigned long long units = readULong(ar);
    checkCount(ar, units, 2);
    const unsigned long long total = units * 2;
    charge(ar, total);
    // Read in chunks, so memory follows the bytes really present, whatever the count says.
    std::string bytes;
    for (unsigned long long done = 0; done < total;) {
        // A text of 40000 units is 80000 bytes and is read as 65536 and then 14464.
        const UINT want = UINT(std::min<unsigned long long>(kChunk, total - done));
        bytes.resize(std::size_t(done) + want);
        if (ar.Read(bytes.data() + done, want) != want)
            throwEndOfFile();
        done += want;
    }
    return platform::WideFromUtf16LEBytes(bytes);
}

void writeChildList(CArchive& ar, const MArray<long>& list)
{
    writeULong(ar, list.ArrayDim());
    for (long child : list)
        writeLong(ar, child);
    // The grow step follows the elements, so the reader must take it even when the list is empty.
    writeULong(ar, list.getGrowStep());
}

void readChildList(CArchive& ar, MArray<long>& list)
{
    list.Flush();
    const unsigned long count = readULong(ar);
    checkCount(ar, count, 4);
    list.reserve(boundedReserve(count));
    for (unsigned long i = 0; i < count; ++i)
        list.Add(readLong(ar));
    list.setGrowStep(unsigned(readULong(ar)));
}

void writeIdTable(CArchive& ar, CDSRMap<std::wstring, long>& table)
{
    writeULong(ar, (unsigned long)table.size());
    // An empty table is stored as its count alone. Otherwise the cursor already stands on the
    // first entry, hence the loop that tests at its end.
    if (!table.tofirst())
        return;
    std::wstring key;
    long value = 0;
    do {
        table.get(key, value);
        writeWide(ar, key);
        writeLong(ar, value);
    } while (table.tonext());
}

void readIdTable(CArchive& ar, CDSRMap<std::wstring, long>& table)
{
    const unsigned long count = readULong(ar);
    // Each entry holds at least an empty key and its value.
    checkCount(ar, count, 8);
    // The table is not cleared here: entries already in it stay, and for a repeated key the last
    // value read wins.
    for (unsigned long i = 0; i < count; ++i) {
        std::wstring key = readWide(ar);
        const long value = readLong(ar);
        table[key] = value;
    }
}

} // namespace ZevereArchive
