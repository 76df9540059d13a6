#pragma once
// Log window of a database upgrade: one line per step, and a button that lets the
// user go on once the upgrade has ended.

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

class TfrmDBUpdateLog : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmDBUpdateLog(QWidget* aParent = nullptr);

    void SetApplicationTitle(const QString& aApplicationTitle);
    // "Starting ..." while the step runs, then "Finished ..." or "could not be upgraded".
    void AddLine(int aTargetDBVersion, int aCurrentDBVersion, bool aUpdateFinished,
                 const QString& aCaption);
    // A line of its own (the closing verdict of the upgrade).
    void AddText(const QString& aLine);
    // Hides the window, enables the button and waits until the user presses it.
    void ShowFinished();

    QStringList Lines() const;
    QPushButton* btnClose() const { return FbtnClose; }
    QPlainTextEdit* MemoLog() const { return FMemoLog; }

  protected:
    // The modal wait; tests replace it so that nobody has to press the button.
    virtual void ExecModal();
    void closeEvent(QCloseEvent* aEvent) override;
    void reject() override;

  private:
    void Append(const QString& aLine);

    QPlainTextEdit* FMemoLog;
    QPushButton* FbtnClose;
};
