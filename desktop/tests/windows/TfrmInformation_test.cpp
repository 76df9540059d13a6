// The information window of the explanation buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "ApplicationTitle.h"
#include "TfrmInformation_Unit.h"

namespace {

// Checks the information window from both sides: as a modal window opened by ShowInformation, and
// as a form that is made but not shown.
TEST(InformationWindowTest, ShowsTheTextModallyUntilClosed) {
    SetApplicationTitle(QStringLiteral("SoramDesk"));
    QString caption, heading, text;
    bool headingBold = false;
    // ShowInformation returns only after the window closes, so the checks are queued first and run
    // inside its modal loop. They write into locals by reference, which are read once the click on
    // btnClose has ended the call.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfrmInformation*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        auto* lblHeading = form->findChild<QLabel*>(QStringLiteral("lblHeading"));
        heading = lblHeading->text();
        headingBold = lblHeading->font().bold();
        text = form->Information();
        form->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    ShowInformation(QStringLiteral("First line.\r\n\r\nSecond line."));
    EXPECT_EQ(caption, QStringLiteral("SoramDesk"));
    EXPECT_EQ(heading, QStringLiteral("Information"));
    EXPECT_TRUE(headingBold);
    // Each CR LF pair comes back as one line feed, so the blank line between the sentences is two
    // line feeds.
    EXPECT_EQ(text, QStringLiteral("First line.\n\nSecond line."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(InformationWindowTest, TextIsCentredAndWrapped) {
    TfrmInformation form;
    form.SetInformation(QStringLiteral("x"));
    auto* label = form.findChild<QLabel*>(QStringLiteral("lblInformation"));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
}

}  // namespace
