#pragma once
// The stand-in library's own editing window: substances with their attributes and
// metabolite relations. Imported defaults are locked and shown read-only.

#include <QDialog>

#include "VoxaLibrary.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace voxa {

class Editor : public QDialog {
    Q_OBJECT

  public:
    // Opens on the substance aGUID (the first one when it is empty or unknown). With
    // aCloseConfirmation, closing with unsaved changes asks first.
    Editor(Library& aLibrary, const QString& aGUID, bool aCloseConfirmation,
           QWidget* aParent = nullptr);

    QListWidget* Substances() const { return FSubstances; }
    QLineEdit* CodeEdit() const { return FCode; }
    QTableWidget* AttributeTable() const { return FAttributes; }
    QTableWidget* MetaboliteTable() const { return FMetabolites; }
    // The substance shown, empty for a new one not yet saved.
    const QString& Current() const { return FCurrent; }

    void NewSubstance();
    void AddAttributeRow();
    void AddMetaboliteRow();
    // Writes the shown substance; false (after a message) when the data are refused.
    bool Save();

  protected:
    void done(int aResult) override;

  private:
    void FillSubstanceList();
    void Show(const QString& aGUID);
    void SetEditable(bool aEditable);
    void RemoveSelectedRow(QTableWidget* aTable);

    Library& FLibrary;
    bool FCloseConfirmation;
    bool FChanged = false;
    bool FLoading = false;
    QString FCurrent;
    QListWidget* FSubstances;
    QLineEdit* FCode;
    QLabel* FLockedNote;
    QTableWidget* FAttributes;
    QTableWidget* FMetabolites;
    QList<QPushButton*> FEditButtons;
};

}  // namespace voxa
