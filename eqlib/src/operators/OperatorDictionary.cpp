#include <eqlib/EqOperatorDictionary.h>

#include "operators/OperatorTable.h"

#include <algorithm>
#include <cwchar>

namespace {

const EqOperatorEntry* Find(const wchar_t* name, int form)
{
    const EqOperatorEntry* begin = g_eqOperatorTable;
    const EqOperatorEntry* end = g_eqOperatorTable + g_eqOperatorTableSize;
    const EqOperatorEntry* it =
        std::lower_bound(begin, end, name, [&](const EqOperatorEntry& e, const wchar_t* n) {
            const int c = std::wcscmp(e.text, n);
            return c < 0 || (c == 0 && e.form < form);
        });
    if (it != end && std::wcscmp(it->text, name) == 0 && it->form == form)
        return it;
    return nullptr;
}

} // namespace

const EqOperatorEntry* getOperatorEntryByName(const wchar_t* name, long form)
{
    if (!name || !*name)
        return nullptr;
    if (form >= EQ_FORM_PREFIX && form <= EQ_FORM_POSTFIX)
        if (const EqOperatorEntry* e = Find(name, static_cast<int>(form)))
            return e;
    for (int f : {EQ_FORM_INFIX, EQ_FORM_POSTFIX, EQ_FORM_PREFIX})
        if (const EqOperatorEntry* e = Find(name, f))
            return e;
    return nullptr;
}
