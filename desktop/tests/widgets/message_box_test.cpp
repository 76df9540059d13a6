// The program's message boxes: a box of a short message is wide enough for its title, which
// a window manager shows beside the title bar's icon and three buttons and elides when it
// does not fit there.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>

#include "ApplicationTitle.h"
#include "QORMessageBoxes.h"

namespace {

TEST(MessageBoxes, AShortMessageLeavesItsTitleRoomBesideTheTitleBarsButtons) {
    const QString oldTitle = ApplicationTitle();
    const struct {
        const char* Title;
        const char* Message;
        TMsgDlgType Type;
        int Buttons;
    } cases[] = {
        {"Soram 3.3.2 ", "Finished", mtInformation, mbOK},
        {"Soram 3.3.2 ", "Save?", mtConfirmation, mbYes | mbNo},
        {"Soram 3.3.2 - a project with a long caption", "Saved", mtWarning, mbOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        SetApplicationTitle(QLatin1String(c.Title));
        QString title;
        int width = 0;
        int square = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            width = box->width();
            square = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            box->buttons().first()->click();
        });
        ShowMessageBox(QLatin1String(c.Message), c.Type, c.Buttons);
        EXPECT_EQ(title, QLatin1String(c.Title));
        // The title, bold as title bars show it, beside an icon and three buttons as wide as
        // the bar is high.
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        EXPECT_EQ(QFontMetrics(bold).elidedText(title, Qt::ElideRight, width - 4 * square), title)
            << "box " << width << " px wide, title bar squares of " << square << " px";
    }
    SetApplicationTitle(oldTitle);
}

}  // namespace
