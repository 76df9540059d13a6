#include "TOrvantoReport2_Unit.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "QORException.h"
#include "Utils.h"

std::function<bool(const QString&, const QString&)> TOrvantoReport2::FileOpener =
    [](const QString& aFile, const QString& aDir) { return WqFileRun(aFile, QString(), aDir); };

QString HtmlEscape(const QString& aText) {
    QString html;
    html.reserve(aText.size());
    for (const QChar c : aText) {
        switch (c.unicode()) {
            case '&':
                html += QStringLiteral("&amp;");
                break;
            case '<':
                html += QStringLiteral("&lt;");
                break;
            case '>':
                html += QStringLiteral("&gt;");
                break;
            case '"':
                html += QStringLiteral("&quot;");
                break;
            case '\'':
                html += QStringLiteral("&#39;");
                break;
            default:
                if (c.unicode() > 127)
                    html += QStringLiteral("&#%1;").arg(c.unicode());
                else
                    html += c;
        }
    }
    return html;
}

QString ReportDir() {
    const QString dir = GetTmpDir() + QStringLiteral("SoramDesk-%1").arg(getuid());
    QFileInfo info(dir);
    if (!QFileInfo::exists(dir) && !info.isSymLink() && !QDir().mkdir(dir))
        throw EInOutError(QStringLiteral("Cannot create the report folder %1").arg(dir));
    info.refresh();
    // Another user's folder, or a link, in a shared temporary folder is never written into.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != getuid())
        throw EInOutError(QStringLiteral("The report folder %1 is not the user's own").arg(dir));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir + QLatin1Char('/');
}

TOrvantoReport2::TOrvantoReport2(const QString& aFileName, const QString& aHTMLTitle)
    : FHTMLTitle(aHTMLTitle) {
    QOR_ASSERT(!aFileName.trimmed().isEmpty(), QStringLiteral("Assertion failure"));
    FDir = ReportDir();
    FFileName = aFileName + QStringLiteral(".htm");
    Clear();
}

void TOrvantoReport2::Clear() {
    FHTMLList = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<TITLE>") + HtmlEscape(FHTMLTitle) + QStringLiteral("</TITLE>"),
        QStringLiteral(
            "<META http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"),
        QStringLiteral("<STYLE type=\"text/css\">"),
        QStringLiteral("<!--"),
        QStringLiteral(".FontStandard   {font-family: Courier New, Helvetica, sans-serif; "
                       "font-size: 8pt}"),
        QStringLiteral(".FontTitle1     {font-family: Courier New, Helvetica, sans-serif; "
                       "font-size: 14pt}"),
        QStringLiteral(".FontTitle2     {font-family: Courier New, Helvetica, sans-serif; "
                       "font-size: 12pt}"),
        QStringLiteral(".FontTitle3     {font-family: Courier New, Helvetica, sans-serif; "
                       "font-size: 8pt}"),
        QStringLiteral(".TableHeaderRow {font-family: Courier New, Helvetica, sans-serif; "
                       "font-size: 8pt; font-weight: bold; background-color: #B2B7CA}"),
        QStringLiteral(".TableFirstCell {font-family: Courier New, Helvetica, sans-serif; "
                       "font-size: 8pt; background-color: #F0F0F0}"),
        QStringLiteral(".Table          {font-family: Courier New, Helvetica, sans-serif; "
                       "font-size: 8pt}"),
        QStringLiteral(".PageBreak      {page-break-after:always}"),
        QStringLiteral("-->"),
        QStringLiteral("</STYLE>"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY CLASS=\"FontStandard\" bgcolor=\"#FFFFFF\" text=\"#000000\">"),
    };
}

void TOrvantoReport2::AddTitle1(const QString& aTitle) {
    FHTMLList.append(QStringLiteral("<P class=\"FontTitle1\">") + HtmlEscape(aTitle) +
                     QStringLiteral("</P>"));
}

void TOrvantoReport2::AddTitle2(const QString& aTitle) {
    FHTMLList.append(QStringLiteral("<P class=\"FontTitle2\">") + HtmlEscape(aTitle) +
                     QStringLiteral("</P>"));
}

QString TOrvantoReport2::FFormatPre(const QString& aText) const {
    return HtmlEscape(aText).replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
}

QString TOrvantoReport2::FFormat(const QString& aText) const {
    return FFormatPre(aText).replace(QLatin1Char('\r'), QStringLiteral("<BR>")) +
           QStringLiteral("<BR>");
}

void TOrvantoReport2::AddBodyText(const QString& aBodyText, bool doFormatPre) {
    FHTMLList.append(doFormatPre ? FFormatPre(aBodyText) : FFormat(aBodyText));
}

void TOrvantoReport2::SaveToFile() {
    FHTMLList << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    QSaveFile file(FilePath());
    const QByteArray text = (FHTMLList.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        throw EInOutError(
            QStringLiteral("Cannot write the report %1: %2").arg(FilePath(), file.errorString()));
    }
}

void TOrvantoReport2::ViewReport() {
    // The full path, so that the user can open the page with a program of their own.
    if (!FileOpener(FilePath(), FDir))
        ErrorMes(QStringLiteral("Could not start ") + QDir::toNativeSeparators(FilePath()) +
                 QStringLiteral("\rOpen this file with a web browser."));
}
