#pragma once
// UI schemas: up to 16 arrangements of one frame's (or one frame emulator's) user interface, each with
// its control bars, its status-bar indicators with their tips and its menu. Switching schemas hides
// the old schema's bars and shows the new one's; each schema remembers which of its bars the user
// showed or hid, also across runs through the profile.
//
// Schema numbers, bar and indicator counts beyond the fixed sizes are refused (FALSE, 0 or NULL).
// Copies share the menus; the last copy to let go of a menu destroys it.

#include <platform/wintypes.h>

#include <memory>

class CCLFrameEmulator;
class CControlBar;
class CFrameWnd;
class CMenu;
class CWinApp;

class CCLSchemaMan
{
public:
    static constexpr UINT kSchemas = 16;
    static constexpr UINT kBarsPerSchema = 64;
    static constexpr UINT kIndicatorsPerSchema = 16;
    static constexpr UINT kNoSchema = static_cast<UINT>(-1);

    CCLSchemaMan() : CCLSchemaMan(kNoSchema) {}
    explicit CCLSchemaMan(UINT nInitialSchema);
    CCLSchemaMan(const CCLSchemaMan&) = default;
    CCLSchemaMan& operator=(const CCLSchemaMan&) = default;
    virtual ~CCLSchemaMan();

    // Binds the frame (or emulator); FALSE, changing nothing, when both are bound already.
    BOOL Create(CFrameWnd* pFrame);
    BOOL Create(CCLFrameEmulator* pEmulator);
    // Frees the menus (the bound frame or emulator lets go of one it shows), no schema is current and
    // nothing stays bound.
    void Destroy();

    BOOL AddToolBar(UINT nSchema, UINT nBarID, UINT nVisible);
    BOOL AddIndicator(UINT nSchema, UINT nIndicatorID, UINT nTipStringID);
    // The menu resource becomes the schema's menu, in place of one it had.
    BOOL AddMenu(UINT nSchema, UINT nMenuID);

    CMenu* GetMenu(UINT nSchema) const;
    CMenu* GetMainMenu() const { return GetMenu(m_nSchema); }
    UINT GetUISchema() const { return m_nSchema; }
    // Switches to the schema (kNoSchema hides every listed bar); FALSE when nothing is bound or the
    // number names no schema.
    BOOL SetUISchema(UINT nSchema);

    BOOL IsBarInSchema(UINT nSchema, UINT nBarID) const;
    BOOL IsIndicatorInSchema(UINT nSchema, UINT nIndicatorID) const;
    // The stored flag of the bar in the schema; 0 when not listed.
    UINT IsBarInSchemaVisible(UINT nSchema, UINT nBarID) const;
    BOOL IsMenuInSchema(UINT nSchema, HMENU hMenu) const;
    BOOL IsBarInCurentSchema(UINT nBarID) const { return IsBarInSchema(m_nSchema, nBarID); }
    BOOL IsIndicatorInCurentSchema(UINT nIndicatorID) const
    {
        return IsIndicatorInSchema(m_nSchema, nIndicatorID);
    }
    UINT IsBarInCurentSchemaVisible(UINT nBarID) const { return IsBarInSchemaVisible(m_nSchema, nBarID); }
    BOOL IsMenuInCurentSchema(HMENU hMenu) const { return IsMenuInSchema(m_nSchema, hMenu); }

    // The flags in sections "<profile name>-Schema<n>", values "Item-<i>-State".
    BOOL LoadSettings(CWinApp* pApp);
    BOOL SaveSettings(CWinApp* pApp);

protected:
    UINT GetToolBarCount(UINT nSchema) const;
    UINT GetToolBarID(UINT nSchema, UINT nIndex) const;
    UINT GetToolBarState(UINT nSchema, UINT nIndex) const;
    void SetToolBarState(UINT nSchema, UINT nIndex, UINT nVisible);
    UINT GetIndicatorCount(UINT nSchema) const;
    const UINT* GetIndicators(UINT nSchema) const;
    const UINT* GetIndicatorTips(UINT nSchema) const;
    void SetMenu(UINT nSchema, CMenu* pMenu);
    // The bound frame's bar, or else the emulator's.
    CControlBar* GetControlBar(UINT nID) const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void RecalcLayout();
    void DestroyMenu(UINT nSchema);
    // Every listed bar exists and every set menu has a handle.
    BOOL Validate() const;
    void UpdateStatusBar();
    void UpdateFrameMenu();

private:
    static bool IsSchema(UINT nSchema) { return nSchema < kSchemas; }
    // The bound frame and emulator, when their windows still belong to them.
    CFrameWnd* LiveFrame() const;
    CCLFrameEmulator* LiveEmulator() const;
    // The frame or emulator stops showing the menu before it goes.
    void LetGoOfMenu(HMENU hMenu);

    struct Bars
    {
        UINT count = 0;
        UINT ids[kBarsPerSchema] = {};
        UINT visible[kBarsPerSchema] = {};
    };
    struct Indicators
    {
        UINT count = 0;
        UINT ids[kIndicatorsPerSchema] = {};
        UINT tips[kIndicatorsPerSchema] = {};
    };

    UINT m_nSchema;
    Bars m_bars[kSchemas];
    Indicators m_indicators[kSchemas];
    std::shared_ptr<CMenu> m_menus[kSchemas];
    CFrameWnd* m_pFrame = nullptr;
    CCLFrameEmulator* m_pEmulator = nullptr;
    // The windows at binding, to tell a bound object that is gone.
    HWND m_hFrameWnd = nullptr;
    HWND m_hEmulatorWnd = nullptr;
};
