#pragma once
// The message boxes behind MessageDlg (QORDialogs.h) in the program.

#include "QORDialogs.h"

// Shows aMessage modally with aButtons; "\r", "\r\n" and "\n\r" are line breaks on screen.
TModalResult ShowMessageBox(const QString& aMessage, TMsgDlgType aType, int aButtons);
// Makes ShowMessageBox the answer of MessageDlg; the program does this first thing.
void InstallMessageBoxes();
