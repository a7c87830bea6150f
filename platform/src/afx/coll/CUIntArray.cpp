#include <afx/CUIntArray.h>

#include <type_traits>

// The element code is that of CDWordArray, instantiated there.
static_assert(std::is_same_v<UINT, DWORD>);

IMPLEMENT_SERIAL(CUIntArray, CObject, 0)
