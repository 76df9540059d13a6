#pragma once
// Telling the user which assessments lost their results, and why.

#include <QList>
#include <QString>
#include <QStringList>

// An information box with aReason followed by the captions, comma-separated (quoted where a
// caption holds a blank, a comma or a quote); nothing when aCaptions is empty.
void ReportInvalidResults(const QString& aReason, const QStringList& aCaptions);

// Assessments named "<project>: <assessment>" that lost their results for one reason.
struct TInvalidAssessments {
    QString Reason;
    QStringList Names;
};
// One information box for all reasons that name assessments: a paragraph each, the reason
// followed by the names separated by a comma and a blank, as the manual shows them; nothing
// when no reason names any.
void ReportInvalidAssessments(const QList<TInvalidAssessments>& aReasons);
