#pragma once
// The pictures of the application checker's calendar and the way its cells are drawn: a cell
// that holds a number (0, 1, 2) shows that image of the grid's list in its middle instead of
// the number; a cell of a new application day shows image 0 before its text.

#include <QIcon>
#include <QStyledItemDelegate>

enum TDischargeImage {
    diApplication = 0,  // an application on its own day
    diNoSolution = 1,   // the own day is unusable and no day was found
    diMoved = 2         // the own day is unusable; the application moved
};

// The grid's three images, by number.
QIcon DischargeGridImage(int aIndex);
// The image of the second list: the new day of a moved application.
QIcon NewApplicationDateImage();

class TDischargeCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The number of the image a cell text stands for, -1 for none.
    static int ImageOfText(const QString& aText);

    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
               const QModelIndex& aIndex) const override;
};
