/*
 * Encodes bytes as a Code 128 symbol through libzint's vector output and turns its rectangles into
 * bars measured in modules. PaintBarcode then scales those modules to the target rectangle's width
 * and fills each bar in black. The zint symbol is freed by the deleter on every return path.
 */
#include "reports/uBarcode.h"

#include <zint.h>

#include <cmath>
#include <memory>

namespace kestrix {

namespace {

struct TSymbolDeleter
{
    void operator()(zint_symbol *aSymbol) const { ZBarcode_Delete(aSymbol); }
};

} // namespace

TBarcode MakeCode128(const QByteArray &aData)
{
    TBarcode barcode;
    if (aData.isEmpty())
        return barcode;
    const std::unique_ptr<zint_symbol, TSymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return barcode;
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    // DATA_MODE encodes the bytes as given, without character-set conversion.
    symbol->input_mode = DATA_MODE;
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(aData.constData()), int(aData.size()), 0);
    if (result >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        return barcode;
    // The vector output gives every bar as a rectangle in its own units; a module is the symbol's width
    // in those units over its width in modules.
    const double unit = double(symbol->vector->width) / symbol->width;
    if (unit <= 0)
        return barcode;
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next) {
        // With a vector width of 220 and a symbol width of 110 modules, unit is 2, so a rectangle
        // at x 22 with width 4 becomes start 11 and width 2.
        const int start = int(std::lround(rect->x / unit));
        const int width = int(std::lround(rect->width / unit));
        if (width > 0)
            barcode.Bars.push_back({start, width});
    }
    // Modules stays 0 when no bar survived, which makes IsEmpty true.
    barcode.Modules = barcode.Bars.empty() ? 0 : symbol->width;
    return barcode;
}

void PaintBarcode(QPainter &aPainter, const TBarcode &aBarcode, const QRectF &aRect)
{
    if (aBarcode.IsEmpty() || aRect.isEmpty())
        return;
    // One module's width in painter units; the bars fill the whole width of aRect.
    const double module = aRect.width() / aBarcode.Modules;
    aPainter.save();
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(Qt::black);
    for (const TBarcode::TBar &bar : aBarcode.Bars)
        aPainter.drawRect(QRectF(aRect.left() + bar.Start * module, aRect.top(), bar.Width * module, aRect.height()));
    aPainter.restore();
}

} // namespace kestrix
