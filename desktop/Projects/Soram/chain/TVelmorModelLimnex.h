#pragma once
// Runner of the surface-water model LIMNEX_M: the last model of the chains of the soilless
// and the soil-bound surface-water cultivations.

#include "TVelmorModel.h"

class TVelmorModelLimnex : public TVelmorModel {
  public:
    TVelmorModelLimnex(const QString& aModelsRoot, TSubstanceLibrary* aLibrary);

    QString getInputFilename(TdciAssessments* aAssessment) override;
    void getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary) override;

    bool checkOutput();
    // True when the substance or any metabolite met sorbs strongly for this cultivation type.
    bool HighKOC();
    QStringList getSubstanceText(const QString& aSubstanceGUID);
    QStringList getOrganisms();
    QString GetOutputOptions();

    // Folders of the upstream model's run, relative to the data folder.
    QString FSubstrateDir;
    QString FKorvaDir;

  protected:
    void setModelParams() override;
    bool createInputFiles(bool doExecute) override;
    bool executeModel() override;
    void setAssessmentReport() override;
};
