/*
 * Reads the text output of the models into arrays ready for plotting. The .soram, .out and .xpo
 * files are each read in two passes: a header method counts the data lines and sizes the arrays,
 * then the matching read method opens the file again and fills them. The header method must
 * therefore have succeeded on the same file first, as the counts, start times and array sizes it
 * leaves are what the second pass relies on. In each array list, series 0 holds the time and the
 * later ones the values. The .sum file needs a single pass. Missing files and absent values are
 * mostly reported by an error box and a false result, malformed words and dates by an exception.
 */
#include "TGraphResultFiles.h"

#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "QORException.h"
#include "QORFormat.h"
#include "Utils.h"
#include "WqTxtFle.h"

namespace {

const QString cLabel = QStringLiteral("ConLiqWatNLAvg");
const QString cFailedToRead = QStringLiteral("Failed to read output file %s");
const QString cNoValues = QStringLiteral("No values found in file %s");

void FileError(const QString& aFormat, const QString& aFileName) {
    ErrorMes(QORFormat(aFormat, {aFileName}));
}

bool IsMissing(const QString& aFileName) {
    return !QFileInfo(aFileName).isFile();
}

// A data line of the .soram and .xpo: it has words and its first word is no "*".
bool IsDataLine(const TWqLine& aLine) {
    return aLine.NoOfWords() > 0 && aLine.GetWord(1) != QStringLiteral("*");
}

// All values start at 0, so a position that no line fills is plotted as 0.
QList<TDoubleArray> MakeSeries(int aCount, int aLength) {
    return QList<TDoubleArray>(aCount, TDoubleArray(aLength, 0.0));
}

}  // namespace

// Both checks must accept the word. The exception is not caught by the read methods here, so it
// ends the reading and reaches their caller.
double WordAsFloat(const TWqLine& aLine, int aNo, const QString& aFileName) {
    const QString word = aLine.GetWord(aNo);
    double value = 0.0;
    if (!WqStrIsFloat(word) || !ParseFloatC(word, value)) {
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value (file %2)")
                                .arg(word, aFileName));
    }
    return value;
}

int WordAsInteger(const TWqLine& aLine, int aNo, const QString& aFileName) {
    const QString word = aLine.GetWord(aNo);
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok) {
        throw EConvertError(
            QStringLiteral("'%1' is not a valid integer value (file %2)").arg(word, aFileName));
    }
    return value;
}

// ---- .soram ----

bool TGraphResultFiles::ReadHeaderSoram(const QString& aFileName) {
    if (IsMissing(aFileName)) {
        FileError(cFailedToRead, aFileName);
        return false;
    }
    TWqTextFile file(aFileName);
    if (!file.SkipUntil({QStringLiteral("*"), QStringLiteral("Number"), QStringLiteral("of"),
                         QStringLiteral("substances:")})) {
        FileError(QStringLiteral("Failure reading substance(s) in file %s"), aFileName);
        return false;
    }
    // Words count from 1: in "* Number of substances: 3" the count is word 5.
    const int count = WordAsInteger(file.Line(), 5, aFileName);
    SoramSubstances.clear();
    for (int i = 0; i < count; ++i) {
        if (!file.NextLine()) {
            FileError(QStringLiteral("Failure reading substance(s) in file %s"), aFileName);
            return false;
        }
        // The substance lines must follow the count line directly, one for each substance, with
        // the name as word 4.
        SoramSubstances.append(file.Line().GetWord(4));
    }
    // SkipUntilFloat stops on the first data line itself, so the loop counts before it moves on.
    nrOfValuesSoram = 0;
    if (file.SkipUntilFloat()) {
        do {
            if (IsDataLine(file.Line())) ++nrOfValuesSoram;
        } while (file.NextLine());
    }
    // The file must go on beyond its first two data lines.
    if (nrOfValuesSoram <= 2) {
        FileError(cNoValues, aFileName);
        return false;
    }
    FMasOut = MakeSeries(int(SoramSubstances.size()) + 1, nrOfValuesSoram);
    return true;
}

