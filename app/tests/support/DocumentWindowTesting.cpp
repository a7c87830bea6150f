/*
 * Puts a puzzle document and its project view into a bare host window and drives them with input
 * and commands. A test first loads a template, then constructs DocumentWindow, which builds host,
 * document and view in that order. Key presses and clicks are pumped through PreTranslateMessage,
 * where the host may turn them into commands, record them and route them to the view. The helpers
 * that act on the window pump before returning, so a test can read the resulting state straight
 * away.
 */
#include "DocumentWindowTesting.h"

#include "AppTestSupport.h"

#include <CEquarionObject.h>
#include <resource.h>

#include <eqlib/CEquarionDoc.h>
#include <eqlib/CNodeWindow.h>
#include <eqlib/EQUARION__GlobalsStorage.h>

#include <afx/CCmdUI.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <platform/input.h>
#include <platform/textcodec.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/LS_CompileXML.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace platform::testing;

std::wstring OptionsTemplateXml(const OptionsDesc& desc)
{
    std::wostringstream xml;
    xml << L"<?xml version=\"1.0\"?>\n<template id=\"t\" group=\"G\" name=\"T\" size=\"A4\" "
           L"orientation=\"portrait\">\n  <view id=\"edit\" type=\"edit\" name=\"Expressions\"";
    if (!desc.filterMenu.empty())
        xml << L" option-filter=\"" << desc.filterMenu << L"\"";
    xml << L">\n";
    for (size_t o = 0; o < desc.pages.size(); ++o) {
        xml << L"    <option id=\"o" << o + 1 << L"\" name=\"Pair " << o + 1 << L"\"";
        // With disableModes {-1, 2} and three options, only o2 gets the attribute: the first value
        // is negative and the third is missing.
        if (o < desc.disableModes.size() && desc.disableModes[o] >= 0)
            xml << L" disable-mode=\"" << desc.disableModes[o] << L"\"";
        xml << L">\n";
        // Page ids start again at p1 in each option, so a cell is identified only together with
        // its option.
        for (int p = 0; p < desc.pages[o]; ++p)
            xml << L"      <page id=\"p" << p + 1 << L"\" name=\"Cell " << p + 1 << L"\"/>\n";
        xml << L"    </option>\n";
    }
    xml << L"  </view>\n  <view id=\"sheet\" name=\"Worksheet\">\n    <page id=\"p\" name=\"Worksheet\"/>\n"
        << L"  </view>\n</template>\n";
    return xml.str();
}

// Must run before a DocumentWindow is constructed, because the new document is made on what the
// collection holds.
void UseOptionsTemplate(const OptionsDesc& desc)
{
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    collection.Flush();
    DRMessageManager messages;
    AST_TXML_Node* parsed = nullptr;
    const std::wstring xml = OptionsTemplateXml(desc);
    ASSERT_EQ(LS_CompileXML(L"test.xml", xml.c_str(), parsed, messages, 0), 0);
    std::unique_ptr<AST_TXML_Node> tree(parsed);
    ASSERT_EQ(collection.AddTemplate(tree.get(), messages, 0), 0);
}

BOOL HostWindow::Make(int width, int height)
{
    if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"host", WS_POPUP | WS_VISIBLE,
                  CRect(0, 0, width, height), nullptr, 0))
        return FALSE;
    accelerators = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    return TRUE;
}

BOOL HostWindow::PreTranslateMessage(MSG* pMsg)
{
    // TRUE means the key was consumed, and the pump then does not dispatch it. The accelerator's
    // command arrives at OnCommand as WM_COMMAND.
    return accelerators && ::TranslateAccelerator(m_hWnd, accelerators, pMsg);
}

BOOL HostWindow::OnCommand(WPARAM wParam, LPARAM)
{
    // Recorded before routing, so a command is listed even when no route is set or the view does
    // not handle it.
    commands.push_back(static_cast<UINT>(LOWORD(wParam)));
    if (route)
        route->OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr);
    return TRUE;
}

// The refusal is asked first and so covers every object type. Type 0 gets the test's input window;
// other types are left to the base class.
CObjectWnd* TestProjectView::MakeObjectWindow(DOZ_ZevereBasicObject* view)
{
    if (refuse && refuse(view))
        return nullptr;
    if (view->getObjectType() == 0) {
        auto* window = new TestInputWnd;
        if (!window->Create(WS_CHILD, CRect(0, 0, 0, 0), this, 0)) {
            // Nothing else holds the window after a failed Create, so it is deleted here.
            delete window;
            return nullptr;
        }
        return window;
    }
    return CProjectView::MakeObjectWindow(view);
}

