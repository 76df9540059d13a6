#pragma once
// Message dialogs as the data layer asks for them. The data layer never shows a window:
// it calls MessageDlg, and whoever runs it installs the handler that answers (the
// program its message boxes, a test its scripted answers). Without a handler a message
// goes to the log and the question gets its most cautious answer.

#include <QString>
#include <functional>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
// Buttons of a dialog, combined with "|".
enum TMsgDlgBtn { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

using TMessageDlgHandler =
    std::function<TModalResult(const QString& aMessage, TMsgDlgType aType, int aButtons)>;

// Installs the handler and answers the one it replaces (empty: none was installed).
TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler aHandler);
// Shows aMessage ("\r" is a line break) with aButtons and answers the button chosen.
TModalResult MessageDlg(const QString& aMessage, TMsgDlgType aType, int aButtons);
