// Tagged values and arrays: what clearing frees, deep copies, conversions, arrays of bytes.
#include "free_recorder.h"

#include <platform/oleauto.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Counts its references and says when the last one went.
class Counted final : public IDispatch
{
public:
    // The count starts at one and that reference is the creator's. Storing the pointer in a
    // variant without AddRef hands it over. The flag is held by reference and must outlive the
    // object.
    explicit Counted(bool& gone) : m_gone(gone) {}
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        // Every interface is refused, so the variant code has to manage with the pointer it was
        // given, through AddRef and Release alone.
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        ULONG left = --m_references;
        if (left == 0) {
            m_gone = true;
            delete this;
        }
        return left;
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    // May be called only while somebody still holds a reference.
    ULONG References() const { return m_references; }

private:
    // Private, so that Release is the only way to end the object and one on the stack does not
    // compile.
    ~Counted() = default;
    bool& m_gone;
    ULONG m_references = 1;
};

// A BSTR points at its first character, behind a four-byte length. The recorder compares the
// addresses of whole blocks, so the length has to be stepped back over.
const void* BlockOf(BSTR text)
{
    return reinterpret_cast<const char*>(text) - sizeof(std::uint32_t);
}

TEST(ComVariantTest, InitLeavesItEmpty)
{
    VARIANT v;
    // Filled with a pattern first, so that VT_EMPTY must come from VariantInit and not from memory
    // that happened to be zero.
    std::memset(&v, 0x5A, sizeof v);
    VariantInit(&v);
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(VariantClear(&v), S_OK);
    // The documented size: the union is as wide as a record (two pointers).
    EXPECT_EQ(sizeof(VARIANT), sizeof(void*) == 8 ? 24u : 16u);
}

TEST(ComVariantTest, ClearFreesWhatItOwns)
{
    // Each recorder starts after the allocations, so a reused address cannot pass for a free.
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(L"owned");
        // Worked out before the clear, while the variant still holds the pointer.
        const void* block = BlockOf(v.bstrVal);
        FreeRecorder freed;
        EXPECT_EQ(VariantClear(&v), S_OK);
        EXPECT_TRUE(freed.Freed(block));
        EXPECT_EQ(v.vt, VT_EMPTY);
    }
    for (VARTYPE kind : {VARTYPE(VT_UNKNOWN), VARTYPE(VT_DISPATCH)}) {
        bool gone = false;
        VARIANT v;
        VariantInit(&v);
        v.vt = kind;
        // The union's interface pointers share their storage, so this serves for VT_UNKNOWN too.
        // The object's first reference passes to the variant, and a single Release by VariantClear
        // ends it.
        v.pdispVal = new Counted(gone);
        EXPECT_EQ(VariantClear(&v), S_OK);
        EXPECT_TRUE(gone) << kind;
    }
    {
        // An array of strings and interfaces goes with its elements.
        bool gone = false;
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_ARRAY | VT_VARIANT;
        // A new vector's elements start zeroed, which is VT_EMPTY, so they can be filled in
        // without clearing them first.
        v.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
        auto* items = static_cast<VARIANT*>(v.parray->pvData);
        items[0].vt = VT_BSTR;
        items[0].bstrVal = SysAllocString(L"inside");
        items[1].vt = VT_UNKNOWN;
        items[1].punkVal = new Counted(gone);
        // Both addresses are noted now, because clearing destroys the array through which they are
        // reached.
        const void* text = BlockOf(items[0].bstrVal);
        const void* data = v.parray->pvData;
        FreeRecorder freed;
        EXPECT_EQ(VariantClear(&v), S_OK);
        EXPECT_TRUE(freed.Freed(text));
        EXPECT_TRUE(freed.Freed(data));
        EXPECT_TRUE(gone);
    }
    {
        // Nothing behind a reference belongs to the variant.
        BSTR kept = SysAllocString(L"kept");
        FreeRecorder later;
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BYREF | VT_BSTR;
        // The variant holds only the address of the local, which stays the owner of the string and
        // frees it below.
        v.pbstrVal = &kept;
        EXPECT_EQ(VariantClear(&v), S_OK);
        EXPECT_FALSE(later.Freed(BlockOf(kept)));
        SysFreeString(kept);
    }
}

