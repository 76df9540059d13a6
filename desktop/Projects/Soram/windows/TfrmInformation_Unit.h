#pragma once
// The window that shows one explanatory text for the explanation buttons of the windows.

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmInformation : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmInformation(QWidget* aParent = nullptr);

    void SetInformation(const QString& aText);
    QString Information() const;

  private:
    QLabel* FlblHeading;
    QLabel* FlblInformation;
    QPushButton* FbtnClose;
};

// Shows aInfoMessage in a modal information window.
void ShowInformation(const QString& aInfoMessage);
