#pragma once
// A template database with one project and one assessment, and scripted answers to the
// message boxes, for the editor windows.

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <deque>

#include "ApplicationTitle.h"
#include "QORDialogs.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "datamodel/DataModelFixture.h"

// One message box as the window asked it.
struct TAskedMessage {
    QString Text;
    TMsgDlgType Type;
    int Buttons;
};

class EditorWindowTest : public DataModelTest {
  protected:
    void SetUp() override {
        DataModelTest::SetUp();
        SetApplicationTitle(QStringLiteral("SoramDesk"));
        FPreviousHandler =
            SetMessageDlgHandler([this](const QString& aText, TMsgDlgType aType, int aButtons) {
                FAsked.push_back({aText, aType, aButtons});
                if (FAnswers.empty()) return aButtons & mbOK ? mrOk : mrCancel;
                const TModalResult answer = FAnswers.front();
                FAnswers.pop_front();
                return answer;
            });
    }
    void TearDown() override {
        FAssessments.reset();
        FProjects.reset();
        SetMessageDlgHandler(FPreviousHandler);
        DataModelTest::TearDown();
    }

    // A saved project and one saved assessment of it; the assessment, read back through its
    // project's list.
    TdciAssessments* MakeAssessment(int aCultivationType, int aNutrientEmission = 1) {
        FProjects = std::make_unique<TdcProjects>();
        FProjects->Open();
        FProjects->Insert();
        TdciProjects* project = FProjects->Item();
        project->SetCaption(QStringLiteral("Project"));
        project->SetCultivationType(aCultivationType);
        project->SetNutrientEmissionID(aNutrientEmission);
        EXPECT_TRUE(project->Save());
        TdcAssessments* list = project->Assessments();
        list->SetCultivationType(GetCultivationType(aCultivationType));
        list->Open();
        list->Insert();
        TdciAssessments* assessment = list->Item();
        assessment->SetCaption(QStringLiteral("Assessment"));
        assessment->SetCropCode(QStringLiteral("1.1.1.1"));
        assessment->SetSubstanceGUID(QStringLiteral("{P}"));
        EXPECT_TRUE(assessment->Save());
        FAssessmentID = assessment->GetASSESSMENTID();
        return assessment;
    }

    // The assessment read anew, for rows changed behind the program's back (LOCKED).
    TdciAssessments* ReadAssessment() {
        FAssessments = std::make_unique<TdcAssessments>();
        FAssessments->SetFilter(QStringLiteral("ASSESSMENTID=%d"), {FAssessmentID});
        FAssessments->Open();
        return FAssessments->Item();
    }

    // What a user's choice in a drop-down list does.
    static void UserChooses(QComboBox* aList, int aIndex) {
        aList->setCurrentIndex(aIndex);
        emit aList->activated(aIndex);
    }
    // A key pressed and released in a widget.
    static void PressKey(QWidget* aWidget, int aKey) {
        QKeyEvent press(QEvent::KeyPress, aKey, Qt::NoModifier);
        QApplication::sendEvent(aWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, aKey, Qt::NoModifier);
        QApplication::sendEvent(aWidget, &release);
    }
    QStringList AskedTexts() const {
        QStringList texts;
        for (const TAskedMessage& m : FAsked) texts << m.Text;
        return texts;
    }

    std::unique_ptr<TdcProjects> FProjects;
    std::unique_ptr<TdcAssessments> FAssessments;
    int FAssessmentID = 0;
    std::deque<TModalResult> FAnswers;
    std::vector<TAskedMessage> FAsked;
    TMessageDlgHandler FPreviousHandler;
};
