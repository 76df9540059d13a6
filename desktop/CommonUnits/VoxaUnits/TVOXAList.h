#pragma once
// The lists the substance library answers: one text of items separated by ";". A GUID
// list holds substance or metabolite GUIDs, each item optionally with the substance's
// information list attached (owned by the list). An information list holds items
// name=value, one per attribute.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TVOXAList {
  public:
    TVOXAList() = default;
    TVOXAList(const TVOXAList&) = delete;
    TVOXAList& operator=(const TVOXAList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    const QString& Strings(int aIndex) const { return FItems.at(aIndex).Text; }
    // The attached list, null when there is none; the list keeps owning it.
    TVOXAList* Objects(int aIndex) const { return FItems.at(aIndex).Object.get(); }
    // Hands the attached list over to the caller; the item stays, without object.
    std::unique_ptr<TVOXAList> TakeObject(int aIndex);
    // Index of the first item equal to aText (exact), -1 when there is none.
    int IndexOf(const QString& aText) const;

    void Add(const QString& aText, std::unique_ptr<TVOXAList> aObject = nullptr);
    // Removes every item and frees the attached lists.
    void Clear() { FItems.clear(); }

    // Value of an information list: the text after the first "=" of the first item whose
    // name equals aName without regard to case; empty when there is none.
    QString Values(const QString& aName) const;

    // Replaces the items by those of aText, split as delimited text: items separated by
    // ";" and, outside quoted items, by blanks and control characters; an item that
    // begins with a double quote runs to the closing one ("" inside stands for one).
    void SetDelimitedText(const QString& aText);
    QStringList Texts() const;

  private:
    struct TItem {
        QString Text;
        std::unique_ptr<TVOXAList> Object;
    };
    std::vector<TItem> FItems;
};

// The items of aText split as delimited text (see TVOXAList::SetDelimitedText).
QStringList SplitDelimitedText(const QString& aText, QChar aDelimiter);
// The items joined by commas; an item that holds a blank, a control character, a comma or a
// double quote is enclosed in double quotes with its inner double quotes doubled.
QString CommaText(const QStringList& aItems);
