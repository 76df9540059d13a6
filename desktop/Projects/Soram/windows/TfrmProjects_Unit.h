/*
 * A dialog holds a list of projects, a connector that ties this list to a grid, and the edit
 * controls for the selected row. The dialog owns the list and the connector through unique_ptr,
 * while the widgets and actions are plain pointers that the accessors hand out. OpenProject has to
 * come before SelectProject, which restarts the binding but does not open the list. Values travel
 * between a row and the controls in ObjectControlsInterchangeProjects, in the direction its flag
 * gives.
 */
#pragma once
// The projects window: keeps the projects and lets the user choose the one to work on.

#include <QDialog>
#include <memory>

#include "QORGUIConnector.h"

class QAction;
class QButtonGroup;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TdcProjects;
class TdciProjects;

class TfrmProjects : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmProjects(QWidget* aParent = nullptr);
    // Defined out of line because TdcProjects is only forward-declared here: unique_ptr needs the
    // complete type at the point where it deletes the list.
    ~TfrmProjects() override;

    // Restarts the binding on the selected row and shows the window modally; true for OK.
    bool SelectProject();
    TdciProjects* GetSelectedProject() const;
    // Opens the list and starts the binding on aID (empty: the first row).
    void OpenProject(const QString& aID);

    // The list and the connector are lent, not given: they die with the window, so a caller must
    // neither delete them nor keep the pointers longer.
    TQORGUIConnector* Connector() const { return FgcProjects.get(); }
    TdcProjects* Projects() const { return FdcProjects.get(); }
    TSoramGrid* grdProjects() const { return FgrdProjects; }
    QLineEdit* edtProjectsCaption() const { return FedtProjectsCaption; }
    QLineEdit* edtProjectsDescription() const { return FedtProjectsDescription; }
    QPlainTextEdit* mmComments() const { return FmmComments; }
    QButtonGroup* rgrCultivationType() const { return FrgrCultivationType; }
    QButtonGroup* rgrNutrientEmission() const { return FrgrNutrientEmission; }
    QGroupBox* gbCultivationType() const { return FgbCultivationType; }
    QGroupBox* gbNutrientEmission() const { return FgbNutrientEmission; }
    QAction* actDeleteProjects() const { return FactDelete; }
    QAction* actInsertProjects() const { return FactInsert; }
    QAction* actSaveProjects() const { return FactSave; }
    QAction* actCancelProjects() const { return FactCancelProjects; }
    QAction* actFirstProjects() const { return FactFirst; }
    QAction* actLastProjects() const { return FactLast; }
    QAction* actCopyProjects() const { return FactCopy; }
    QAction* actOpen() const { return FactOpen; }
    QAction* actCancel() const { return FactCancel; }
    QAction* actFind() const { return FactFind; }

    // The radio groups' item index: -1 when nothing is selected.
    static int ItemIndex(const QButtonGroup* aGroup);
    static void SetItemIndex(QButtonGroup* aGroup, int aIndex);

  protected:
    void showEvent(QShowEvent* aEvent) override;
    void changeEvent(QEvent* aEvent) override;
    // QDialog sends Escape to reject, and its close event calls reject as well while the window is
    // visible, so this one override sees both ways of leaving.
    void reject() override;

  private:
    void BuildForm();
    void InitDatasetProjects();
    void InitGridProjects();
    void PopulateGridRowProjects(int aRowIndex, TQORDatabaseClassItem* aItem);
    void ObjectControlsInterchangeProjects(bool aToObject, TQORDatabaseClassItem* aItem);
    bool HasAssessments(TdciProjects* aProject) const;
    void Start();
    void DeleteProject();
    void CopyProject();
    void Run(const std::function<void()>& aAction);
    // The save question of the binding: true when the window may close (Yes or No).
    bool CanClose();

    QString FItemID;
    bool FFormActivated = false;
    bool FStartedOnce = false;
    std::unique_ptr<TdcProjects> FdcProjects;
    // Members are destroyed in reverse order of declaration, so the connector goes before the
    // list. Swapping these two lines would turn that round.
    std::unique_ptr<TQORGUIConnector> FgcProjects;
    int FColumnID_ProjectsID = 0;
    int FColumnID_ProjectsCaption = 0;
    int FColumnID_ProjectsDescription = 0;
    int FColumnID_ProjectsCultivationType = 0;
    int FColumnID_ProjectsCreationDate = 0;
    int FColumnID_ProjectsModificationDate = 0;

    // The pointers from here on have no initialiser: they must be assigned during construction,
    // before an accessor or an event handler reads them.
    TSoramGrid* FgrdProjects;
    QLineEdit* FedtProjectsCaption;
    QLineEdit* FedtProjectsDescription;
    QDateTimeEdit* FdtpCreationDate;
    QDateTimeEdit* FdtpModificationDate;
    QGroupBox* FgbCultivationType;
    QButtonGroup* FrgrCultivationType;
    QGroupBox* FgbNutrientEmission;
    QButtonGroup* FrgrNutrientEmission;
    QPlainTextEdit* FmmComments;
    QTabWidget* FpcEdit;
    QPushButton* FbtnOpenAssessments;
    QAction* FactDelete;
    QAction* FactInsert;
    QAction* FactSave;
    QAction* FactCancelProjects;
    QAction* FactFirst;
    QAction* FactLast;
    QAction* FactCopy;
    QAction* FactOpen;
    QAction* FactCancel;
    QAction* FactHelp;
    QAction* FactFind;
};
