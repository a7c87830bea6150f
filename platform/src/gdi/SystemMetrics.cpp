// System metrics and parameters: the classic values at 96 pixels per inch.

#include "../window/ThreadBroadcast.h"

#include <platform/messages.h>
#include <platform/sysmetrics.h>

#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <cstring>
#include <cwchar>

namespace {

// The parameters a program may change, for the process.
std::atomic<UINT> g_wheelScrollLines{3};
// Both counts are atomic, so a thread that reads one while another sets it gets either the old or
// the new value without a lock.
std::atomic<UINT> g_wheelScrollChars{3};

// Last step of the SPI_SET actions. The caller stores the new value first, so a window that reads
// the parameter back while handling WM_SETTINGCHANGE sees it. The message carries the action in
// wParam and goes out only when SPIF_SENDCHANGE is set; the result is TRUE either way.
BOOL Changed(UINT action, UINT winIni)
{
    if (winIni & SPIF_SENDCHANGE)
        platform::window::SendToThreadTopLevels(WM_SETTINGCHANGE, action, 0);
    return TRUE;
}

// Falls back to 1024 x 768 at the origin when there is no QGuiApplication or no primary screen, so
// metrics can be asked for before the application object exists. With `available` set, the area
// leaves out what the desktop reserves, such as a task bar.
QRect ScreenGeometry(bool available)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return available ? screen->availableGeometry() : screen->geometry();
    }
    return QRect(0, 0, 1024, 768);
}

LOGFONT UiFont(int weight)
{
    LOGFONT lf{};
    // A negative height asks for the character height rather than the cell height: 8 points * 96 /
    // 72 = 10.67, rounded to 11 pixels.
    lf.lfHeight = -11; // 8 points
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // Copies at most LF_FACESIZE - 1 characters into a zeroed record, so the last element stays
    // the terminator.
    std::wcsncpy(lf.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    return lf;
}

// Both GetSystemMetrics and SystemParametersInfo read these, which keeps their answers in step.
// The caption and menu heights leave out the one-pixel line that SM_CYCAPTION, SM_CYSMCAPTION and
// SM_CYMENU add: 18 here becomes 19 there.
constexpr int kBorder = 1;
constexpr int kScroll = 16;
constexpr int kCaptionButton = 18;
constexpr int kCaption = 18;
constexpr int kSmCaptionButton = 12;
constexpr int kSmCaption = 15;
constexpr int kMenuButton = 18;
constexpr int kMenu = 18;

// The size of T decides how many bytes are written to the caller's buffer, which is why callers
// spell out UINT, int, DWORD or BOOL instead of leaving it to the type of the literal.
template <class T> BOOL Put(LPVOID out, T value)
{
    if (!out)
        return FALSE;
    std::memcpy(out, &value, sizeof value);
    return TRUE;
}

} // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    // The virtual screen is the primary screen alone, in line with its zero origin and the single
    // monitor reported for SM_CMONITORS.
    case SM_CXVIRTUALSCREEN:
        return ScreenGeometry(false).width();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return ScreenGeometry(false).height();
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    case SM_CXFULLSCREEN:
        return ScreenGeometry(true).width();
    case SM_CYFULLSCREEN:
        // The client height of a maximized window: the available height less the caption and its
        // line, so 768 gives 768 - 19 = 749.
        return ScreenGeometry(true).height() - (kCaption + 1);
    case SM_CXMAXIMIZED:
        // A maximized window hangs its 4-pixel sizing frame over both edges, so an available width
        // of 1024 gives 1032.
        return ScreenGeometry(true).width() + 2 * 4;
    case SM_CYMAXIMIZED:
        return ScreenGeometry(true).height() + 2 * 4;
    case SM_CXMAXTRACK:
        return ScreenGeometry(false).width() + 12;
    case SM_CYMAXTRACK:
        return ScreenGeometry(false).height() + 12;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kScroll;
    case SM_CYCAPTION:
        return kCaption + 1;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return kMenu + 1;
    case SM_CXSIZE:
        return kCaptionButton;
    case SM_CYSIZE:
        return kCaption;
    case SM_CYSMCAPTION:
        return kSmCaption + 1;
    case SM_CXSMSIZE:
        return kSmCaptionButton;
    case SM_CYSMSIZE:
        return kSmCaption;
    case SM_CXMENUSIZE:
        return kMenuButton;
    case SM_CYMENUSIZE:
        return kMenu;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINIMIZED:
        return 24;
    case SM_CXMINSPACING:
        return 160;
    case SM_CYMINSPACING:
        return 24;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    // An unknown index yields 0, which a caller cannot tell from a metric that really is 0.
    default:
        return 0;
    }
}

