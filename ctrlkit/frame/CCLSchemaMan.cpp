/*
 * Switches a frame window or a frame emulator between several schemas, each a list of toolbars
 * with visibility flags, a list of status bar indicators with tips, and an optional menu. Create
 * binds the target, the Add methods fill the tables, and SetUISchema hides the bars of every
 * schema before showing those of the chosen one. The visibility flags are the shared state:
 * switching and saving refresh them from the real bars, and loading fills them from the profile.
 * The target is reached through LiveFrame and LiveEmulator, which stop returning it once its
 * window is gone.
 */
#include <ctrlkit/CCLSchemaMan.h>

#include <afx/CControlBar.h>
#include <afx/CFrameWnd.h>
#include <afx/CMenu.h>
#include <afx/CStatusBar.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>
#include <ctrlkit/CCLFrameEmulator.h>
#include <platform/CString.h>
#include <platform/ctlstatusbar.h>
#include <platform/menus.h>

namespace {

// Where an id stands in a schema's bars or indicators; -1 when it is not there.
template <class List> int IndexOfId(const List& list, UINT id)
{
    // The first match wins. Adding does not check for duplicates, so the flag of a second entry
    // with the same id is not found through here.
    for (UINT i = 0; i < list.count; ++i)
        if (list.ids[i] == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// The starting schema is only noted: nothing is shown and the number is not checked. Code that
// indexes by m_nSchema tests it with IsSchema first.
CCLSchemaMan::CCLSchemaMan(UINT nInitialSchema) : m_nSchema(nInitialSchema) {}

CCLSchemaMan::~CCLSchemaMan()
{
    Destroy();
}

// ---- Binding -------------------------------------------------------------------------------------------

BOOL CCLSchemaMan::Create(CFrameWnd* pFrame)
{
    if (m_pFrame && m_pEmulator)
        return FALSE;
    m_pFrame = pFrame;
    // The handle is what later tells whether the frame still exists. A frame without a window yet
    // is recorded with a null handle, and a null pFrame unbinds.
    m_hFrameWnd = pFrame ? pFrame->GetSafeHwnd() : nullptr;
    return TRUE;
}

BOOL CCLSchemaMan::Create(CCLFrameEmulator* pEmulator)
{
    if (m_pFrame && m_pEmulator)
        return FALSE;
    m_pEmulator = pEmulator;
    m_hEmulatorWnd = pEmulator ? pEmulator->GetSafeHwnd() : nullptr;
    return TRUE;
}

// The bound pointer can outlive its frame, so it is compared but not dereferenced. Once the window
// is destroyed, its handle no longer maps to this object and the result is null.
CFrameWnd* CCLSchemaMan::LiveFrame() const
{
    if (!m_pFrame)
        return nullptr;
    if (!m_hFrameWnd)
        return m_pFrame; // bound before its window was made
    return CWnd::FromHandlePermanent(m_hFrameWnd) == m_pFrame ? m_pFrame : nullptr;
}

CCLFrameEmulator* CCLSchemaMan::LiveEmulator() const
{
    if (!m_pEmulator)
        return nullptr;
    if (!m_hEmulatorWnd)
        return m_pEmulator;
    return CWnd::FromHandlePermanent(m_hEmulatorWnd) == m_pEmulator ? m_pEmulator : nullptr;
}

// Takes a menu off the emulator and the frame before it is destroyed, so that neither keeps a dead
// handle.
void CCLSchemaMan::LetGoOfMenu(HMENU hMenu)
{
    if (!hMenu)
        return;
    if (CCLFrameEmulator* pEmulator = LiveEmulator()) {
        if (pEmulator->GetMainMenu() == hMenu)
            pEmulator->SetMainMenu(nullptr);
    }
    if (CFrameWnd* pFrame = LiveFrame()) {
        // The frame falls back to its default menu, or to none when the default is the very menu
        // that is going. The default is cleared only afterwards, because this line still reads it.
        if (pFrame->GetSafeHwnd() && ::GetMenu(pFrame->m_hWnd) == hMenu)
            ::SetMenu(pFrame->m_hWnd, pFrame->m_hMenuDefault != hMenu ? pFrame->m_hMenuDefault : nullptr);
        if (pFrame->m_hMenuDefault == hMenu)
            pFrame->m_hMenuDefault = nullptr;
    }
}

void CCLSchemaMan::DestroyMenu(UINT nSchema)
{
    if (!IsSchema(nSchema) || !m_menus[nSchema])
        return;
    // Shared with a copy: that copy still uses it.
    if (m_menus[nSchema].use_count() == 1)
        LetGoOfMenu(m_menus[nSchema]->GetSafeHmenu());
    // Must follow LetGoOfMenu, which needs the handle: dropping the last reference destroys the
    // menu.
    m_menus[nSchema].reset();
}

void CCLSchemaMan::Destroy()
{
    // The menus go first, since taking them off the windows needs the binding that is cleared
    // below. The bar and indicator lists stay filled, but menus have to be added again.
    for (UINT s = 0; s < kSchemas; ++s)
        DestroyMenu(s);
    m_nSchema = kNoSchema;
    m_pFrame = nullptr;
    m_pEmulator = nullptr;
    m_hFrameWnd = nullptr;
    m_hEmulatorWnd = nullptr;
}

// ---- Filling -------------------------------------------------------------------------------------------

BOOL CCLSchemaMan::AddToolBar(UINT nSchema, UINT nBarID, UINT nVisible)
{
    if (!IsSchema(nSchema) || m_bars[nSchema].count >= kBarsPerSchema)
        return FALSE;
    Bars& bars = m_bars[nSchema];
    // The position matters beyond this run: the profile stores each flag under the bar's index, so
    // bars must be added in the same order every time.
    bars.ids[bars.count] = nBarID;
    // Any nonzero value becomes 1, the only value SetUISchema shows a bar for.
    bars.visible[bars.count] = nVisible ? 1 : 0;
    ++bars.count;
    return TRUE;
}

BOOL CCLSchemaMan::AddIndicator(UINT nSchema, UINT nIndicatorID, UINT nTipStringID)
{
    if (!IsSchema(nSchema) || m_indicators[nSchema].count >= kIndicatorsPerSchema)
        return FALSE;
    Indicators& ind = m_indicators[nSchema];
    // ids and tips run in parallel: entry i of both describes pane i.
    ind.ids[ind.count] = nIndicatorID;
    ind.tips[ind.count] = nTipStringID;
    ++ind.count;
    return TRUE;
}

BOOL CCLSchemaMan::AddMenu(UINT nSchema, UINT nMenuID)
{
    if (!IsSchema(nSchema))
        return FALSE;
    auto pMenu = std::make_shared<CMenu>();
    // Loading comes before any change, so a failed load leaves the schema's old menu in place.
    if (!pMenu->LoadMenu(nMenuID))
        return FALSE;
    const HMENU hOld = m_menus[nSchema] ? m_menus[nSchema]->GetSafeHmenu() : nullptr;
    // A schema's menu that shows now is replaced where it shows.
    if (hOld && m_menus[nSchema].use_count() == 1) {
        // The new menu is put up before the old one is released, so the window is not left without
        // a menu in between.
        if (CCLFrameEmulator* pEmulator = LiveEmulator(); pEmulator && pEmulator->GetMainMenu() == hOld)
            pEmulator->SetMainMenu(pMenu->GetSafeHmenu());
        if (CFrameWnd* pFrame = LiveFrame();
            pFrame && pFrame->GetSafeHwnd() && ::GetMenu(pFrame->m_hWnd) == hOld)
            pFrame->OnUpdateFrameMenu(pMenu->GetSafeHmenu());
        // Clears what may still refer to the old menu, such as the frame's default. The assignment
        // below then destroys it.
        LetGoOfMenu(hOld);
    }
    m_menus[nSchema] = std::move(pMenu);
    return TRUE;
}

void CCLSchemaMan::SetMenu(UINT nSchema, CMenu* pMenu)
{
    if (!IsSchema(nSchema))
        return;
    DestroyMenu(nSchema);
    // The schema takes ownership and will delete pMenu, so it must come from new and must not be
    // the menu this schema already holds, which has just been released. With an invalid schema
    // number the caller keeps it.
    m_menus[nSchema].reset(pMenu);
}

// ---- Queries -------------------------------------------------------------------------------------------

CMenu* CCLSchemaMan::GetMenu(UINT nSchema) const
{
    // The pointer stays owned by the schema and is good only until its menu is replaced or
    // destroyed.
    return IsSchema(nSchema) ? m_menus[nSchema].get() : nullptr;
}

BOOL CCLSchemaMan::IsBarInSchema(UINT nSchema, UINT nBarID) const
{
    if (!IsSchema(nSchema))
        return FALSE;
    return IndexOfId(m_bars[nSchema], nBarID) >= 0;
}

BOOL CCLSchemaMan::IsIndicatorInSchema(UINT nSchema, UINT nIndicatorID) const
{
    if (!IsSchema(nSchema))
        return FALSE;
    return IndexOfId(m_indicators[nSchema], nIndicatorID) >= 0;
}

UINT CCLSchemaMan::IsBarInSchemaVisible(UINT nSchema, UINT nBarID) const
{
    if (!IsSchema(nSchema))
        return 0;
    const Bars& bars = m_bars[nSchema];
    const int i = IndexOfId(bars, nBarID);
    // 0 means hidden or not listed; IsBarInSchema tells the two apart.
    return i >= 0 ? bars.visible[i] : 0;
}

BOOL CCLSchemaMan::IsMenuInSchema(UINT nSchema, HMENU hMenu) const
{
    CMenu* pMenu = GetMenu(nSchema);
    // A schema without a menu matches nothing, not even a null handle.
    return pMenu && pMenu->GetSafeHmenu() == hMenu;
}

UINT CCLSchemaMan::GetToolBarCount(UINT nSchema) const
{
    return IsSchema(nSchema) ? m_bars[nSchema].count : 0;
}

UINT CCLSchemaMan::GetToolBarID(UINT nSchema, UINT nIndex) const
{
    return IsSchema(nSchema) && nIndex < m_bars[nSchema].count ? m_bars[nSchema].ids[nIndex] : 0;
}

UINT CCLSchemaMan::GetToolBarState(UINT nSchema, UINT nIndex) const
{
    return IsSchema(nSchema) && nIndex < m_bars[nSchema].count ? m_bars[nSchema].visible[nIndex] : 0;
}

void CCLSchemaMan::SetToolBarState(UINT nSchema, UINT nIndex, UINT nVisible)
{
    if (IsSchema(nSchema) && nIndex < m_bars[nSchema].count)
        m_bars[nSchema].visible[nIndex] = nVisible ? 1 : 0;
}

UINT CCLSchemaMan::GetIndicatorCount(UINT nSchema) const
{
    return IsSchema(nSchema) ? m_indicators[nSchema].count : 0;
}

const UINT* CCLSchemaMan::GetIndicators(UINT nSchema) const
{
    // Points into the schema's own table; only the first GetIndicatorCount entries are filled.
    return IsSchema(nSchema) ? m_indicators[nSchema].ids : nullptr;
}

const UINT* CCLSchemaMan::GetIndicatorTips(UINT nSchema) const
{
    return IsSchema(nSchema) ? m_indicators[nSchema].tips : nullptr;
}

// ---- The bound frame or emulator -----------------------------------------------------------------------

CControlBar* CCLSchemaMan::GetControlBar(UINT nID) const
{
    // A live frame takes precedence: if it has no window yet the answer is null, and the emulator
    // is not asked.
    if (CFrameWnd* pFrame = LiveFrame())
        return pFrame->GetSafeHwnd() ? pFrame->GetControlBar(nID) : nullptr;
    if (CCLFrameEmulator* pEmulator = LiveEmulator())
        return pEmulator->GetControlBar(nID);
    return nullptr;
}

void CCLSchemaMan::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar)
        return;
    if (CFrameWnd* pFrame = LiveFrame())
        pFrame->ShowControlBar(pBar, bShow, bDelay);
    else if (CCLFrameEmulator* pEmulator = LiveEmulator())
        pEmulator->ShowControlBar(pBar, bShow, bDelay);
}

void CCLSchemaMan::RecalcLayout()
{
    if (CFrameWnd* pFrame = LiveFrame()) {
        if (pFrame->GetSafeHwnd())
            pFrame->RecalcLayout(TRUE);
    } else if (CCLFrameEmulator* pEmulator = LiveEmulator()) {
        pEmulator->RecalcLayout();
    }
}

BOOL CCLSchemaMan::Validate() const
{
    // Each listed bar must exist in the target, so this can succeed only after the bars are
    // created. A schema without a menu passes.
    for (UINT s = 0; s < kSchemas; ++s) {
        for (UINT i = 0; i < m_bars[s].count; ++i)
            if (!GetControlBar(m_bars[s].ids[i]))
                return FALSE;
        if (m_menus[s] && !m_menus[s]->GetSafeHmenu())
            return FALSE;
    }
    return TRUE;
}

void CCLSchemaMan::UpdateStatusBar()
{
    if (!IsSchema(m_nSchema))
        return;
    CStatusBar* pBar = nullptr;
    if (CFrameWnd* pFrame = LiveFrame()) {
        if (pFrame->GetSafeHwnd())
            pBar = DYNAMIC_DOWNCAST(CStatusBar, pFrame->GetMessageBar());
    } else if (CCLFrameEmulator* pEmulator = LiveEmulator()) {
        pBar = DYNAMIC_DOWNCAST(CStatusBar, pEmulator->GetControlBar(AFX_IDW_STATUS_BAR));
    }
    if (!pBar)
        return;
    const Indicators& ind = m_indicators[m_nSchema];
    pBar->SetIndicators(ind.ids, static_cast<int>(ind.count));
    for (UINT i = 0; i < ind.count; ++i) {
        CString tip;
        // A tip that cannot be loaded is sent as empty text, so the pane does not keep the tip of
        // the previous schema.
        if (!tip.LoadString(ind.tips[i]))
            tip.Empty();
        pBar->SendMessage(SB_SETTIPTEXTW, i, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(tip)));
    }
}

