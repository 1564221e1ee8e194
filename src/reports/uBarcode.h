#pragma once
// Code 128 symbols for the labels, encoded by libzint and painted as plain rectangles, so that they are
// as sharp in a PDF or on a printer as the text beside them.

#include <QByteArray>
#include <QPainter>
#include <QRectF>

#include <vector>

namespace kestrix {

// The quiet zone a reader needs on each side of the bars, in modules.
inline constexpr int kBarcodeQuietModules = 10;

struct TBarcode
{
    struct TBar
    {
        int Start = 0; // modules from the first bar
        int Width = 0; // modules
    };
    // The width of the bars from the first to the last, in modules; 0 when nothing could be encoded.
    int Modules = 0;
    std::vector<TBar> Bars;

    bool IsEmpty() const { return Modules == 0 || Bars.empty(); }
};

// The Code 128 symbol of aData (printable ASCII); empty when libzint refuses the data.
TBarcode MakeCode128(const QByteArray &aData);

// Paints the bars of aBarcode into aRect (in the painter's units), the modules stretched to its width.
// The caller leaves the quiet zones free.
void PaintBarcode(QPainter &aPainter, const TBarcode &aBarcode, const QRectF &aRect);

} // namespace kestrix
