#pragma once
// A place in a framework list, map or other walked sequence: opaque, null at the end.

#include <platform/wintypes.h>

typedef struct __POSITION* POSITION;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<INT_PTR>(-1)))
