#pragma once
// The runner of one model of an assessment's chain: it writes the model's input files into
// the assessment's data folder, starts the model program and waits for it, and reads back
// the model's error file, its report blocks and its success marker. Each model has its own
// subclass; the model manager owns them and runs them in chain order.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "SubstanceLibrary.h"

class TdciAssessments;

// Writes of run results into an assessment row; they pass also for a locked row.
void SetRunErrorMessage(TdciAssessments* aAssessment, const QString& aText);
void SetRunAssessmentReport(TdciAssessments* aAssessment, const QString& aText);
void SetRunValidResults(TdciAssessments* aAssessment, bool aValue);

class TVelmorModel {
  public:
    // aModelsRoot: the folder of the model programs, with a trailing separator. The library
    // is not owned.
    TVelmorModel(const QString& aModelsRoot, TSubstanceLibrary* aLibrary);
    virtual ~TVelmorModel() = default;
    TVelmorModel(const TVelmorModel&) = delete;
    TVelmorModel& operator=(const TVelmorModel&) = delete;

    // Runs (doExecute) or only prepares one model for one assessment; true on success.
    virtual bool runModel(TdciAssessments* aAssessment, bool doExecute);
    // Adds this model's part of a project summary and re-reads the model's files into the row.
    virtual void getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary);
    virtual QString getInputFilename(TdciAssessments* aAssessment) = 0;
    // <data folder>/<model>/<id>.sum; empty without a row.
    virtual QString getSummaryFilename(TdciAssessments* aAssessment);
    // The input or summary file of FCurrentAssessent for display.
    virtual void loadInputFile(QStringList* slInput);
    virtual void loadSummaryFile(QStringList* slInput);

    bool createModelDir(bool doRemove);
    // Appends the metabolites of aGuid in aCompartiment to aList, and a row "fraction parent
    // -> daughter" per relation to slTable, walking down into each metabolite.
    bool addMetabolites(const QString& aGuid, const QString& aParentCode, QStringList& slTable,
                        QList<TMetabolite>& aList, int aCompartiment);
    void SetCultivationType(std::uint8_t aValue) { FCultivationType = aValue; }
    std::uint8_t CultivationType() const { return FCultivationType; }

    const QString& ModelName() const { return FModelName; }
    const QString& ModelExe() const { return FModelExe; }
    TdciAssessments* CurrentAssessment() const { return FCurrentAssessent; }
    void SetCurrentAssessment(TdciAssessments* aAssessment) { FCurrentAssessent = aAssessment; }

  protected:
    virtual void setModelParams() = 0;
    virtual bool createInputFiles(bool doExecute) = 0;
    virtual bool executeModel() = 0;
    // Replaces the row's error message by the model's error file (if any) and saves the row.
    virtual void setErrorMessage();
    virtual void setAssessmentReport() = 0;

    // The assessment id in decimal, the data folder and this model's folder in it.
    QString AssessmentID() const;
    QString DataDir() const;
    QString ModelDir() const;
    // The program file of this model.
    QString ProgramPath() const;
    // Writes <aFolder>/<aScript>.sh (for running the model by hand), starts the program with
    // aArgument in aFolder, its output going to <aFolder>/<aScript>.log; true for exit status 0.
    // When the program failed (exit status not 0, not found, crashed, stopped) or was not
    // started because a stop had been asked for, the row's error message says which, followed
    // by the lines of the model's error file in aFolder or, without them, the first lines of
    // the program's output (none when stopped or not started).
    bool RunProgram(const QString& aFolder, const QString& aScript, const QString& aArgument);
    // When the program left no success marker aMarker and no error file explained that, the
    // error message says so with the first lines of its output.
    void ExplainMissingMarker(const QString& aMarker);
    // Sets the row's error message to "Error in model: " with the model, aReason and the
    // first lines of the last run's output, and saves the row.
    void SetProgramError(const QString& aReason);
    // Sets the row's error message to "Error in model: " with the model and aLines, and
    // saves the row.
    void SetModelError(const QStringList& aLines);
    // The lines of the model's error file in aFolder that are not empty and not comments
    // ("*" first); none without the file.
    QStringList ErrorFileLines(const QString& aFolder) const;
    // The first non-empty lines of a program's output (at most cLogLinesInMessage).
    static QStringList FirstLogLines(const QString& aLogFile);
    // The lines of aFile inside blocks opened by a line holding aStartMarker and closed by one
    // holding aEndMarker, each ended by "@", with a line "@" after every closed block.
    static QStringList MarkedBlockLines(const QString& aFile, const QString& aStartMarker,
                                        const QString& aEndMarker);
    // Extends the row's report text by the model's header, the dash line (unless
    // aWithDashes is false) and aLines, each line followed by CR LF.
    void AppendReport(const QString& aHeaderName, bool aWithDashes, const QStringList& aLines);
    // The relative folder aRelative of the data folder, which must exist (EInOutError).
    QString getAbsoluteDir(const QString& aRelative) const;
    // Adds the row's error message to a summary, or its report text when there is no error.
    void AppendRunTexts(QStringList* slSummary) const;
    // Sets the row's error message to aText (a refusal of this runner).
    void Refuse(const QString& aText);

    // How much of a program's output goes into an error message.
    static constexpr int cLogLinesInMessage = 5;
    static constexpr qint64 cLogHeadBytes = 4096;

    QString FVelmorModelPath;
    QString FLogFile;  // the output of the last program run
    TdciAssessments* FCurrentAssessent = nullptr;
    std::uint8_t FCultivationType = 0;
    QString FModelName;
    QString FModelExe;
    TSubstanceLibrary* FLibrary = nullptr;
};
