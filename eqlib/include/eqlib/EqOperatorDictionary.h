#pragma once
// The operator dictionary: for an operator text and form, its spacing (in em) and its properties.

#define EQ_FORM_PREFIX 1
#define EQ_FORM_INFIX 2
#define EQ_FORM_POSTFIX 3

#define EQ_OP_STRETCHY 0x01
#define EQ_OP_SYMMETRIC 0x02
#define EQ_OP_FENCE 0x04
#define EQ_OP_SEPARATOR 0x08
#define EQ_OP_LARGEOP 0x10
#define EQ_OP_MOVABLELIMITS 0x20
#define EQ_OP_ACCENT 0x40

struct EqOperatorEntry
{
    const wchar_t* text;
    int form;       // EQ_FORM_*
    double lspace;  // em
    double rspace;  // em
    unsigned flags; // EQ_OP_*
};

// The entry of that text in that form (EQ_FORM_*); with form -1, or when the form has no entry, the
// infix, postfix and prefix forms are tried in this order. Null when the text is not in the
// dictionary (an empty or null name included).
const EqOperatorEntry* getOperatorEntryByName(const wchar_t* name, long form);
