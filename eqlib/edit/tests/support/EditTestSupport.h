#pragma once
// A formula window as the program makes one: a document from its run-time class, a window created
// as a child of a shown top-level window and bound to the document's tree and undo; keys typed into
// it through the window system's input path.

#include <eqlib/CEquarionDoc.h>
#include <eqlib/CNodeWindow.h>
#include <eqlib/CRootNode.h>

#include <afx/CWnd.h>

#include <memory>
#include <string>

namespace edittest {

void EnsureStarted();

class Top : public CWnd
{
public:
    BOOL Make();
};

// One area: top-level window, formula window, document.
struct Started
{
    Started() { EnsureStarted(); }
};

struct Area
{
    Area();
    ~Area();
    Started started; // before the windows: they take the shared colours when they are made
    Top top;
    CNodeWindow wnd;
    CEquarionDoc* doc = nullptr;
    CRootNode& Root() { return *doc->GetRootNode(); }
    // The formula's MathML without the math element, blanks and line breaks: "<mn>1</mn>".
    std::wstring Body();
    // Loads MathML the way the program loads a cell.
    void Load(const std::wstring& mathml);
};

// Keys by name in a script: text is typed as it stands; {Left}, {Right}, {Up}, {Down}, {Home}, {End},
// {Back}, {Del}, {Tab}, {S-Tab}, {Enter}, {S-Left}, {S-Right}, {S-Home}, {S-End}, {C-a}, {C-z}, {C-y},
// {C-x}, {C-c}, {C-v}, {C-Home}, {C-End} press the key.
void Type(const std::wstring& script);

// The content of a math element without it and without layout blanks.
std::wstring BodyOf(const std::wstring& mathml);

} // namespace edittest
