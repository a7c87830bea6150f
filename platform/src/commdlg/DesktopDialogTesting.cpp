// Tests' view of the desktop's own dialogs while they are shown.
#include <platform/dialogtesting.h>
#include <platform/paths.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

namespace {

// Finds the first visible file or colour dialog among the top-level widgets; other dialogs are
// passed over. The caller has to run while the dialog is open, for example from a message or timer
// handled in the dialog's own wait.
QDialog* ShownDialog()
{
    // Widgets exist only under a QApplication; with no application, or one without widgets, there
    // is nothing to look through.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto* f = qobject_cast<QFileDialog*>(w))
            return f;
        if (auto* c = qobject_cast<QColorDialog*>(w))
            return c;
    }
    return nullptr;
}

COLORREF FromQt(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace

namespace platform::testing {

// Reads the live dialog rather than the request it was made from, so a test sees what the settings
// became in Qt.
ShownDesktopDialog DescribeShownDesktopDialog()
{
    ShownDesktopDialog d;
    QDialog* dialog = ShownDialog();
    if (!dialog)
        return d;
    d.shown = true;
    d.title = dialog->windowTitle().toStdWString();
    if (auto* f = qobject_cast<QFileDialog*>(dialog)) {
        d.file = true;
        for (const QString& filter : f->nameFilters())
            d.filters.push_back(filter.toStdWString());
        d.selectedFilter = f->selectedNameFilter().toStdWString();
        d.folder = platform::WidePath(f->directory().absolutePath().toStdString());
        d.defaultExtension = f->defaultSuffix().toStdWString();
        // Qt's option is the negative one, hence the inversion.
        d.asksBeforeReplacing = !f->testOption(QFileDialog::DontConfirmOverwrite);
        d.fileMustExist = f->fileMode() == QFileDialog::ExistingFile;
    } else if (auto* c = qobject_cast<QColorDialog*>(dialog)) {
        d.color = FromQt(c->currentColor());
        // Custom colours belong to the process, not to the dialog, so they are read from the
        // class.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            d.customColors.push_back(FromQt(QColorDialog::customColor(i)));
    }
    return d;
}

// True means that a dialog was found and told the answer, not that it has closed. The path counts
// only for a file dialog and the colour only for a colour dialog; a cancel uses neither.
bool AnswerShownDesktopDialog(bool ok, const std::wstring& path, COLORREF color)
{
    QDialog* dialog = ShownDialog();
    if (!dialog)
        return false;
    if (!ok) {
        dialog->reject();
        return true;
    }
    if (auto* f = qobject_cast<QFileDialog*>(dialog)) {
        // The dialog leaves the name field alone while it has the focus, as if the user were typing.
        if (QWidget* focus = f->focusWidget())
            focus->clearFocus();
        f->selectFile(QString::fromStdString(platform::NativePath(path)));
    } else if (auto* c = qobject_cast<QColorDialog*>(dialog))
        c->setCurrentColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    // Called through QDialog, where accept is public; being virtual, it still runs the file
    // dialog's own checks, which may keep it open.
    dialog->accept();
    return true;
}

} // namespace platform::testing
