/*
 * Passes each message to one process-wide handler, or logs it and derives an answer from the
 * offered buttons.
 */
#include "QORDialogs.h"

#include <QtGlobal>

namespace {

TMessageDlgHandler& Handler() {
    static TMessageDlgHandler handler;
    return handler;
}

// Cancel where it is offered, else No, else OK: nothing goes ahead unasked.
TModalResult CautiousAnswer(int aButtons) {
    if (aButtons & mbCancel) return mrCancel;
    if (aButtons & mbNo) return mrNo;
    if (aButtons & mbOK) return mrOk;
    // A dialog offering just mbYes ends here, so Yes is never assumed.
    return mrNone;
}

}  // namespace

TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler aHandler) {
    // Passing an empty handler restores the logging path.
    TMessageDlgHandler previous = std::move(Handler());
    Handler() = std::move(aHandler);
    return previous;
}

TModalResult MessageDlg(const QString& aMessage, TMsgDlgType aType, int aButtons) {
    if (Handler()) return Handler()(aMessage, aType, aButtons);
    qWarning("%s", qUtf8Printable(aMessage));
    return CautiousAnswer(aButtons);
}
