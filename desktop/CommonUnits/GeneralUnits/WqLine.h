#pragma once
// One line of a model-output text file, split into words.

#include <QString>
#include <QStringList>
#include <array>

class TWqLine {
  public:
    // Empty: words are separated by runs of blanks. "^X" with X a letter or "[": the
    // control character of X (^I is the tab). Else its first character, and each one
    // ends a word, so adjacent separators enclose an empty word. Takes effect at the
    // next SetStr.
    void SetWordSep(const QString& aWordSep) { FWordSeparator = aWordSep; }
    const QString& WordSep() const { return FWordSeparator; }

    // Stores the line and splits it; more than 255 words raise ERangeError.
    void SetStr(const QString& Str);
    const QString& Str() const { return FLine; }

    int NoOfWords() const { return FNoOfWords; }
    // 0 gives the whole line, 1 to NoOfWords a word, anything else an empty text.
    QString GetWord(int No) const;
    QString GetLastWord() const { return GetWord(FNoOfWords); }
    // The first words of the line equal the array's texts (case-sensitive); false when
    // the line has fewer words than the array.
    bool Match(const QStringList& WordArray) const;
    bool MatchNo(const QString& Word, int No) const { return GetWord(No) == Word; }

  private:
    static constexpr int cMaxWordSlot = 255;
    struct TWordPos {
        int Index = 0;  // 1-based position of the first character; 0: no character
        int Count = 0;
    };

    QString FWordSeparator;
    QString FLine;
    int FNoOfWords = 0;
    std::array<TWordPos, cMaxWordSlot + 1> FWords{};
};
