#pragma once
// The views of an assessment's results that the assessments window opens: the graphs window
// and the HTML report.
#include <QString>

#include "GeneralConstants.h"

class QWidget;
class TdciAssessments;

// Shows the graphs window of an assessment with valid results, modally. aDataDir is the
// assessment's data folder, aSubstanceCode the code of its substance.
void ShowGraphs(QWidget* aParent, TdciAssessments* aAssessment, const QString& aDataDir,
                const QString& aSubstanceCode, TCultivationType aCultivationType);
// Writes the report page of an assessment with valid results and opens it.
void ShowReportAssessment(QWidget* aParent, TdciAssessments* aAssessment);
