/*
 * Translates SQL text into a form SQLite accepts and gives an open connection the UCASE function.
 * Rewrite cuts the text into tokens, changes the token list and joins it again, so words inside
 * strings, quoted names and comments are never mistaken for SQL. The tokens keep spaces and
 * comments, which means that a statement no rule applies to comes out as it went in. The
 * connection functions work on the raw handle that Qt's driver holds, so they need an open
 * connection.
 */
#include "QORSqliteAdapter.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QVariant>
#include <vector>

#include "QORException.h"

namespace {

enum class TokenKind { Space, Comment, Word, String, QuotedIdent, Punct };

// A piece of the statement with its exact source text, quotes included. Matching looks at
// significant tokens only, while joining uses all of them.
struct Token {
    TokenKind Kind;
    QString Text;
    bool Significant() const { return Kind != TokenKind::Space && Kind != TokenKind::Comment; }
    // Quoted names have their own kind, so a column written as "TRUE" or [DELETE] does not match a
    // keyword.
    bool IsWord(const char* aWord) const {
        return Kind == TokenKind::Word &&
               Text.compare(QLatin1String(aWord), Qt::CaseInsensitive) == 0;
    }
    bool IsPunct(char aChar) const {
        return Kind == TokenKind::Punct && Text == QLatin1Char(aChar);
    }
};

// Digits count as word characters, so 1.5 becomes the three tokens 1, the point and 5. That does
// no harm, as the pieces are joined again without gaps.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Splits SQL text into tokens; an unterminated quote runs to the end of the text.
std::vector<Token> Tokenize(const QString& sql) {
    // Each branch stores the text from i up to j and continues at j, so no character is lost or
    // stored twice. Keep this when adding a branch, because Join relies on it.
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Starts on the opening character at i and takes the closing one into the token. In 'it''s'
    // the doubled quote is stepped over, so the literal stays one String token.
    auto quoted = [&](QChar close, TokenKind kind) {
        qsizetype j = i + 1;
        while (j < n) {
            if (sql[j] == close) {
                if (close == QLatin1Char('\'') && j + 1 < n && sql[j + 1] == close) {
                    j += 2;  // doubled quote inside a string
                    continue;
                }
                ++j;
                break;
            }
            ++j;
        }
        tokens.push_back({kind, sql.mid(i, j - i)});
        i = j;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            qsizetype j = i;
            while (j < n && sql[j].isSpace()) ++j;
            tokens.push_back({TokenKind::Space, sql.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The line break is left for the following Space token. It must survive, since it is
            // what ends the comment in the joined text.
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            tokens.push_back({TokenKind::Comment, sql.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            tokens.push_back({TokenKind::Comment, sql.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('\'')) {
            quoted(QLatin1Char('\''), TokenKind::String);
        } else if (c == QLatin1Char('"')) {
            quoted(QLatin1Char('"'), TokenKind::QuotedIdent);
        } else if (c == QLatin1Char('`')) {
            quoted(QLatin1Char('`'), TokenKind::QuotedIdent);
        } else if (c == QLatin1Char('[')) {
            quoted(QLatin1Char(']'), TokenKind::QuotedIdent);
        } else if (IsWordChar(c)) {
            qsizetype j = i;
            while (j < n && IsWordChar(sql[j])) ++j;
            tokens.push_back({TokenKind::Word, sql.mid(i, j - i)});
            i = j;
        } else {
            tokens.push_back({TokenKind::Punct, QString(c)});
            ++i;
        }
    }
    return tokens;
}

// Index of the next significant token at or after aFrom, or tokens.size().
size_t NextSig(const std::vector<Token>& t, size_t aFrom) {
    while (aFrom < t.size() && !t[aFrom].Significant()) ++aFrom;
    return aFrom;
}

// {ts '...'}, {d '...'} and {t '...'} become the quoted text alone.
std::vector<Token> ReplaceEscapes(const std::vector<Token>& t) {
    // For {ts 'x'} only the token 'x' is copied, and i jumps to the closing brace, which the loop
    // then passes. A brace that does not fit the pattern is copied unchanged.
    std::vector<Token> out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].IsPunct('{')) {
            const size_t kw = NextSig(t, i + 1);
            if (kw < t.size() && (t[kw].IsWord("ts") || t[kw].IsWord("d") || t[kw].IsWord("t"))) {
                const size_t str = NextSig(t, kw + 1);
                const size_t close = str < t.size() ? NextSig(t, str + 1) : t.size();
                if (str < t.size() && t[str].Kind == TokenKind::String && close < t.size() &&
                    t[close].IsPunct('}')) {
                    out.push_back(t[str]);
                    i = close;
                    continue;
                }
            }
        }
        // Only bare words get here as Word tokens, so text such as 'true' inside quotes keeps its
        // spelling.
        if (t[i].IsWord("TRUE")) {
            out.push_back({TokenKind::String, QStringLiteral("'True'")});
        } else if (t[i].IsWord("FALSE")) {
            out.push_back({TokenKind::String, QStringLiteral("'False'")});
        } else {
            out.push_back(t[i]);
        }
    }
    return out;
}

// Refuses text behind a ';' and drops the ';' that ends the statement.
void StripStatementEnd(std::vector<Token>& t) {
    // A semicolon within a string or comment is part of that token and is not seen here. Blanks,
    // comments and more semicolons may follow the first one, so SELECT 1;; passes and becomes
    // SELECT 1.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsPunct(';')) continue;
        for (size_t j = i + 1; j < t.size(); ++j) {
            if (t[j].Significant() && !t[j].IsPunct(';')) {
                throw EDatabaseError(QStringLiteral(
                    "Only one SQL statement can be run at a time: a second statement follows "
                    "the first one."));
            }
        }
        t.resize(i);
        return;
    }
}

std::vector<size_t> SignificantIndexes(const std::vector<Token>& t) {
    std::vector<size_t> sig;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].Significant()) sig.push_back(i);
    }
    return sig;
}

