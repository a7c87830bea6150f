// Tagged values: clearing what they own, deep copies, and conversions between numbers and text.
#include <platform/oleauto.h>

#include <platform/textcodec.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <limits>
#include <string>

namespace {

// Types a variant may carry once the array and reference flags are masked off. VT_CY, VT_DATE and
// VT_ERROR can be held, cleared and copied, although Convertible turns them down.
bool KnownBase(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

// VariantClear, VariantCopy and VariantChangeType ask this before they trust a tag, since the tag
// decides which union member is freed or followed.
bool Valid(VARTYPE vt)
{
    // Flags other than array and by-reference are refused.
    if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF))
        return false;
    const VARTYPE base = vt & VT_TYPEMASK;
    // A variant holds another variant only through a reference or an array.
    if (base == VT_VARIANT && !(vt & (VT_BYREF | VT_ARRAY)))
        return false;
    return KnownBase(base);
}

// VT_BOOL is left out, so StoreNumber does not round a value on its way to a boolean.
bool IsInteger(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_INT:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

// A number between the kinds: integers stay exact, reals keep their fraction.
struct Number
{
    // Set for VT_R4, VT_R8 and text with a point or exponent; StoreNumber rounds for integer
    // targets when it is set.
    bool real = false;
    long double value = 0;
};

// Reads the union member that the tag names, with VT_EMPTY as 0. Returns false and leaves `n`
// alone for types that are no number, text included.
bool ReadNumber(const VARIANT& v, Number& n)
{
    switch (v.vt) {
    case VT_EMPTY:
        n.value = 0;
        return true;
    case VT_I1:
        n.value = v.cVal;
        return true;
    case VT_I2:
        n.value = v.iVal;
        return true;
    case VT_I4:
        n.value = v.lVal;
        return true;
    case VT_INT:
        n.value = v.intVal;
        return true;
    case VT_I8:
        n.value = static_cast<long double>(v.llVal);
        return true;
    case VT_UI1:
        n.value = v.bVal;
        return true;
    case VT_UI2:
        n.value = v.uiVal;
        return true;
    case VT_UI4:
        n.value = v.ulVal;
        return true;
    case VT_UINT:
        n.value = v.uintVal;
        return true;
    case VT_UI8:
        n.value = static_cast<long double>(v.ullVal);
        return true;
    case VT_R4:
        n.real = true;
        n.value = v.fltVal;
        return true;
    case VT_R8:
        n.real = true;
        n.value = v.dblVal;
        return true;
    case VT_BOOL:
        // True becomes -1, the value of VARIANT_TRUE, whatever nonzero value was stored.
        n.value = v.boolVal ? -1 : 0;
        return true;
    default:
        return false;
    }
}

// Trims white space, tries the words true and false, then parses the rest as a number that must
// use up the whole text. " 12.50 " gives 12.5, while "12abc" and blank text are type mismatches.
HRESULT ParseText(BSTR text, Number& n)
{
    // The length comes from the string's own count, so embedded nulls are kept; a null BSTR reads
    // as empty text.
    std::wstring wide(text ? text : L"", SysStringLen(text));
    size_t begin = 0, end = wide.size();
    while (begin < end && std::iswspace(static_cast<wint_t>(wide[begin])))
        ++begin;
    while (end > begin && std::iswspace(static_cast<wint_t>(wide[end - 1])))
        --end;
    std::wstring trimmed = wide.substr(begin, end - begin);
    // Compared without regard to case, so "TRUE" gives -1, the same number as a true VT_BOOL.
    for (const wchar_t* word : {L"true", L"false"}) {
        if (trimmed.size() == std::wcslen(word)) {
            bool same = true;
            for (size_t i = 0; i < trimmed.size() && same; ++i)
                same = std::towlower(static_cast<wint_t>(trimmed[i])) == static_cast<wint_t>(word[i]);
            if (same) {
                n.value = word[0] == L't' ? -1 : 0;
                return S_OK;
            }
        }
    }
    std::string ascii;
    for (wchar_t c : trimmed) {
        // Tested before narrowing, which could turn a foreign character into a digit: U+0131 cut
        // to eight bits is "1".
        if (c > 0x7F)
            return DISP_E_TYPEMISMATCH;
        ascii += static_cast<char>(c);
    }
    // std::from_chars accepts a leading minus but not a plus.
    if (!ascii.empty() && ascii[0] == '+')
        ascii.erase(0, 1);
    double value = 0;
    auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Empty text needs its own test, because there the parser stops at the end as well. Leftover
    // characters are reported ahead of overflow: "1e999" overflows, "1e999x" is a mismatch.
    if (ascii.empty() || ptr != ascii.data() + ascii.size())
        return DISP_E_TYPEMISMATCH;
    if (ec == std::errc::result_out_of_range)
        return DISP_E_OVERFLOW;
    n.value = value;
    n.real = ascii.find_first_of(".eE") != std::string::npos;
    return S_OK;
}

// The caller has dealt with VT_EMPTY, VT_NULL and VT_BSTR, so what arrives is a boolean, a real or
// an integer.
std::wstring WriteNumber(const VARIANT& v, USHORT flags)
{
    char buffer[64];
    switch (v.vt) {
    case VT_R4:
        std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(v.fltVal));
        break;
    case VT_R8:
        // Fifteen significant digits hide binary noise, so 0.1 + 0.2 is written as 0.3. Large
        // values turn to exponents: 1e15 becomes "1E+15".
        std::snprintf(buffer, sizeof buffer, "%.15G", v.dblVal);
        break;
    case VT_BOOL:
        if (flags & VARIANT_ALPHABOOL)
            return v.boolVal ? L"True" : L"False";
        return v.boolVal ? L"-1" : L"0";
    // Kept apart from the default case, as values above the signed 64-bit maximum would not
    // survive the cast to long long.
    case VT_UI8:
        std::snprintf(buffer, sizeof buffer, "%llu", v.ullVal);
        break;
    default: {
        Number n;
        ReadNumber(v, n);
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(n.value));
        break;
    }
    }
    // The C library writes with the C locale's full stop, which is the one wanted.
    return platform::WideFromUtf8(buffer);
}

