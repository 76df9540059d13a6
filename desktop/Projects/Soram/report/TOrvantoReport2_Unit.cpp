#include "TOrvantoReport2_Unit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "PrintableText.h"
#include "QORException.h"
#include "Utils.h"

std::function<bool(const QString&, const QString&, const std::function<void()>&)>
    TOrvantoReport2::FileOpener =
        [](const QString& aFile, const QString& aDir, const std::function<void()>& aLateFailure) {
            return WqFileRun(aFile, QString(), aDir, aLateFailure);
        };

QString WithBidiClosed(const QString& aText) {
    // The bidi embeddings, overrides (E) and isolates (I) the text opens and does not close.
    QString open;
    for (const QChar c : aText) {
        const char16_t u = c.unicode();
        if (u == 0x202A || u == 0x202B || u == 0x202D || u == 0x202E)
            open += QLatin1Char('E');
        else if (u == 0x202C && open.endsWith(QLatin1Char('E')))
            open.chop(1);
        else if (u >= 0x2066 && u <= 0x2068)
            open += QLatin1Char('I');
        else if (u == 0x2069 && open.contains(QLatin1Char('I')))
            open.truncate(open.lastIndexOf(QLatin1Char('I')));
    }
    QString closed = aText;
    for (qsizetype i = open.size() - 1; i >= 0; --i)
        closed += open[i] == QLatin1Char('E') ? QChar(0x202C) : QChar(0x2069);
    return closed;
}

QString HtmlEscape(const QString& aText) {
    QString html;
    html.reserve(aText.size());
    // Closed at its end, so that an override in a caption cannot turn the rest of the page.
    // By code point: a character beyond U+FFFF is one reference, not two of its surrogates
    // (a lone surrogate is no character and becomes U+FFFD).
    for (const char32_t c : WithBidiClosed(aText).toUcs4()) {
        switch (c) {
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
            // Tab and line feed are the page's own white space; a CR is the line break that
            // AddBodyText turns into <BR>, and a browser reads one as a line break too.
            case '\t':
            case '\n':
            case '\r':
                html += QChar(char16_t(c));
                break;
            default:
                // A control character would reach the page raw (a NUL, an ESC), or as a
                // reference that browsers read as another character (U+0080 as the euro
                // sign): it is shown as \xHH instead.
                if (IsControlCharacter(c))
                    html += EscapedCharacter(c);
                else if (c > 127)
                    html += QStringLiteral("&#%1;").arg(uint(c));
                else
                    html += QChar(char16_t(c));
        }
    }
    return html;
}

namespace {

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

QString ReportDir() {
    const QString dir = GetTmpDir() + QStringLiteral("SoramDesk-%1").arg(getuid());
    const QByteArray path = QFile::encodeName(dir);
    // Made private from the start; one that is there already is checked before it is used.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw EInOutError(QStringLiteral("Cannot create the report folder %1").arg(dir));
    struct stat st {};
    // Another user's folder, or a link, in a shared temporary folder is never written into.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        throw EInOutError(QStringLiteral("The report folder %1 is not the user's own").arg(dir));
    // Whatever others could put into it (a link to one of the user's files named as a report
    // page) cannot be trusted.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        throw EInOutError(QStringLiteral("The report folder %1 can be written by other users, so "
                                         "its files cannot be trusted: remove the folder and try "
                                         "again")
                              .arg(dir));
    }
    if ((st.st_mode & 07777) != 0700) ::chmod(path.constData(), 0700);
    return dir + QLatin1Char('/');
}

TOrvantoReport2::TOrvantoReport2(const QString& aFileName, const QString& aHTMLTitle)
    : FHTMLTitle(aHTMLTitle) {
    QOR_ASSERT(!aFileName.trimmed().isEmpty(), QStringLiteral("Assertion failure"));
    FDir = ReportDir();
    FFileName = aFileName + QStringLiteral(".htm");
    Clear();
}

namespace {

constexpr const char* cReportFonts = "Courier New, Liberation Mono, DejaVu Sans Mono, monospace";

// One class of the style sheet with the page's fonts. The page lines its columns up with
// blanks, so every class takes a font of fixed width: Courier New where there is one, else
// the fixed-width fonts of a Linux desktop and at last the browser's own (monospace). A
// proportional font would move the columns away from their headings.
QString StyleLine(const QString& aClass, const QString& aRest) {
    return aClass + QStringLiteral("{font-family: ") + QLatin1String(cReportFonts) +
           QStringLiteral("; ") + aRest + QLatin1Char('}');
}

}  // namespace

void TOrvantoReport2::Clear() {
    FHTMLList = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<TITLE>") + HtmlEscape(FHTMLTitle) + QStringLiteral("</TITLE>"),
        QStringLiteral(
            "<META http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"),
        QStringLiteral("<STYLE type=\"text/css\">"),
        QStringLiteral("<!--"),
        StyleLine(QStringLiteral(".FontStandard   "), QStringLiteral("font-size: 8pt")),
        StyleLine(QStringLiteral(".FontTitle1     "), QStringLiteral("font-size: 14pt")),
        StyleLine(QStringLiteral(".FontTitle2     "), QStringLiteral("font-size: 12pt")),
        StyleLine(QStringLiteral(".FontTitle3     "), QStringLiteral("font-size: 8pt")),
        StyleLine(QStringLiteral(".TableHeaderRow "),
                  QStringLiteral("font-size: 8pt; font-weight: bold; background-color: #B2B7CA")),
        StyleLine(QStringLiteral(".TableFirstCell "),
                  QStringLiteral("font-size: 8pt; background-color: #F0F0F0")),
        StyleLine(QStringLiteral(".Table          "), QStringLiteral("font-size: 8pt")),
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
    const QByteArray text = (FHTMLList.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1();
    // Written to a new file of its own in the folder (never through a link or into a file that
    // is there already) and renamed over the page: a link in the page's place is replaced,
    // not followed.
    QByteArray temporary = QFile::encodeName(FDir + QStringLiteral(".report-XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    auto fail = [&](const QString& aReason) {
        if (fd >= 0) ::unlink(temporary.constData());
        return EInOutError(
            QStringLiteral("Cannot write the report %1: %2").arg(FilePath(), aReason));
    };
    if (fd < 0) throw fail(SystemError());
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const QString reason = SystemError();
            ::close(fd);
            throw fail(reason);
        }
        written += n;
    }
    if (::close(fd) != 0) throw fail(SystemError());
    if (::rename(temporary.constData(), QFile::encodeName(FilePath()).constData()) != 0)
        throw fail(SystemError());
}

void TOrvantoReport2::ViewReport() {
    // The full path, so that the user can open the page with a program of their own. The
    // text is taken along: a handler that fails late does so after this page writer is gone.
    const QString text = QStringLiteral("Could not start ") + QDir::toNativeSeparators(FilePath()) +
                         QStringLiteral("\rOpen this file with a web browser.");
    const auto tell = [text] { ErrorMes(text); };
    if (!FileOpener(FilePath(), FDir, tell)) tell();
}
