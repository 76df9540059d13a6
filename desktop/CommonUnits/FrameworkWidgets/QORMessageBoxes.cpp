#include "QORMessageBoxes.h"

#include <QMessageBox>

#include "ApplicationTitle.h"
#include "ScreenText.h"

namespace {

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
    QMessageBox::StandardButtons buttons;
    if (aButtons & mbYes) buttons |= QMessageBox::Yes;
    if (aButtons & mbNo) buttons |= QMessageBox::No;
    if (aButtons & mbOK) buttons |= QMessageBox::Ok;
    if (aButtons & mbCancel) buttons |= QMessageBox::Cancel;
    box.setStandardButtons(buttons);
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
