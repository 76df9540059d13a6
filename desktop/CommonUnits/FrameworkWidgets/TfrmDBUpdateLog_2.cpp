/*
 * Shows the progress of a database upgrade line by line while the upgrade is still running.
 * AddLine and AddText both end in Append, which handles pending events so that the window gets
 * painted between the steps. The enabled state of FbtnClose doubles as the mark that the upgrade
 * has ended: closeEvent and reject refuse to close the window until ShowFinished has set it.
 * ShowFinished therefore comes last, and it blocks until the user closes the window.
 */
#include "TfrmDBUpdateLog_2.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDBUpdateLog::TfrmDBUpdateLog(QWidget* aParent) : QDialog(aParent) {
    // A fixed dialog border: no resizing, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    FMemoLog = new QPlainTextEdit(this);
    FMemoLog->setReadOnly(true);
    FMemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FbtnClose = new QPushButton(QStringLiteral("Continue opening this database"), this);
    FbtnClose->setEnabled(false);
    connect(FbtnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FMemoLog, 1);
    layout->addWidget(FbtnClose);
    resize(520, 300);
}

void TfrmDBUpdateLog::SetApplicationTitle(const QString& aApplicationTitle) {
    setWindowTitle(QStringLiteral("Database update log for %1...").arg(aApplicationTitle));
}

// The versions are compared only for a finished step: target 12 with current 12 reports success,
// target 12 with current 11 reports failure. aCaption appears only in the starting line.
void TfrmDBUpdateLog::AddLine(int aTargetDBVersion, int aCurrentDBVersion, bool aUpdateFinished,
                              const QString& aCaption) {
    QString line;
    if (!aUpdateFinished) {
        // The caption is filled in last, so a "%1" inside it is not taken for a place marker.
        line = QStringLiteral("Starting database upgrade to version %1 (%2)...")
                   .arg(aTargetDBVersion)
                   .arg(aCaption);
    } else if (aTargetDBVersion == aCurrentDBVersion) {
        line = QStringLiteral("Finished database upgrade to version %1").arg(aTargetDBVersion);
    } else {
        line = QStringLiteral("This database could not be upgraded to version %1")
                   .arg(aTargetDBVersion);
    }
    Append(line);
}

void TfrmDBUpdateLog::AddText(const QString& aLine) {
    Append(aLine);
}

void TfrmDBUpdateLog::Append(const QString& aLine) {
    FMemoLog->appendPlainText(aLine);
    // The window appears with its first line and shows every line at once.
    if (FMemoLog->document()->blockCount() == 1) show();
    // Clicks and close requests are handled here too, in the middle of the upgrade, which is why
    // closing has to be refused until the end.
    QCoreApplication::processEvents();
}

QStringList TfrmDBUpdateLog::Lines() const {
    QString text = FMemoLog->toPlainText();
    // Splitting an empty text would give a list with one empty line instead of no lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TfrmDBUpdateLog::ShowFinished() {
    // exec() makes the window modal, and Qt applies a change of modality only when a window is
    // shown anew, so it is hidden first.
    hide();
    FbtnClose->setEnabled(true);
    ExecModal();
}

void TfrmDBUpdateLog::ExecModal() {
    exec();
}

void TfrmDBUpdateLog::closeEvent(QCloseEvent* aEvent) {
    if (FbtnClose->isEnabled()) {
        aEvent->accept();
    } else {
        aEvent->ignore();
    }
}

void TfrmDBUpdateLog::reject() {
    // Escape closes the window only once the upgrade has ended.
    if (FbtnClose->isEnabled()) QDialog::reject();
}

TModalResult TQtDBUpdateDialogs::MessageDlg(const QString& aMessage, TMsgDlgType aType,
                                            int aButtons) {
    // The leading "::" picks the free function; without it this method would call itself without
    // end.
    return ::MessageDlg(aMessage, aType, aButtons);
}

std::unique_ptr<TDBUpdateLog> TQtDBUpdateDialogs::CreateLog() {
    return std::make_unique<TfrmDBUpdateLog>();
}
