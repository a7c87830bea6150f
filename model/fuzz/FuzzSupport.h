#pragma once
// What the model's fuzz targets share: a check that stops the run, and a collection made of shipped
// templates for the readers that need one.

#include <model/DOZ_ZevereDocumentCollection.h>

#include <afx/CArchive.h>
#include <afx/CException.h>
#include <afx/CMemFile.h>
#include <qkernel/DRMessageManager.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Names the check that failed, so that a finding says which property broke.
inline void Require(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at %s:%d\n", file, line);
        std::abort();
    }
}

// The collection's bytes as its file holds them.
inline std::string StoreCollection(DOZ_ZevereDocumentCollection& collection)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 512);
        collection.Store(ar, ZEVERE_SCHEMA_2);
        ar.Close();
    }
    std::string bytes(std::size_t(file.GetLength()), '\0');
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// Loads the bytes as the collection file does; false for a damaged file (the collection is then empty).
inline bool LoadCollection(DOZ_ZevereDocumentCollection& collection, const unsigned char* data, std::size_t size)
{
    CMemFile file;
    if (size > 0)
        file.Write(data, UINT(size));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 512);
    try {
        collection.Load(ar, ZEVERE_SCHEMA_2);
        return true;
    } catch (CException* e) {
        e->Delete();
    }
    Require(collection.size() == 0);
    return false;
}

inline std::wstring Dump(DOZ_ZevereDocumentCollection& collection)
{
    std::wstring out;
    collection.printDump(out);
    return out;
}
