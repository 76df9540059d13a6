// The schema-version check: version 3 opens, 1 and 2 are too low, above 3 too high, and
// below 1 the upgrade ends without reaching 3.

#include <QPlainTextEdit>
#include <QPushButton>

#include "DataModelFixture.h"
#include "TfrmDBUpdateLog_2.h"
#include "TfrmDBUpdate_Unit.h"

namespace {

// The log window without its modal wait: it records what the user would see.
class RecordingLog : public TfrmDBUpdateLog {
  public:
    // The two pointers must outlive the window. The results are written outside it because the
    // check owns the window, which is gone by the time a test looks at them.
    explicit RecordingLog(QStringList* aLines, bool* aButtonEnabled)
        : FLines(aLines), FButtonEnabled(aButtonEnabled) {}

  protected:
    // Copies the lines and the state of the button at the moment the user would start to wait,
    // then returns at once so that the test does not hang.
    void ExecModal() override {
        *FLines = Lines();
        *FButtonEnabled = btnClose()->isEnabled();
    }

  private:
    QStringList* FLines;
    bool* FButtonEnabled;
};

// One message as it was asked for; buttons is an int because it holds a combination of button
// flags.
struct Dialog {
    QString message;
    TMsgDlgType type;
    int buttons;
};

// Takes the place of the user: it keeps every message in order and replies with answer. The log it
// creates writes into this object's own members, so the object has to live longer than the log.
class ScriptedDialogs : public TDBUpdateDialogs {
  public:
    TModalResult MessageDlg(const QString& aMessage, TMsgDlgType aType, int aButtons) override {
        shown.append({aMessage, aType, aButtons});
        return answer;
    }
    std::unique_ptr<TDBUpdateLog> CreateLog() override {
        logCreated = true;
        return std::make_unique<RecordingLog>(&logLines, &buttonEnabled);
    }
    // The default agrees to an upgrade; a test that wants to refuse one sets mrCancel before
    // connecting.
    TModalResult answer = mrOk;
    QList<Dialog> shown;
    bool logCreated = false;
    QStringList logLines;
    bool buttonEnabled = false;
};

// The blank at the end is part of the title. It gives the doubled blank in "Soram 3.3.2  database"
// and the gap before the dots in the window title.
const QString cTitle = QStringLiteral("Soram 3.3.2 ");

class SchemaCheckTest : public DataModelTest {
  protected:
    // The check runs while the connection is being made, so the fixture must not connect before a
    // test has set the version and the hook.
    bool ConnectInSetUp() const override { return false; }
    void SetUp() override {
        DataModelTest::SetUp();
        dialogs = std::make_shared<ScriptedDialogs>();
        check = std::make_unique<TfrmDBUpdate>(dialogs);
        check->SetApplicationTitle(cTitle);
        check->SetDataBaseName(QStringLiteral("Soram.mdb"));
    }
    // Connects with the check as the connection's hook, as the start-up does.
    bool OpenWithVersion(int aVersion, bool aForce = false) {
        // The version is stored first, then the hook is set, then the connection is made; in any
        // other order the check would miss this version or not run at all. The result tells
        // whether the database was left open.
        Sql(QStringLiteral("update SYSDBINFO set DBVERSION=%1").arg(aVersion));
        DB()->SetDBUpdater([this](TQORDatabase* aDB, int aVersion, bool aForceUpdates) {
            return check->UpdateDB(aDB, aVersion, aForceUpdates);
        });
        Connect(aForce);
        // The hook holds a pointer to this fixture, so it is taken away as soon as the connection
        // attempt is over.
        DB()->SetDBUpdater(nullptr);
        return DB()->Connected();
    }
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TfrmDBUpdate> check;
};

TEST_F(SchemaCheckTest, VersionThreeOpensWithoutADialog) {
    EXPECT_TRUE(OpenWithVersion(3));
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_FALSE(dialogs->logCreated);
}

TEST_F(SchemaCheckTest, VersionsOneTwoAndFourAreRefused) {
    // Versions 1 and 2 are both too low but get different advice: another data directory for 1,
    // removing the old database for 2. Version 4 comes as a confirmation, yet it offers only OK
    // like the others.
    const struct {
        int version;
        TMsgDlgType type;
        QString message;
    } cases[] = {
        {1, mtError,
         QStringLiteral("The Soram database with version 1 is too low for this application, please "
                        "reinstall this version of Soram 3.3.2 \n\rAnd select a different data "
                        "directory then Soram 1.1.1 is using")},
        {2, mtError,
         QStringLiteral("The Soram database with version 2 is too low for this application, please "
                        "reinstall this version of Soram 3.3.2 \n\rAnd remove this existing "
                        "database: Soram.mdb")},
        {4, mtConfirmation,
         QStringLiteral(
             "The Soram 3.3.2  database with version 4 is too high for this application, "
             "try to use a newer version of this application and try again.")},
    };
    for (const auto& c : cases) {
        // The list keeps growing over the loop, so it is emptied to let each case count its own
        // single message.
        dialogs->shown.clear();
        EXPECT_FALSE(OpenWithVersion(c.version)) << c.version;
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown[0].message, c.message);
        EXPECT_EQ(dialogs->shown[0].type, c.type);
        EXPECT_EQ(dialogs->shown[0].buttons, int(mbOK));
        EXPECT_FALSE(dialogs->logCreated);
    }
}

