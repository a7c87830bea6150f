// Keys of the window system that type a symbol with Shift held ('(' or '^' on the usual layout) come
// with key numbers of their own; each must stand for a real virtual key, or its text is lost.

#include <platform/winuser.h>

#include <gtest/gtest.h>

namespace platform::window {
UINT VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(UINT vk);
} // namespace platform::window

namespace {

// The window system numbers these keys by their character.
struct Case
{
    wchar_t symbol;
    UINT vk;
};

TEST(KeySymbols, ShiftedSymbolsStandForTheKeyThatTypesThem)
{
    const Case cases[] = {
        {L'!', '1'},          {L'@', '2'},           {L'#', '3'},         {L'$', '4'},
        {L'%', '5'},          {L'^', '6'},           {L'&', '7'},         {L'(', '9'},
        {L')', '0'},          {L'_', VK_OEM_MINUS},  {L'=', VK_OEM_PLUS}, {L':', VK_OEM_1},
        {L'<', VK_OEM_COMMA}, {L'>', VK_OEM_PERIOD}, {L'?', VK_OEM_2},    {L'~', VK_OEM_3},
        {L'{', VK_OEM_4},     {L'|', VK_OEM_5},      {L'}', VK_OEM_6},    {L'"', VK_OEM_7},
        {L'+', VK_OEM_PLUS},  {L'/', VK_OEM_2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::window::VirtualKeyFromQt(static_cast<int>(c.symbol)), c.vk) << char(c.symbol);
}

TEST(KeySymbols, TheUnshiftedKeysStillComeBackAsThemselves)
{
    // Keys made by tests go from the virtual key to the window system's key and back.
    const UINT keys[] = {VK_OEM_PLUS, VK_OEM_MINUS, VK_OEM_COMMA, VK_OEM_PERIOD,
                         VK_OEM_2,    VK_OEM_4,     '6',          '9'};
    for (UINT vk : keys)
        EXPECT_EQ(platform::window::VirtualKeyFromQt(platform::window::QtKeyFromVirtualKey(vk)), vk) << vk;
    EXPECT_EQ(platform::window::QtKeyFromVirtualKey(VK_OEM_PLUS), static_cast<int>(L'+'));
}

} // namespace
