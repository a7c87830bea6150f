#pragma once
// The named character entities of MathML and HTML, generated from data/mathml/entities.tsv.

#include <cstddef>
#include <string>
#include <string_view>

namespace qkernel::xml {

struct MathMLEntity
{
    const char* name;
    unsigned long first;  // code point
    unsigned long second; // a combining mark that follows, or 0
};

// Sorted by name (byte order).
extern const MathMLEntity kMathMLEntities[];
extern const std::size_t kMathMLEntityCount;

// The entity of that name (case matters), or null.
const MathMLEntity* FindMathMLEntity(std::string_view name);

// One entity declaration for the reader's document type definition, appended to dtd.
void AppendEntityDeclaration(const MathMLEntity& entity, std::string& dtd);

} // namespace qkernel::xml
