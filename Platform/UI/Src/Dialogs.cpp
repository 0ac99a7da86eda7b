/*
 * Shows standard modal dialogs and returns the user's answer. GetFrontWindow supplies the parent
 * and sets the library up, which has to happen before a dialog object is constructed. The dialogs
 * then go through Run, which applies the skin's font and the title and blocks in the dialog's own
 * event loop until it closes.
 */
#include "velaui/Dialogs.h"

#include "Application.h"
#include "Style.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace velaui::dialogs {
namespace {

using detail::ToQString;

constexpr QSize kFileDialogSize(720, 460);
constexpr int kInputWidth = 300;

QWidget* GetFrontWindow()
{
    detail::RequireApplication();
    // Null when no modal window is open; the dialog then has no parent.
    return QApplication::activeModalWidget();
}

int Run(QDialog& ioDialog, velacore::UTF16View inTitle)
{
    // Closing the dialog must not count as closing the last window, which could quit a host's
    // application.
    ioDialog.setAttribute(Qt::WA_QuitOnClose, false);
    ioDialog.setFont(detail::GetSkinFont());
    ioDialog.setWindowTitle(ToQString(inTitle));
    return ioDialog.exec();
}

int RunMessageBox(QMessageBox& ioBox, velacore::UTF16View inTitle, velacore::UTF16View inText)
{
    ioBox.setTextFormat(Qt::PlainText); // A file name in the text is no markup.
    ioBox.setText(ToQString(inText));
    return Run(ioBox, inTitle);
}

} // namespace

MessageboxAnswer Messagebox(velacore::UTF16View inTitle, velacore::UTF16View inText)
{
    QMessageBox box(QMessageBox::Warning, {}, {}, QMessageBox::Yes | QMessageBox::No, GetFrontWindow());
    box.setDefaultButton(QMessageBox::No);
    // For a message box, exec returns the standard button that was pressed. Escape counts as No,
    // the only button with a rejecting role.
    return RunMessageBox(box, inTitle, inText) == QMessageBox::Yes ? MessageboxAnswer::Yes : MessageboxAnswer::No;
}

void SimpleErrorMessageBox(velacore::UTF16View inTitle, velacore::UTF16View inText)
{
    QMessageBox box(QMessageBox::Critical, {}, {}, QMessageBox::Ok, GetFrontWindow());
    RunMessageBox(box, inTitle, inText);
}

std::optional<velacore::UTF16String> SimpleInputBox(velacore::UTF16View inTitle, velacore::UTF16View inLabel,
                                                    int inMaxLength)
{
    QInputDialog box(GetFrontWindow());
    box.setLabelText(ToQString(inLabel));
    box.setInputMode(QInputDialog::TextInput); // Makes the edit.
    auto* edit = box.findChild<QLineEdit*>();
    edit->setMaxLength(inMaxLength);
    edit->setMinimumWidth(kInputWidth);

    // Cancelling gives no value, while accepting an empty line gives an empty string.
    if (Run(box, inTitle) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue().toStdU16String();
}

FileDialogResult OS_FileOpenDialog::RunModal()
{
    QStringList filters;
    // The description "Images" with the extension "png" becomes "Images (*.png)". Both go into one
    // arg call, so a "%2" inside the description is not replaced.
    for (const FileDialogFilterInfo& filter : mFilters)
        filters.append(QString("%1 (*.%2)").arg(ToQString(filter.mDescription), ToQString(filter.mExtension)));

    QFileDialog dialog(GetFrontWindow());
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.resize(kFileDialogSize);

    // On this path mFile keeps its earlier value.
    if (Run(dialog, mTitle) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FileDialogResult::Cancelled;
    mFile = dialog.selectedFiles().constFirst().toStdU16String();
    return FileDialogResult::Chosen;
}

} // namespace velaui::dialogs
