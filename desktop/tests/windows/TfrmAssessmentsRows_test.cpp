// What the assessments window writes into a row and shows of it: the creation date taken from
// its picker only when the picker holds another date, and the substance column of a new row
// that names no substance yet.
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SubstanceComboBox.h"
#include "TfrmAssessments.h"
#include "windows/AssessmentsWindowFixture.h"

namespace {

// Each test makes a project with captioned assessments, opens the window on it and drives its
// actions. Stored then reads the row back by caption, and the boxes that came up are in shown.
// Rows are found by caption through RowOf, since their place in the grid is not taken for granted.
class AssessmentsRows : public AssessmentsWindowTest {};

TEST_F(AssessmentsRows, TheCreationDateFollowsItsPickerOnlyWhenThePickerHoldsAnotherDate) {
    const struct {
        const char* Name;
        QDateTime Picked;  // invalid: the picker is left as the window filled it
        QString Stored;
    } cases[] = {
        {"left as shown", QDateTime(), QStringLiteral("2020-05-04 10:20:30")},
        {"another day", QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5)),
         QStringLiteral("2021-01-02 03:04:05")},
        {"two seconds later", QDateTime(QDate(2020, 5, 4), QTime(10, 20, 32)),
         QStringLiteral("2020-05-04 10:20:32")},
    };
    QStringList captions;
    // Each case gets an assessment named after it, so the case name is also the key for RowOf and
    // Stored and must be unique.
    for (const auto& c : cases) captions.append(QString::fromLatin1(c.Name));
    const int id = Project(2, captions);
    // Without a where clause all rows get the same date. It is set before the window opens, so the
    // window reads it.
    Sql(QStringLiteral("update ASSESSMENTS set CREATIONDATE='2020-05-04 10:20:30'"));
    ShowWindow(id);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString caption = QString::fromLatin1(c.Name);
        SelectRow(RowOf(caption));
        // Makes sure the picker was filled from this row, seconds included, and does not still
        // hold the date picked in the round before.
        ASSERT_EQ(window->dtpCreationDate()->dateTime(),
                  QDateTime(QDate(2020, 5, 4), QTime(10, 20, 30)));
        if (c.Picked.isValid()) window->dtpCreationDate()->setDateTime(c.Picked);
        // The description changes in each round, so there is something to save even where the
        // picker is left alone.
        Type(window->edtAssessmentsDescription(), QStringLiteral("changed"));
        shown.clear();
        window->actSaveAssessments()->trigger();
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Stored(caption, "DESCRIPTION || '|' || CREATIONDATE"),
                  QStringLiteral("changed|") + c.Stored);
    }
}

TEST_F(AssessmentsRows, ANewRowShowsNoSubstanceUntilOneIsChosen) {
    const int id = Project(2, {QStringLiteral("A1")});
    ShowWindow(id);
    window->actInsertAssessments()->trigger();
    // The header, the stored assessment and the new row.
    ASSERT_EQ(Grid()->RowCount(), 3);
    const int stored = RowOf(QStringLiteral("A1"));
    ASSERT_GT(stored, 0);
    // The new row may stand before or after A1. It is the other one of rows 1 and 2: with A1 in
    // row 1 it is row 2.
    const int added = stored == 1 ? 2 : 1;
    EXPECT_EQ(Grid()->Cell(6, added), QString());
    EXPECT_EQ(Grid()->Cell(6, stored), QStringLiteral("Pestox - Pestox (illustrative)"));
    EXPECT_EQ(window->cbxAssessmentsSubstanceCode()->currentIndex(), -1);
    EXPECT_EQ(window->GetSelectedSubstanceGUID(), QString());
    // An empty GUID must find no index; otherwise the new row would seem to name a substance.
    EXPECT_EQ(window->GetSubstanceIndexFromGUID(QString()), -1);
}

