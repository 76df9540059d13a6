/*
 * Cuts a line into words without copying them: SetStr makes one pass and records a 1-based start
 * and a length for each word, and GetWord later cuts the text out of the stored line. The
 * separator is worked out anew at each SetStr, so one set in between leaves the current words as
 * they are. Match goes through GetWord too.
 */
#include "WqLine.h"

#include "QORException.h"

namespace {

struct TSeparator {
    QChar Char;
    bool Multiple;  // runs of separators count as one
};

// "^I" or "^i" gives 73 - 64 = 9, the tab; "^[" gives 91 - 64 = 27. A lone "^", or one before
// another character, is the separator "^" itself.
TSeparator WorkOutSeparator(const QString& aWordSep) {
    if (aWordSep.isEmpty()) return {QLatin1Char(' '), true};
    if (aWordSep.at(0) == QLatin1Char('^') && aWordSep.size() > 1) {
        const char16_t c = aWordSep.at(1).toUpper().unicode();
        if ((c >= u'A' && c <= u'Z') || c == u'[') return {QChar(char16_t(c - 64)), false};
        return {QLatin1Char('^'), false};
    }
    return {aWordSep.at(0), false};
}

}  // namespace

void TWqLine::SetStr(const QString& Str) {
    FLine = Str;
    const TSeparator sep = WorkOutSeparator(FWordSeparator);
    // The array has one slot more than the word limit: after 255 words and a closing separator, w
    // is 255 and needs a slot although no word follows.
    auto slot = [this](int aWord) -> TWordPos& {
        if (aWord > cMaxWordSlot)
            throw ERangeError(QStringLiteral("Range check error: more than 255 words in a line"));
        return FWords[aWord];
    };
    int w = 0;
    bool inWord = false;
    slot(0) = TWordPos{};
    for (int i = 1; i <= FLine.size(); ++i) {
        if (FLine.at(i - 1) == sep.Char) {
            if (inWord) {
                inWord = false;
                ++w;
                // The next slot is cleared at once, as it may still hold a position from the
                // previous line. With ";" the line "a;;b" gives {1,1}, {3,0} and {4,1}: three
                // words, the second one empty.
                slot(w) = TWordPos{};
            } else if (!sep.Multiple) {
                slot(w) = TWordPos{i, 0};
                ++w;
                slot(w) = TWordPos{};
            }
        } else if (inWord) {
            // No bounds check is needed here, as slot(w) made it when the word began.
            ++FWords[w].Count;
        } else {
            slot(w) = TWordPos{i, 1};
            inWord = true;
        }
    }
    // A run of blanks at the end has opened a slot that holds no word: "ab " ends with w = 1,
    // which goes back to 0 and gives one word. With a single separator the slot stays, so "a;" has
    // two words, the last one empty.
    if (sep.Multiple && !inWord) --w;
    const int count = FWords[0].Index != 0 ? w + 1 : 0;
    if (count > cMaxWordSlot)
        throw ERangeError(QStringLiteral("Range check error: more than 255 words in a line"));
    FNoOfWords = count;
}

QString TWqLine::GetWord(int No) const {
    if (No == 0) return FLine;
    if (No < 1 || No > FNoOfWords) return {};
    const TWordPos& word = FWords[No - 1];
    // An empty last word has Index 0, which would turn into position -1 below.
    if (word.Index == 0) return {};
    return FLine.mid(word.Index - 1, word.Count);
}

// An empty array matches any line.
bool TWqLine::Match(const QStringList& WordArray) const {
    if (FNoOfWords < WordArray.size()) return false;
    for (int i = 0; i < WordArray.size(); ++i) {
        if (GetWord(i + 1) != WordArray[i]) return false;
    }
    return true;
}
