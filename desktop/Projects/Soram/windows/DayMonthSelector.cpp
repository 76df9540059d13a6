/*
 * Keeps a month list and a day list side by side and turns them into a date in the base year
 * FBaseYear. A change of month, by the user or by a call, goes through FillDays, which rebuilds
 * the day list for that month. dayMonthDate reads the two list positions back, position 0 standing
 * for 1. The setters share ChooseMonthAndDay and raise no OnChange.
 */
#include "DayMonthSelector.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>

#include "Utils.h"

namespace {
constexpr int cListWidth = 50;
constexpr int cSeparatorGap = 2;
constexpr int cDayListLeft = cListWidth + 10;
}  // namespace

TDayMonthSelector::TDayMonthSelector(QWidget* aParent)
    : QFrame(aParent),
      FcmbMonth(new QComboBox(this)),
      FcmbDay(new QComboBox(this)),
      FlblSeparator(new QLabel(QStringLiteral("/"), this)) {
    setFrameShape(QFrame::NoFrame);
    FcmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    FcmbDay->setObjectName(QStringLiteral("cmbDay"));
    FlblSeparator->setObjectName(QStringLiteral("lblSeparator"));
    FcmbMonth->setMaxVisibleItems(12);
    const int height = FcmbMonth->sizeHint().height();
    FcmbMonth->setGeometry(0, 0, cListWidth, height);
    FcmbDay->setGeometry(cDayListLeft, 0, cListWidth, height);
    FlblSeparator->setGeometry(cListWidth + cSeparatorGap, 0,
                               cDayListLeft - cListWidth - cSeparatorGap, height);
    setFixedSize(cDayListLeft + cListWidth, height);
    // activated: only what the user chooses raises OnChange.
    connect(FcmbMonth, &QComboBox::activated, this, [this] {
        // The days are refilled before the signal, so a receiver that reads dayMonthDate gets a
        // day that exists in the new month.
        FillDays();
        emit OnChange();
    });
    connect(FcmbDay, &QComboBox::activated, this, [this] { emit OnChange(); });
    init(FBaseYear);
}

void TDayMonthSelector::init(int aBaseYear) {
    FBaseYear = aBaseYear;
    FcmbMonth->clear();
    FcmbMonth->addItems(Months);
    FcmbMonth->setCurrentIndex(0);
    FcmbDay->clear();
    FillDays();
    FcmbDay->setCurrentIndex(0);
}

void TDayMonthSelector::FillDays() {
    // The position is taken before the list is cleared; an empty list gives -1, which counts as
    // the first day.
    const int position = qMax(FcmbDay->currentIndex(), 0);
    FcmbDay->clear();
    const int month = FcmbMonth->currentIndex() + 1;
    if (month < 1) return;
    // The base year decides about February: 2001 gives 28 days, 2000 gives 29.
    const int days = QDate(FBaseYear, month, 1).daysInMonth();
    for (int day = 1; day <= days; ++day) FcmbDay->addItem(QString::number(day));
    // 31 January becomes 28 February.
    FcmbDay->setCurrentIndex(qMin(position, days - 1));
}

TDateTime TDayMonthSelector::dayMonthDate() const {
    const int month = FcmbMonth->currentIndex() + 1;
    const int day = FcmbDay->currentIndex() + 1;
    if (month < 1 || day < 1) return EncodeDateTime(1900, 1, 1);
    return EncodeDateTime(FBaseYear, month, day);
}

void TDayMonthSelector::ChooseMonthAndDay(int aDay, int aMonth) {
    if (aMonth < 1 || aMonth > FcmbMonth->count()) {
        FcmbMonth->setCurrentIndex(-1);
        FcmbDay->clear();
        return;
    }
    FcmbMonth->setCurrentIndex(aMonth - 1);
    FillDays();
    // FillDays has run for the new month, so the count is its length: day 31 in April gives
    // min(31, 30) - 1 = 29, the position of the 30th.
    FcmbDay->setCurrentIndex(aDay < 1 ? -1 : qMin(aDay, FcmbDay->count()) - 1);
}

void TDayMonthSelector::setDayMonthDate(TDateTime aDate) {
    const QDate date = DateTimeToQDateTime(aDate).date();
    ChooseMonthAndDay(date.day(), date.month());
}

void TDayMonthSelector::setDayMonthStr(int aDay, int aMonth) {
    ChooseMonthAndDay(aDay, aMonth);
}