// Deleting an assessment removes its run folder with the models' files, and nothing else: not
// the folders of the other assessments, nor what a link in the folder's place leads to.
TEST_F(AssessmentsRows, DeletingAnAssessmentRemovesItsRunFolder) {
    // Stands outside the data path as the target of the link case; its file must survive the
    // deletion.
    const QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const struct {
        const char* Name;
        const char* Folder;  // "files", "none", "link" (to a folder outside the data path) or
                             // "dangling" (a link to nothing)
        TModalResult Answer;
        // FolderLeft means that anything still stands at the folder's path, a link included.
        // Warned means that a second box follows the question.
        bool Deleted, FolderLeft, Warned;
    } cases[] = {
        {"a run folder with model files", "files", mrOk, true, false, false},
        {"no run folder", "none", mrOk, true, false, false},
        {"a link in place of the folder", "link", mrOk, true, true, true},
        {"a dangling link in place of the folder", "dangling", mrOk, true, true, true},
        {"the question cancelled", "files", mrCancel, false, true, false},
    };
    QStringList captions{QStringLiteral("Other")};
    for (const auto& c : cases) captions.append(QString::fromLatin1(c.Name));
    const int projectID = Project(2, captions);
    const int other = Stored(QStringLiteral("Other"), "ASSESSMENTID").toInt();
    const QString otherFile = DataFolder(projectID, other) + QStringLiteral("/LIMNEX/other.sum");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(otherFile).path()));
    // Opening a temporary QFile for writing creates an empty file, which is closed again when the
    // object goes.
    ASSERT_TRUE(QFile(otherFile).open(QIODevice::WriteOnly));
    const QString outsideFile = outside.filePath(QStringLiteral("keep.txt"));
    ASSERT_TRUE(QFile(outsideFile).open(QIODevice::WriteOnly));
    ShowWindow(projectID);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString caption = QString::fromLatin1(c.Name);
        const int id = Stored(caption, "ASSESSMENTID").toInt();
        const QString folder = DataFolder(projectID, id);
        const QString kind = QLatin1String(c.Folder);
        if (kind == QStringLiteral("files")) {
            ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/KORVA")));
            ASSERT_TRUE(
                QFile(folder + QStringLiteral("/KORVA/korva.ok")).open(QIODevice::WriteOnly));
        } else if (kind == QStringLiteral("link") || kind == QStringLiteral("dangling")) {
            // Only the parent folder is made, as the link itself must take the place of the run
            // folder.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
            ASSERT_TRUE(QFile::link(kind == QStringLiteral("link")
                                        ? outside.path()
                                        : outside.filePath(QStringLiteral("gone")),
                                    folder));
        }
        SelectRow(RowOf(caption));
        shown.clear();
        answers = {c.Answer};
        window->actDeleteAssessments()->trigger();
        EXPECT_EQ(Stored(caption, "count(*)"),
                  c.Deleted ? QStringLiteral("0") : QStringLiteral("1"));
        // exists follows a link and is false for a dangling one, so isSymLink is needed to see
        // that the link is still there.
        const QFileInfo left(folder);
        EXPECT_EQ(left.exists() || left.isSymLink(), c.FolderLeft);
        // The question is always the first box. With a warning there are two, and the second names
        // the folder that was left.
        ASSERT_EQ(shown.size(), c.Warned ? 2 : 1) << shown.join(QLatin1Char('|')).toStdString();
        if (c.Warned) {
            EXPECT_EQ(shown[1], QStringLiteral("The assessment was deleted, but its run folder "
                                               "could not be removed:\r") +
                                    folder);
        }
        EXPECT_TRUE(QFileInfo::exists(otherFile));
        EXPECT_TRUE(QFileInfo::exists(outsideFile));
    }
    // The project's folder stays, since it still holds the files of the assessment "Other".
    EXPECT_TRUE(QFileInfo(FDataPath + QString::number(projectID)).isDir());
}

}  // namespace