// The getters write through pvParam and return FALSE when it is null. The two setters take their
// value from uiParam and do not touch pvParam; winIni matters to them alone.
BOOL SystemParametersInfo(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni)
{
    switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
        auto* metrics = static_cast<NONCLIENTMETRICS*>(pvParam);
        if (!metrics)
            return FALSE;
        const UINT size = metrics->cbSize;
        // Callers built against a record without iPaddedBorderWidth pass a shorter cbSize. Two
        // such sizes are accepted besides the full one; anything else is refused before a byte is
        // written.
        const bool withoutPadding =
            size == NONCLIENTMETRICS_PLATFORM_SIZE_NO_PADDING || size == NONCLIENTMETRICS_SIZE_NO_PADDING;
        if (!withoutPadding && size != sizeof(NONCLIENTMETRICS))
            return FALSE;
        // uiParam may be left at 0, but if given it must agree with cbSize.
        if (uiParam != 0 && uiParam != size)
            return FALSE;
        // The whole record is filled locally and then copied up to the accepted length. The copy
        // also covers cbSize, so the caller's own value has to be put back into it here.
        NONCLIENTMETRICS filled{};
        filled.cbSize = size;
        filled.iBorderWidth = kBorder;
        filled.iScrollWidth = kScroll;
        filled.iScrollHeight = kScroll;
        filled.iCaptionWidth = kCaptionButton;
        filled.iCaptionHeight = kCaption;
        filled.lfCaptionFont = UiFont(FW_BOLD);
        filled.iSmCaptionWidth = kSmCaptionButton;
        filled.iSmCaptionHeight = kSmCaption;
        filled.lfSmCaptionFont = UiFont(FW_BOLD);
        filled.iMenuWidth = kMenuButton;
        filled.iMenuHeight = kMenu;
        filled.lfMenuFont = UiFont(FW_NORMAL);
        filled.lfStatusFont = UiFont(FW_NORMAL);
        filled.lfMessageFont = UiFont(FW_NORMAL);
        filled.iPaddedBorderWidth = 0;
        // Never write past what the caller declared: the record without padding stops before it.
        std::memcpy(metrics, &filled, withoutPadding ? NONCLIENTMETRICS_SIZE_NO_PADDING : sizeof filled);
        return TRUE;
    }
    case SPI_GETICONMETRICS: {
        auto* metrics = static_cast<ICONMETRICS*>(pvParam);
        // Only the exact record size is accepted here, and the fields are written in place, which
        // leaves cbSize as it was.
        if (!metrics || metrics->cbSize != sizeof(ICONMETRICS))
            return FALSE;
        metrics->iHorzSpacing = 75;
        metrics->iVertSpacing = 75;
        metrics->iTitleWrap = TRUE;
        metrics->lfFont = UiFont(FW_NORMAL);
        return TRUE;
    }
    case SPI_GETWORKAREA: {
        const QRect area = ScreenGeometry(true);
        // QRect's right() and bottom() name the last pixel inside, while RECT ends one past it: a
        // width of 1024 from 0 has right() 1023 and is reported as 1024.
        return Put(pvParam, RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    }
    case SPI_GETWHEELSCROLLLINES:
        return Put<UINT>(pvParam, g_wheelScrollLines.load());
    case SPI_GETWHEELSCROLLCHARS:
        return Put<UINT>(pvParam, g_wheelScrollChars.load());
    case SPI_SETWHEELSCROLLLINES:
        // Stored unchecked, 0 included, and before Changed so that notified windows read the new
        // value.
        g_wheelScrollLines = uiParam;
        return Changed(action, winIni);
    case SPI_SETWHEELSCROLLCHARS:
        g_wheelScrollChars = uiParam;
        return Changed(action, winIni);
    case SPI_GETBORDER:
        return Put<int>(pvParam, kBorder);
    case SPI_GETMENUSHOWDELAY:
    case SPI_GETMOUSEHOVERTIME:
        return Put<UINT>(pvParam, 400);
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
        return Put<UINT>(pvParam, 4);
    case SPI_GETKEYBOARDDELAY:
        return Put<int>(pvParam, 1);
    case SPI_GETKEYBOARDSPEED:
        return Put<DWORD>(pvParam, 31);
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
        return Put<UINT>(pvParam, 1);
    case SPI_GETBEEP:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETKEYBOARDCUES:
    case SPI_GETICONTITLEWRAP:
        // Writes a whole BOOL, so the caller's variable must be a BOOL and not a one-byte bool.
        return Put<BOOL>(pvParam, TRUE);
    case SPI_GETMENUDROPALIGNMENT:
    case SPI_GETSCREENREADER:
    case SPI_GETKEYBOARDPREF:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETHOTTRACKING:
    case SPI_GETMENUFADE:
    case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE:
    case SPI_GETCURSORSHADOW:
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
    case SPI_GETSHOWIMEUI:
        return Put<BOOL>(pvParam, FALSE);
    default:
        return FALSE;
    }
}
