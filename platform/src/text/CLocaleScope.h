#pragma once
// Switches the calling thread to the C locale for as long as the object lives, so that numbers are
// read and written with a full stop whatever locale the user or the process chose. The global locale
// is never touched.

#include <locale.h>

namespace platform::text {

class CLocaleScope
{
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

} // namespace platform::text