TEST(ComVariantTest, ClearRefusesUnknownKindsAndLockedArrays)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
    // VT_VARIANT says what an array or a reference holds; alone it is no kind a variant can have.
    v.vt = VT_VARIANT;
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
    // The tag can be overwritten without a clear, since neither refused kind put anything in the
    // variant to free.
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = SafeArrayCreateVector(VT_UI1, 0, 4);
    void* data = nullptr;
    // Access raises the array's lock count. The refused clear must leave the array in place, as
    // the unlock and the second clear go through the same variant.
    ASSERT_EQ(SafeArrayAccessData(v.parray, &data), S_OK);
    EXPECT_EQ(VariantClear(&v), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(v.parray), S_OK);
    EXPECT_EQ(VariantClear(&v), S_OK);
}

TEST(ComVariantTest, CopyIsDeep)
{
    VARIANT source, copy;
    VariantInit(&source);
    VariantInit(&copy);
    source.vt = VT_BSTR;
    // The zero in the middle shows that the copy goes by the stored length: one that stopped at a
    // terminator would hold one character instead of three.
    source.bstrVal = SysAllocStringLen(L"a\0b", 3);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(std::wstring(copy.bstrVal, SysStringLen(copy.bstrVal)), std::wstring(L"a\0b", 3));
    // The source is empty again and can be refilled below, while the copy keeps its own string.
    VariantClear(&source);

    bool gone = false;
    auto* object = new Counted(gone);
    source.vt = VT_UNKNOWN;
    source.punkVal = object;
    // Copying over a string frees it first.
    const void* old = BlockOf(copy.bstrVal);
    // Started after the old string's address was taken and just before the copy that has to free
    // it.
    FreeRecorder freed;
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_TRUE(freed.Freed(old));
    // An interface is copied by adding a reference, not by making a second object: one belongs to
    // the source and one to the copy. Each clear below drops one, and the object goes with the
    // second.
    EXPECT_EQ(object->References(), 2u);
    VariantClear(&source);
    EXPECT_FALSE(gone);
    VariantClear(&copy);
    EXPECT_TRUE(gone);

    source.vt = VT_ARRAY | VT_UI1;
    // The lower bound is 1 rather than the usual 0, so a copy that kept only the bytes and the
    // length would fail the bound check below.
    source.parray = SafeArrayCreateVector(VT_UI1, 1, 3);
    std::memcpy(source.parray->pvData, "xyz", 3);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(copy.parray, source.parray);
    EXPECT_EQ(std::memcmp(copy.parray->pvData, "xyz", 3), 0);
    LONG lower = 0;
    EXPECT_EQ(SafeArrayGetLBound(copy.parray, 1, &lower), S_OK);
    EXPECT_EQ(lower, 1);
    VariantClear(&source);
    VariantClear(&copy);
}

// Builds a variant by writing the number into the union member that the tag names. The text is
// used only for VT_BSTR, and kinds without a case, such as VT_EMPTY and VT_NULL, get the tag
// alone. The number must fit the kind, since the casts do not check it. The caller clears the
// result.
VARIANT Make(VARTYPE vt, double number, const wchar_t* text = nullptr)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    switch (vt) {
    case VT_BSTR:
        v.bstrVal = SysAllocString(text);
        break;
    case VT_I1:
        v.cVal = static_cast<CHAR>(number);
        break;
    case VT_I2:
        v.iVal = static_cast<SHORT>(number);
        break;
    case VT_I4:
        v.lVal = static_cast<LONG>(number);
        break;
    case VT_UI1:
        v.bVal = static_cast<BYTE>(number);
        break;
    case VT_UI4:
        v.ulVal = static_cast<ULONG>(number);
        break;
    case VT_R4:
        v.fltVal = static_cast<FLOAT>(number);
        break;
    case VT_R8:
        v.dblVal = number;
        break;
    case VT_BOOL:
        // True is stored as VARIANT_TRUE, which is -1, so the tables below expect -1 when it is
        // read as a number.
        v.boolVal = number ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        break;
    }
    return v;
}

// Brings the numeric kinds to one type so that a table can hold one expected value. Integers of up
// to 32 bits fit a double exactly.
double AsDouble(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I1:
        return v.cVal;
    case VT_I2:
        return v.iVal;
    case VT_I4:
        return v.lVal;
    case VT_INT:
        return v.intVal;
    case VT_UI1:
        return v.bVal;
    case VT_UI2:
        return v.uiVal;
    case VT_UI4:
        return v.ulVal;
    case VT_R4:
        return v.fltVal;
    case VT_R8:
        return v.dblVal;
    case VT_BOOL:
        return v.boolVal;
    default:
        // NaN equals nothing, itself included, so a result of a kind not listed fails the
        // comparison instead of passing by chance.
        return NAN;
    }
}