// Both ends are inclusive. NaN fails each comparison, so it fits no type.
template <class T> bool Fits(long double value)
{
    return value >= static_cast<long double>(std::numeric_limits<T>::lowest()) &&
           value <= static_cast<long double>(std::numeric_limits<T>::max());
}

// Rounds for integer targets, checks the range, then writes the value and last the tag. On failure
// `out` is left as it was.
HRESULT StoreNumber(VARIANT& out, VARTYPE vt, Number n)
{
    long double value = n.value;
    // Rounding comes before the range check: for VT_UI1, 255.4 becomes 255 and fits, while 255.5
    // becomes 256 and overflows. 2.5 goes to 2 and 3.5 to 4.
    if (IsInteger(vt) && n.real)
        value = std::nearbyint(value); // the default rounding: half to even
    switch (vt) {
    case VT_I1:
        if (!Fits<signed char>(value))
            return DISP_E_OVERFLOW;
        out.cVal = static_cast<CHAR>(value);
        break;
    case VT_I2:
        if (!Fits<SHORT>(value))
            return DISP_E_OVERFLOW;
        out.iVal = static_cast<SHORT>(value);
        break;
    case VT_I4:
        if (!Fits<LONG>(value))
            return DISP_E_OVERFLOW;
        out.lVal = static_cast<LONG>(value);
        break;
    case VT_INT:
        if (!Fits<INT>(value))
            return DISP_E_OVERFLOW;
        out.intVal = static_cast<INT>(value);
        break;
    case VT_I8:
        if (!Fits<LONGLONG>(value))
            return DISP_E_OVERFLOW;
        out.llVal = static_cast<LONGLONG>(value);
        break;
    case VT_UI1:
        if (!Fits<BYTE>(value))
            return DISP_E_OVERFLOW;
        out.bVal = static_cast<BYTE>(value);
        break;
    case VT_UI2:
        if (!Fits<USHORT>(value))
            return DISP_E_OVERFLOW;
        out.uiVal = static_cast<USHORT>(value);
        break;
    case VT_UI4:
        if (!Fits<ULONG>(value))
            return DISP_E_OVERFLOW;
        out.ulVal = static_cast<ULONG>(value);
        break;
    case VT_UINT:
        if (!Fits<UINT>(value))
            return DISP_E_OVERFLOW;
        out.uintVal = static_cast<UINT>(value);
        break;
    case VT_UI8:
        if (!Fits<ULONGLONG>(value))
            return DISP_E_OVERFLOW;
        out.ullVal = static_cast<ULONGLONG>(value);
        break;
    case VT_R4:
        // Infinity and NaN pass through, as a float can hold them; a finite 1e39 is too large and
        // overflows.
        if (std::isfinite(value) && !Fits<float>(value))
            return DISP_E_OVERFLOW;
        out.fltVal = static_cast<FLOAT>(value);
        break;
    case VT_R8:
        out.dblVal = static_cast<DOUBLE>(value);
        break;
    case VT_BOOL:
        // Tested unrounded, so 0.3 is true.
        out.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    out.vt = vt;
    return S_OK;
}

// Arrays and references fail here too, because their flags make the tag differ from each plain
// type.
bool Convertible(VARTYPE vt)
{
    return vt == VT_EMPTY || vt == VT_NULL || vt == VT_BSTR || vt == VT_BOOL || vt == VT_R4 || vt == VT_R8 ||
           IsInteger(vt);
}

} // namespace