void CCLSchemaMan::UpdateFrameMenu()
{
    CMenu* pMenu = GetMainMenu();
    if (!pMenu)
        return; // a schema without a menu keeps the present one
    if (CFrameWnd* pFrame = LiveFrame()) {
        if (pFrame->GetSafeHwnd())
            pFrame->OnUpdateFrameMenu(pMenu->GetSafeHmenu());
    } else if (CCLFrameEmulator* pEmulator = LiveEmulator()) {
        pEmulator->SetMainMenu(pMenu->GetSafeHmenu());
    }
}

// ---- Switching -----------------------------------------------------------------------------------------

BOOL CCLSchemaMan::SetUISchema(UINT nSchema)
{
    if (!LiveFrame() && !LiveEmulator())
        return FALSE;
    // kNoSchema is accepted: it hides the listed bars of all schemas and leaves the status bar and
    // the menu as they are.
    if (nSchema != kNoSchema && !IsSchema(nSchema))
        return FALSE;

    // What the user showed or hid while the schema was current, read before any bar is hidden: a bar
    // listed in an earlier schema too would otherwise count as hidden.
    if (IsSchema(m_nSchema)) {
        Bars& bars = m_bars[m_nSchema];
        // A bar that cannot be found keeps the flag it had.
        for (UINT i = 0; i < bars.count; ++i)
            if (CControlBar* pBar = GetControlBar(bars.ids[i]))
                bars.visible[i] = pBar->IsVisible() ? 1 : 0;
    }
    // The sweep covers all schemas, the new one included. A bar listed in both the old and the new
    // schema is hidden here and shown again below if its flag is 1.
    for (UINT s = 0; s < kSchemas; ++s) {
        const Bars& bars = m_bars[s];
        for (UINT i = 0; i < bars.count; ++i) {
            CControlBar* pBar = GetControlBar(bars.ids[i]);
            if (pBar && pBar->IsVisible())
                ShowControlBar(pBar, FALSE, TRUE);
        }
    }

    m_nSchema = nSchema;
    if (IsSchema(m_nSchema)) {
        const Bars& bars = m_bars[m_nSchema];
        for (UINT i = 0; i < bars.count; ++i) {
            if (bars.visible[i] != 1)
                continue;
            if (CControlBar* pBar = GetControlBar(bars.ids[i]))
                ShowControlBar(pBar, TRUE, TRUE);
        }
        UpdateStatusBar();
        UpdateFrameMenu();
    }
    // Showing and hiding were asked for with delay, so one layout at the end covers the whole
    // switch.
    RecalcLayout();
    return TRUE;
}

