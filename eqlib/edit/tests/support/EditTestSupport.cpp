/*
 * Builds a live formula window over a document of its own and drives it with key input, so tests
 * take the path a user's keys take. Area starts the application once, connects the window to the
 * document's root and undo history and gives it the focus. Type sends its script to the window
 * with the focus, so of two areas the one built last gets the keys. Building, loading and each
 * scripted key end by pumping messages until idle, so the tree has settled when Body reads it for
 * comparison.
 */
#include "support/EditTestSupport.h"

#include <ctrlkit/CCtrlkitApp.h>
#include <eqlib/EQUARION__GlobalsStorage.h>

#include <platform/input.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <map>

namespace edittest {

using namespace platform::testing;

void EnsureStarted()
{
    // The initializer of a static local runs on the first call only, so the application starts
    // once per process, however many areas the tests build.
    static const bool started = [] {
        CtrlkitApp().InitInstance();
        getProjectGlobalsStorage()->loadStyles(0);
        // A slow blink, so that a busy machine never finds the caret off in the middle of a test; the
        // test of blinking sets its own.
        ::SetCaretBlinkTime(5000);
        return true;
    }();
    (void)started;
}

BOOL Top::Make()
{
    return CreateEx(0, AfxRegisterWndClass(0), L"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 300), nullptr,
                    0);
}

Area::Area()
{
    EnsureStarted();
    EXPECT_TRUE(top.Make());
    // The document is created through its runtime class and belongs to Area, whose destructor
    // deletes it.
    doc = DYNAMIC_DOWNCAST(CEquarionDoc, RUNTIME_CLASS(CEquarionDoc)->CreateObject());
    EXPECT_NE(doc, nullptr);
    EXPECT_TRUE(wnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &top, 0));
    wnd.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    // The window only borrows the document, root and history. All three are set before
    // InitialUpdate, so that it starts with the formula in place.
    wnd.SetDocument(doc);
    wnd.SetRootNode(doc->GetRootNode());
    wnd.SetUndoRedo(doc->GetUndoRedo());
    wnd.InitialUpdate();
    wnd.MoveWindow(10, 10, 660, 260);
    // Activating the top window can take the focus to it, so the formula window gets the focus
    // afterwards.
    top.SetActiveWindow();
    wnd.SetFocus();
    PumpUntilIdle();
}

Area::~Area()
{
    // The root and the history are taken from the document, so the window must let go of all three
    // before the document is deleted.
    wnd.SetDocument(nullptr);
    wnd.SetRootNode(nullptr);
    wnd.SetUndoRedo(nullptr);
    if (wnd.GetSafeHwnd())
        wnd.DestroyWindow();
    delete doc;
    top.DestroyWindow();
    PumpUntilIdle();
}

std::wstring Area::Body()
{
    return BodyOf(std::wstring(Root().GetMathML().GetString()));
}

void Area::Load(const std::wstring& mathml)
{
    // The old tree goes first, and the selection is emptied after the insertion so that no
    // position from the old tree is left.
    Root().ClearAll();
    Root().InsertMathML(L"Zevere Set MathML", mathml.c_str(), nullptr, 1);
    Root().GetSelectInfo().GetBegin().SetEmpty();
    Root().GetSelectInfo().GetEnd().SetEmpty();
    wnd.UpdateAll();
    doc->GetUndoRedo()->Clear();
    // Init comes after the insertion, so the loaded formula is the first state and undo can't go
    // behind it.
    doc->GetUndoRedo()->Init();
    // Comes after the insertion, which could otherwise leave the document marked as modified.
    doc->SetModifiedFlag(FALSE);
    PumpUntilIdle();
}

