/*
 * Shows text files of an assessment in a tabbed dialog, with one read-only page per model.
 * ShowResults sets the assessment and the file type before exec, because the first showEvent reads
 * both to choose the title and fill the tabs. AddModelPages then walks the models of the shared
 * manager, points each at the assessment and lets it load its lines.
 */
#include "TfrmResults.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ApplicationSettings.h"
#include "TModelManager.h"
#include "TVelmorModel.h"
#include "Utils.h"

TfrmResults::TfrmResults(QWidget* aParent) : QDialog(aParent) {
    FpcModels = new QTabWidget(this);
    FpcModels->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; }"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* help = FbtnHelp = new QPushButton(QStringLiteral("Help"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The manual's page that describes this window.
    connect(help, &QPushButton::clicked, this,
            [] { DoShellExecute(ManualPage(QStringLiteral("results.html"))); });
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FpcModels, 1);
    layout->addLayout(buttons);
    resize(800, 600);
}

void TfrmResults::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    // A dialog gets a show event whenever it is shown again; without this flag a second show would
    // add the pages once more.
    if (FFormActivated) return;
    FFormActivated = true;
    setWindowTitle(FFileType == ftInput ? QStringLiteral("Input files")
                                        : QStringLiteral("Summary output"));
    AddModelPages();
}

void TfrmResults::AddModelPages() {
    // Without an assessment the window opens with its title and no pages.
    if (!FAssessment) return;
    TModelManager* manager = TModelManager::GetSingleton();
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::Monospace);
    // Where Courier New is not installed, the system's fixed-width font keeps columns aligned; it
    // brings its own size, so the 8 points are set again.
    if (!QFontDatabase::hasFamily(font.family()))
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont), font.setPointSize(8);
    for (int i = 0; i < manager->getNrOfModels(); ++i) {
        TVelmorModel* model = manager->getModel(i);
        auto* memo = new QPlainTextEdit(FpcModels);
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setFont(font);
        FpcModels->addTab(memo, model->ModelName());
        // The load calls below receive only the list to fill, so the model must know the
        // assessment first.
        model->SetCurrentAssessment(FAssessment);
        QStringList lines;
        if (FFileType == ftInput)
            model->loadInputFile(&lines);
        else
            model->loadSummaryFile(&lines);
        memo->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

void ShowResults(QWidget* aParent, TdciAssessments* aAssessment, int aFileType) {
    TfrmResults results(aParent);
    results.setCurrentAssessment(aAssessment);
    results.setFileType(aFileType);
    results.exec();
}
