// What the assessments window writes into a row and shows of it: the creation date taken from
// its picker only when the picker holds another date, and the substance column of a new row
// that names no substance yet.
#include <QDateTimeEdit>

#include "SubstanceComboBox.h"
#include "TfrmAssessments.h"
#include "windows/AssessmentsWindowFixture.h"

namespace {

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
    for (const auto& c : cases) captions.append(QString::fromLatin1(c.Name));
    const int id = Project(2, captions);
    Sql(QStringLiteral("update ASSESSMENTS set CREATIONDATE='2020-05-04 10:20:30'"));
    ShowWindow(id);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString caption = QString::fromLatin1(c.Name);
        SelectRow(RowOf(caption));
        ASSERT_EQ(window->dtpCreationDate()->dateTime(),
                  QDateTime(QDate(2020, 5, 4), QTime(10, 20, 30)));
        if (c.Picked.isValid()) window->dtpCreationDate()->setDateTime(c.Picked);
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
    ASSERT_EQ(Grid()->RowCount(), 3);
    const int stored = RowOf(QStringLiteral("A1"));
    ASSERT_GT(stored, 0);
    const int added = stored == 1 ? 2 : 1;
    EXPECT_EQ(Grid()->Cell(6, added), QString());
    EXPECT_EQ(Grid()->Cell(6, stored), QStringLiteral("Pestox - Pestox (illustrative)"));
    EXPECT_EQ(window->cbxAssessmentsSubstanceCode()->currentIndex(), -1);
    EXPECT_EQ(window->GetSelectedSubstanceGUID(), QString());
    EXPECT_EQ(window->GetSubstanceIndexFromGUID(QString()), -1);
}

}  // namespace
