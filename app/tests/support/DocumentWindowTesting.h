#pragma once
// A document window as the program shows one, without the program's frames: a shown top-level window
// holding a project view of a puzzle document on a template of our choosing, and a pump that lets
// keys pass the windows' PreTranslateMessage and the frame's accelerators as the message loop does.

#include <CInputWnd.h>
#include <CProjectView.h>
#include <CZevereDoc.h>

#include <afx/CWnd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The edit view's options, each with its number of pages; a second view "sheet" with one page.
struct OptionsDesc
{
    std::vector<int> pages = {2, 2};
    std::wstring filterMenu;       // the edit view's option-filter, none when empty
    std::vector<int> disableModes; // per option, -1 (or missing) for none
};
std::wstring OptionsTemplateXml(const OptionsDesc& desc);
// Empties the collection and reads the one template "t" into it.
void UseOptionsTemplate(const OptionsDesc& desc);

// The top-level window that holds the view; it translates the program's accelerator table like the
// main frame and records the commands that reach it.
class HostWindow : public CWnd
{
public:
    BOOL Make(int width, int height);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    std::vector<UINT> commands;
    HACCEL accelerators = nullptr;
    CWnd* route = nullptr; // where commands go on, as a frame passes them to its view

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The project view with a way to refuse the object window of a view and to add broken areas.
class TestProjectView : public CProjectView
{
public:
    TestProjectView() = default;
    std::function<bool(DOZ_ZevereBasicObject*)> refuse; // true: this view gets no window

protected:
    CObjectWnd* MakeObjectWindow(DOZ_ZevereBasicObject* view) override;
};

class TestInputWnd : public CInputWnd
{
public:
    // An area whose formula window could not be made.
    void AddBrokenArea(DOZ_ZevereBasicObject* page);
};

struct DocumentWindow
{
    // A new document on template "t" in a view of the size; data set before the view opens when given.
    explicit DocumentWindow(int width = 600, int height = 500,
                            const std::function<void(CZevereDoc&)>& prepare = nullptr,
                            const std::function<bool(DOZ_ZevereBasicObject*)>& refuse = nullptr);
    ~DocumentWindow();
    DocumentWindow(const DocumentWindow&) = delete;
    DocumentWindow& operator=(const DocumentWindow&) = delete;

    CInputWnd* Input() const;
    CProjectBar* Options() const { return view->GetOptionsBar(); }
    // Clicks the tab (real mouse input) and lets everything settle.
    void ClickTab(CProjectBar* bar, int index);
    // A command through the view's route, as the frame sends it.
    BOOL Command(UINT id);
    // The command's update state through the view's route: enabled and check.
    std::pair<bool, int> Update(UINT id);
    // The text of the cell with the page id (view.option.page).
    std::wstring Cell(const std::wstring& id) const;

    HostWindow host;
    std::unique_ptr<CZevereDoc> doc;
    TestProjectView* view = nullptr; // deleted with its window
};

// Pumps like the program's loop: each message passes the windows' PreTranslateMessage first.
void PumpLikeTheProgram();
// Types text or presses a key through the input path, then pumps like the program.
void TypeInto(const wchar_t* text);
void PressKey(UINT virtualKey, UINT keys = 0);
// The MathML of a formula window's tree.
std::wstring FormulaOf(CEquarionObject* area);
