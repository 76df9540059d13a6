#pragma once
// The error message a model run leaves in its assessment, as it is stored and as the Status
// tab shows it.

#include <QString>
#include <QStringList>

// The stored form: comma text whose first item is "Error in model: " and the model's folder
// name, followed by aLines (what the model, or the runner on its behalf, said).
QString ModelErrorMessage(const QString& aModelName, const QStringList& aLines);

// A stored error message as a person reads it: a model's comma text, alone or behind the
// manager's "running model <model> failed: ", becomes one line per item without the quotes
// (the manager's words on the first line); any other text is returned as it is.
QString ReadableErrorMessage(const QString& aStored);
