/*
 * Turns rows of the water-model file list into stored discharge days. Control runs from Run
 * through ImportRow and ImportWatFile to ReplaceDischargeDays, which changes the database; the
 * static steps need no runner and can be called on their own. Errors travel upwards as exceptions,
 * and Run turns them into report text. The names of assessments that lost results take a separate
 * path, through the aInvalidated pointer into FInvalidated.
 */
#include "DischargeImport.h"

#include <QFile>
#include <QFileInfo>

#include "ModelTextFile.h"
#include "PrintableText.h"
#include "QORDatabaseConnection.h"
#include "QORException.h"
#include "TCollectionGenerator_Unit.h"
#include "TVelmorModelHydrovan.h"
#include "TdcWaterModelDischarge_Unit.h"
#include "TdcWaterModelFiles_Unit.h"
#include "WatDischargeReader.h"
#include "WaterModelFilesInUse.h"

TDischargeImport::TDischargeImport(TVelmorModelHydrovan& aRunner, const QString& aWorkFolder)
    : FRunner(aRunner), FWorkFolder(aWorkFolder) {}

QString TDischargeImport::Run(TdcWaterModelFiles& aList) {
    QString imported = QStringLiteral("Imported the following xml files:\r\n");
    QString failed;
    aList.Open();
    for (aList.First(); !aList.Eof(); aList.Next()) {
        TdciWaterModelFiles* row = aList.Item();
        // A row skipped here appears in neither part of the report.
        if (!isReciculationEmission(row->GetNutrientEmissionID())) continue;
        // The try block covers a single row, so one failing file does not keep the following ones
        // from being imported.
        try {
            ImportRow(row);
            imported += QStringLiteral("- %1\r\n").arg(PrintableName(row->GetXMLFileName()));
        } catch (const Exception& e) {
            failed += QStringLiteral("- %1: %2\r\n")
                          .arg(PrintableName(row->GetXMLFileName()), e.Message());
        }
    }
    if (!failed.isEmpty()) {
        imported += QStringLiteral(
                        "\r\nThe following xml files could not be imported; their discharge "
                        "days were kept:\r\n") +
                    failed;
    }
    return imported;
}

void TDischargeImport::ImportRow(TdciWaterModelFiles* aRow) {
    const QString xml = aRow->GetXMLFileName();
    // The name comes from a table and is handed on together with the work folder, so it is checked
    // before the runner gets it.
    if (!IsPlainFileName(xml)) throw EInOutError(QStringLiteral("Invalid xml file name"));
    const QString copied = FRunner.XML_createInputFiles(FWorkFolder, xml);
    const QFileInfo copiedInfo(copied);
    // completeBaseName drops only the last suffix: a copy named "a.b.xml" leads to "a.b.wat" in
    // the same folder.
    const QString wat = copiedInfo.path() + QLatin1Char('/') + copiedInfo.completeBaseName() +
                        QStringLiteral(".wat");
    // An output left by an earlier import must not pass for this run's.
    if (QFileInfo::exists(wat) && !QFile::remove(wat))
        throw EInOutError(
            QStringLiteral("Cannot remove the old output file '%1'").arg(PrintableName(wat)));
    if (!FRunner.XML_executeModel(FWorkFolder))
        throw EInOutError(QStringLiteral("The water-flow model did not end normally"));
    ImportWatFile(aRow->GetWATERMODELFILESID(), wat, &FInvalidated);
}

void TDischargeImport::ImportWatFile(int aWaterModelFilesID, const QString& aWatFile,
                                     QStringList* aInvalidated) {
    // The reader runs while the arguments are evaluated, so when it raises, neither results nor
    // stored days have been touched.
    ReplaceDischargeDays(aWaterModelFilesID, TWatDischargeReader::ReadDischargeStarts(aWatFile),
                         aInvalidated);
}

void TDischargeImport::ReplaceDischargeDays(int aWaterModelFilesID,
                                            const std::vector<TDateTime>& aStarts,
                                            QStringList* aInvalidated) {
    TQORDatabase* db = TQORDatabaseConnection::GetSingleton()->QORDatabase();
    // The ids come first: the id generator runs a transaction of its own.
    TdcWaterModelDischarge ids;
    ids.SetFilter(TrsdWaterModelDischarge::NameWaterModelFilesID() + QStringLiteral("=%d"),
                  {aWaterModelFilesID});
    ids.Open();
    std::vector<TDateTime> stored;
    for (int i = 0; i < ids.Count(); ++i) stored.push_back(ids.ItemAt(i)->GetDischargeDate());
    // Cleared before the days change: a failure after this leaves results cleared, never
    // results that belong to other days.
    if (DischargeMinutes(stored) != DischargeMinutes(aStarts)) {
        // This runs outside the transaction below, so the rollback there does not bring the
        // cleared results back.
        const QStringList invalidated = InvalidateResultsOfFile(aWaterModelFilesID);
        if (aInvalidated) *aInvalidated += invalidated;
    }
    // One id is reserved per start. With no starts nothing is reserved, both loops are skipped and
    // the transaction only deletes the file's days.
    if (!aStarts.empty())
        ids.SetBulkIDs(QStringLiteral("WATERMODELDISCHARGE"), int(aStarts.size()));
    std::vector<int> newIDs;
    for (std::size_t i = 0; i < aStarts.size(); ++i)
        newIDs.push_back(ids.GetNewID(QStringLiteral("WATERMODELDISCHARGE")));
    ids.BulkIDsCancel();
    ids.Close();

    db->StartTransaction(xilReadCommitted);
    try {
        db->ExecuteDirect(QStringLiteral("DELETE * FROM WaterModelDischarge WHERE ") +
                          QStringLiteral("WATERMODELFILESID = %1 ").arg(aWaterModelFilesID));
        // newIDs was filled by a loop of the same length, so newIDs[i] belongs to aStarts[i]. The
        // date text is inserted by the last arg call, so no later call searches it for place
        // markers.
        for (std::size_t i = 0; i < aStarts.size(); ++i) {
            db->ExecuteDirect(
                QStringLiteral("INSERT INTO WaterModelDischarge (WaterModelDischargeID, "
                               "WATERMODELFILESID,  DischargeDate) VALUES ") +
                QStringLiteral("( %1 , %2, %3 ); ")
                    .arg(newIDs[i])
                    .arg(aWaterModelFilesID)
                    .arg(db->ServerDateTimeToStr(aStarts[i])));
        }
        db->Commit();
    } catch (...) {
        db->Rollback();
        // Raised again after the rollback so that Run can list the row as failed with its reason.
        throw;
    }
}

QStringList TDischargeImport::InvalidateResultsOfFile(int aWaterModelFilesID) {
    // Assessments are known by scenario and period, not by file. The test maps each pair to its
    // file id, so different pairs that share this file all match.
    return InvalidateDischargeResults(
        [aWaterModelFilesID](int aHydrovanID, int aNutrientEmissionID) {
            return getWaterModelFilesID(aHydrovanID, aNutrientEmissionID) == aWaterModelFilesID;
        });
}
