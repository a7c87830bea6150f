#include <eqlib/EqOperatorDictionary.h>

#include "operators/OperatorTable.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace {

// The table's entries by text, each text's forms in their slots: one look-up instead of a search
// per form, as layout asks for every operator of a formula several times.
using Forms = std::array<const EqOperatorEntry*, 4>;

const std::unordered_map<std::wstring_view, Forms>& Index()
{
    static const std::unordered_map<std::wstring_view, Forms> index = [] {
        std::unordered_map<std::wstring_view, Forms> m;
        m.reserve(g_eqOperatorTableSize);
        for (unsigned i = 0; i < g_eqOperatorTableSize; ++i) {
            const EqOperatorEntry& e = g_eqOperatorTable[i];
            if (e.form >= EQ_FORM_PREFIX && e.form <= EQ_FORM_POSTFIX) {
                Forms& forms = m.try_emplace(e.text, Forms{}).first->second;
                if (!forms[static_cast<size_t>(e.form)])
                    forms[static_cast<size_t>(e.form)] = &e;
            }
        }
        return m;
    }();
    return index;
}

} // namespace

const EqOperatorEntry* getOperatorEntryByName(const wchar_t* name, long form)
{
    if (!name || !*name)
        return nullptr;
    const auto& index = Index();
    const auto it = index.find(std::wstring_view(name));
    if (it == index.end())
        return nullptr;
    const Forms& forms = it->second;
    if (form >= EQ_FORM_PREFIX && form <= EQ_FORM_POSTFIX && forms[static_cast<size_t>(form)])
        return forms[static_cast<size_t>(form)];
    for (int f : {EQ_FORM_INFIX, EQ_FORM_POSTFIX, EQ_FORM_PREFIX})
        if (forms[static_cast<size_t>(f)])
            return forms[static_cast<size_t>(f)];
    return nullptr;
}
