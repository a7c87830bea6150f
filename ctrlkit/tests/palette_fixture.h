#pragma once
// A fixture for the palette tests: picture files written into a temporary images folder, palette
// toolbar sets built in code, and a frame that routes the palette commands to its manager, closes the
// palette from its PreTranslateMessage and records the owner notifications it receives.

#include "barframe_fixture.h"
#include "support/PaletteSupport.h"

#include <ctrlkit/CCLSubSet.h>
#include <ctrlkit/CCLToolBarCarrier.h>
#include <ctrlkit/CCLToolBarManager.h>
#include <ctrlkit/CCLWndPopup4ToolBar.h>

#include <qkernel/QKToolBar.h>
#include <qkernel/QKToolBarSet.h>

#include <afx/CCmdUI.h>
#include <afx/CWinThread.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// One toolbar of a palette set; buttons named in order ("@b@Separator@", "@b@Empty@" are markers).
inline QKToolBar MakeToolBar(long id, const std::wstring& name, const std::wstring& group,
                             const std::vector<std::wstring>& buttons, long rows = 0, long columns = 0)
{
    QKToolBar bar(name);
    bar.setID(id);
    bar.setGroup(group);
    bar.setTitle(L"Title of " + name);
    bar.setRows(rows);
    bar.setColumns(columns);
    for (const std::wstring& b : buttons) {
        QKToolBarButton button(b);
        button.setTip(L"Tip of " + b);
        bar.addButton(button);
    }
    return bar;
}

inline std::vector<std::wstring> Names(const std::wstring& stem, int n)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < n; ++i)
        names.push_back(stem + std::to_wstring(i));
    return names;
}

class PaletteFrame : public CFrameWnd
{
public:
    CCLToolBarManager m_manager;
    QKToolBarSet* m_pSet = nullptr;
    // Each 0xFF80 received: the set's current toolbar id and button index at that moment.
    std::vector<std::pair<long, long>> m_picks;
    std::vector<LPARAM> m_pickParams;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        m_manager.OnHidePopup(pMsg);
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
    void GetMessageString(UINT nID, CString& rMessage) const override
    {
        CString text(L"<unchanged>");
        m_manager.GetMessageString(nID, text);
        rMessage = text;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == CTRLKIT_ID_PALETTE_PICKED && HIWORD(wParam) == 0) {
            m_picks.emplace_back(m_pSet ? m_pSet->getCurrentToolBarID() : -2,
                                 m_pSet ? m_pSet->getCurrentButtonIndex() : -2);
            m_pickParams.push_back(lParam);
            return TRUE;
        }
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    void OnSelectToolBar(UINT nID) { m_manager.OnSelectToolBar(nID); }
    void OnUpdateSelectToolBar(CCmdUI* pCmdUI) { m_manager.OnUpdateSelectToolBar(pCmdUI); }
    void OnSelectButton(UINT nID) { m_manager.OnSelectButton(nID); }
    void OnUpdateSelectButton(CCmdUI* pCmdUI) { m_manager.OnUpdateSelectButton(pCmdUI); }
    DECLARE_MESSAGE_MAP()
};

// An images folder of its own for each test.
class ImagesFolder
{
public:
    ImagesFolder()
    {
        static int serial = 0;
        m_path =
            std::filesystem::temp_directory_path() /
            ("quiltra-palette-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(m_path);
    }
    ~ImagesFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // With its separator at the end, as the sub-sets expect.
    std::wstring Folder() const { return m_path.wstring() + L"/"; }
    std::wstring File(const std::wstring& name) const { return (m_path / name).wstring(); }

private:
    std::filesystem::path m_path;
};

// The map lives here: each test program includes this header from its one test file.
// clang-format off
BEGIN_MESSAGE_MAP(PaletteFrame, CFrameWnd)
    ON_COMMAND_RANGE(CTRLKIT_ID_CARRIER_FIRST, CTRLKIT_ID_CARRIER_LAST, OnSelectToolBar)
    ON_UPDATE_COMMAND_UI_RANGE(CTRLKIT_ID_CARRIER_FIRST, CTRLKIT_ID_CARRIER_LAST, OnUpdateSelectToolBar)
    ON_COMMAND_RANGE(CTRLKIT_ID_PALETTE_FIRST, CTRLKIT_ID_PALETTE_LAST, OnSelectButton)
    ON_UPDATE_COMMAND_UI_RANGE(CTRLKIT_ID_PALETTE_FIRST, CTRLKIT_ID_PALETTE_LAST, OnUpdateSelectButton)
END_MESSAGE_MAP()
// clang-format on

// A shown frame (client 600 x 400) that routes the palette commands, with docking on every side, a
// child window that holds the keyboard focus as a formula being typed would, and an images folder.
class PaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        m_app = std::make_unique<BarFrameApp>();
        m_app->SetRegistryKey(L"Quiltra Tests");
        m_frame = new PaletteFrame;
        m_frame->m_pSet = &m_set;
        ASSERT_NO_FATAL_FAILURE(testframe::ShowFrame(*m_app, *m_frame, m_hFrame, m_pane, L"Palettes",
                                                     CSize(600, 400), L"EDIT", true));
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->m_manager.ClearQKToolBarSet();
        testframe::CloseFrame(*m_app, m_frame, m_hFrame);
        m_pane.reset();
        m_app.reset();
    }

    // Builds the carriers as the program does (hidden at first), shows them and lays the frame out.
    void Build(const wchar_t* folder = nullptr)
    {
        const std::wstring images = folder ? folder : m_images.Folder();
        ASSERT_TRUE(m_frame->m_manager.SetQKToolBarSet(m_frame, m_frame, TBSTYLE_FLAT, 0x40402824, &m_set,
                                                       images.c_str()));
        for (DWORD i = 0; i < Manager().GetSubSetCount(); ++i)
            m_frame->ShowControlBar(Manager().GetToolBar(i), TRUE, FALSE);
        m_frame->RecalcLayout();
        PumpThroughApp();
    }
    CCLToolBarManager& Manager() { return m_frame->m_manager; }

    // Clicks the centre of the carrier button with that command, as the user does.
    void ClickCarrierButton(CCLToolBarCarrier* pCarrier, UINT nID)
    {
        CRect r;
        pCarrier->GetItemRect(pCarrier->CommandToIndex(nID), &r);
        platform::testing::MouseClick(pCarrier->m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        PumpThroughApp();
    }

    QKToolBarSet m_set;
    ImagesFolder m_images;
    ScopedSettingsFolders m_folders;
    std::unique_ptr<BarFrameApp> m_app;
    std::unique_ptr<CWnd> m_pane;
    PaletteFrame* m_frame = nullptr;
    HWND m_hFrame = nullptr;
};
