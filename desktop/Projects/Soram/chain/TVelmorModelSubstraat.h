#pragma once
// Runner of the substrate emission model EmissionCore: the second model of the soilless
// chain, between the water-flow model, whose flux file it takes, and LIMNEX, which takes its
// loading file.

#include "TVelmorModel.h"

class TVelmorModelSubstraat : public TVelmorModel {
  public:
    TVelmorModelSubstraat(const QString& aModelsRoot, TSubstanceLibrary* aLibrary);

    QString getInputFilename(TdciAssessments* aAssessment) override;
    QString getSummaryFilename(TdciAssessments* aAssessment) override;
    void getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary) override;

    bool checkOutput();
    // The water-model file name of the assessment: no folder, no extension.
    QString getHydrovanFileName();
    static QString removespaces(const QString& aText);
    QStringList getApplicationsText();
    QStringList getSubstanceText(const QString& aSubstanceGUID);

    // Folder of the water-flow model's run, relative to the data folder.
    QString FHydrovanDir;

  protected:
    void setModelParams() override;
    bool createInputFiles(bool doExecute) override;
    bool executeModel() override;
    void setAssessmentReport() override;

  private:
};