// The whole message of a forced update; without force, a warning and a question follow it.
const QString cNeedsUpdate =
    QStringLiteral("The Soram 3.3.2  database with version 0 needs updating to version 3.");

TEST_F(SchemaCheckTest, VersionZeroCancelledEndsWithoutLog) {
    dialogs->answer = mrCancel;
    EXPECT_FALSE(OpenWithVersion(0));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message,
              cNeedsUpdate +
                  QStringLiteral("\rPerforming this update could invalidate all output !\r\rDo you "
                                 "want to continue updating this database ?"));
    EXPECT_EQ(dialogs->shown[0].type, mtConfirmation);
    EXPECT_EQ(dialogs->shown[0].buttons, mbOK | mbCancel);
    EXPECT_FALSE(dialogs->logCreated);
}

TEST_F(SchemaCheckTest, VersionZeroUpgradeCannotComplete) {
    // Without force the dialog asks and the default answer agrees; with force it only informs.
    // Both ways end at the same error line in the log and leave the database closed.
    for (bool force : {false, true}) {
        dialogs->shown.clear();
        dialogs->logLines.clear();
        EXPECT_FALSE(OpenWithVersion(0, force));
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown[0].type, force ? mtInformation : mtConfirmation);
        if (force) {
            EXPECT_EQ(dialogs->shown[0].message, cNeedsUpdate);
        }
        EXPECT_EQ(
            dialogs->logLines,
            QStringList{QStringLiteral("INTERNAL ERROR: the database upgrade is not complete")});
        // The window refuses to close while its button is disabled, so a disabled button here
        // would leave the user stuck.
        EXPECT_TRUE(dialogs->buttonEnabled);
        // No step ran: the version is unchanged.
        EXPECT_EQ(Sql(QStringLiteral("select DBVERSION from SYSDBINFO")), QStringLiteral("0"));
    }
}

TEST(DBUpdateLog, LinesCaptionAndClosing) {
    TfrmDBUpdateLog log;
    log.SetApplicationTitle(cTitle);
    EXPECT_EQ(log.windowTitle(), QStringLiteral("Database update log for Soram 3.3.2 ..."));
    // With false the line announces a start and shows the text. With true the two numbers decide:
    // 2 and 2 give the finished line, 3 and 2 the line that version 3 was not reached.
    log.AddLine(2, 1, false, QStringLiteral("Lock example projects"));
    EXPECT_TRUE(log.isVisible());
    log.AddLine(2, 2, true, QStringLiteral("Lock example projects"));
    log.AddLine(3, 2, true, QStringLiteral("Update project 3"));
    EXPECT_EQ(log.Lines(),
              (QStringList{QStringLiteral("Starting database upgrade to version 2 (Lock example "
                                          "projects)..."),
                           QStringLiteral("Finished database upgrade to version 2"),
                           QStringLiteral("This database could not be upgraded to version 3")}));
    // The window refuses to close until the button is enabled.
    EXPECT_FALSE(log.close());
    log.btnClose()->setEnabled(true);
    EXPECT_TRUE(log.close());
}

}  // namespace
