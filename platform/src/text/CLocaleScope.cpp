#include "CLocaleScope.h"

namespace platform::text {
namespace {

locale_t CLocale()
{
    // Created once and kept for the life of the process; threads only select it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

CLocaleScope::CLocaleScope() : m_previous(static_cast<locale_t>(nullptr))
{
    const locale_t c = CLocale();
    if (c != static_cast<locale_t>(nullptr))
        m_previous = uselocale(c);
}

CLocaleScope::~CLocaleScope()
{
    if (m_previous != static_cast<locale_t>(nullptr))
        uselocale(m_previous);
}

} // namespace platform::text
