/*
 * Shows one explanatory text in a modal dialog of fixed size with a heading and a Close button.
 * ShowInformation builds the dialog on the stack over the active window, SetInformation passes the
 * text through ScreenText into the label, and exec blocks until the dialog is closed.
 */
#include "TfrmInformation_Unit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ApplicationTitle.h"
#include "ScreenText.h"

namespace {
constexpr int cTextWidth = 420;
constexpr int cTextHeight = 220;
}  // namespace

TfrmInformation::TfrmInformation(QWidget* aParent)
    : QDialog(aParent),
      FlblHeading(new QLabel(QStringLiteral("Information"), this)),
      FlblInformation(new QLabel(this)),
      FbtnClose(new QPushButton(QStringLiteral("Close"), this)) {
    setWindowTitle(ApplicationTitle());
    FlblHeading->setObjectName(QStringLiteral("lblHeading"));
    FlblInformation->setObjectName(QStringLiteral("lblInformation"));
    FbtnClose->setObjectName(QStringLiteral("btnClose"));

    QFont bold = FlblHeading->font();
    bold.setBold(true);
    FlblHeading->setFont(bold);
    // Without this the label paints no background, and the tooltip colour given to
    // QPalette::Window below would not show.
    FlblHeading->setAutoFillBackground(true);
    QPalette heading = FlblHeading->palette();
    heading.setColor(QPalette::Window, heading.color(QPalette::ToolTipBase));
    heading.setColor(QPalette::WindowText, heading.color(QPalette::ToolTipText));
    FlblHeading->setPalette(heading);
    FlblHeading->setMargin(8);

    FlblInformation->setAlignment(Qt::AlignCenter);
    FlblInformation->setWordWrap(true);
    FlblInformation->setFixedSize(cTextWidth, cTextHeight);
    // Plain text shows angle brackets literally; by default a label guesses whether its text is
    // rich text.
    FlblInformation->setTextFormat(Qt::PlainText);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FbtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FlblHeading);
    layout->addWidget(FlblInformation);
    layout->addLayout(buttons);
    // The dialog keeps the size hint of its layout, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(FbtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmInformation::SetInformation(const QString& aText) {
    FlblInformation->setText(ScreenText(aText));
}

// Returns the text as ScreenText made it, which can differ from the string given to
// SetInformation.
QString TfrmInformation::Information() const {
    return FlblInformation->text();
}

void ShowInformation(const QString& aInfoMessage) {
    TfrmInformation form(QApplication::activeWindow());
    form.SetInformation(aInfoMessage);
    form.exec();
}
