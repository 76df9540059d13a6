#pragma once
// The folder dialog of the first start: the user picks a folder or types the name of a new
// one, which the dialog then creates.

#include <QFileDialog>

class QPushButton;

class TfrmDataFolderDialog : public QFileDialog {
  public:
    TfrmDataFolderDialog(QWidget* aParent, const QString& aStartFolder);

    // Shows the dialog modally on aStartFolder: the chosen folder, empty when cancelled.
    static QString Choose(const QString& aStartFolder);

    void accept() override;
    // The dialog's button that chooses the folder.
    QPushButton* ChooseButton() const;

  private:
    void AllowNewFolder();
};
