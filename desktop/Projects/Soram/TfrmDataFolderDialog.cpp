#include "TfrmDataFolderDialog.h"

#include <QDir>
#include <QFileInfo>

#include "Utils.h"

TfrmDataFolderDialog::TfrmDataFolderDialog(QWidget* aParent, const QString& aStartFolder)
    : QFileDialog(aParent, QStringLiteral("Select the Soram folder"), aStartFolder) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    // Qt's own dialog on every desktop, so that a typed new folder behaves the same.
    setOption(QFileDialog::DontUseNativeDialog, true);
}

QString TfrmDataFolderDialog::Choose(const QString& aStartFolder) {
    TfrmDataFolderDialog dialog(nullptr, aStartFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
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
