#include "TextLastError.h"

#if __has_include(<platform/system.h>)
#include <platform/system.h>
#define QUILTRA_HAVE_SYSTEM_LAST_ERROR 1
#endif

namespace platform::text {

#ifdef QUILTRA_HAVE_SYSTEM_LAST_ERROR
void SetTextLastError(DWORD error)
{
    ::SetLastError(error);
}
#else
// Until the system services provide the thread's last error, keep it here.
namespace {
thread_local DWORD g_lastError = 0;
}
void SetTextLastError(DWORD error)
{
    g_lastError = error;
}
#endif

} // namespace platform::text
