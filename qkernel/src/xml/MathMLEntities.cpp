#include "xml/MathMLEntities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qkernel::xml {

const MathMLEntity* FindMathMLEntity(std::string_view name)
{
    const MathMLEntity* end = kMathMLEntities + kMathMLEntityCount;
    const MathMLEntity* it =
        std::lower_bound(kMathMLEntities, end, name, [](const MathMLEntity& e, std::string_view n) {
            return std::string_view(e.name) < n;
        });
    return it != end && std::string_view(it->name) == name ? it : nullptr;
}

namespace {

void AppendReference(unsigned long codePoint, std::string& dtd)
{
    char buf[24];
    // The replacement text of an entity is parsed again where it is used, so '&' and '<' must reach it
    // as references themselves.
    if (codePoint == '&' || codePoint == '<')
        std::snprintf(buf, sizeof buf, "&#38;#%lu;", codePoint);
    else
        std::snprintf(buf, sizeof buf, "&#x%lX;", codePoint);
    dtd += buf;
}

} // namespace

void AppendEntityDeclaration(const MathMLEntity& entity, std::string& dtd)
{
    dtd += "<!ENTITY ";
    dtd += entity.name;
    dtd += " \"";
    AppendReference(entity.first, dtd);
    if (entity.second != 0)
        AppendReference(entity.second, dtd);
    dtd += "\">\n";
}

} // namespace qkernel::xml