bool TGraphResultFiles::ReadSoram(const QString& aFileName) {
    TWqTextFile file(aFileName);
    if (!file.SkipUntilFloat()) return false;
    int j = 0;
    do {
        const TWqLine& line = file.Line();
        // In a do-while loop, continue still runs the condition, so a skipped line also moves the
        // file on. The test on j keeps the writes within the arrays sized by ReadHeaderSoram.
        if (!IsDataLine(line) || j >= nrOfValuesSoram) continue;
        FMasOut[0][j] = WordAsFloat(line, 1, aFileName);
        // Only the first data line's timestamp is decoded; the other lines are placed by the
        // number in word 1.
        if (j == 0) StartDateSoram = ConvertToTimeStamp(line.GetWord(2));
        // Word 2 is the timestamp, so substance 1 is in word 3. A mass of 0.05 g.m-2 becomes 0.5
        // kg.ha-1.
        for (int t = 1; t < FMasOut.size(); ++t)
            FMasOut[t][j] = WordAsFloat(line, t + 2, aFileName) * 10.0;
        ++j;
    } while (file.NextLine());
    return j > 0;
}

// The parts are cut out by position: in "01-JAN-1995-12h30" the day is at 0, the month at 3, the
// year at 7, the hour at 12 and the minute at 15. The separators are not checked. The short form
// leaves the time at midnight.
TDateTime TGraphResultFiles::ConvertToTimeStamp(const QString& aText) {
    if (aText.size() != 11 && aText.size() != 17) {
        throw Exception(QORFormat(
            QStringLiteral("Unable to decode timestamp \"%s\" in limnex out file"), {aText}));
    }
    static const QStringList months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QString monthText = aText.mid(3, 3).toUpper();
    // An unknown month gives index -1 and so month 0, which the next test catches.
    const int month = int(months.indexOf(monthText)) + 1;
    if (month == 0) {
        throw Exception(QORFormat(
            QStringLiteral("Unable to decode month \"%s\" in limnex out file"), {monthText}));
    }
    bool okDay = false, okYear = false, okHour = true, okMinute = true;
    const int day = aText.mid(0, 2).toInt(&okDay);
    const int year = aText.mid(7, 4).toInt(&okYear);
    int hour = 0, minute = 0;
    if (aText.size() == 17) {
        hour = aText.mid(12, 2).toInt(&okHour);
        minute = aText.mid(15, 2).toInt(&okMinute);
    }
    const QDate date(year, month, okDay ? day : 0);
    if (!okDay || !okYear || !okHour || !okMinute || !date.isValid() || hour > 23 || minute > 59 ||
        hour < 0 || minute < 0) {
        throw Exception(QORFormat(
            QStringLiteral("Unable to decode timestamp \"%s\" in limnex out file"), {aText}));
    }
    return EncodeDateTime(year, month, day, hour, minute);
}

// ---- .out ----

bool TGraphResultFiles::PositionOUT(TWqTextFile& aFile) {
    // Both passes over the .out file start from here, so they see the same lines.
    if (!aFile.SkipUntilFloat()) return false;
    aFile.NextLine();
    aFile.NextLine();
    return aFile.SkipUntilFloat();
}

bool TGraphResultFiles::ReadHeaderOUT(const QString& aFileName, const QStringList& aSubstances) {
    if (IsMissing(aFileName)) {
        FileError(QStringLiteral("Failed to read output file %s, \n\r(Is the output option: 'All "
                                 "needed for viewing graphical output with GUI' selected?)"),
                  aFileName);
        return false;
    }
    TWqTextFile file(aFileName);
    if (!PositionOUT(file)) {
        FileError(QStringLiteral("Failure reading output file %s, file is empty?"), aFileName);
        return false;
    }
    // ReadOUT subtracts this time, so the plotted times start from the first value line.
    StartDateOUT = WordAsFloat(file.Line(), 1, aFileName);
    int count = 0;
    do {
        if (file.Line().GetWord(3).contains(cLabel)) ++count;
    } while (file.NextLine());
    // Rounded to the nearest integer, halves to the even neighbour.
    const int substances = std::max<int>(1, int(aSubstances.size()));
    // With 2 compounds, 730 lines give 365 print times, 7 lines give 4 and 5 lines give 2. An
    // empty compound list counts as one, which avoids a division by zero. The result is the room
    // reserved; ReadOUT cuts it down to the print times it finds.
    nrOfValuesOUT = int(std::nearbyint(double(count) / substances));
    FAvgConc15 = MakeSeries(int(aSubstances.size()) + 1, nrOfValuesOUT);
    FAvgConcFound = QList<bool>(aSubstances.size(), false);
    if (nrOfValuesOUT <= 0) {
        FileError(cNoValues, aFileName);
        return false;
    }
    return true;
}

