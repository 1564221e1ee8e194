/*
 * Prepares drawing parameters from a solution, checks them and hands the drawing to the scheme
 * drawer. Also formats pre-cut annotations, derives pale colours from names and collects the
 * veneers used on a scheme. The legend code measures every veneer name with one fixed font and
 * lays the entries out in centred rows that wrap. It paints each design sample through a
 * one-to-one scaler and restores the canvas font size, colour and alignment at the end.
 */
#include "drawing/uSchemaDraw.h"

#include "base/uResourceStrings.h"
#include "drawing/uSchemeDrawer.h"
#include "drawing/uVeneerDesigns.h"
#include "model/uDimensionCalc.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"

#include <algorithm>

namespace kestrix {

using scheme_draw::kBlack;
using scheme_draw::TSchemeDrawer;

TDrawSchemeParams SchemeParamsOf(const ICutSolution &aSolution, int aSchemeIndex)
{
    TDrawSchemeParams params;
    params.Scheme = aSolution.GetScheme(aSchemeIndex);
    params.CutTask = aSolution.GetCutTask();
    params.ReferenceSize = aSolution.GetMaxMaterial();
    // A null scheme has no material, so it takes the W kerf flag.
    const ICutMaterialPtr material = params.Scheme ? params.Scheme->GetMaterial() : nullptr;
    // A material that reports IsMatrix takes the solution's S flag, and any other takes the W
    // flag.
    params.CurfWasAddedToBase = material && material->GetIsMatrix() ? aSolution.GetCurfWasAddToBaseS()
                                                                     : aSolution.GetCurfWasAddToBaseW();
    params.CurrentSchemeIndex = aSchemeIndex;
    params.SchemeCount = aSolution.GetSchemeCount();
    params.MaterialCount = aSolution.GetSolutionValues().MaterialCount;
    params.Optimalization = aSolution.GetOptimalization();
    return params;
}

void DrawScheme(const TDrawSchemeParams &aParams)
{
    // A rectangle without room draws nothing: not even the band would stay inside it.
    if (!aParams.Canvas || !aParams.Settings || aParams.Rect.Width() <= 0 || aParams.Rect.Height() <= 0) {
        // Clearing here keeps items from an earlier drawing out of the hover table when nothing is
        // drawn.
        if (aParams.HoverTable)
            aParams.HoverTable->Clear();
        return;
    }
    TSchemeDrawer(aParams).Draw();
}

QString BuildPrecutText(const QString &aLabel, std::int32_t aWidth, std::int32_t aKerf, bool aKerfAlreadyAdded)
{
    // A negative width never gets an annotation, and neither does zero when the kerf is already in
    // it.
    if (!(aWidth > 0 || (aWidth == 0 && !aKerfAlreadyAdded)))
        return {};
    // Widened to 64 bits so that width plus kerf cannot overflow.
    std::int64_t width = aWidth;
    if (!aKerfAlreadyAdded)
        width += aKerf;
    const IDimensionCalcPtr calc = GetDimensionCalc();
    if (width > 0)
        return aLabel + QStringLiteral(": +") + calc->LengthTextWithUnit64(width);
    // Reached only through a negative kerf, for example width 0 with kerf -3 gives "label: -"
    // followed by 3.
    if (width < 0)
        return aLabel + QStringLiteral(": -") + calc->LengthText64(-width);
    return aLabel + QStringLiteral(": ") + calc->LengthText(0) + QStringLiteral(" (") + ResString(TResString::CurfOnly)
           + QLatin1Char(')');
}

TColor ColorFromName(const QString &aName)
{
    // The UTF-16 units are summed from a seed of 123 and wrap at 32 bits. The sum ignores order,
    // so anagrams share a colour.
    std::uint32_t a = 123;
    for (const QChar unit : aName)
        a += unit.unicode();
    // Each channel lies in 200..255. For "A" the sum is 188, which gives red 216, green 248 and
    // blue 240, packed with red in the low byte.
    const std::uint32_t red = ((32 * a) % 56) + 200;
    const std::uint32_t green = ((8 * a) % 56) + 200;
    const std::uint32_t blue = ((16 * a) % 56) + 200;
    return red | (green << 8) | (blue << 16);
}

TSearchVeneersInList SchemeVeneerUsage(const ICutScheme &aScheme)
{
    std::vector<ICutElementPtr> pieces;
    for (int i = 0; i < aScheme.GetElementCount(); ++i)
        if (ICutElementPtr element = aScheme.GetElement(i))
            pieces.push_back(element);
    return TSearchVeneersInList::OfPieces(pieces, true);
}

int DrawVeneerLegend(ICutCanvas &aCanvas, const TCanvasRect &aRect, const TSearchVeneersInList &aUsage, bool aConvert,
                     int aSampleHeight, bool aInBlack, int aLineWidthIndex, bool aTopGap)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    struct TEntry
    {
        IVeneerPtr Veneer;
        QString Name;
        int Width = 0;
    };
    std::vector<TEntry> entries;
    // Veneers that are missing from the global list, or any when there is no list, are left out of
    // the legend.
    for (const TVeneerReportItem &item : aUsage.Known())
        if (const IVeneerPtr veneer = list ? list->GetVeneerGUID(item.ID) : nullptr)
            entries.push_back({veneer, item.Name, 0});
    if (entries.empty())
        return 0;

