#pragma once
// Runner of the soil leaching model KORVA: the first model of the soil-bound surface-water
// chain and the only one of the groundwater chain.

#include "TVelmorModel.h"

class TVelmorModelKorva : public TVelmorModel {
  public:
    // aCacheDir: the projects folder, where the scenario files KORVA makes are kept for later
    // runs (with a trailing separator).
    TVelmorModelKorva(const QString& aModelsRoot, TSubstanceLibrary* aLibrary,
                      const QString& aCacheDir);

    QString getInputFilename(TdciAssessments* aAssessment) override;
    void getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary) override;

    bool checkOutput();
    QStringList getApplicationsText();
    QStringList getSubstanceText(const QString& aSubstanceGUID);
    const QString& SolvarID() const { return FSolvarID; }

  protected:
    void setModelParams() override;
    bool createInputFiles(bool doExecute) override;
    bool executeModel() override;
    void setAssessmentReport() override;

  private:
    QString FSolvarID;
    QString FCacheDir;
};
