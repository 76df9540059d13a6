#pragma once
// Runner of the greenhouse water-flow model HYDROVAN: the first model of the soilless chain.
// It also runs the model outside any assessment for the import of discharge days.

#include "TVelmorModel.h"

class TVelmorModelHydrovan : public TVelmorModel {
  public:
    TVelmorModelHydrovan(const QString& aModelsRoot, TSubstanceLibrary* aLibrary);

    QString getInputFilename(TdciAssessments* aAssessment) override;
    // The scenario's XML model file in the models folder; empty without the rows.
    QString getSummaryFilename(TdciAssessments* aAssessment) override;
    void getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary) override;

    // Writes input.xml into <aDataDir>WATERMODEL and copies the model's installation files
    // there; answers the path of the copied XML model file.
    QString XML_createInputFiles(const QString& aDataDir, const QString& aXMLFile);
    // Runs the model in <aDataDir>WATERMODEL, outside any assessment.
    bool XML_executeModel(const QString& aDataDir);
    bool checkOutput();
    QString getOutputText();

    const QString& ModelNameSub() const { return FModelNameSub; }

  protected:
    void setModelParams() override;
    bool createInputFiles(bool doExecute) override;
    bool executeModel() override;
    void setAssessmentReport() override;

  private:
    // Runs the model in aFolder and removes the weather file copied there, whatever happens.
    bool RunIn(const QString& aFolder, const QString& aScript);

    QString FModelNameSub;
};