// ---- Profile -------------------------------------------------------------------------------------------

BOOL CCLSchemaMan::LoadSettings(CWinApp* pApp)
{
    // Loading changes only the flags; no bar is shown or hidden here.
    if (!pApp || (!LiveFrame() && !LiveEmulator()) || !pApp->m_pszProfileName)
        return FALSE;
    for (UINT s = 0; s < kSchemas; ++s) {
        Bars& bars = m_bars[s];
        if (bars.count == 0)
            continue;
        CString section;
        // With profile name App, schema 2 and bar 3, the section is App-Schema2 and the entry
        // Item-3-State. SaveSettings must build the same names.
        section.Format(L"%s-Schema%u", pApp->m_pszProfileName, s);
        for (UINT i = 0; i < bars.count; ++i) {
            CString value;
            value.Format(L"Item-%u-State", i);
            // Only 0 and 1 are ever written; anything else leaves the flag as it is.
            const UINT stored = pApp->GetProfileInt(section, value, static_cast<int>(bars.visible[i]));
            if (stored <= 1)
                bars.visible[i] = stored;
        }
    }
    return TRUE;
}

BOOL CCLSchemaMan::SaveSettings(CWinApp* pApp)
{
    if (!pApp || (!LiveFrame() && !LiveEmulator()) || !pApp->m_pszProfileName)
        return FALSE;
    // Only the current schema's flags can lag behind the screen; the others were read when they
    // were switched away from.
    if (IsSchema(m_nSchema)) {
        Bars& bars = m_bars[m_nSchema];
        for (UINT i = 0; i < bars.count; ++i) {
            CControlBar* pBar = GetControlBar(bars.ids[i]);
            // Unlike in SetUISchema, a bar that cannot be found is recorded as hidden.
            bars.visible[i] = pBar && pBar->IsVisible() ? 1 : 0;
        }
    }
    for (UINT s = 0; s < kSchemas; ++s) {
        const Bars& bars = m_bars[s];
        if (bars.count == 0)
            continue;
        CString section;
        section.Format(L"%s-Schema%u", pApp->m_pszProfileName, s);
        for (UINT i = 0; i < bars.count; ++i) {
            CString value;
            value.Format(L"Item-%u-State", i);
            pApp->WriteProfileInt(section, value, static_cast<int>(bars.visible[i]));
        }
    }
    return TRUE;
}
