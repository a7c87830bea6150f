// The colour dialog: the desktop's own, or a test's script in its place. The custom colours go in and,
// when the user chooses OK, come back out.
#include "DesktopDialog.h"

#include "../dialogs/DialogScripts.h"

#include <platform/application.h>
#include <platform/commdlg.h>

#include <QColor>
#include <QColorDialog>

#include <algorithm>
#include <vector>

using platform::testing::ColorDialogAnswer;
using platform::testing::ColorDialogRequest;

namespace {

constexpr int kCustomColors = 16;

QColor ToQt(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQt(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

ColorDialogAnswer AskDesktop(const ColorDialogRequest& rq)
{
    ColorDialogAnswer answer;
    if (!platform::EnsureApplication()) {
        platform::commdlg::SetError(CDERR_DIALOGFAILURE);
        return answer;
    }
    // Qt keeps one set of custom colours for the process; it shows the caller's.
    int n = std::min<int>(kCustomColors, QColorDialog::customCount());
    for (int i = 0; i < n && i < static_cast<int>(rq.customColors.size()); ++i)
        QColorDialog::setCustomColor(i, ToQt(rq.customColors[static_cast<size_t>(i)]));
    QColorDialog dialog;
    // Without an initial colour the dialog starts on black.
    dialog.setCurrentColor(ToQt((rq.flags & CC_RGBINIT) ? rq.initial : RGB(0, 0, 0)));
    if (platform::commdlg::RunDesktopDialog(dialog, rq.owner) != QDialog::Accepted)
        return answer;
    answer.ok = true;
    answer.color = FromQt(dialog.selectedColor());
    for (int i = 0; i < n; ++i)
        answer.customColors.push_back(FromQt(QColorDialog::customColor(i)));
    return answer;
}

} // namespace

BOOL ChooseColor(LPCHOOSECOLOR cc)
{
    platform::commdlg::SetError(0);
    if (!cc || cc->lStructSize != sizeof(CHOOSECOLOR)) {
        platform::commdlg::SetError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    ColorDialogRequest rq;
    rq.initial = cc->rgbResult;
    rq.flags = cc->Flags;
    if (cc->lpCustColors)
        rq.customColors.assign(cc->lpCustColors, cc->lpCustColors + kCustomColors);
    platform::commdlg::OwnerDisabled disabled(cc->hwndOwner);
    rq.owner = disabled.Owner();
    platform::dialogs::ColorDialogScript script = platform::dialogs::TakeColorDialogScript();
    ColorDialogAnswer answer = script ? script(rq) : AskDesktop(rq);
    if (!answer.ok)
        return FALSE;
    cc->rgbResult = answer.color & 0x00FFFFFF;
    if (cc->lpCustColors) {
        size_t n = std::min<size_t>(kCustomColors, answer.customColors.size());
        std::copy(answer.customColors.begin(), answer.customColors.begin() + static_cast<std::ptrdiff_t>(n),
                  cc->lpCustColors);
    }
    return TRUE;
}
