/*
 * Builds the about box with empty value labels and fills in the versions when the box is first
 * shown. The constructor makes one label pair per entry of cVersionLabels and keeps the pairs in
 * FVersions; FillVersions collects the texts in the same order and writes them by position. If
 * reading the database version or the substance library's version throws, the error message takes
 * its place. VersionOf, VersionText and BuildDateText read the labels, so before the first show
 * they give empty texts.
 */
#include "TfrmAbout.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "BuildDate.h"
#include "DBVersion.h"
#include "QORException.h"
#include "SoramStartup.h"
#include "TVOXAInterface.h"
#include "Utils.h"
#include "VersionInfo.h"

namespace {

// The order is that of the values in FillVersions, which are matched by position: database,
// substance database, then the five of GetVersions. A new label needs its value at the same place
// there.
const char* const cVersionLabels[] = {"Database version:",
                                      "VOXA substance database:",
                                      "Water model HYDROVAN:",
                                      "Substance Emission model:",
                                      "LIMNEX:",
                                      "KORVA:",
                                      "Solvar:"};

QString ProgramVersion() {
    // Without a version singleton the program's version is an empty text, and the title shows no
    // number.
    return TVersionInfo::Created() ? TVersionInfo::GetSingleton()->MinimalVersionWithoutBuild()
                                   : QString();
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* aParent) : QDialog(aParent) {
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    auto* name = new QLabel(cApplicationTitle, this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    big.setUnderline(true);
    name->setFont(big);
    FlblVersion = new QLabel(this);
    FlblBuildDate = new QLabel(this);
    // The date under the version says what it is, as the report's "Build date" line does.
    auto* buildDate = new QHBoxLayout();
    buildDate->addWidget(new QLabel(QStringLiteral("Build date:"), this));
    buildDate->addWidget(FlblBuildDate);
    buildDate->addStretch(1);
    auto* heading = new QGridLayout();
    // The icon spans the three heading rows: name, version and build date.
    heading->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    heading->addWidget(name, 0, 1);
    heading->addWidget(FlblVersion, 1, 1);
    heading->addLayout(buildDate, 2, 1);
    heading->setColumnStretch(1, 1);

    auto* versions = new QGridLayout();
    int row = 0;
    for (const char* text : cVersionLabels) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        auto* value = new QLabel(this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        versions->addWidget(label, row, 0);
        versions->addWidget(value, row, 1);
        FVersions.append(qMakePair(label, value));
        ++row;
    }
    versions->setColumnStretch(1, 1);

    auto* credits = new QLabel(
        QStringLiteral("Designed by the Soram project team of risk assessors and modellers.\n"
                       "Rights: the partners of the Soram project. All rights reserved."),
        this);
    credits->setWordWrap(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addSpacing(8);
    layout->addLayout(versions);
    layout->addSpacing(8);
    layout->addWidget(credits);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(420);
}

void TfrmAbout::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    // Showing the box again keeps the texts of the first time. The flag is set before the filling,
    // so a failed filling is not repeated either.
    if (FFormActivated) return;
    FFormActivated = true;
    setWindowTitle(QStringLiteral("%1 %2 - About").arg(cApplicationTitle, ProgramVersion()));
    FlblVersion->setText(QStringLiteral("%1 %2 ").arg(cApplicationTitle, ProgramVersion()));
    FlblBuildDate->setText(ProgramBuildDate() + QLatin1Char('.'));
    FillVersions();
}

void TfrmAbout::FillVersions() {
    QStringList values;
    // Each read has its own try, and either the value or the message is added, so a failure does
    // not shift the texts that follow.
    try {
        values << QString::number(TDBVersion::GetSingleton()->DBVersion());
    } catch (const Exception& e) {
        values << e.Message();
    }
    try {
        values << TVOXAInterface::Version();
    } catch (const Exception& e) {
        values << e.Message();
    }
    QString water, substance, limnex, korva, solvar;
    GetVersions(&water, &substance, &limnex, &korva, &solvar);
    values << water << substance << limnex << korva << solvar;
    // value(i) gives an empty text where the list is shorter than the labels.
    for (int i = 0; i < FVersions.size(); ++i) FVersions[i].second->setText(values.value(i));
}

QString TfrmAbout::VersionOf(const QString& aLabel) const {
    // The label must match in full, with its colon; an unknown one gives an empty text.
    for (const auto& [label, value] : FVersions)
        if (label->text() == aLabel) return value->text();
    return QString();
}

QString TfrmAbout::VersionText() const {
    return FlblVersion->text();
}

QString TfrmAbout::BuildDateText() const {
    return FlblBuildDate->text();
}
