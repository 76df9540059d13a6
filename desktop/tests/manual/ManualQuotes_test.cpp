// The manual quotes the question that an unsaved edit brings as the program asks it, in the
// paragraph or list item that names the action: every action of the assessments and projects
// windows that meets an unsaved edit is run with one, and its question looked up in the
// manual's page.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <vector>

#include "windows/AssessmentsWindowFixture.h"

namespace {

QString Page(const char* aPage) {
    QFile file(QStringLiteral(SORAM_MANUAL_SOURCE "/") + QLatin1String(aPage));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << aPage;
    return QString::fromUtf8(file.readAll());
}

QString Collapsed(const QString& aText) {
    return aText.simplified();
}

// The paragraphs and list items of a page, white space collapsed.
QStringList Blocks(const QString& aHtml) {
    static const QRegularExpression block(QStringLiteral("<(p|li)>(.*?)</\\1>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList blocks;
    for (auto it = block.globalMatch(aHtml); it.hasNext();)
        blocks << Collapsed(it.next().captured(2));
    return blocks;
}

// The block of aBlocks that names the button or menu item aLabel and quotes aQuestion (its
// line breaks read as blanks); empty when none does.
QString BlockQuoting(const QStringList& aBlocks, const QString& aLabel, const QString& aQuestion) {
    const QString label = QStringLiteral("<span class=\"ui\">%1</span>").arg(aLabel);
    const QString quote =
        QLatin1Char('"') + Collapsed(QString(aQuestion).replace('\r', ' ')) + QLatin1Char('"');
    for (const QString& block : aBlocks)
        if (block.contains(label) && block.contains(quote)) return block;
    return QString();
}

struct TAction {
    const char* Label;  // as the manual names it
    std::function<void()> Run;
};

class ManualQuotes : public AssessmentsWindowTest {
  protected:
    // Runs each action with an unsaved edit in aEdit and Cancel as the answer: it asks one
    // question, which the manual's aBlocks quote where they name the action, and the edit
    // stays, unsaved, in aWindow.
    void ExpectQuoted(const std::vector<TAction>& aActions, QLineEdit* aEdit, QWidget* aWindow,
                      const QStringList& aBlocks) {
        for (const TAction& action : aActions) {
            SCOPED_TRACE(action.Label);
            const QString edited = QStringLiteral("edited before ") + QLatin1String(action.Label);
            Type(aEdit, edited);
            shown.clear();
            answers = {mrCancel};
            action.Run();
            ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
            EXPECT_FALSE(BlockQuoting(aBlocks, QLatin1String(action.Label), shown[0]).isEmpty())
                << "the manual does not quote \"" << shown[0].toStdString() << "\" for this action";
            EXPECT_TRUE(aWindow->isVisible());
            EXPECT_EQ(aEdit->text(), edited);
        }
    }
};

TEST_F(ManualQuotes, TheAssessmentsWindowAsksWhatTheManualSays) {
    // Soilless: every action of the window is enabled.
    const int id = Project(1, {QStringLiteral("A1")});
    ShowWindow(id);
    SelectRow(1);
    const std::vector<TAction> actions = {
        {"Projects", [this] { window->actProjects()->trigger(); }},
        {"Calculate", [this] { window->actRun()->trigger(); }},
        {"Exit", [this] { window->actClose()->trigger(); }},
        {"Input files ...", [this] { window->actInputFiles()->trigger(); }},
        {"Select all", [this] { window->btnSelectAll()->click(); }},
        {"Deselect all", [this] { window->btnDeselectAll()->click(); }},
        {"Find...", [this] { window->actFind()->trigger(); }},
        {"Assessment Report", [this] { window->actReport()->trigger(); }},
        {"Show Graphs", [this] { window->actGraphs()->trigger(); }},
        {"Substances...", [this] { window->actEditSubstances()->trigger(); }},
        {"Applications...", [this] { window->actEditApplications()->trigger(); }},
        {"Mitigation...", [this] { window->actEditMitigation()->trigger(); }},
        {"TWA...", [this] { window->actEditTWA()->trigger(); }},
        {"Update", [this] { window->actUpdate()->trigger(); }},
    };
    const int chosen = choices;
    const QString stored = Stored(QStringLiteral("A1"), "DESCRIPTION");
    ExpectQuoted(actions, window->edtAssessmentsDescription(), window.get(),
                 Blocks(Page("assessment.html")));
    // Nothing was saved, and no other project opened.
    EXPECT_EQ(Stored(QStringLiteral("A1"), "DESCRIPTION"), stored);
    EXPECT_EQ(choices, chosen);
    // The question of the actions that need the edit saved, and the one of those that may
    // also drop it, are both quoted.
    const QStringList blocks = Blocks(Page("assessment.html"));
    EXPECT_FALSE(BlockQuoting(blocks, QStringLiteral("Calculate"),
                              QStringLiteral("Save the item of Assessments ?"))
                     .isEmpty());
    EXPECT_FALSE(BlockQuoting(blocks, QStringLiteral("Assessment Report"),
                              QStringLiteral("You have to save the changes before you can "
                                             "continue.\rDo you want to continue and save "
                                             "changes?"))
                     .isEmpty());
    answers = {mrNo};
    window->actClose()->trigger();
}

TEST_F(ManualQuotes, TheProjectsWindowAsksWhatTheManualSays) {
    const int id = Project(2, {QStringLiteral("A1")});
    ShowWindow(id);
    projects->show();
    const std::vector<TAction> actions = {
        {"Open", [this] { projects->actOpen()->trigger(); }},
        {"Cancel", [this] { projects->actCancel()->trigger(); }},
        {"Find...", [this] { projects->actFind()->trigger(); }},
    };
    ExpectQuoted(actions, projects->edtProjectsCaption(), projects.get(),
                 Blocks(Page("getting-started.html")));
    answers = {mrNo};
    projects->actCancel()->trigger();
}

}  // namespace
