/*
 * Exercises the runtime class records that the DECLARE_ and IMPLEMENT_ macros give to classes
 * derived from CObject. A small family of classes supplies the cases: CAnimal has the record
 * alone, CDog can also be created from it, CPuppy and CPlant add a schema for archives, and
 * CBroken throws while being built. The tests read the records directly, follow them along the
 * base chain, look them up by name, and create or load objects through them. Classes of the
 * platform library appear beside the local ones, since one lookup has to serve both.
 */
#include <afx/CArchive.h>
#include <afx/CException.h>
#include <afx/CFile.h>
#include <afx/CMemFile.h>
#include <afx/CObject.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// With DECLARE_DYNAMIC the class has a name and a base but cannot be created from its record, so
// CreateObject has to give null although C++ code can construct a CAnimal.
class CAnimal : public CObject
{
    DECLARE_DYNAMIC(CAnimal)
public:
    int legs = 4;
};
IMPLEMENT_DYNAMIC(CAnimal, CObject)

class CDog : public CAnimal
{
    DECLARE_DYNCREATE(CDog)
public:
    // The default is not zero so that CreateObjectByName can tell a constructed object from plain
    // zeroed memory.
    double weight = 12.5;
};
IMPLEMENT_DYNCREATE(CDog, CAnimal)

class CPuppy : public CDog
{
    DECLARE_SERIAL(CPuppy)
public:
    char name[24] = {};
};
// The 3 is the schema that the facts table expects in m_wSchema; classes declared without a schema
// show 0xFFFF there.
IMPLEMENT_SERIAL(CPuppy, CDog, 3)

class CPlant : public CObject
{
    DECLARE_SERIAL(CPlant)
};
// The flag has to stay in the record beside the number: the table compares with VERSIONABLE_SCHEMA
// | 2, not with 2.
IMPLEMENT_SERIAL(CPlant, CObject, VERSIONABLE_SCHEMA | 2)

// A class whose constructor fails the way the framework reports it.
class CBroken : public CObject
{
    DECLARE_DYNCREATE(CBroken)
public:
    CBroken() { AfxThrowMemoryException(); }
};
IMPLEMENT_DYNCREATE(CBroken, CObject)

struct ClassFacts
{
    CRuntimeClass* cls;
    const char* name;
    int size;
    UINT schema;
    // Null for CObject, where the base chain ends.
    CRuntimeClass* base;
    // Whether CreateObject on the record must return an object.
    bool creatable;
};

TEST(RuntimeClass, RecordsNameSizeSchemaBaseAndCreation)
{
    // Sizes come from sizeof, so a new field in a test class needs no change to the table.
    const ClassFacts facts[] = {
        {RUNTIME_CLASS(CObject), "CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, false},
        {RUNTIME_CLASS(CAnimal), "CAnimal", static_cast<int>(sizeof(CAnimal)), 0xFFFF, RUNTIME_CLASS(CObject),
         false},
        {RUNTIME_CLASS(CDog), "CDog", static_cast<int>(sizeof(CDog)), 0xFFFF, RUNTIME_CLASS(CAnimal), true},
        {RUNTIME_CLASS(CPuppy), "CPuppy", static_cast<int>(sizeof(CPuppy)), 3, RUNTIME_CLASS(CDog), true},
        {RUNTIME_CLASS(CPlant), "CPlant", static_cast<int>(sizeof(CPlant)), VERSIONABLE_SCHEMA | 2,
         RUNTIME_CLASS(CObject), true},
        {RUNTIME_CLASS(CMemFile), "CMemFile", static_cast<int>(sizeof(CMemFile)), 0xFFFF,
         RUNTIME_CLASS(CFile), false},
        {RUNTIME_CLASS(CFileException), "CFileException", static_cast<int>(sizeof(CFileException)), 0xFFFF,
         RUNTIME_CLASS(CException), false},
    };
    for (const ClassFacts& f : facts) {
        SCOPED_TRACE(f.name);
        EXPECT_STREQ(f.cls->m_lpszClassName, f.name);
        EXPECT_EQ(f.cls->m_nObjectSize, f.size);
        EXPECT_EQ(f.cls->m_wSchema, f.schema);
        EXPECT_EQ(f.cls->m_pBaseClass, f.base);
        // The pointer owns what was created and deletes it at the end of each pass; a null result
        // is an expected outcome for rows with creatable false.
        std::unique_ptr<CObject> created(f.cls->CreateObject());
        EXPECT_EQ(created != nullptr, f.creatable);
        if (created) {
            EXPECT_EQ(created->GetRuntimeClass(), f.cls);
        }
    }
}

TEST(RuntimeClass, GetRuntimeClassIsTheDynamicClass)
{
    CPuppy puppy;
    // Asking through a base reference shows that the object's own class answers, not the type of
    // the expression.
    const CObject& asObject = puppy;
    EXPECT_EQ(asObject.GetRuntimeClass(), RUNTIME_CLASS(CPuppy));
    EXPECT_EQ(CPuppy::GetThisClass(), &CPuppy::classCPuppy);
}

TEST(RuntimeClass, KindTestsFollowTheBaseChain)
{
    CAnimal animal;
    CDog dog;
    CPuppy puppy;
    CPlant plant;
    struct Case
    {
        // Each row is checked in both directions of the chain: a puppy is a dog, but a dog is not
        // a puppy. CPlant shares only CObject with the animals, and a null class has to give
        // false.
        const CObject* object;
        CRuntimeClass* cls;
        bool kind;
    } cases[] = {
        {&puppy, RUNTIME_CLASS(CPuppy), true},   {&puppy, RUNTIME_CLASS(CDog), true},
        {&puppy, RUNTIME_CLASS(CAnimal), true},  {&puppy, RUNTIME_CLASS(CObject), true},
        {&dog, RUNTIME_CLASS(CPuppy), false},    {&animal, RUNTIME_CLASS(CDog), false},
        {&plant, RUNTIME_CLASS(CAnimal), false}, {&animal, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object->GetRuntimeClass()->m_lpszClassName) + " is " +
                     (c.cls ? c.cls->m_lpszClassName : "null"));
        // IsKindOf returns a BOOL, so it is compared with FALSE to get a bool that can be set
        // against the table.
        EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.kind);
        // The object and its class record have to give the same answer.
        EXPECT_EQ(c.object->GetRuntimeClass()->IsDerivedFrom(c.cls) != FALSE, c.kind);
    }
}

