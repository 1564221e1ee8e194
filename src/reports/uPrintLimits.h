#pragma once
// The ranges the printouts take their settings in. The print and label settings come from an ini that
// anyone may edit, and a number far beyond what paper and printers hold (a label font of two billion
// points, a label sheet a thousand kilometres long) would have a report measure or paint for minutes
// and fill the memory. Every report reads its settings through these, so whatever the ini says, a
// printout stays within real paper; the settings themselves keep what was written.
//
// The bounds lie beyond what the settings dialogs offer, so that no value chosen there ever changes.

#include "settings/uPrintSettingsTypes.h"

namespace kestrix {

// Paper, label sheets and everything laid out on them: up to 2 m on a side, which wide-format printers
// reach and a PDF page still holds (its pages end at 200 inches); at least 10 mm, the smallest label
// sheet the settings offer.
inline constexpr double kMinPaperMm = 10.0;
inline constexpr double kMaxPaperMm = 2000.0;
// Label fonts, in points.
inline constexpr int kMinLabelPoints = 1;
inline constexpr int kMaxLabelPoints = 200;
inline constexpr int kMaxLabelColumns = 100;
// A label row is at least this high.
inline constexpr double kMinLabelRowMm = 1.0;
// The veneer marks' text is set in from the corner in steps of 5 mm.
inline constexpr int kMaxVeneerMarkSteps = int(kMaxPaperMm / 5);
inline constexpr int kMaxSchemesOnPage = 64;
// CUPS takes at most 9,999 copies of a job ("copies-supported" 1-9999) and refuses the whole job beyond.
inline constexpr int kMaxCopies = 9999;

// aLabels with every number in its range. A paper length or width of 0 or less still means "the
// printer's paper" and a row height of 0 or less "no labels"; a number that is not finite is the
// setting's default.
TEticketsSettings SaneEticketsSettings(const TEticketsSettings &aLabels);

// Copies of a printout: 1 to kMaxCopies.
int SaneCopies(int aCopies);
// Schemes on one page: 1 to kMaxSchemesOnPage.
int SaneSchemesOnPage(int aCount);
// A custom paper size of a driver record in tenths of a millimetre, 0 and less staying "none given".
int SanePaperTenths(int aTenths);

} // namespace kestrix
