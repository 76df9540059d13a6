#pragma once
// What the generated table families share: new-row dates, the sort comparison of each
// column kind and the deep copy of one detail list.

#include <QString>

#include "QORDatabaseClass.h"
#include "QORException.h"
#include "QORExtTypes.h"

// The current date and time, and a date at midnight.
TDateTime Now();
TDateTime EncodeDate(int aYear, int aMonth, int aDay);

// Sort comparisons (negative, zero, positive) of the column kinds.
// Text: code by code with only a to z folded to upper case; a prefix sorts first.
int CompareText(const QString& a, const QString& b);
int CompareInteger(int a, int b);
// Equal when the difference is at most the larger of 1e-12 and 1e-12 times the smaller
// magnitude.
int CompareFloat(double a, double b);
// By calendar day only.
int CompareDate(TDateTime a, TDateTime b);
// False before True.
int CompareBoolean(bool a, bool b);

class TQORSaver;

// Adds the caption column aColumn to the saver's values of a uniqueness test: captions are
// compared without the blanks at either end, as the test that a caption is not empty reads
// them, so "A " and "A" are one caption.
void AddCaptionForUniqueness(TQORSaver* aSaver, const QString& aColumn, const QString& aOld,
                             const QString& aNew);

// Deep copy of one detail list into the (saved) target row's empty detail list: every
// source row is copied, fixed up by aFixup(source, copy), saved and copied down the tree.
// A failure deletes the copy in progress and is raised again; the copies saved before it
// stay. The source list is unlocked and opened for the duration.
template <class TList, class TFixup>
void CopyDetailList(TList* aSource, TList* aTarget, TFixup aFixup) {
    const bool wasLocked = aSource->ObjectListLocked();
    const bool wasOpen = aSource->IsOpen();
    auto restore = [&] {
        if (aTarget->IsOpen()) aTarget->Close();
        aSource->SetObjectListLocked(wasLocked);
        if (!wasOpen && aSource->IsOpen()) aSource->Close();
    };
    aSource->SetObjectListLocked(false);
    try {
        if (!wasOpen) aSource->Open();
        aTarget->Open();
        QOR_ASSERT(aTarget->Count() == 0, QStringLiteral("Assertion failure"));
        for (int i = 0; i < aSource->Count(); ++i) {
            auto* source = aSource->ItemAt(i);
            const int before = aTarget->Count();
            try {
                auto* copy = source->CopyItem(aTarget);
                aFixup(source, copy);
                copy->Save();
                source->CopyDetails(copy);
            } catch (...) {
                if (aTarget->Count() > before) {
                    try {
                        aTarget->Delete();
                    } catch (...) {
                        // The first failure is the one to report.
                    }
                }
                throw;
            }
        }
    } catch (...) {
        try {
            restore();
        } catch (...) {
        }
        throw;
    }
    restore();
}