QString Join(const std::vector<Token>& t, size_t aFrom = 0) {
    QString out;
    for (size_t i = aFrom; i < t.size(); ++i) out += t[i].Text;
    return out;
}

bool IsTextType(const Token& aToken) {
    for (const char* type : {"VARCHAR", "CHAR", "CHARACTER", "TEXT", "MEMO", "LONGTEXT", "LONGCHAR",
                             "NVARCHAR", "NCHAR", "STRING"}) {
        if (aToken.IsWord(type)) return true;
    }
    return false;
}

// In CREATE TABLE and ALTER TABLE ... ADD: every text column gets COLLATE NOCASE, as the
// file database compares text without regard to case.
void AddNoCaseCollation(std::vector<Token>& t) {
    // Built in a second list because previousSig points into t; t must stay untouched until the
    // loop has ended.
    std::vector<Token> out;
    const Token* previousSig = nullptr;
    for (size_t i = 0; i < t.size(); ++i) {
        out.push_back(t[i]);
        if (!t[i].Significant()) continue;
        // A type name counts only directly behind a name. In (TEXT INTEGER) the word TEXT follows
        // a parenthesis, so it is taken as the column's name and gets no collation.
        const bool isType =
            IsTextType(t[i]) && previousSig != nullptr &&
            (previousSig->Kind == TokenKind::Word || previousSig->Kind == TokenKind::QuotedIdent);
        previousSig = &t[i];
        if (!isType) continue;
        size_t next = NextSig(t, i + 1);
        if (next < t.size() && t[next].IsPunct('(')) {  // copy the length "(n)"
            size_t close = next;
            while (close < t.size() && !t[close].IsPunct(')')) ++close;
            if (close == t.size()) continue;
            for (size_t k = i + 1; k <= close; ++k) out.push_back(t[k]);
            // The length has been copied already, so the loop goes on behind it. Name VARCHAR(20)
            // becomes Name VARCHAR(20) COLLATE NOCASE, with the collation after the length, where
            // SQLite's grammar wants it.
            i = close;
            previousSig = &t[close];
            next = NextSig(t, close + 1);
        }
        // A collation the statement itself gives right after the type is kept.
        if (next < t.size() && t[next].IsWord("COLLATE")) continue;
        out.push_back({TokenKind::Space, QStringLiteral(" ")});
        out.push_back({TokenKind::Word, QStringLiteral("COLLATE")});
        out.push_back({TokenKind::Space, QStringLiteral(" ")});
        out.push_back({TokenKind::Word, QStringLiteral("NOCASE")});
    }
    t = std::move(out);
}

