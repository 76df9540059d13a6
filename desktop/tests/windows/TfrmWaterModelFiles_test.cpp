// The water-model files window: the rows with their discharge days, and the import.
#include "TfrmWaterModelFiles.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "windows/EditorFixture.h"

namespace {

class WaterModelFilesWindowTest : public EditorWindowTest {
  protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        Sql(QStringLiteral(
            "insert into WATERMODELDISCHARGE values (9001, 1, '2001-04-01 00:00:00');"
            "insert into WATERMODELDISCHARGE values (9002, 1, '2001-05-01 00:00:00');"
            "insert into WATERMODELDISCHARGE values (9003, 2, '2002-06-01 00:00:00')"));
    }
    std::unique_ptr<TfrmWaterModelFiles> Open() {
        auto form = std::make_unique<TfrmWaterModelFiles>();
        form->show();
        return form;
    }
};

TEST_F(WaterModelFilesWindowTest, ShowsEveryRowWithItsColumns) {
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SoramDesk - WaterModelFiles"));
    ASSERT_EQ(form->Grid()->RowCount(), 13);
    QStringList headers, first;
    for (int col = 1; col < form->Grid()->ColCount(); ++col) {
        headers << form->Grid()->Cell(col, 0);
        first << form->Grid()->Cell(col, 1);
    }
    EXPECT_EQ(headers,
              (QStringList{"HydrovanID", "NutrientEmissionID", "ModelFileName", "XMLFileName"}));
    EXPECT_EQ(first, (QStringList{"1", "2", "FruitVegetables 2015-2017",
                                  "FruitVegetables_2015-2017.xml"}));
    EXPECT_EQ(form->Grid()->CellAlignment(1, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(form->edtXMLFileName()->text(), QStringLiteral("FruitVegetables_2015-2017.xml"));
    EXPECT_EQ(form->btnImportWatFiles()->text(), QStringLiteral("Import new xml files"));
}

TEST_F(WaterModelFilesWindowTest, DeletingARowWithDischargeDaysAsksOnceAndTakesThemAlong) {
    auto form = Open();
    FAnswers = {mrCancel};
    form->actDelete()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text,
              QStringLiteral("Deleting this item will also delete 2 item(s) from table "
                             "WaterModelDischarge, do you want to continue ?"));
    EXPECT_EQ(FAsked[0].Buttons, mbOK | mbCancel);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES")), QStringLiteral("12"));
    FAnswers = {mrOk};
    form->actDelete()->trigger();
    EXPECT_EQ(FAsked.size(), 2u);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES where WATERMODELFILESID=1")),
              QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("select WATERMODELDISCHARGEID from WATERMODELDISCHARGE")),
              QStringLiteral("9003"));
    EXPECT_EQ(form->Grid()->RowCount(), 12);
}

TEST_F(WaterModelFilesWindowTest, ARowWithoutDischargeDaysGetsTheUsualQuestion) {
    auto form = Open();
    form->actLast()->trigger();
    FAnswers = {mrOk};
    form->actDelete()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text,
              QStringLiteral("Do you really want to delete this item of WaterModelFiles ?"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES")), QStringLiteral("11"));
}

TEST_F(WaterModelFilesWindowTest, ACopyTakesTheDischargeDaysAlong) {
    auto form = Open();
    form->actCopy()->trigger();
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    EXPECT_EQ(form->Grid()->RowCount(), 14);
    EXPECT_EQ(Sql(QStringLiteral(
                  "select d.DISCHARGEDATE from WATERMODELDISCHARGE d join WATERMODELFILES f on "
                  "f.WATERMODELFILESID = d.WATERMODELFILESID where f.WATERMODELFILESID > 12 "
                  "and f.XMLFILENAME = 'FruitVegetables_2015-2017.xml' order by 1")),
              QStringLiteral("2001-04-01 00:00:00\n2001-05-01 00:00:00"));
}

TEST_F(WaterModelFilesWindowTest, AnIdThatIsNoWholeNumberIsAnInputError) {
    auto form = Open();
    form->edtHydrovanID()->setText(QStringLiteral("1.5"));
    EXPECT_TRUE(form->Connector()->ControlDecodingError());
    EXPECT_FALSE(form->actSave()->isEnabled());
    form->edtHydrovanID()->setText(QString());
    EXPECT_FALSE(form->Connector()->ControlDecodingError());
    EXPECT_EQ(form->Grid()->Cell(1, 1), QString());
}

// Refresh reads the rows again: a row another program added shows, one it removed goes.
TEST_F(WaterModelFilesWindowTest, RefreshShowsWhatTheDatabaseHolds) {
    auto form = Open();
    ASSERT_EQ(form->Grid()->RowCount(), 13);
    Sql(
        QStringLiteral("insert into WATERMODELFILES values (77, 9, 3, 'Added', 'Added.xml');"
                       "delete from WATERMODELFILES where WATERMODELFILESID = 12"));
    form->actRefreshGrid()->trigger();
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    ASSERT_EQ(form->Grid()->RowCount(), 13);
    QStringList names;
    for (int row = 1; row < form->Grid()->RowCount(); ++row) names << form->Grid()->Cell(3, row);
    EXPECT_TRUE(names.contains(QStringLiteral("Added")));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES")), QStringLiteral("12"));
}

// A delete that the database refuses is rolled back: the grid shows the row it still holds.
// The row goes first; its discharge days fail after it (a database without the relation that
// takes them along).
TEST_F(WaterModelFilesWindowTest, ARolledBackDeleteKeepsTheRowInTheGrid) {
    auto form = Open();
    Sql(
        QStringLiteral("drop trigger WATERMODELFILES_DELETE_DISCHARGE;"
                       "create trigger refuse before delete on WATERMODELDISCHARGE begin select "
                       "raise(abort, 'locked'); end"));
    FAnswers = {mrOk};
    form->actDelete()->trigger();
    ASSERT_EQ(FAsked.size(), 2u) << AskedTexts().join('|').toStdString();
    EXPECT_TRUE(FAsked[1].Text.contains(QStringLiteral("locked"))) << FAsked[1].Text.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES where WATERMODELFILESID=1")),
              QStringLiteral("1"));
    EXPECT_EQ(form->Grid()->RowCount(), 13);
    EXPECT_EQ(form->Grid()->Cell(4, 1), QStringLiteral("FruitVegetables_2015-2017.xml"));
    EXPECT_EQ(form->edtXMLFileName()->text(), QStringLiteral("FruitVegetables_2015-2017.xml"));
}

}  // namespace