TEST(ComVariantTest, NumbersBecomeText)
{
    struct Case
    {
        VARIANT source;
        USHORT flags;
        const wchar_t* text;
    };
    // The doubles must give their short form, 0.1 and not a long run of digits. A truth value is
    // written as its number, -1, unless VARIANT_ALPHABOOL asks for the word, and an empty variant
    // becomes an empty string.
    for (Case c : {Case{Make(VT_I4, -42), 0, L"-42"}, Case{Make(VT_UI1, 255), 0, L"255"},
                   Case{Make(VT_R8, 2.5), 0, L"2.5"}, Case{Make(VT_R8, 0.1), 0, L"0.1"},
                   Case{Make(VT_R4, 1.25), 0, L"1.25"}, Case{Make(VT_R8, 1e20), 0, L"1E+20"},
                   Case{Make(VT_BOOL, 1), 0, L"-1"}, Case{Make(VT_BOOL, 0), VARIANT_ALPHABOOL, L"False"},
                   Case{Make(VT_BOOL, 1), VARIANT_ALPHABOOL, L"True"}, Case{Make(VT_EMPTY, 0), 0, L""}}) {
        VARIANT out;
        VariantInit(&out);
        ASSERT_EQ(VariantChangeType(&out, &c.source, c.flags, VT_BSTR), S_OK) << c.text;
        ASSERT_EQ(out.vt, VT_BSTR);
        EXPECT_EQ(std::wstring(out.bstrVal, SysStringLen(out.bstrVal)), c.text);
        VariantClear(&out);
        VariantClear(&c.source);
    }
}

TEST(ComVariantTest, TextAndNumbersBecomeNumbers)
{
    struct Case
    {
        VARIANT source;
        VARTYPE to;
        HRESULT result;
        double value;
    };
    // Fractions are rounded before the range is checked: 65535.4 becomes 65535 and fits a VT_UI2,
    // and -0.5 becomes 0. Text that is no number at all is a type mismatch, while a number too
    // large or too small for the target is an overflow.
    for (Case c : {
             Case{Make(VT_BSTR, 0, L" 123 "), VT_I4, S_OK, 123},
             Case{Make(VT_BSTR, 0, L"-7.5"), VT_R8, S_OK, -7.5},
             Case{Make(VT_BSTR, 0, L"2.5"), VT_I2, S_OK, 2}, // half to even
             Case{Make(VT_BSTR, 0, L"3.5"), VT_I2, S_OK, 4},
             Case{Make(VT_BSTR, 0, L"1e3"), VT_UI2, S_OK, 1000},
             Case{Make(VT_BSTR, 0, L"true"), VT_BOOL, S_OK, VARIANT_TRUE},
             Case{Make(VT_BSTR, 0, L"0"), VT_BOOL, S_OK, VARIANT_FALSE},
             Case{Make(VT_BSTR, 0, L"12abc"), VT_I4, DISP_E_TYPEMISMATCH, 0},
             Case{Make(VT_BSTR, 0, L""), VT_I4, DISP_E_TYPEMISMATCH, 0},
             Case{Make(VT_BSTR, 0, L"256"), VT_UI1, DISP_E_OVERFLOW, 0},
             Case{Make(VT_I4, 300), VT_UI1, DISP_E_OVERFLOW, 0},
             Case{Make(VT_I4, -1), VT_UI4, DISP_E_OVERFLOW, 0},
             Case{Make(VT_I4, -129), VT_I1, DISP_E_OVERFLOW, 0},
             Case{Make(VT_R8, 1e10), VT_I4, DISP_E_OVERFLOW, 0},
             Case{Make(VT_R8, -0.5), VT_I4, S_OK, 0},
             Case{Make(VT_R8, 65535.4), VT_UI2, S_OK, 65535},
             Case{Make(VT_I2, -3), VT_R4, S_OK, -3},
             Case{Make(VT_BOOL, 1), VT_I4, S_OK, -1},
             Case{Make(VT_UI1, 200), VT_INT, S_OK, 200},
             Case{Make(VT_EMPTY, 0), VT_R8, S_OK, 0},
             Case{Make(VT_NULL, 0), VT_I4, DISP_E_TYPEMISMATCH, 0},
             Case{Make(VT_I4, 1), VT_DATE, DISP_E_BADVARTYPE, 0},
         }) {
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(VariantChangeType(&out, &c.source, 0, c.to), c.result) << c.source.vt << " to " << c.to;
        // The value is looked at only after a success. After a failure the target must still be
        // empty, as VariantInit left it.
        if (c.result == S_OK) {
            EXPECT_EQ(out.vt, c.to);
            EXPECT_EQ(AsDouble(out), c.value) << c.source.vt << " to " << c.to;
        } else {
            EXPECT_EQ(out.vt, VT_EMPTY);
        }
        VariantClear(&out);
        // The loop variable is a plain copy of the table's entry and shares its string. Clearing
        // it frees the string once, and the table's own copy is not used again.
        VariantClear(&c.source);
    }
}

