#pragma once
// The input files or the summary output of one assessment: one page per model of the model
// manager's current chain.

#include <QDialog>

class QPushButton;
class QTabWidget;
class TdciAssessments;

class TfrmResults : public QDialog {
    Q_OBJECT
  public:
    // 0: the models' input files; 1: their summary output.
    enum TFileType { ftInput = 0, ftSummary = 1 };

    explicit TfrmResults(QWidget* aParent = nullptr);

    void setCurrentAssessment(TdciAssessments* aAssessment) { FAssessment = aAssessment; }
    TdciAssessments* currentAssessment() const { return FAssessment; }
    void setFileType(int aFileType) { FFileType = aFileType; }
    int fileType() const { return FFileType; }
    QTabWidget* pcModels() const { return FpcModels; }
    // Opens the manual's page on this window.
    QPushButton* btnHelp() const { return FbtnHelp; }

  protected:
    void showEvent(QShowEvent* aEvent) override;

  private:
    void AddModelPages();

    TdciAssessments* FAssessment = nullptr;
    int FFileType = ftInput;
    bool FFormActivated = false;
    QTabWidget* FpcModels;
    QPushButton* FbtnHelp;
};

// Shows the results window of aAssessment modally (aFileType: 0 input files, 1 summary).
void ShowResults(QWidget* aParent, TdciAssessments* aAssessment, int aFileType);
