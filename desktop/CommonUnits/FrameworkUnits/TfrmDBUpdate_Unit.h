#pragma once
// The schema-version check that the connection runs right after opening: version 3
// opens, older and newer versions are refused, and a version below 1 is offered an
// upgrade through the steps below (none of which starts there).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TQORDatabase;
class TfrmDBUpdateLog;

inline constexpr int cRequiredDBVersion = 3;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum TMsgDlgBtn { mbOK = 1, mbCancel = 2 };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// The dialogs of the check. The program shows message boxes; tests answer them.
class TDBUpdateDialogs {
  public:
    virtual ~TDBUpdateDialogs() = default;
    // aButtons is a combination of TMsgDlgBtn; the answer is the button chosen.
    virtual TModalResult MessageDlg(const QString& aMessage, TMsgDlgType aType, int aButtons) = 0;
    // A new log window for one upgrade.
    virtual std::unique_ptr<TfrmDBUpdateLog> CreateLog() = 0;
};

// Qt message boxes and the real log window.
class TQtDBUpdateDialogs : public TDBUpdateDialogs {
  public:
    TModalResult MessageDlg(const QString& aMessage, TMsgDlgType aType, int aButtons) override;
    std::unique_ptr<TfrmDBUpdateLog> CreateLog() override;
};

struct TDBUpdateStep {
    int FromVersion;
    int ToVersion;
    QString Caption;
    QStringList Script;
};

class TfrmDBUpdate {
  public:
    // Without dialogs the Qt ones are used.
    explicit TfrmDBUpdate(std::shared_ptr<TDBUpdateDialogs> aDialogs = nullptr);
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
