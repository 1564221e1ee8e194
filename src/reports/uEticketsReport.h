#pragma once
// The labels of a cut solution: after cutting, every part gets a small adhesive label. A label sheet
// holds the labels in columns; each scheme gets a label naming what is cut, each element on it one
// label per piece, each production off-cut one too, and the job may end with one empty closing label.
// What a label shows, the sheet's geometry, the fonts and the veneer marks come from the label
// settings; three switches of the print settings choose which schemes' parts get labels.
//
// With PrintBarCode every element label carries a Code 128 symbol of the part's identifier (see
// EticketBarcodeText), which a scanner at the next machine reads back.

#include "reports/uBarcode.h"
#include "reports/uCutReport.h"

#include <QPageLayout>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <vector>

namespace kestrix {

// The kind of a label.
enum TEQRState : std::uint8_t { erScheme, erElement, erWaste, erLastEmptyEtick };

// One label of the sequence.
struct TEticket
{
    TEQRState State = erScheme;
    int Scheme = -1; // from 0
    int Item = -1;   // the element or off-cut on the scheme, from 0
    int Copy = 0;    // which board of the scheme's count, from 0

    friend bool operator==(const TEticket &, const TEticket &) = default;
};

// The labels of aSolution in printing order: per scheme its label (when any scheme line is on), then its
// elements' labels (for schemes on full sheets or off-cuts as the print settings say) and its
// production off-cuts' labels, as many of each as the scheme is cut; with SortSchemesEtick the whole
// group repeats per board, otherwise each item label repeats in a row. A closing label ends the job
// when asked. Nothing at all when no scheme line and no item line is on.
std::vector<TEticket> EticketSequence(const ICutSolution &aSolution, const TEticketsSettings &aLabels,
                                      const TPrintSettings &aPrint);

// How many scheme and item lines the settings switch on. The net dimension shares the dimension line,
// which it also prints alone.
int SchemeLineCount(const TEticketsSettings &aLabels);
int ItemLineCount(const TEticketsSettings &aLabels);

struct TEticketFit
{
    int FontSize = 0;
    int LineCount = 0;
    friend bool operator==(const TEticketFit &, const TEticketFit &) = default;
};

// The largest font size from aMax down to aMin at which aLines lines of aLineHeight(size) millimetres
// fit aHeight millimetres with 0.5 mm between them; when not even aMin fits, one line fewer from aMax
// again, down to one line (which then takes aMin). aLineHeight grows with the size; it is asked a few
// times per line count (the range is halved), not once per size.
TEticketFit FitEticketLines(int aLines, double aHeight, int aMax, int aMin,
                            const std::function<double(int aSize)> &aLineHeight);

// The identifier a label's barcode holds: "scheme-piece-board", the scheme's number, the piece's number
// on the scheme (as the label's index line prints them) and which of the scheme's boards it is cut
// from, each from 1; "3-12-2" is piece 12 of scheme 3 on its second board. Every piece of a solution
// has its own, it is short enough for a small label, and the solution names the element behind it.
QByteArray EticketBarcodeText(int aScheme, int aPiece, int aBoard);

class TEticketsReport : public TCutReport
{
public:
    TEticketsReport();

    int PageCount() const override { return fPageCount; }
    void PaintPage(int aIndex, const TPageCanvas &aCanvas) const override;

    // What preparation made, for the tests and the preview.
    const std::vector<TEticket> &Sequence() const { return fSequence; }
    // The text lines label aIndex prints.
    QStringList Lines(int aIndex) const;
    // What its barcode holds; empty without one.
    QByteArray BarcodeText(int aIndex) const;
    // Where it lies on its page, in millimetres from the corner of the label sheet.
    QRectF LabelRect(int aIndex) const;
    int PageOf(int aIndex) const;
    int RowsPerSheet() const { return fRows; }
    int ColumnsPerSheet() const { return fColumns; }
    // The fitted fonts of scheme and item labels, for a full label and one shortened by the printer's
    // margins; the closing label's.
    TEticketFit SchemeFit(bool aReduced) const { return aReduced ? fSchemeReduced : fSchemeFull; }
    TEticketFit ItemFit(bool aReduced) const { return aReduced ? fItemReduced : fItemFull; }
    // The label sheet is printed turned by a quarter (ReplacePapierDimensions on a paper of its own).
    bool Turned() const { return fTurned; }

protected:
    void prepare(const TReportContext &aContext) override;

private:
    struct TVeneerMark
    {
        QString Text;
        bool Present = false;
    };
    struct TLabel
    {
        TEQRState State = erScheme;
        QStringList Lines;
        QString Index; // the element's number, drawn large
        TBarcode Barcode;
        QByteArray BarcodeText;
        TVeneerMark Marks[4]; // top, bottom, left, right
        QRectF Rect;          // millimetres on the sheet
        QMarginsF Offsets;    // kept clear of the printer's unprintable margins
        bool Reduced = false;
        int Page = 0;
    };

    void choosePaper(const TReportContext &aContext);
    void layOutSheet();
    void fitFonts();
    void buildLabels(const ICutSolution &aSolution);
    void addSchemeLines(TLabel &aLabel, const ICutSolution &aSolution, int aScheme) const;
    void addElementLines(TLabel &aLabel, const ICutSolution &aSolution, const TEticket &aTicket) const;
    void addWasteLines(TLabel &aLabel, const ICutSolution &aSolution, const TEticket &aTicket) const;
    void addCommonLines(QStringList &aLines, const ICutSolution &aSolution, int aNumberOnScheme, int aScheme) const;
    QString starLine(const TEticketFit &aFit, double aWidth) const;
    QString closingLine(const TEticketFit &aFit, double aWidth) const;
    QString lengthText(int aValue, bool aWithUnit) const;

    const TEticketFit &fitOf(const TLabel &aLabel) const;
    QRectF textArea(const TLabel &aLabel) const;
    void paintLabel(const TPageCanvas &aCanvas, const TLabel &aLabel) const;
    void paintMarks(const TPageCanvas &aCanvas, const TLabel &aLabel, const QRectF &aInner) const;
    void paintIndex(const TPageCanvas &aCanvas, const TLabel &aLabel, const QRectF &aInner) const;

    TEticketsSettings fLabels;
    TPrintSettings fPrint;
    std::vector<TEticket> fSequence;
    std::vector<TLabel> fPrepared;
    int fPageCount = 0;

    // The sheet in millimetres, as the labels lie on it (before turning).
    QSizeF fSheet;
    QMarginsF fPrinterMargins;
    bool fTurned = false;
    int fRows = 0;
    int fColumns = 1;
    double fLabelWidth = 0;
    double fReducedHeight = 0;
    double fMarkHeight = 0;

    TEticketFit fSchemeFull, fSchemeReduced, fItemFull, fItemReduced, fClosing;
    bool fMarks = false;
    bool fIndexInColour = true;
    int fIndexLightness = 0;
    QString fUnit;
    QString fTaskName;
    QString fSheetName;
};

} // namespace kestrix