    // Sizes are given in screen pixels and are converted only when drawing to another device.
    const auto pixels = [&](int aValue) { return aConvert ? aCanvas.ScreenToCanvas(aValue) : aValue; };
    const int sample = pixels(aSampleHeight);
    const int gap = pixels(10);
    const int sampleWidth = pixels(50);
    const std::int32_t savedSize = aCanvas.GetFontSize();
    const TColor savedColor = aCanvas.GetColor();
    const TTextAlign savedAlign = aCanvas.GetTextAlign();
    // The same font is set for measuring and for drawing, so the widths measured below match the
    // text drawn.
    aCanvas.SetFontSize(12);
    aCanvas.SetColor(kBlack);
    aCanvas.SetTextAlign(taLeftTop);
    const int lineHeight = aCanvas.TextHeight(QStringLiteral("A"));
    for (TEntry &entry : entries)
        entry.Width = sampleWidth + gap / 2 + aCanvas.TextWidth(entry.Name);

    // The samples are painted through a scaler of one model length per pixel.
    const IPtr<TScaller> scaller = New<TScaller>(ICutCanvasPtr(&aCanvas));
    const int spacing = gap * 3 / 2;
    int top = aRect.Top + (aTopGap ? gap : 0);
    std::size_t next = 0;
    while (next < entries.size()) {
        // Take entries while the row stays narrower than the rectangle; a lone entry always goes.
        std::size_t end = next + 1;
        int rowWidth = entries[next].Width;
        // The fit test is strict. In a width of 500 with entries of 200 and a spacing of 15, two
        // entries fit (415), and a third (630) starts a new row.
        while (end < entries.size() && rowWidth + spacing + entries[end].Width < aRect.Width()) {
            rowWidth += spacing + entries[end].Width;
            ++end;
        }
        // A row wider than the rectangle starts at its left edge rather than to the left of it.
        int x = std::max(aRect.Left, aRect.Left + (aRect.Width() - rowWidth) / 2);
        for (std::size_t i = next; i < end; ++i) {
            const TEntry &entry = entries[i];
            const int middle = top + lineHeight / 2;
            // The sample is centred vertically on the middle of the text line.
            const TSchemeRect sampleRect{x, middle - sample / 2, x + sampleWidth, middle - sample / 2 + sample};
            PaintVeneerDesign(entry.Veneer->GetDesignIndex(), sampleRect, *scaller, vpoHorizontal,
                              aInBlack ? kBlack : entry.Veneer->GetColor(), aLineWidthIndex);
            aCanvas.TextOut(x + sampleWidth + gap / 2, top, entry.Name);
            x += entry.Width + spacing;
        }
        top += lineHeight + gap / 2;
        next = end;
    }
    aCanvas.SetFontSize(savedSize);
    aCanvas.SetColor(savedColor);
    aCanvas.SetTextAlign(savedAlign);
    // The height includes any top gap and 5 more pixels below the last row.
    return top - aRect.Top + 5;
}

} // namespace kestrix