TEST(RuntimeClass, SerialisableOnlyWithASchema)
{
    CDog dog;
    CPuppy puppy;
    // CPuppy derives from CDog, yet the two answers differ: the schema of the object's own class
    // decides, 0xFFFF for CDog and 3 for CPuppy.
    EXPECT_FALSE(dog.IsSerializable());
    EXPECT_TRUE(puppy.IsSerializable());
}

TEST(RuntimeClass, DynamicDowncastGivesNullForAnotherClass)
{
    CPuppy puppy;
    CPlant plant;
    CObject* p = &puppy;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDog, p), &puppy);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CPuppy, p), &puppy);
    CObject* q = &plant;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDog, q), nullptr);
    CObject* none = nullptr;
    // A null object has to pass through as null, so callers may downcast before testing the
    // pointer.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDog, none), nullptr);
}

TEST(RuntimeClass, FromNameFindsClassesOfThisProgramAndOfThePlatformLibrary)
{
    EXPECT_EQ(CRuntimeClass::FromName("CPuppy"), RUNTIME_CLASS(CPuppy));
    EXPECT_EQ(CRuntimeClass::FromName(L"CDog"), RUNTIME_CLASS(CDog));
    // Declared in the platform's shared library, looked up from here.
    EXPECT_EQ(CRuntimeClass::FromName("CMemFile"), RUNTIME_CLASS(CMemFile));
    EXPECT_EQ(CRuntimeClass::FromName(L"CArchiveException"), RUNTIME_CLASS(CArchiveException));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));

    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    // Names are matched with regard to case.
    EXPECT_EQ(CRuntimeClass::FromName("cpuppy"), nullptr);
    // A wide name with a character outside ASCII has to be reported as not found.
    EXPECT_EQ(CRuntimeClass::FromName(L"CPupp\u00FF"), nullptr);
    // The cast selects the narrow overload; a bare nullptr would fit the wide one as well.
    EXPECT_EQ(CRuntimeClass::FromName(static_cast<const char*>(nullptr)), nullptr);
}

TEST(RuntimeClass, ClassesOfThisProgramAreFoundByTheLibrarysArchive)
{
    // The archive code in the platform library creates a class registered by this program from its name.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CPuppy puppy;
        ar << &puppy;
        // Closing flushes what the archive has buffered into the file, which is read back below.
        ar.Close();
    }
    // Storing leaves the file position after the data, so loading must go back to the start.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CObject* loaded = nullptr;
    ar >> loaded;
    // Ownership is taken before the assertion, because ASSERT_NE leaves the test at once when it
    // fails.
    std::unique_ptr<CObject> owner(loaded);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetRuntimeClass(), RUNTIME_CLASS(CPuppy));
}

TEST(RuntimeClass, CreateObjectByName)
{
    std::unique_ptr<CObject> dog(CRuntimeClass::CreateObject("CDog"));
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(dog->IsKindOf(RUNTIME_CLASS(CDog)));
    EXPECT_EQ(static_cast<CDog*>(dog.get())->weight, 12.5);

    std::unique_ptr<CObject> puppy(CRuntimeClass::CreateObject(L"CPuppy"));
    ASSERT_NE(puppy, nullptr);
    EXPECT_EQ(puppy->GetRuntimeClass(), RUNTIME_CLASS(CPuppy));

    // A known class that cannot be created and an unknown name give the same result, null.
    EXPECT_EQ(CRuntimeClass::CreateObject("CAnimal"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
}

TEST(RuntimeClass, CreationThatThrowsGivesNull)
{
    // The exception thrown by the constructor must not leave CreateObject; the caller sees null
    // instead.
    EXPECT_EQ(RUNTIME_CLASS(CBroken)->CreateObject(), nullptr);
}

TEST(RuntimeClass, RegistrationEndsWithItsLifetime)
{
    // What an IMPLEMENT_ macro does in a shared library that is later unloaded.
    static CRuntimeClass transient = {"CTransientForTest", 8, 1, nullptr, RUNTIME_CLASS(CObject)};
    {
        // The constructor enters the record in the lookup and the destructor takes it out, so the
        // inner block is the whole time in which the name can be found.
        CRuntimeClassRegistration registration(&transient);
        EXPECT_EQ(CRuntimeClass::FromName("CTransientForTest"), &transient);
    }
    EXPECT_EQ(CRuntimeClass::FromName("CTransientForTest"), nullptr);
    // Removing one record must leave the others in place.
    EXPECT_EQ(CRuntimeClass::FromName("CPuppy"), RUNTIME_CLASS(CPuppy));
}

} // namespace
