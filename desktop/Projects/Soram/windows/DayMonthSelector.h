#pragma once
// A day and a month in a fixed base year, for dates whose year carries no meaning: a month
// list and a day list that always holds the days of the chosen month.

#include <QFrame>

#include "QORExtTypes.h"

class QComboBox;
class QLabel;

class TDayMonthSelector : public QFrame {
    Q_OBJECT
  public:
    explicit TDayMonthSelector(QWidget* aParent = nullptr);

    // Sets the base year and chooses 1 January.
    void init(int aBaseYear);
    int baseYear() const { return FBaseYear; }

    // The chosen date in the base year; 1 January 1900 when no month or day is chosen.
    TDateTime dayMonthDate() const;
    // Chooses the month and day of aDate; its year is ignored. A day beyond the end of the
    // month in the base year chooses the month's last day.
    void setDayMonthDate(TDateTime aDate);
    // The same by numbers: aMonth 1 to 12 (else nothing is chosen), aDay from 1.
    void setDayMonthStr(int aDay, int aMonth);

    QComboBox* cmbMonth() const { return FcmbMonth; }
    QComboBox* cmbDay() const { return FcmbDay; }

  signals:
    // The user changed the month (the days already refilled) or the day.
    void OnChange();

  private:
    void FillDays();
    void ChooseMonthAndDay(int aDay, int aMonth);

    QComboBox* FcmbMonth;
    QComboBox* FcmbDay;
    QLabel* FlblSeparator;
    int FBaseYear = 2001;
};
