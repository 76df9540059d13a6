#pragma once
// The about box: the program's version and the versions of the database, the substance
// library and the models.

#include <QDialog>

class QLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmAbout(QWidget* aParent = nullptr);

    // The version texts as shown, by label ("Database version:" ...).
    QString VersionOf(const QString& aLabel) const;
    QString VersionText() const;
    QString BuildDateText() const;

  protected:
    void showEvent(QShowEvent* aEvent) override;

  private:
    void FillVersions();

    bool FFormActivated = false;
    QLabel* FlblVersion;
    QLabel* FlblBuildDate;
    QList<QPair<QLabel*, QLabel*>> FVersions;
};
