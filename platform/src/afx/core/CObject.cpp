// CObject and the process-wide table of run-time classes. The table lives in this library only, so
// every shared library that declares classes registers them in the same place.

#include <afx/CArchive.h>
#include <afx/CException.h>
#include <afx/CObject.h>

#include <platform/textcodec.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Keeps the list of run-time class records and answers questions about them: finding a class by
// name, creating an object of it, testing descent and carrying a class reference through an
// archive. Registration objects add a record when constructed and remove it when destroyed, with
// the mutex held around each access to the list. Lookups release it before a factory runs, so a
// constructor may itself look up classes. Object-level tests go through GetRuntimeClass and then
// follow the base pointers.
struct ClassTable
{
    std::mutex mutex;
    std::vector<CRuntimeClass*> classes;
};

// The function-local static is built on first use, so registrations made during static
// initialisation of any file find the table ready.
ClassTable& Table()
{
    // Never destroyed: registrations of other libraries may leave after this one's statics are gone.
    static ClassTable* table = new ClassTable;
    return *table;
}

// Class names are plain ASCII; anything else cannot name a class.
bool NarrowClassName(const wchar_t* wide, std::string& out)
{
    out.clear();
    for (const wchar_t* p = wide; *p; ++p) {
        if (*p <= 0 || *p > 0x7F) {
            return false;
        }
        out.push_back(static_cast<char>(*p));
    }
    return true;
}

} // namespace

CRuntimeClassRegistration::CRuntimeClassRegistration(CRuntimeClass* pClass) : m_pClass(pClass)
{
    ClassTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.classes.push_back(pClass);
}

CRuntimeClassRegistration::~CRuntimeClassRegistration()
{
    ClassTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = std::find(table.classes.begin(), table.classes.end(), m_pClass);
    if (it != table.classes.end()) {
        table.classes.erase(it);
    }
}

CObject* CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr) {
        return nullptr;
    }
    // A CException from the factory and exhausted memory both end as nullptr; other exception
    // types pass through to the caller.
    try {
        return m_pfnCreateObject();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (pBaseClass == nullptr) {
        return FALSE;
    }
    // The walk starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass) {
            return TRUE;
        }
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (lpszClassName == nullptr) {
        return nullptr;
    }
    ClassTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // If two records share a name, the one registered first is found.
    for (CRuntimeClass* pClass : table.classes) {
        if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0) {
            return pClass;
        }
    }
    return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(const wchar_t* lpszClassName)
{
    std::string name;
    if (lpszClassName == nullptr || !NarrowClassName(lpszClassName, name)) {
        return nullptr;
    }
    return FromName(name.c_str());
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(const wchar_t* lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    const std::size_t length = std::strlen(m_lpszClassName);
    // The name goes out without a terminator, after its length, which must fit in a WORD: for
    // CMemFile the length is 8, followed by the eight characters. Load reads in the same order.
    ar << static_cast<WORD>(m_wSchema) << static_cast<WORD>(length);
    ar.Write(m_lpszClassName, static_cast<UINT>(length));
}

// The schema is handed over even when the class is not found, and comparing it with the class's
// own is left to the caller.
CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD schema = 0;
    WORD length = 0;
    ar >> schema >> length;
    if (pwSchemaNum != nullptr) {
        *pwSchemaNum = schema;
    }
    std::string name(length, '\0');
    if (length != 0 && ar.Read(name.data(), length) != length) {
        return nullptr;
    }
    // An embedded zero would cut the name short in c_str and could make it match a different
    // class.
    if (name.find('\0') != std::string::npos) {
        return nullptr;
    }
    return FromName(name.c_str());
}

// 0xFFFF is the value IsSerializable tests for, so CObject itself is not serializable; the null
// base ends the walk in IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                       nullptr};
static const CRuntimeClassRegistration quiltraRegistration_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetThisClass()
{
    return &CObject::classCObject;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &CObject::classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF ? TRUE : FALSE;
}

void CObject::Serialize(CArchive&) {}

// Returns the same pointer or null, and null input gives null. A CMemFile object passes for the
// CFile class, since its record chains to that of CFile.
CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject)
{
    return (pObject != nullptr && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}

const CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, const CObject* pObject)
{
    return (pObject != nullptr && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}