TEST(ComVariantTest, ChangeInPlaceFreesTheOldValue)
{
    VARIANT v = Make(VT_BSTR, 0, L"64");
    const void* block = BlockOf(v.bstrVal);
    FreeRecorder freed;
    // Source and target are the same variant, so the text has to be read before its string is
    // freed and the number stored over it.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_UI1), S_OK);
    EXPECT_EQ(v.vt, VT_UI1);
    EXPECT_EQ(v.bVal, 64);
    EXPECT_TRUE(freed.Freed(block));
    // A failed change leaves the value as it was.
    VARIANT text = Make(VT_BSTR, 0, L"nope");
    // The type is decided only once the conversion has worked, so the string survives and is still
    // there to be cleared.
    EXPECT_EQ(VariantChangeType(&text, &text, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(text.bstrVal), L"nope");
    VariantClear(&text);
}

TEST(ComSafeArrayTest, VectorOfBytes)
{
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 5);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(SafeArrayGetDim(bytes), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(bytes), 1u);
    VARTYPE vt = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetVartype(bytes, &vt), S_OK);
    EXPECT_EQ(vt, VT_UI1);
    // Set to -1 so that a lower bound of 0 shows the call has written it.
    LONG lower = -1, upper = -1;
    EXPECT_EQ(SafeArrayGetLBound(bytes, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(bytes, 1, &upper), S_OK);
    EXPECT_EQ(lower, 0);
    // The upper bound is inclusive: 0 + 5 - 1 = 4.
    EXPECT_EQ(upper, 4);
    // Dimensions are numbered from 1, so a vector has neither a second one nor one numbered 0.
    EXPECT_EQ(SafeArrayGetUBound(bytes, 2, &upper), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetLBound(bytes, 0, &lower), DISP_E_BADINDEX);

    BYTE* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(bytes, reinterpret_cast<void**>(&data)), S_OK);
    EXPECT_EQ(bytes->cLocks, 1u);
    // A new array's data starts as zeros.
    EXPECT_EQ(std::memcmp(data, "\0\0\0\0\0", 5), 0);
    std::memcpy(data, "quilt", 5);
    // Refused while the data pointer is out. The array must stay whole, since it is unlocked,
    // copied and destroyed afterwards.
    EXPECT_EQ(SafeArrayDestroy(bytes), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(bytes), S_OK);
    // One unlock too many is reported as an error, as there is no lock left to give back.
    EXPECT_EQ(SafeArrayUnaccessData(bytes), E_UNEXPECTED);

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(bytes, &copy), S_OK);
    EXPECT_EQ(std::memcmp(copy->pvData, "quilt", 5), 0);
    // Kept aside because the descriptor that holds it goes with the array.
    const void* copyData = copy->pvData;
    FreeRecorder freed;
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    EXPECT_TRUE(freed.Freed(copyData));
    EXPECT_EQ(SafeArrayDestroy(bytes), S_OK);
}

TEST(ComSafeArrayTest, BoundsOfEachDimension)
{
    // Each pair is a count and then a lower bound. The upper bound is lower + count - 1, so four
    // elements from 10 end at 13, and none from -2 end at -3, below the lower bound.
    SAFEARRAYBOUND bounds[] = {{3, 1}, {0, -2}, {4, 10}};
    SAFEARRAY* grid = SafeArrayCreate(VT_I4, 3, bounds);
    ASSERT_NE(grid, nullptr);
    struct Expect
    {
        LONG lower, upper;
    };
    const Expect expected[] = {{1, 3}, {-2, -3}, {10, 13}};
    for (UINT dim = 1; dim <= 3; ++dim) {
        LONG lower = 0, upper = 0;
        EXPECT_EQ(SafeArrayGetLBound(grid, dim, &lower), S_OK);
        EXPECT_EQ(SafeArrayGetUBound(grid, dim, &upper), S_OK);
        EXPECT_EQ(lower, expected[dim - 1].lower) << dim;
        EXPECT_EQ(upper, expected[dim - 1].upper) << dim;
    }
    EXPECT_EQ(SafeArrayDestroy(grid), S_OK);
    // A kind these arrays do not hold and an array without dimensions both give null, so there is
    // nothing to destroy.
    EXPECT_EQ(SafeArrayCreateVector(VT_DATE, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_UI1, 0, bounds), nullptr);
}

} // namespace
