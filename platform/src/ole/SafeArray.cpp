// Arrays with their bounds, element size and element type; owning element types are freed with them.
#include <platform/oleauto.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

// The element type sits in front of the descriptor, in the same allocation.
constexpr size_t kTypePrefix = 16;

// Returns 0 for a type that cannot be an element, which SafeArrayCreate takes as a refusal.
ULONG ElementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_R8:
    case VT_I8:
    case VT_UI8:
        return 8;
    case VT_BSTR:
        return sizeof(BSTR);
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return sizeof(IUnknown*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

// FreeElements goes by these flags, so a type whose elements own something needs its flag here.
// FADF_HAVEVARTYPE is set throughout, because SafeArrayCreate writes the type prefix for each
// array.
USHORT Features(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR:
        return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN:
        return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH:
        return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT:
        return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
        return FADF_HAVEVARTYPE;
    }
}

// Reads the prefix in front of the descriptor, so the array must come from SafeArrayCreate.
VARTYPE TypeOf(SAFEARRAY* array)
{
    VARTYPE vt;
    std::memcpy(&vt, reinterpret_cast<BYTE*>(array) - kTypePrefix, sizeof vt);
    return vt;
}

// The product of all dimensions: 3 by 4 gives 12, and one empty dimension makes it 0.
ULONGLONG Count(const SAFEARRAY* array)
{
    ULONGLONG n = 1;
    for (USHORT i = 0; i < array->cDims; ++i)
        n *= array->rgsabound[i].cElements;
    return n;
}

// Releases what the elements own but not their memory. The slots are left null or empty, so
// nothing is released twice.
void FreeElements(SAFEARRAY* array)
{
    const ULONGLONG n = Count(array);
    if (array->fFeatures & FADF_BSTR) {
        auto* items = static_cast<BSTR*>(array->pvData);
        for (ULONGLONG i = 0; i < n; ++i) {
            SysFreeString(items[i]);
            items[i] = nullptr;
        }
    } else if (array->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        auto* items = static_cast<IUnknown**>(array->pvData);
        for (ULONGLONG i = 0; i < n; ++i) {
            if (items[i])
                items[i]->Release();
            items[i] = nullptr;
        }
    } else if (array->fFeatures & FADF_VARIANT) {
        auto* items = static_cast<VARIANT*>(array->pvData);
        for (ULONGLONG i = 0; i < n; ++i)
            VariantClear(&items[i]);
    }
}

} // namespace

