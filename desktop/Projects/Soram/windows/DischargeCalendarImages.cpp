/*
 * Draws the calendar's pictures with a painter instead of loading them, and paints the cells that
 * hold an image number. Draw gives each picture function a transparent 14 by 14 pixmap, so the
 * coordinates are pixels on it. When the grid paints a cell, TDischargeCellDelegate::paint asks
 * ImageOfText for a number and hands other texts to the standard drawing.
 */
#include "DischargeCalendarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int cImageSize = 14;

QIcon Draw(const std::function<void(QPainter&)>& aDraw) {
    QPixmap pixmap(cImageSize, cImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    aDraw(painter);
    return QIcon(pixmap);
}

// A green drop: an application of the product.
void DrawDrop(QPainter& aPainter) {
    QPainterPath drop;
    drop.moveTo(7, 1);
    drop.cubicTo(9, 5, 12, 7, 12, 9);
    // The arc runs clockwise from the right side (12, 8.75) through the bottom to the left side
    // (2, 8.75) and so joins the two curves.
    drop.arcTo(QRectF(2, 4, 10, 9.5), 0, -180);
    drop.cubicTo(2, 7, 5, 5, 7, 1);
    aPainter.setPen(QPen(QColor(0x10, 0x60, 0x10), 1));
    aPainter.setBrush(QColor(0x2E, 0xA0, 0x2E));
    aPainter.drawPath(drop);
}

}  // namespace

QIcon DischargeGridImage(int aIndex) {
    switch (aIndex) {
        case diApplication:
            return Draw(DrawDrop);
        case diNoSolution:  // a red cross
            return Draw([](QPainter& p) {
                p.setPen(QPen(QColor(0xE0, 0x20, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(3, 3), QPointF(11, 11));
                p.drawLine(QPointF(11, 3), QPointF(3, 11));
            });
        default:  // moved: an arrow away from the day
            return Draw([](QPainter& p) {
                p.setPen(QPen(QColor(0xFF, 0xD0, 0x40), 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(2, 7), QPointF(11, 7));
                p.drawLine(QPointF(8, 4), QPointF(11, 7));
                p.drawLine(QPointF(8, 10), QPointF(11, 7));
            });
    }
}

QIcon NewApplicationDateImage() {
    // The application drop with the arrow of a move.
    return Draw([](QPainter& p) {
        // The drop shrinks to 0.8 of its size towards the top left corner, which frees the lower
        // right for the arrow; the reset lets the arrow use whole pixmap coordinates again.
        p.scale(0.8, 0.8);
        DrawDrop(p);
        p.resetTransform();
        p.setPen(QPen(QColor(0x20, 0x60, 0xC0), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 12), QPointF(13, 12));
        p.drawLine(QPointF(11, 10), QPointF(13, 12));
    });
}

int TDischargeCellDelegate::ImageOfText(const QString& aText) {
    bool ok = false;
    const int number = aText.toInt(&ok);
    // "2" gives 2, while "3", an empty text, "Discharge" and "A (1)" give -1.
    return ok && number >= diApplication && number <= diMoved ? number : -1;
}

void TDischargeCellDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                                   const QModelIndex& aIndex) const {
    // Column 0 holds the dates and is left to the standard drawing.
    const int image = aIndex.column() > 0 ? ImageOfText(aIndex.data().toString()) : -1;
    if (image < 0) {
        QStyledItemDelegate::paint(aPainter, aOption, aIndex);
        return;
    }
    // The cell (its colours and selection) without the number, then the image in its middle.
    QStyleOptionViewItem option = aOption;
    // initStyleOption puts the cell's text and icon into the option, so they must be cleared after
    // it.
    initStyleOption(&option, aIndex);
    option.text.clear();
    option.icon = QIcon();
    option.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &option, aPainter, widget);
    QRect target(QPoint(), QSize(cImageSize, cImageSize));
    target.moveCenter(aOption.rect.center());
    DischargeGridImage(image).paint(aPainter, target);
}
