// Store and Load of templates and of the collection, and the collection file.

#include "ArchiveFields.h"

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <afx/CArchive.h>
#include <afx/CException.h>
#include <afx/CFile.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

using namespace ZevereArchive;

namespace {

// Smallest stored object: its type code and a basic record of empty texts without Group and Visible.
constexpr unsigned long long kMinObjectBytes = 4 + 56;
// Smallest stored template: TemplateNo, an empty identifier table and an object count.
constexpr unsigned long long kMinTemplateBytes = 12;

enum class ObjectClass
{
    Basic,
    Root,
    Page,
    Shape
};

ObjectClass classOfType(long type)
{
    if (type == ZEVERE_TYPE_TEMPLATE)
        return ObjectClass::Root;
    if (type == ZEVERE_TYPE_PAGE)
        return ObjectClass::Page;
    if (type >= ZEVERE_TYPE_SLOT && type <= ZEVERE_TYPE_UNKNOWN)
        return ObjectClass::Shape;
    return ObjectClass::Basic;
}

std::unique_ptr<DOZ_ZevereBasicObject> createByType(long type)
{
    switch (classOfType(type)) {
    case ObjectClass::Root:
        return std::make_unique<DOZ_ZevereTemplateObject>();
    case ObjectClass::Page:
        return std::make_unique<DOZ_ZeverePageObject>();
    case ObjectClass::Shape:
        return std::make_unique<DOZ_ZevereObjectObject>();
    default:
        return std::make_unique<DOZ_ZevereBasicObject>(type);
    }
}

bool isIndexOrNone(long index, long count)
{
    return index == -1 || (index >= 0 && index < count);
}

// A character an XML document can hold, as the document writer's attributes carry it (tabs and line
// breaks as references).
bool isXmlChar(wchar_t c)
{
    const auto code = static_cast<unsigned long>(c);
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Every index a loaded template holds must name one of its objects, and no parent chain may loop:
// the lookups and the drawing follow them without further checks.
void validateTemplate(const DOZ_ZevereDocumentTemplate& t)
{
    const long count = long(t.ArrayDim());
    for (long i = 0; i < count; ++i) {
        const DOZ_ZevereBasicObject* object = t.getObject(i);
        if (!isIndexOrNone(object->getParent(), count))
            throwDamaged(CArchiveException::badIndex);
        for (long child : object->getChildren())
            if (child < 0 || child >= count)
                throwDamaged(CArchiveException::badIndex);
        if (auto* shape = dynamic_cast<const DOZ_ZevereObjectObject*>(object)) {
            if (!isIndexOrNone(shape->getSrc(), count) || !isIndexOrNone(shape->getBound(), count))
                throwDamaged(CArchiveException::badIndex);
        }
    }
    for (const auto& [id, index] : t.getVarTable())
        if (index < 0 || index >= count)
            throwDamaged(CArchiveException::badIndex);
    // Documents name their template by the root's identifier in their XML: one that XML cannot carry
    // would be saved changed, and the document would never find its template again.
    if (const DOZ_ZevereTemplateObject* root = t.getRootObject())
        for (wchar_t c : root->getID())
            if (!isXmlChar(c))
                throwDamaged(CArchiveException::genericException);

    // Parent 0 and -1 end a chain. 0 unvisited, 1 on the walk in progress, 2 known to end.
    std::vector<unsigned char> state(std::size_t(count), 0);
    std::vector<long> walk;
    for (long i = 0; i < count; ++i) {
        walk.clear();
        long at = i;
        while (at > 0 && state[std::size_t(at)] == 0) {
            state[std::size_t(at)] = 1;
            walk.push_back(at);
            at = t.getObject(at)->getParent();
        }
        if (at > 0 && state[std::size_t(at)] == 1)
            throwDamaged(CArchiveException::badIndex);
        for (long w : walk)
            state[std::size_t(w)] = 2;
    }
}

} // namespace

// ---- Template ----

void DOZ_ZevereDocumentTemplate::Store(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    writeLong(ar, m_templateNo);
    writeIdTable(ar, m_varTable);
    writeULong(ar, ArrayDim());
    for (DOZ_ZevereBasicObject* object : *this) {
        if (object == nullptr) {
            writeLong(ar, ZEVERE_TYPE_NONE);
            DOZ_ZevereBasicObject().Store(ar, schema);
        } else {
            writeLong(ar, object->getType());
            object->Store(ar, schema);
        }
    }
}

void DOZ_ZevereDocumentTemplate::Load(CArchive& ar, unsigned long schema)
{
    LoadScope scope(ar);
    Flush();
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    try {
        m_templateNo = readLong(ar);
        readIdTable(ar, m_varTable);
        const unsigned long count = readULong(ar);
        checkCount(ar, count, kMinObjectBytes);
        reserve(boundedReserve(count));
        for (unsigned long i = 0; i < count; ++i) {
            const long tag = readLong(ar);
            std::unique_ptr<DOZ_ZevereBasicObject> object = createByType(tag);
            object->Load(ar, schema);
            // The stored type decides how the object is used later, so it must match its class.
            if (classOfType(object->getType()) != classOfType(tag))
                throwDamaged(CArchiveException::badClass);
            Add(object.release());
        }
        validateTemplate(*this);
    } catch (...) {
        Flush();
        throw;
    }
}

// ---- Collection ----

void DOZ_ZevereDocumentCollection::Store(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    long count = 0;
    for (DOZ_ZevereDocumentTemplate* t : *this)
        if (t != nullptr)
            ++count;
    writeLong(ar, count);
    for (DOZ_ZevereDocumentTemplate* t : *this)
        if (t != nullptr)
            t->Store(ar, schema);
}

void DOZ_ZevereDocumentCollection::Load(CArchive& ar, unsigned long schema)
{
    LoadScope scope(ar);
    Flush();
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    try {
        const long count = readLong(ar);
        if (count > 0)
            checkCount(ar, (unsigned long long)count, kMinTemplateBytes);
        reserve(boundedReserve(count > 0 ? count : 0));
        for (long i = 0; i < count; ++i) {
            auto t = std::make_unique<DOZ_ZevereDocumentTemplate>();
            t->Load(ar, schema);
            Add(t.release());
        }
    } catch (...) {
        // A damaged file gives no templates at all, rather than the ones before the damage.
        Flush();
        throw;
    }
}

int DOZ_ZevereDocumentCollection::ReadFile(const wchar_t* path)
{
    if (path == nullptr)
        return -1;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
        return -1;
    try {
        CArchive ar(&file, CArchive::load, 512);
        try {
            Load(ar, ZEVERE_SCHEMA_2);
            ar.Close();
        } catch (...) {
            ar.Abort();
            throw;
        }
        file.Close();
        return 0;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    Flush();
    return -1;
}

int DOZ_ZevereDocumentCollection::WriteFile(const wchar_t* path)
{
    if (path == nullptr)
        return -1;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary,
                   &error))
        return -1;
    try {
        CArchive ar(&file, CArchive::store, 512);
        try {
            Store(ar, ZEVERE_SCHEMA_2);
            ar.Close();
        } catch (...) {
            ar.Abort();
            throw;
        }
        file.Close();
        return 0;
    } catch (CException* e) {
        e->Delete();
    }
    file.Abort();
    return -1;
}