// Body of UCASE. It uses Qt's Unicode upper-casing, whereas SQLite's built-in upper() handles only
// ASCII letters by default. NULL and numbers are returned as they are.
void UpperFunction(sqlite3_context* aContext, int /*aArgc*/, sqlite3_value** aArgv) {
    if (sqlite3_value_type(aArgv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(aContext, aArgv[0]);  // other values stay unchanged
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(aArgv[0]));
    // Asked for after sqlite3_value_text, so that the count refers to the UTF-8 form just
    // produced.
    const int bytes = sqlite3_value_bytes(aArgv[0]);
    const QByteArray upper = QString::fromUtf8(text, bytes).toUpper().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because upper is destroyed on
    // return. The length is taken from the result, as upper-casing can change it.
    sqlite3_result_text(aContext, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

}  // namespace

QString TQORSqliteAdapter::Rewrite(const QString& aSQL) {
    std::vector<Token> t = ReplaceEscapes(Tokenize(aSQL));
    StripStatementEnd(t);
    // Taken after the escapes and the statement end are dealt with, since both steps shift or
    // remove tokens.
    const std::vector<size_t> sig = SignificantIndexes(t);
    auto sigIs = [&](size_t k, const char* word) {
        return k < sig.size() && t[sig[k]].IsWord(word);
    };

    // DELETE * FROM x  ->  DELETE FROM x
    if (sigIs(0, "DELETE") && sig.size() > 2 && t[sig[1]].IsPunct('*') && sigIs(2, "FROM")) {
        // Joining from FROM onwards leaves out the star and keeps the rest, including any WHERE
        // clause.
        return t[sig[0]].Text + QLatin1Char(' ') + Join(t, sig[2]);
    }
    if (sigIs(0, "ALTER") && sigIs(1, "TABLE")) {
        // ALTER TABLE x ADD CONSTRAINT c PRIMARY KEY (k)  ->  CREATE UNIQUE INDEX c ON x (k)
        if (sigIs(3, "ADD") && sigIs(4, "CONSTRAINT") && sigIs(6, "PRIMARY") && sigIs(7, "KEY") &&
            sig.size() > 8 && t[sig[8]].IsPunct('(')) {
            // SQLite cannot add a primary key to an existing table, so a unique index takes its
            // place. Counting from 0, the table is significant token 2, the constraint name 5 and
            // the column list starts at 8. A dotted table name takes three tokens and shifts these
            // positions, so the pattern does not match it.
            return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 %3")
                .arg(t[sig[5]].Text, t[sig[2]].Text, Join(t, sig[8]));
        }
        if (sigIs(3, "ADD")) AddNoCaseCollation(t);
    } else if (sigIs(0, "CREATE") && sigIs(1, "TABLE")) {
        AddNoCaseCollation(t);
    }
    return Join(t);
}

namespace {

sqlite3* SqliteHandle(const QSqlDatabase& aDatabase, const char* aMethod) {
    const QVariant handle = aDatabase.driver()->handle();
    const QString message =
        QStringLiteral("TQORSqliteAdapter.%1: no SQLite handle").arg(QLatin1String(aMethod));
    // The type name is compared before the cast, because the driver's handle is an untyped variant
    // and another driver would deliver a different pointer type.
    QOR_ASSERT(handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0, message);
    // The variant's data is the stored pointer itself, hence the extra level of indirection. The
    // handle belongs to the Qt driver and must not be closed here.
    sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
    QOR_ASSERT(db != nullptr, message);
    return db;
}

}  // namespace

bool TQORSqliteAdapter::IsReadOnly(const QSqlDatabase& aDatabase) {
    // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name; only 1
    // counts as read-only.
    return sqlite3_db_readonly(SqliteHandle(aDatabase, "IsReadOnly"), "main") == 1;
}

void TQORSqliteAdapter::RegisterFunctions(const QSqlDatabase& aDatabase) {
    sqlite3* db = SqliteHandle(aDatabase, "RegisterFunctions");
    // The registration lasts as long as this connection, so it must be repeated after each
    // opening. The deterministic flag is a promise that equal input gives equal output, which
    // UpperFunction must go on keeping.
    const int rc = sqlite3_create_function_v2(db, "UCASE", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                              nullptr, &UpperFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        throw EDatabaseError(
            QStringLiteral("Cannot register UCASE: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
}
