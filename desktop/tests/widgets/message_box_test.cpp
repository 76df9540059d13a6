// The program's message boxes: a box of a short message is wide enough for its title, which
// a window manager shows beside the title bar's icon and three buttons and elides when it
// does not fit there.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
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
    // The title bar as a window manager draws it: the title in bold beside the window's icon
    // and its three buttons, each a square as wide as the bar is high, and a square's worth of
    // margins: five squares besides the title.
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const QFont regular = QApplication::font("QMdiSubWindowTitleBar");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        SetApplicationTitle(QLatin1String(c.Title));
        QString title;
        int inner = 0;
        int square = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            // The width the box's content may fill, inside the layout's margins.
            const QMargins margins = box->layout()->contentsMargins();
            inner = box->width() - margins.left() - margins.right();
            square = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            box->buttons().first()->click();
        });
        ShowMessageBox(QLatin1String(c.Message), c.Type, c.Buttons);
        EXPECT_EQ(title, QLatin1String(c.Title));
        ASSERT_GT(square, 0);
        EXPECT_GE(inner, QFontMetrics(bold).horizontalAdvance(title) + 5 * square)
            << "box content " << inner << " px wide, title bar squares of " << square << " px";
    }
    // The long title is wider in bold than in the regular font: a box measured in the
    // regular font fails the check above.
    const QString longTitle = QLatin1String(cases[2].Title);
    EXPECT_GT(QFontMetrics(bold).horizontalAdvance(longTitle),
              QFontMetrics(regular).horizontalAdvance(longTitle));
    SetApplicationTitle(oldTitle);
}

// A name holds whatever the user typed: the box shows it as typed, markup and all, in every
// line, with the program's line breaks.
TEST(MessageBoxes, NamesAreShownAsTyped) {
    const QString name = QStringLiteral("Reuse \"q\" <b>bold</b> & <script>x</script>");
    const QString message =
        QStringLiteral("Results of next assessments are invalid:\r") + name + QStringLiteral("\r");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        // The label the box draws its text with.
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("Reuse"))) {
                shown = label->text();
                if (label->textFormat() != Qt::PlainText) format = label->textFormat();
            }
        box->buttons().first()->click();
    });
    ShowMessageBox(message, mtWarning, mbOK);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, QStringLiteral("Results of next assessments are invalid:\n") + name +
                         QStringLiteral("\n"));
}

}  // namespace
