#pragma once
// What the graphs window reads of the result files that the model chain left in an
// assessment's data folder: the substrate model's daily discharged masses (.soram), the
// concentration series of all compounds (.out), the exposure periods (.sum) and the
// percentile-year series of one compound (.xpo). It computes no exposure statistics: it
// only subtracts start times and scales units. A file that cannot be used shows its error
// box and leaves the output not valid.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "QORExtTypes.h"

class TWqLine;
class TWqTextFile;

// One series of values.
using TDoubleArray = QVector<double>;

// An exposure period of the .sum file: its TWA window in whole days and the relevant
// period of the year, as dates in 2001.
struct TTWA {
    QString Name;
    int TWA = 0;
    TDateTime StartRelevantPeriod = 0.0;
    TDateTime EndRelevantPeriod = 0.0;
};

class TGraphResultFiles {
  public:
    // <path>.soram: the substance names and the daily masses (series 0 word 1, series t
    // word t + 2 times 10, from g.m-2 to kg.ha-1).
    bool ReadHeaderSoram(const QString& aFileName);
    bool ReadSoram(const QString& aFileName);
    // <path>.out: the ConLiqWatNLAvg lines of the compounds aSubstances (in ug/L). Each line
    // goes to the compound its label names, ConLiqWatNLAvg_<code>.
    bool ReadHeaderOUT(const QString& aFileName, const QStringList& aSubstances);
    bool ReadOUT(const QString& aFileName, const QStringList& aSubstances);
    // <path>.sum: the exposure periods, each with the relevant period of its own target.
    void ReadSUM(const QString& aFileName);
    // The first of <aPathLimnex>_1.xpo ... _<aCount>.xpo whose first line names aCode as its
    // compound; empty when none does. A missing file shows its error box and ends the search
    // (*aMissing is set then).
    static QString CreateCorrectFileName(const QString& aPathLimnex, int aCount,
                                         const QString& aCode, bool* aMissing = nullptr);
    // <path>_<n>.xpo: the percentile year and the series of the compound.
    bool ReadHeaderXPO(const QString& aFileName);
    void ReadXPO(const QString& aFileName);
    // Forgets the series of the .xpo (a compound without exposure file).
    void ClearXPO();

    // Position of a substance in SoramSubstances (exact comparison); -1 when absent.
    int GetSubNr(const QString& aSubstance) const { return SoramSubstances.indexOf(aSubstance); }

    // A .soram timestamp "dd-MMM-yyyy" or "dd-MMM-yyyy-hhxmm" as a date-time.
    static TDateTime ConvertToTimeStamp(const QString& aText);
    // A period date "dd-Mon" as that day in 2001.
    static TDateTime GetTWADate(const QString& aText);

    // .xpo
    int percentileYear = 1900;
    int nrOfValues = 0;
    int nrOfColumns = 0;
    double StartDate = 0.0;
    QList<TDoubleArray> FAvgConc;
    // .out; FAvgConcFound[s] tells whether compound s had a line in the file
    int nrOfValuesOUT = 0;
    double StartDateOUT = 0.0;
    QList<TDoubleArray> FAvgConc15;
    QList<bool> FAvgConcFound;
    // .soram
    QStringList SoramSubstances;
    int nrOfValuesSoram = 0;
    TDateTime StartDateSoram = 0.0;
    QList<TDoubleArray> FMasOut;
    // .sum
    QList<TTWA> slTWAs;

  private:
    // Moves to the first line of the .out's values: the first line with a number as first
    // word, two lines on, then the next such line. False when the file ends first.
    static bool PositionOUT(TWqTextFile& aFile);
};

// Word aNo of aLine as a number; raises EConvertError naming the text and the file.
double WordAsFloat(const TWqLine& aLine, int aNo, const QString& aFileName);
int WordAsInteger(const TWqLine& aLine, int aNo, const QString& aFileName);
