#pragma once
// A small HTML page writer: a head with one style sheet, titles of two levels and body text
// in a fixed-width font, saved in the user's own report folder and opened with the program
// the desktop associates with HTML files. Every text it is given is shown as text: it is
// escaped, so markup in a caption or a model file never reaches the page as markup.

#include <QString>
#include <QStringList>
#include <functional>

class TOrvantoReport2 {
  public:
    // The page aFileName + ".htm" (a blank name is an assertion failure) with its title.
    TOrvantoReport2(const QString& aFileName, const QString& aHTMLTitle);

    // Starts the page again with its head.
    void Clear();
    void AddTitle1(const QString& aTitle);
    void AddTitle2(const QString& aTitle);
    // Blanks become "&nbsp;"; unless doFormatPre, each CR becomes "<BR>" and the text ends
    // with "<BR>".
    void AddBodyText(const QString& aBodyText, bool doFormatPre = false);
    // Ends the page and writes it as a new file renamed over the page (a link in its place is
    // replaced, never followed); raises EInOutError when it cannot be written.
    void SaveToFile();
    // Opens the saved page; a failure shows "Could not start " with the page's full path,
    // also when the desktop's handler fails only after its wait.
    void ViewReport();

    const QString& Dir() const { return FDir; }
    const QString& FileName() const { return FFileName; }
    QString FilePath() const { return FDir + FFileName; }
    const QStringList& Lines() const { return FHTMLList; }

    // Opens a file with its associated program in a folder; true when it started. A failure
    // that comes later runs aLateFailure then. The desktop's by default; a test may replace
    // it.
    static std::function<bool(const QString& aFile, const QString& aDir,
                              const std::function<void()>& aLateFailure)>
        FileOpener;

  private:
    QString FFormat(const QString& aText) const;
    QString FFormatPre(const QString& aText) const;

    QString FDir;
    QString FFileName;
    QStringList FHTMLList;
    QString FHTMLTitle;
};

// aText with the bidi embeddings, overrides and isolates that it leaves open closed at its
// end (PDF, U+202C; PDI, U+2069; innermost first): a text of its own that shares a line with
// others cannot turn them.
QString WithBidiClosed(const QString& aText);
// aText as HTML text: "&", "<", ">" and quotes escaped, characters beyond ASCII as numeric
// references of their code points (the page is declared iso-8859-1), every control character
// but tab, line feed and CR as \xHH. Bidi embeddings, overrides and isolates that aText
// leaves open are closed at its end.
QString HtmlEscape(const QString& aText);
// The folder of the user's report pages below the temporary folder, with a trailing
// separator, created readable by the user only. Raises EInOutError when it cannot be made,
// when something that is not the user's own folder stands in its place, or when other users
// could write into it.
QString ReportDir();
