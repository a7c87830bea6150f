#pragma once
// Runs a Store or a Load through a framework archive over memory, as the collection file does.

#include <afx/CArchive.h>
#include <afx/CException.h>
#include <afx/CMemFile.h>

#include <string>

template <class StoreFn> std::string StoreToBytes(StoreFn&& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 512);
        store(ar);
        ar.Close();
    }
    std::string bytes(std::size_t(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// The archive exception's cause, or -1 when loading went through.
template <class LoadFn> int LoadFromBytes(const std::string& bytes, LoadFn&& load)
{
    CMemFile file;
    file.Write(bytes.data(), UINT(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 512);
    try {
        load(ar);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

inline std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
