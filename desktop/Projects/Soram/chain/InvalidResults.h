#pragma once
// Telling the user which assessments lost their results, and why.

#include <QString>
#include <QStringList>

// An information box with aReason followed by the captions, comma-separated (quoted where a
// caption holds a blank, a comma or a quote); nothing when aCaptions is empty.
void ReportInvalidResults(const QString& aReason, const QStringList& aCaptions);
// The same with assessments named "<project>: <assessment>", separated by a comma and a
// blank, as the manual shows them.
void ReportInvalidAssessments(const QString& aReason, const QStringList& aNames);
