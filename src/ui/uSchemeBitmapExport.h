#pragma once
// Saving the schemes of a solution as pictures: the current scheme, or all of them as numbered files
// that never overwrite a file already there, at one of the offered sizes, in the format the file's
// extension (or else the chosen file type) names.

#include "solution/uSolutionObserver.h"
#include "ui/uBMPResolutionForm.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace kestrix {

// The file types of the save dialog, in the order of its filters.
enum TBitmapFileType { bftJpeg, bftBmp, bftPng };

// The save dialog's filters, one per file type in TBitmapFileType's order.
QStringList BitmapExportFilters();

// A chosen file name split for numbering: aBase + aExtension is the name of one picture.
struct TBitmapFileName
{
    QString Base;
    QString Extension; // with its dot, as the user typed it when it is one of ours
};

// Splits aChosen into base and extension. An extension that is none of ".jpg", ".jpeg", ".bmp" and ".png"
// (any case), or none at all, is replaced by the extension of aType.
TBitmapFileName SplitBitmapFileName(const QString &aChosen, TBitmapFileType aType);

// The image format Qt writes for an extension ("JPEG", "BMP", "PNG"); empty for any other.
QByteArray BitmapFormatOf(const QString &aExtension);

// The number of scheme aIndex (from 1) among aCount, with leading zeros to as many digits as aCount has,
// so that the files sort in the order of the schemes (1 digit up to 9 schemes, 2 up to 99 ...).
QString SchemeFileNumber(int aIndex, int aCount);

// The files of aCount schemes: base, "_", number, extension.
QStringList SchemeBitmapFileNames(const TBitmapFileName &aName, int aCount);

// aName, or when any of its aCount files exists, the first of base1, base2 ... none of whose files
// exists.
TBitmapFileName FreeBitmapFileName(const TBitmapFileName &aName, int aCount);

// Scheme aSchemeIndex drawn into a white picture of aSize with the screen's drawing settings, 2 % of
// the width clear on the left and right and 2 % of the height at the top and bottom.
QImage RenderSchemeBitmap(const ICutSolution &aSolution, int aSchemeIndex, QSize aSize);

// Writes aImage to aPath in the format of aPath's extension, so that a failed write leaves a file of
// that name as it was. False with aError set when it cannot be written.
bool SaveSchemeBitmap(const QImage &aImage, const QString &aPath, QString *aError = nullptr);

// What to write, once the dialogs have been answered.
struct TBitmapExportRequest
{
    TBitmapExportChoice Choice;
    QString FileName; // as chosen in the save dialog
    TBitmapFileType Type = bftJpeg;
};

enum TBitmapExportResult { berDone, berCancelled, berFailed };

// Writes the pictures of aRequest: the cursor's current scheme, or all schemes behind the progress
// window (its Cancel stops after the scheme being written). "Export to bitmaps done." when all went
// out; a file that cannot be written stops the export with a message naming it.
TBitmapExportResult WriteSchemeBitmaps(const ISolutionCursorPtr &aCursor, const TBitmapExportRequest &aRequest,
                                       QWidget *aParent);

// The whole bitmap export: the "BMP Export" dialog, the save dialog and the writing. True once the
// save dialog was confirmed (the solution then counts as printed) and no file failed.
bool ExportSchemesToBitmaps(const ISolutionCursorPtr &aCursor, QWidget *aParent);

} // namespace kestrix
