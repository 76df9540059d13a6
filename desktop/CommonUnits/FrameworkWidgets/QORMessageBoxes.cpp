#include "QORMessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

#include "ApplicationTitle.h"
#include "ScreenText.h"

namespace {

// A window manager shows a box's title beside the title bar's icon and buttons and elides
// what does not fit, so the box of a short message ("Finished") would be titled "S...". The
// box is made as wide as the title in bold and five squares as high as a title bar: the
// icon, three buttons and the margins.
constexpr int cTitleBarSquares = 5;

int TitleBarWidth(const QMessageBox& aBox) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int square = aBox.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &aBox);
    return QFontMetrics(font).horizontalAdvance(aBox.windowTitle()) + cTitleBarSquares * square;
}

void MakeRoomForTheTitle(QMessageBox& aBox) {
    auto* grid = qobject_cast<QGridLayout*>(aBox.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(TitleBarWidth(aBox), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::Icon IconOf(TMsgDlgType aType) {
    switch (aType) {
        case mtError:
            return QMessageBox::Critical;
        case mtWarning:
            return QMessageBox::Warning;
        case mtInformation:
            return QMessageBox::Information;
        case mtConfirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

TModalResult ShowMessageBox(const QString& aMessage, TMsgDlgType aType, int aButtons) {
    QMessageBox box(IconOf(aType), ApplicationTitle(), ScreenText(aMessage));
    // Messages hold names as the user typed them ("<b>", "&"): shown as text, never as
    // markup that a box would guess from the first line.
    box.setTextFormat(Qt::PlainText);
    QMessageBox::StandardButtons buttons;
    if (aButtons & mbYes) buttons |= QMessageBox::Yes;
    if (aButtons & mbNo) buttons |= QMessageBox::No;
    if (aButtons & mbOK) buttons |= QMessageBox::Ok;
    if (aButtons & mbCancel) buttons |= QMessageBox::Cancel;
    box.setStandardButtons(buttons);
    MakeRoomForTheTitle(box);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return mrYes;
        case QMessageBox::No:
            return mrNo;
        case QMessageBox::Ok:
            return mrOk;
        default:
            return mrCancel;
    }
}

void InstallMessageBoxes() {
    SetMessageDlgHandler(&ShowMessageBox);
}