// Makes two allocations: prefix with descriptor, and the data. Null is returned for an unsupported
// type, bad dimensions, a size over 32 bits or lack of memory.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds)
{
    const ULONG size = ElementSize(vt);
    // cDims is a USHORT, hence the upper limit on dims.
    if (!size || dims == 0 || dims > 0xFFFF || !bounds)
        return nullptr;
    ULONGLONG n = 1;
    for (UINT i = 0; i < dims; ++i) {
        n *= bounds[i].cElements;
        // Checked after each factor, so the product cannot wrap: a byte size within 32 bits times
        // another 32-bit count still fits in 64. For VT_I4, 70000 by 70000 needs 19,600,000,000
        // bytes and is refused.
        if (n * size > 0xFFFFFFFFull)
            return nullptr;
    }
    // SAFEARRAY already has room for one bound, so just the further ones are added.
    const size_t descriptor = sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND);
    auto* block = static_cast<BYTE*>(::operator new(kTypePrefix + descriptor, std::nothrow));
    if (!block)
        return nullptr;
    const size_t bytes = static_cast<size_t>(n * size);
    void* data = ::operator new(bytes ? bytes : 1, std::nothrow);
    if (!data) {
        ::operator delete(block);
        return nullptr;
    }
    std::memset(block, 0, kTypePrefix + descriptor);
    std::memcpy(block, &vt, sizeof vt);
    // Callers see the address behind the prefix; freeing has to step back by kTypePrefix to reach
    // the block.
    auto* array = reinterpret_cast<SAFEARRAY*>(block + kTypePrefix);
    array->cDims = static_cast<USHORT>(dims);
    array->fFeatures = Features(vt);
    array->cbElements = size;
    array->pvData = data;
    // Zeroed elements are null pointers or VT_EMPTY variants, so an array that is partly filled
    // can be destroyed.
    std::memset(data, 0, bytes);
    // The caller's bounds run first to last; the descriptor keeps them last to first.
    for (UINT i = 0; i < dims; ++i)
        array->rgsabound[dims - 1 - i] = bounds[i];
    return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements)
{
    SAFEARRAYBOUND bound{elements, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

// A locked array is refused before anything is touched. The elements go first, since FreeElements
// still needs the data and the descriptor.
HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    if (array->cLocks)
        return DISP_E_ARRAYISLOCKED;
    FreeElements(array);
    ::operator delete(array->pvData);
    ::operator delete(reinterpret_cast<BYTE*>(array) - kTypePrefix);
    return S_OK;
}

// Makes a deep copy with its own strings, variants and references, and a lock count of zero. The
// caller's pointer stays null until the copy is complete; a null array copies to null with S_OK.
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy)
{
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    if (!array)
        return S_OK;
    // Turned back to first-to-last order, which SafeArrayCreate expects and reverses again.
    std::vector<SAFEARRAYBOUND> bounds(array->cDims);
    for (USHORT i = 0; i < array->cDims; ++i)
        bounds[i] = array->rgsabound[array->cDims - 1 - i];
    const VARTYPE vt = TypeOf(array);
    SAFEARRAY* out = SafeArrayCreate(vt, array->cDims, bounds.data());
    if (!out)
        return E_OUTOFMEMORY;
    const ULONGLONG n = Count(array);
    if (vt == VT_BSTR) {
        auto* from = static_cast<BSTR*>(array->pvData);
        auto* to = static_cast<BSTR*>(out->pvData);
        for (ULONGLONG i = 0; i < n; ++i) {
            // Copied by byte length, so embedded nulls and odd lengths survive. A null string
            // stays null.
            if (from[i] && !(to[i] = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(from[i]),
                                                           SysStringByteLen(from[i])))) {
                // The slots not reached yet are still null, so destroying the partial copy frees
                // just what was made.
                SafeArrayDestroy(out);
                return E_OUTOFMEMORY;
            }
        }
    } else if (vt == VT_VARIANT) {
        auto* from = static_cast<VARIANT*>(array->pvData);
        auto* to = static_cast<VARIANT*>(out->pvData);
        for (ULONGLONG i = 0; i < n; ++i) {
            if (HRESULT hr = VariantCopy(&to[i], &from[i]); FAILED(hr)) {
                SafeArrayDestroy(out);
                return hr;
            }
        }
    } else {
        std::memcpy(out->pvData, array->pvData, static_cast<size_t>(n * array->cbElements));
        // Both arrays now hold the same pointers, and each will release them when destroyed, so
        // the copy needs references of its own.
        if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
            auto* items = static_cast<IUnknown**>(out->pvData);
            for (ULONGLONG i = 0; i < n; ++i)
                if (items[i])
                    items[i]->AddRef();
        }
    }
    *copy = out;
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

// Takes a lock, so SafeArrayDestroy refuses the array until SafeArrayUnaccessData gives it back;
// the calls must be paired.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data)
{
    if (!array || !data)
        return E_INVALIDARG;
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array)
{
    return SafeArrayUnlock(array);
}

UINT SafeArrayGetDim(SAFEARRAY* array)
{
    return array ? array->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* array)
{
    return array ? array->cbElements : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt)
{
    if (!array || !vt)
        return E_INVALIDARG;
    *vt = TypeOf(array);
    return S_OK;
}

// Dimensions count from 1 in the caller's order, while the descriptor is reversed. With two
// dimensions, dim 1 reads index 1 and dim 2 reads index 0.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    *bound = array->rgsabound[array->cDims - dim].lLbound;
    return S_OK;
}

// Lower bound 1 with 5 elements gives 5; lower bound 0 with none gives -1. The sum is made in 64
// bits so that it cannot wrap on the way.
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& b = array->rgsabound[array->cDims - dim];
    // An empty dimension has an upper bound one below its lower one.
    *bound = static_cast<LONG>(static_cast<LONGLONG>(b.lLbound) + b.cElements - 1);
    return S_OK;
}
