// The first start's folder dialog: a typed folder that does not exist yet is made.
#include "TfrmDataFolderDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "QORDialogs.h"

namespace {

class DataFolderDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FStart.isValid());
        SetMessageDlgHandler([this](const QString& aText, TMsgDlgType, int) {
            FShown << aText;
            return mrOk;
        });
    }
    void TearDown() override { SetMessageDlgHandler(nullptr); }
    // An empty plain file of that name in the start folder.
    bool MakeFile(const QString& aName) {
        QFile file(FStart.path() + QLatin1Char('/') + aName);
        return file.open(QIODevice::WriteOnly);
    }
    // Types aName into the dialog's name field and presses Enter; the folder it answers.
    QString TypeAndChoose(const QString& aName, bool& aAccepted,
                          QFileDialog::AcceptMode aMode = QFileDialog::AcceptOpen) {
        TfrmDataFolderDialog dialog(nullptr, FStart.path());
        dialog.setAcceptMode(aMode);
        dialog.show();
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (!name) return QString();
        name->setFocus();
        QTest::keyClicks(name, aName);
        FChooseFound = dialog.ChooseButton() != nullptr;
        FChooseEnabled = FChooseFound && dialog.ChooseButton()->isEnabled();
        QTest::keyClick(name, Qt::Key_Return);
        aAccepted = dialog.result() == QDialog::Accepted;
        return dialog.selectedFiles().value(0);
    }

    QTemporaryDir FStart;
    QStringList FShown;
    bool FChooseFound = false;
    bool FChooseEnabled = false;
};

TEST_F(DataFolderDialog, ATypedNewFolderIsMade) {
    bool accepted = false;
    const QString chosen = TypeAndChoose(QStringLiteral("Soram data"), accepted);
    EXPECT_TRUE(FChooseEnabled);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(chosen, FStart.path() + QStringLiteral("/Soram data"));
    EXPECT_TRUE(QFileInfo(FStart.path() + QStringLiteral("/Soram data")).isDir());
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join(QLatin1Char('|')).toStdString();
}

TEST_F(DataFolderDialog, AnExistingFolderIsTakenAsItIs) {
    ASSERT_TRUE(QDir(FStart.path()).mkdir(QStringLiteral("kept")));
    bool accepted = false;
    const QString chosen = TypeAndChoose(QStringLiteral("kept"), accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(chosen, FStart.path() + QStringLiteral("/kept"));
    EXPECT_TRUE(FShown.isEmpty());
}

// A fresh home folder may have no documents folder yet: the dialog opens above it.
TEST_F(DataFolderDialog, AMissingStartFolderOpensTheNearestFolderAboveIt) {
    TfrmDataFolderDialog dialog(nullptr, FStart.path() + QStringLiteral("/Documents/"));
    EXPECT_EQ(dialog.directory().absolutePath(), FStart.path());
}

TEST_F(DataFolderDialog, AFolderThatCannotBeMadeIsSaidAndTheDialogStays) {
    // A file stands where the folder's parent should be.
    ASSERT_TRUE(MakeFile(QStringLiteral("plain")));
    bool accepted = true;
    TypeAndChoose(QStringLiteral("plain/data"), accepted);
    EXPECT_FALSE(accepted);
    // Accepted all the same (the dialog's button may refuse it first): the user is told.
    TfrmDataFolderDialog dialog(nullptr, FStart.path());
    dialog.show();
    dialog.selectFile(FStart.path() + QStringLiteral("/plain/data"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(FShown.size(), 1);
    EXPECT_EQ(
        FShown.first(),
        QStringLiteral("The folder \"%1/plain/data\" could not be created.").arg(FStart.path()));
}

// A plain file of that name is no folder: the dialog's button stays off for it.
TEST_F(DataFolderDialog, AnExistingFileIsNotOfferedAsAFolder) {
    ASSERT_TRUE(MakeFile(QStringLiteral("notes.txt")));
    bool accepted = true;
    TypeAndChoose(QStringLiteral("notes.txt"), accepted);
    EXPECT_FALSE(FChooseEnabled);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(QFileInfo(FStart.path() + QStringLiteral("/notes.txt")).isFile());
}

// A save-style dialog has no Open button to switch on: a typed new folder is made all the same.
TEST_F(DataFolderDialog, WithoutAChooseButtonANewFolderIsStillMade) {
    bool accepted = false;
    const QString chosen =
        TypeAndChoose(QStringLiteral("new one"), accepted, QFileDialog::AcceptSave);
    EXPECT_FALSE(FChooseFound);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(chosen, FStart.path() + QStringLiteral("/new one"));
    EXPECT_TRUE(QFileInfo(FStart.path() + QStringLiteral("/new one")).isDir());
}

// Choose shows the dialog modally: the folder the user takes, nothing when cancelled.
TEST_F(DataFolderDialog, ChooseAnswersTheTakenFolderOrNothingWhenCancelled) {
    ASSERT_TRUE(QDir(FStart.path()).mkdir(QStringLiteral("kept")));
    const QString kept = FStart.path() + QStringLiteral("/kept");
    const QString made = FStart.path() + QStringLiteral("/made");
    const struct {
        QString Selected;
        bool Take;
        QString Expected;
    } cases[] = {
        {kept, true, kept},
        {made, true, made},
        {kept, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Selected.toStdString() + (c.Take ? " taken" : " cancelled"));
        QString problem;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TfrmDataFolderDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                problem = QStringLiteral("no modal folder dialog");
                if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
                return;
            }
            dialog->selectFile(c.Selected);
            if (c.Take) {
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        EXPECT_EQ(TfrmDataFolderDialog::Choose(FStart.path()), c.Expected);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join(QLatin1Char('|')).toStdString();
}

}  // namespace