std::wstring BodyOf(const std::wstring& mathml)
{
    std::wstring out;
    bool inTag = false;
    for (size_t i = 0; i < mathml.size(); ++i) {
        const wchar_t c = mathml[i];
        if (c == L'<')
            inTag = true;
        if (c == L'>')
            inTag = false;
        // Drops line breaks and indentation between tags but keeps a single space inside text: the
        // space in "if x" has letters on both sides and stays. White space within a tag separates
        // attributes and is left alone.
        if (!inTag &&
            (c == L'\n' ||
             (c == L' ' && (i + 1 >= mathml.size() || mathml[i + 1] == L' ' || mathml[i + 1] == L'<' ||
                            (i > 0 && mathml[i - 1] == L'\n') || (i > 0 && mathml[i - 1] == L' ')))))
            continue;
        out += c;
    }
    const size_t open = out.find(L'>');
    const size_t close = out.rfind(L"</math>");
    if (open == std::wstring::npos || close == std::wstring::npos || close < open)
        return std::wstring();
    // The first > ends the math start tag, so what lies between it and the closing tag is the
    // content. Without a closing math tag the result is empty.
    return out.substr(open + 1, close - open - 1);
}

// Plain characters are typed as they stand and a name in braces is looked up as a key with its
// modifiers. A brace therefore can't itself be typed by a script.
void Type(const std::wstring& script)
{
    static const std::map<std::wstring, std::pair<UINT, UINT>> keys = {
        {L"Left", {VK_LEFT, 0}},
        {L"Right", {VK_RIGHT, 0}},
        {L"Up", {VK_UP, 0}},
        {L"Down", {VK_DOWN, 0}},
        {L"Home", {VK_HOME, 0}},
        {L"End", {VK_END, 0}},
        {L"Back", {VK_BACK, 0}},
        {L"Del", {VK_DELETE, 0}},
        {L"Tab", {VK_TAB, 0}},
        {L"S-Tab", {VK_TAB, MK_SHIFT}},
        {L"Enter", {VK_RETURN, 0}},
        {L"S-Left", {VK_LEFT, MK_SHIFT}},
        {L"S-Right", {VK_RIGHT, MK_SHIFT}},
        {L"S-Home", {VK_HOME, MK_SHIFT}},
        {L"S-End", {VK_END, MK_SHIFT}},
        {L"S-Up", {VK_UP, MK_SHIFT}},
        {L"S-Down", {VK_DOWN, MK_SHIFT}},
        {L"C-a", {'A', MK_CONTROL}},
        {L"C-z", {'Z', MK_CONTROL}},
        {L"C-y", {'Y', MK_CONTROL}},
        {L"C-x", {'X', MK_CONTROL}},
        {L"C-c", {'C', MK_CONTROL}},
        {L"C-v", {'V', MK_CONTROL}},
        {L"C-Home", {VK_HOME, MK_CONTROL}},
        {L"C-End", {VK_END, MK_CONTROL}},
    };
    size_t i = 0;
    while (i < script.size()) {
        if (script[i] == L'{') {
            const size_t end = script.find(L'}', i);
            const std::wstring name = script.substr(i + 1, end - i - 1);
            auto it = keys.find(name);
            EXPECT_TRUE(it != keys.end()) << "unknown key in script";
            if (it != keys.end()) {
                const UINT mods = it->second.second;
                // Modifiers go down before the key and come up after it in reverse order; one left
                // down would change the keys that follow.
                if (mods & MK_SHIFT)
                    KeyDown(VK_SHIFT, L"", MK_SHIFT);
                if (mods & MK_CONTROL)
                    KeyDown(VK_CONTROL, L"", MK_CONTROL);
                KeyPress(it->second.first, L"", mods);
                if (mods & MK_CONTROL)
                    KeyUp(VK_CONTROL, 0);
                if (mods & MK_SHIFT)
                    KeyUp(VK_SHIFT, 0);
            }
            i = end + 1;
            PumpUntilIdle();
            continue;
        }
        const wchar_t text[2] = {script[i], 0};
        TypeText(text);
        ++i;
        // Pumped after each character, so the next one meets the structure this one built, as the
        // 2 of 1/2 needs the finished fraction.
        PumpUntilIdle();
    }
}

} // namespace edittest
