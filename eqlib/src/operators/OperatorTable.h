#pragma once
// The compiled operator dictionary, sorted by text and form (generated at build time).

#include <eqlib/EqOperatorDictionary.h>

extern const EqOperatorEntry g_eqOperatorTable[];
extern const unsigned g_eqOperatorTableSize;
