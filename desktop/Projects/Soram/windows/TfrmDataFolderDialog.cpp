#include "TfrmDataFolderDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "Utils.h"

namespace {

// aPath itself when it is a folder, else the nearest folder above it that exists.
QString ExistingFolder(const QString& aPath) {
    QString folder = QDir::cleanPath(QDir(aPath).absolutePath());
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder) return QDir::homePath();
        folder = parent;
    }
    return folder;
}

}  // namespace

TfrmDataFolderDialog::TfrmDataFolderDialog(QWidget* aParent, const QString& aStartFolder)
    : QFileDialog(aParent, QStringLiteral("Select the Soram folder"),
                  ExistingFolder(aStartFolder)) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    // Qt's own dialog on every desktop, so that a typed new folder behaves the same.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog's own check disables its button for a folder that does not exist; a new
    // folder whose place exists may be chosen (after the dialog's check, which runs first).
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &TfrmDataFolderDialog::AllowNewFolder);
}

QString TfrmDataFolderDialog::Choose(const QString& aStartFolder) {
    TfrmDataFolderDialog dialog(nullptr, aStartFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

QPushButton* TfrmDataFolderDialog::ChooseButton() const {
    const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
}

void TfrmDataFolderDialog::AllowNewFolder() {
    QPushButton* choose = ChooseButton();
    const QStringList chosen = selectedFiles();
    if (!choose || chosen.isEmpty()) return;
    const QFileInfo folder(chosen.first());
    if (!folder.exists() && QFileInfo(ExistingFolder(folder.absoluteFilePath())).isWritable())
        choose->setEnabled(true);
}

void TfrmDataFolderDialog::accept() {
    // A typed folder that does not exist yet is made here; the dialog itself would refuse
    // it as not found.
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty()) {
        const QString folder = chosen.first();
        if (!QFileInfo::exists(folder) && !QDir().mkpath(folder)) {
            ErrorMes(QStringLiteral("The folder \"%1\" could not be created.")
                         .arg(QDir::toNativeSeparators(folder)));
            return;
        }
    }
    QFileDialog::accept();
}
