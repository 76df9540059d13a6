#pragma once
// The schema-version check that the connection runs right after opening: version 3
// opens, older and newer versions are refused, and a version below 1 is offered an
// upgrade through the steps below (none of which starts there).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "QORDialogs.h"

class TQORDatabase;

inline constexpr int cRequiredDBVersion = 3;

// The log of one upgrade, as its window shows it (the window is in the widgets library).
class TDBUpdateLog {
  public:
    virtual ~TDBUpdateLog() = default;
    virtual void SetApplicationTitle(const QString& aApplicationTitle) = 0;
    // "Starting ..." while the step runs, then "Finished ..." or "could not be upgraded".
    virtual void AddLine(int aTargetDBVersion, int aCurrentDBVersion, bool aUpdateFinished,
                         const QString& aCaption) = 0;
    // A line of its own (the closing verdict of the upgrade).
    virtual void AddText(const QString& aLine) = 0;
    // Lets the user go on once the upgrade has ended, and waits until the user does.
    virtual void ShowFinished() = 0;
};

// The dialogs of the check. The program shows message boxes; tests answer them.
class TDBUpdateDialogs {
  public:
    virtual ~TDBUpdateDialogs() = default;
    // aButtons is a combination of TMsgDlgBtn; the answer is the button chosen.
    virtual TModalResult MessageDlg(const QString& aMessage, TMsgDlgType aType, int aButtons) = 0;
    // A new log for one upgrade.
    virtual std::unique_ptr<TDBUpdateLog> CreateLog() = 0;
};

struct TDBUpdateStep {
    int FromVersion;
    int ToVersion;
    QString Caption;
    QStringList Script;
};

class TfrmDBUpdate {
  public:
    // The program hands in its windows (TQtDBUpdateDialogs), a test its scripted answers.
    explicit TfrmDBUpdate(std::shared_ptr<TDBUpdateDialogs> aDialogs);
    ~TfrmDBUpdate();

    // The connection's hook: true lets it stay open.
    bool UpdateDB(TQORDatabase* aDB, int aCurrentDBVersion, bool aForceUpdates);
    void SetDataBaseName(const QString& aValue) { FDataBaseName = aValue; }
    void SetApplicationTitle(const QString& aValue) { FApplicationTitle = aValue; }
    const QString& DataBaseName() const { return FDataBaseName; }
    const QString& ApplicationTitle() const { return FApplicationTitle; }
    const QList<TDBUpdateStep>& Steps() const { return FSteps; }

  private:
    bool RunUpdate(TQORDatabase* aDB, int aCurrentDBVersion);

    std::shared_ptr<TDBUpdateDialogs> FDialogs;
    QString FApplicationTitle;
    QString FDataBaseName;
    QList<TDBUpdateStep> FSteps;
};
