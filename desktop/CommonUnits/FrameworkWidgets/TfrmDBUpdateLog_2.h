#pragma once
// Log window of a database upgrade: one line per step, and a button that lets the
// user go on once the upgrade has ended.

#include <QDialog>
#include <QString>

#include "TfrmDBUpdate_Unit.h"

class QPlainTextEdit;
class QPushButton;

class TfrmDBUpdateLog : public QDialog, public TDBUpdateLog {
    Q_OBJECT

  public:
    explicit TfrmDBUpdateLog(QWidget* aParent = nullptr);

    void SetApplicationTitle(const QString& aApplicationTitle) override;
    void AddLine(int aTargetDBVersion, int aCurrentDBVersion, bool aUpdateFinished,
                 const QString& aCaption) override;
    void AddText(const QString& aLine) override;
    // Hides the window, enables the button and waits until the user presses it.
    void ShowFinished() override;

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

// The schema check's dialogs in the program: message boxes and the log window above.
class TQtDBUpdateDialogs : public TDBUpdateDialogs {
  public:
    TModalResult MessageDlg(const QString& aMessage, TMsgDlgType aType, int aButtons) override;
    std::unique_ptr<TDBUpdateLog> CreateLog() override;
};