// Overwrites without reading, so it suits raw memory. On a variant that owns something it would
// leak; that is the work of VariantClear.
void VariantInit(VARIANT* value)
{
    if (value)
        std::memset(value, 0, sizeof *value);
}

// Frees what the variant owns and leaves it VT_EMPTY. A by-reference variant owns nothing, so its
// pointer is just forgotten.
HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    if (!Valid(value->vt))
        return DISP_E_BADVARTYPE;
    if (!(value->vt & VT_BYREF)) {
        if (value->vt & VT_ARRAY) {
            // A locked array stops the clearing here, with the variant unchanged and still owning
            // it.
            if (HRESULT hr = SafeArrayDestroy(value->parray); FAILED(hr))
                return hr;
        } else if (value->vt == VT_BSTR) {
            SysFreeString(value->bstrVal);
        } else if (value->vt == VT_UNKNOWN || value->vt == VT_DISPATCH) {
            // Both interface types can be released through punkVal, since IDispatch derives from
            // IUnknown.
            if (value->punkVal)
                value->punkVal->Release();
        }
    }
    std::memset(value, 0, sizeof *value);
    return S_OK;
}

// The source is checked before the target is cleared, so a bad source costs the target nothing. If
// copying fails after that, the target is left empty.
HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
    if (!target || !source)
        return E_INVALIDARG;
    if (!Valid(source->vt))
        return DISP_E_BADVARTYPE;
    // Without this, clearing the target would destroy the source.
    if (target == source)
        return S_OK;
    if (HRESULT hr = VariantClear(target); FAILED(hr))
        return hr;
    // The bitwise copy is enough for plain values and references; owned contents are replaced or
    // given another reference below.
    VARIANT copy = *source;
    if (!(source->vt & VT_BYREF)) {
        if (source->vt & VT_ARRAY) {
            if (HRESULT hr = SafeArrayCopy(source->parray, &copy.parray); FAILED(hr))
                return hr;
        } else if (source->vt == VT_BSTR && source->bstrVal) {
            copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source->bstrVal),
                                                 SysStringByteLen(source->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal) {
            source->punkVal->AddRef();
        }
    }
    *target = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE vt)
{
    if (!target || !source)
        return E_INVALIDARG;
    if (!Valid(source->vt))
        return DISP_E_BADVARTYPE;
    // Comes before the Convertible test, so types without conversions, such as VT_DATE or arrays,
    // can still be copied as themselves.
    if (source->vt == vt)
        return target == source ? S_OK : VariantCopy(target, source);
    if (!Convertible(vt) || !Convertible(source->vt))
        return DISP_E_BADVARTYPE;

    VARIANT result;
    VariantInit(&result);
    if (vt == VT_EMPTY) {
        // Anything may be emptied.
    } else if (source->vt == VT_NULL) {
        if (vt != VT_NULL)
            return DISP_E_TYPEMISMATCH;
        result.vt = VT_NULL;
    } else if (vt == VT_NULL) {
        return DISP_E_TYPEMISMATCH;
    } else if (vt == VT_BSTR) {
        // An empty variant becomes empty text, not "0", although ReadNumber would count it as
        // zero.
        std::wstring text = source->vt == VT_EMPTY ? std::wstring() : WriteNumber(*source, flags);
        result.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!result.bstrVal)
            return E_OUTOFMEMORY;
        result.vt = VT_BSTR;
    } else {
        Number n;
        if (source->vt == VT_BSTR) {
            if (HRESULT hr = ParseText(source->bstrVal, n); FAILED(hr))
                return hr;
        } else if (!ReadNumber(*source, n)) {
            return DISP_E_TYPEMISMATCH;
        }
        if (HRESULT hr = StoreNumber(result, vt, n); FAILED(hr))
            return hr;
    }
    // Only now may the source go, as it may be the target.
    if (HRESULT hr = VariantClear(target); FAILED(hr)) {
        // The target could not be cleared, for instance because its array is locked, so the new
        // value must be freed here.
        VariantClear(&result);
        return hr;
    }
    *target = result;
    return S_OK;
}