void TestInputWnd::AddBrokenArea(DOZ_ZevereBasicObject* page)
{
    // Goes straight into the window's own area list, with null in place of the formula window.
    m_areas.Add(new CEquarionObject(nullptr, page));
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a constructor. The prepare callback
// runs after OnNewDocument and before the view exists, so the view opens on the data it set.
DocumentWindow::DocumentWindow(int width, int height, const std::function<void(CZevereDoc&)>& prepare,
                               const std::function<bool(DOZ_ZevereBasicObject*)>& refuse)
{
    EnsureLibrariesStarted();
    getProjectGlobalsStorage()->loadStyles(0);
    EXPECT_TRUE(host.Make(width, height));
    doc = std::make_unique<CZevereDoc>();
    // The unique_ptr owns the document, so it must not delete itself when its last view goes.
    doc->m_bAutoDelete = FALSE;
    EXPECT_TRUE(doc->OnNewDocument());
    if (prepare)
        prepare(*doc);
    view = new TestProjectView;
    // Set before the window is created, so that it is in place for the first object window the
    // view makes.
    view->refuse = refuse;
    // Attached by hand because the view is created without a create context, which would otherwise
    // carry the document.
    doc->AddView(view);
    EXPECT_TRUE(
        view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &host, 1, nullptr));
    // Called directly, since there is no frame here to send the initial update.
    view->OnInitialUpdate();
    host.route = view;
    host.SetActiveWindow();
    view->SetFocus();
    PumpLikeTheProgram();
}

DocumentWindow::~DocumentWindow()
{
    // Destroying the host takes the child view with it while doc is still alive; the members are
    // released only after this body.
    host.DestroyWindow();
    PumpUntilIdle();
}

// Gives the first input window found, or null when there is none, for instance because refuse
// turned it down.
CInputWnd* DocumentWindow::Input() const
{
    for (int i = 0; i < view->GetObjectWindowCount(); ++i)
        if (auto* input = dynamic_cast<CInputWnd*>(view->GetObjectWindow(i)))
            return input;
    return nullptr;
}

void DocumentWindow::ClickTab(CProjectBar* bar, int index)
{
    const CPoint centre = bar->GetItem(index)->m_rect.CenterPoint();
    // The item's rectangle is used as view coordinates. The move is pumped on its own so that it
    // has been handled before the button goes down.
    MouseMove(view->GetSafeHwnd(), centre.x, centre.y);
    PumpLikeTheProgram();
    MouseDown(view->GetSafeHwnd(), centre.x, centre.y);
    MouseUp(view->GetSafeHwnd(), centre.x, centre.y);
    PumpLikeTheProgram();
}

BOOL DocumentWindow::Command(UINT id)
{
    const BOOL handled = view->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    PumpLikeTheProgram();
    return handled;
}

namespace {

// Stores what an update handler sets instead of changing a menu item. The starting values mean
// that a command whose handler sets nothing, or that has no handler, reads as enabled and
// unchecked.
class StateCmdUI : public CCmdUI
{
public:
    bool enabled = true;
    int check = 0;
    void Enable(BOOL on) override { enabled = on != FALSE; }
    void SetCheck(int value) override { check = value; }
    void SetText(LPCTSTR) override {}
};

} // namespace

std::pair<bool, int> DocumentWindow::Update(UINT id)
{
    StateCmdUI state;
    state.m_nID = id;
    view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return {state.enabled, state.check};
}

std::wstring DocumentWindow::Cell(const std::wstring& id) const
{
    return doc->getData()->getMMLData(id);
}

void PumpLikeTheProgram()
{
    // Input is posted as it is made; what the dispatching posts or paints is taken up by the last pump.
    for (int round = 0; round < 3; ++round) {
        // The bound keeps windows that go on posting messages from hanging the test.
        for (int guard = 0; guard < 100000; ++guard) {
            MSG msg;
            if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD))
                break;
            // Ends only the current round; the message has been removed and is not posted again.
            if (msg.message == WM_QUIT)
                break;
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    PumpUntilIdle();
}

void TypeInto(const wchar_t* text)
{
    // Pumps after each character, so that one has taken full effect before the next arrives.
    for (const wchar_t* c = text; *c; ++c) {
        const wchar_t one[2] = {*c, 0};
        TypeText(one);
        PumpLikeTheProgram();
    }
}

void PressKey(UINT virtualKey, UINT keys)
{
    KeyPress(virtualKey, L"", keys);
    PumpLikeTheProgram();
}

std::wstring FormulaOf(CEquarionObject* area)
{
    // Reads the root of the area's document, so the result covers the whole formula.
    return std::wstring(area->GetDocument()->GetRootNode()->GetMathML().GetString());
}