bool TGraphResultFiles::ReadOUT(const QString& aFileName, const QStringList& aSubstances) {
    TWqTextFile file(aFileName);
    if (!PositionOUT(file)) return false;
    // A print time writes one line per compound with the same time; the line's label tells
    // the compound, whatever the order of the compounds in the file.
    const QString prefix = cLabel + QLatin1Char('_');
    // Starting at -1 makes the first matching line open print time 0, whatever its time is.
    int j = -1;
    QString blockTime;
    QList<bool> filled(aSubstances.size(), false);
    do {
        const TWqLine& line = file.Line();
        const QString label = line.GetWord(3);
        if (!label.contains(cLabel)) continue;
        // A label without a code, or with the code of a compound not asked for, gives -1. Such a
        // line can still open a print time but stores no concentration.
        const int s =
            label.startsWith(prefix) ? int(aSubstances.indexOf(label.mid(prefix.size()))) : -1;
        const QString time = line.GetWord(1);
        // A compound that comes back with an unchanged time also opens a new print time. With
        // lines A, B, A all at 1.0, the second A goes to the next position instead of overwriting
        // the first.
        if (j < 0 || time != blockTime || (s >= 0 && filled[s])) {
            // The arrays have no room for a further print time, so reading stops here.
            if (j + 1 >= nrOfValuesOUT) break;
            ++j;
            blockTime = time;
            filled.fill(false);
            FAvgConc15[0][j] = WordAsFloat(line, 1, aFileName) - StartDateOUT;
        }
        if (s < 0) continue;
        // Series 0 is the time, so compound s is stored in series s + 1. A value of 0.0025 in the
        // file becomes 2.5 ug/L.
        FAvgConc15[s + 1][j] = WordAsFloat(line, 4, aFileName) * 1000.0;
        filled[s] = true;
        // Tells a compound whose values are all 0 from one that has no line in the file.
        FAvgConcFound[s] = true;
    } while (file.NextLine());
    // Only the print times read are plotted.
    nrOfValuesOUT = j + 1;
    for (TDoubleArray& series : FAvgConc15) series.resize(nrOfValuesOUT);
    return nrOfValuesOUT > 0;
}

// ---- .sum ----

TDateTime TGraphResultFiles::GetTWADate(const QString& aText) {
    // The text is cut by position, as in "15-Apr". The year 2001 is no leap year, so "29-Feb" is
    // refused with an exception.
    bool ok = false;
    const int day = aText.mid(0, 2).toInt(&ok);
    const int month = GetMonthNr(aText.mid(3, 3));
    if (!ok || !QDate(2001, month, day).isValid()) {
        throw EConvertError(QStringLiteral("'%1' is not a valid day and month").arg(aText));
    }
    return EncodeDateTime(2001, month, day);
}

void TGraphResultFiles::ReadSUM(const QString& aFileName) {
    slTWAs.clear();
    // No error box is shown for a missing .sum file; the list of periods just stays empty.
    if (IsMissing(aFileName)) return;
    TWqTextFile file(aFileName);
    // The lines after "* Targets:" describe the targets in the order of the targets table:
    // words 11 and 14 are the start and end of each one's relevant period.
    QList<QPair<QString, QString>> periods;
    if (!file.SkipUntil({QStringLiteral("*"), QStringLiteral("Targets:")})) return;
    while (file.NextLine() && file.Line().GetWord(1) == QStringLiteral("*") &&
           file.Line().NoOfWords() >= 14) {
        periods.append({file.Line().GetWord(11), file.Line().GetWord(14)});
    }
    // The loop above may have stopped on the first data line, which must not be skipped. Only when
    // it stopped on an empty or "*" line does the search move on to the next data line.
    if (file.Line().NoOfWords() == 0 || file.Line().GetWord(1) == QStringLiteral("*")) {
        bool found = false;
        while (!found && file.NextLine())
            found = file.Line().NoOfWords() > 0 && file.Line().GetWord(1) != QStringLiteral("*");
        if (!found) return;
    }
    do {
        const TWqLine& line = file.Line();
        // The block of exposure periods ends at the first line that is short or starts with "*".
        if (line.NoOfWords() < 3 || line.GetWord(1) == QStringLiteral("*")) break;
        TTWA twa;
        twa.Name = line.GetWord(1);
        twa.TWA = int(std::nearbyint(WordAsFloat(line, 2, aFileName)));
        const qsizetype i = slTWAs.size();
        // Without target lines, each period is taken to be relevant the whole year.
        if (periods.isEmpty()) {
            twa.StartRelevantPeriod = EncodeDateTime(2001, 1, 1);
            twa.EndRelevantPeriod = EncodeDateTime(2001, 12, 31);
        } else {
            // Line i belongs to target i. When there are more lines than targets, the extra ones
            // get the first target's period: with 2 targets, the third line uses that of target 1.
            const auto& period = periods.value(i, periods.first());
            twa.StartRelevantPeriod = GetTWADate(period.first);
            twa.EndRelevantPeriod = GetTWADate(period.second);
        }
        slTWAs.append(twa);
    } while (file.NextLine());
}

