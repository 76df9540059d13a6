/*
 * Splits delimited text into items, joins items into comma-separated text, and keeps a list of
 * texts that may each own a nested list. SetDelimitedText feeds the splitter's items into the list
 * through Add, and Values reads entries of the form name=value. Nested lists are owned by their
 * entry until TakeObject moves them out.
 */
#include "TVOXAList.h"

#include "CommonVOXAConstants.h"

namespace {

// A zero character is not a blank here, so it stays part of an item.
bool IsSpaceOrControl(QChar aChar) {
    return aChar.unicode() >= 1 && aChar.unicode() <= 32;
}

// Reads a quoted item starting at the opening quote; aPos ends after the closing quote
// (or at the end of the text when there is none).
QString ExtractQuoted(const QString& aText, qsizetype& aPos) {
    const QChar quote = QLatin1Char('"');
    QString item;
    ++aPos;
    while (aPos < aText.size()) {
        if (aText[aPos] == quote) {
            // A doubled quote inside a quoted item stands for one quote character and does not end
            // it.
            if (aPos + 1 < aText.size() && aText[aPos + 1] == quote) {
                item += quote;
                aPos += 2;
                continue;
            }
            ++aPos;
            return item;
        }
        item += aText[aPos++];
    }
    return item;
}

}  // namespace

// Blanks outside quotes also separate items: "a b" gives a and b, while "a,,b" with a comma gives
// a, an empty item and b.
QStringList SplitDelimitedText(const QString& aText, QChar aDelimiter) {
    QStringList items;
    qsizetype pos = 0;
    const qsizetype end = aText.size();
    auto skipBlanks = [&] {
        while (pos < end && IsSpaceOrControl(aText[pos])) ++pos;
    };
    skipBlanks();
    while (pos < end) {
        if (aText[pos] == QLatin1Char('"')) {
            items.append(ExtractQuoted(aText, pos));
        } else {
            const qsizetype start = pos;
            while (pos < end && !IsSpaceOrControl(aText[pos]) && aText[pos] != aDelimiter) ++pos;
            items.append(aText.mid(start, pos - start));
        }
        skipBlanks();
        if (pos < end && aText[pos] == aDelimiter) {
            // A delimiter at the very end stands for one more, empty, item.
            if (pos + 1 == end) items.append(QString());
            do {
                ++pos;
            } while (pos < end && IsSpaceOrControl(aText[pos]));
        }
    }
    return items;
}

QString CommaText(const QStringList& aItems) {
    QStringList parts;
    for (const QString& item : aItems) {
        bool quote = false;
        // These are the characters that the splitter would otherwise take as separators or quotes.
        for (const QChar c : item)
            quote = quote || c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"');
        if (quote) {
            QString quoted = item;
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
        } else {
            parts.append(item);
        }
    }
    return parts.join(QLatin1Char(','));
}

std::unique_ptr<TVOXAList> TVOXAList::TakeObject(int aIndex) {
    // The entry and its text stay in the list, now without an object.
    return std::move(FItems.at(aIndex).Object);
}

int TVOXAList::IndexOf(const QString& aText) const {
    for (int i = 0; i < Count(); ++i) {
        if (FItems[i].Text == aText) return i;
    }
    return -1;
}

void TVOXAList::Add(const QString& aText, std::unique_ptr<TVOXAList> aObject) {
    FItems.push_back(TItem{aText, std::move(aObject)});
}

QString TVOXAList::Values(const QString& aName) const {
    for (const TItem& item : FItems) {
        // Only the first equals sign separates, so "a=b=c" gives "b=c" for the name a. Case is
        // ignored, unlike in IndexOf, and the first match wins.
        const qsizetype equals = item.Text.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        if (item.Text.left(equals).compare(aName, Qt::CaseInsensitive) == 0)
            return item.Text.mid(equals + 1);
    }
    return QString();
}

void TVOXAList::SetDelimitedText(const QString& aText) {
    Clear();
    for (const QString& item : SplitDelimitedText(aText, QLatin1Char(cListDelimiterChar)))
        Add(item);
}

QStringList TVOXAList::Texts() const {
    QStringList texts;
    for (const TItem& item : FItems) texts.append(item.Text);
    return texts;
}