// ---- .xpo ----

QString TGraphResultFiles::CreateCorrectFileName(const QString& aPathLimnex, int aCount,
                                                 const QString& aCode, bool* aMissing) {
    if (aMissing != nullptr) *aMissing = false;
    for (int n = 1; n <= aCount; ++n) {
        const QString name = QORFormat(QStringLiteral("%s_%d.xpo"), {aPathLimnex, n});
        if (IsMissing(name)) {
            FileError(cFailedToRead, name);
            if (aMissing != nullptr) *aMissing = true;
            return QString();
        }
        TWqTextFile file(name);
        // The code is word 7 of the first line and must match exactly, including upper and lower
        // case.
        if (file.NextLine() && file.Line().GetWord(7) == aCode) return name;
    }
    // Files were all present but none names the compound: the result is empty, no box is shown and
    // *aMissing stays false.
    return QString();
}

bool TGraphResultFiles::ReadHeaderXPO(const QString& aFileName) {
    // Clearing first gives the count below its start at 0 and keeps a failed read from leaving the
    // previous compound's series behind.
    ClearXPO();
    if (IsMissing(aFileName)) {
        FileError(cFailedToRead, aFileName);
        return false;
    }
    TWqTextFile file(aFileName);
    if (file.NextLine())
        percentileYear = WordAsInteger(file.Line(), file.Line().NoOfWords(), aFileName);
    if (file.SkipUntilFloat()) {
        nrOfColumns = file.Line().NoOfWords();
        StartDate = WordAsFloat(file.Line(), 1, aFileName);
        do {
            if (IsDataLine(file.Line())) ++nrOfValues;
        } while (file.NextLine());
    }
    // The first number line counts itself, so a file with a number line has values; one
    // without a second word has nothing to plot against the time either.
    if (nrOfColumns < 2) {
        FileError(cNoValues, aFileName);
        ClearXPO();
        return false;
    }
    // Word 2 is not stored, hence one series fewer than there are words. A line of 5 words gives 4
    // series: the time and words 3, 4 and 5.
    FAvgConc = MakeSeries(nrOfColumns - 1, nrOfValues);
    return true;
}

void TGraphResultFiles::ReadXPO(const QString& aFileName) {
    TWqTextFile file(aFileName);
    if (!file.SkipUntilFloat()) return;
    int i = 0;
    do {
        const TWqLine& line = file.Line();
        // Uses the same line test as the count in ReadHeaderXPO, so both passes agree on the
        // positions.
        if (!IsDataLine(line) || i >= nrOfValues) continue;
        FAvgConc[0][i] = WordAsFloat(line, 1, aFileName) - StartDate;
        for (int k = 1; k <= nrOfColumns - 2; ++k)
            FAvgConc[k][i] = WordAsFloat(line, k + 2, aFileName);
        ++i;
    } while (file.NextLine());
}

// An empty .xpo state has 0 columns and no series. percentileYear keeps its last value.
void TGraphResultFiles::ClearXPO() {
    nrOfValues = 0;
    nrOfColumns = 0;
    StartDate = 0.0;
    FAvgConc.clear();
}
