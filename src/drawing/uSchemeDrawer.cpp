/*
 * Draws the frame of one cutting scheme on a canvas and starts the drawing of its cut tree. The
 * optional description band at the bottom of the rectangle is drawn first, and its height is
 * returned. The pre-cut annotation texts and the margins they need come next, and then the scale
 * that fits the material, or the larger reference size, into the space that is left. The sheet is
 * drawn only when there is material and the scale numerator is positive. In that case the top and
 * left annotations, the tree, the bottom and right annotations and the outline follow in that
 * order, and the repetition mark ends every drawing.
 */
#include "drawing/uSchemeDrawer.h"

#include "base/uResourceStrings.h"
#include "solution/uSchemeDescription.h"
#include "storage/uListOfDescription.h"

namespace kestrix::scheme_draw {

TSchemeDrawer::TSchemeDrawer(const TDrawSchemeParams &aParams)
    : fParams(aParams), fCanvas(*aParams.Canvas), fSettings(*aParams.Settings), fScheme(aParams.Scheme)
{
    // A null scheme leaves the material null, and Draw then skips the sheet and draws only the
    // band and the mark.
    fMaterial = fScheme ? fScheme->GetMaterial() : nullptr;
    if (fMaterial) {
        // Negative sizes from the material are clamped to zero, so setUpScale sees a zero
        // reference and sets no scale.
        fMaterialWidth = std::max(0, fMaterial->GetWidth());
        fMaterialHeight = std::max(0, fMaterial->GetHeight());
    }
    // The kerf stays 0 without a cut task or a cut tool, and a negative tool width is clamped to
    // 0.
    if (fParams.CutTask)
        if (const ICutToolPtr tool = fParams.CutTask->GetCutTool())
            fKerf = std::max(0, tool->GetCurfWidth());
    fNameFont = fSettings.GetNameFontSettings();
    fDimFont = fSettings.GetDimFontSettings();
    fIdxFont = fSettings.GetIdxFontSettings();
    fTrimKind = fSettings.GetTrimNameKind();
    fLineWidth = fSettings.GetLineWidthIndex();
    fScaller = New<TScaller>(aParams.Canvas);
}

void TSchemeDrawer::Draw()
{
    // The hover table is emptied before anything is drawn, so it holds only entries from this
    // drawing.
    if (fParams.HoverTable)
        fParams.HoverTable->Clear();
    fCanvas.SetTextAlign(taLeftTop);

    // The band height is reserved below the sheet by setUpScale; it is 0 when descriptions are off
    // or no description record is found.
    const int band = fSettings.GetShowDescript() ? drawDescriptionBand() : 0;
    if (fMaterial) {
        // Must run before setUpScale, because it fills fMarginV and fMarginH, which setUpScale
        // subtracts from the free space.
        buildAnnotations();
        setUpScale(band);
    }
    // setUpScale sets the numerator to 0 when there is no room, and then no part of the sheet is
    // drawn.
    if (fMaterial && fScaller->GetScaleN() > 0) {
        fPixel = {fScaller->FromPixel(1), fScaller->FromPixel(2)};
        // The kerf band is kept only when the kerf is more than 2 pixels wide at this scale. For
        // example, a kerf of 4 that maps to 1 pixel gives a band of 0.
        fKerfBand = fScaller->ToPixel(fKerf) > 2 ? fKerf : 0;
        drawTopAndLeftAnnotations();
        // The root node covers the whole material, starting at model origin 0,0.
        if (const ICutSchemeNodePtr root = fScheme->GetRootNode())
            drawNode(root.get(), TNodeRect{0, 0, fMaterialWidth, fMaterialHeight}, false);
        // Comes after the tree because the texts it chooses depend on fBottomPrecutDrawn and
        // fRightPrecutDrawn.
        drawBottomAndRightAnnotations();
        drawOutline();
    }
    drawRepetitionMark();
    // The text-place cache lives for one drawing only, so a later call starts the search afresh.
    fTextPlaces.clear();
}

// ---- Frame ------------------------------------------------------------------------------------------

int TSchemeDrawer::drawDescriptionBand()
{
    TDescriptCase record;
    const TDescriptSettings descript = fSettings.GetDescriptSettings();
    const IListOfDescriptionPtr list = GetListOfDescription();
    // Without a description list, or without a record for the configured format, no band is drawn
    // and the height is 0.
    if (!list || !list->GetDescriptionFromCase(descript.DescriptFormat, record))
        return 0;

    TDescriptionContext context;
    context.Scheme = fScheme;
    context.CutTask = fParams.CutTask;
    // The sheet material name is filled only when the task has a storage sheet with a material;
    // otherwise it keeps its default.
    if (fParams.CutTask)
        if (const IStorageSheetPtr sheet = fParams.CutTask->GetStorageSheet())
            if (const ICutMaterialPtr material = sheet->GetMaterial())
                context.SheetMaterialName = material->GetName();
    context.CurrentSchemeIndex = fParams.CurrentSchemeIndex;
    context.SchemeCount = fParams.SchemeCount;
    context.MaterialCount = fParams.MaterialCount;
    context.Goal = fParams.Optimalization;

    const TCanvasRect &rect = fParams.Rect;
    const TCutDisplayFontSettings &font = descript.FontSettings;
    // The caller's alignment and font size are restored at the end, so the band leaves the canvas
    // as it found it.
    const TTextAlign savedAlign = fCanvas.GetTextAlign();
    const std::int32_t savedSize = fCanvas.GetFontSize();

    const QString line1 = ExpandDescriptLine(record.DescriptLine1, false, context);
    const QString line2 = ExpandDescriptLine(record.DescriptLine2, false, context);
    // The search starts at the largest font index. With 3 sizes the indexes tried are 2, then 1,
    // then 0; an empty range gives 0.
    int index = std::max(0, font.FontSizeCount - 1);
    fCanvas.SetFontSize(FontSizeForIndex(font, index));
    const auto tooWide = [&] {
        return fCanvas.TextWidth(line1) > rect.Width() || fCanvas.TextWidth(line2) > rect.Width();
    };
    // Shrinks one step at a time while either line is wider than the rectangle, and only when the
    // settings allow shrinking.
    while (tooWide() && descript.DecreseFont && index > 0) {
        --index;
        fCanvas.SetFontSize(FontSizeForIndex(font, index));
    }

    int band = 0;
    fCanvas.SetTextAlign(font.TextAlign);
    if (!tooWide()) {
        const int height1 = fCanvas.TextHeight(line1);
        const int height2 = fCanvas.TextHeight(line2);
        const int margin = fCanvas.TextWidth(QStringLiteral("a"));
        // Lines are written from their top-left corner whatever the record's alignment says.
        fCanvas.SetTextAlign(taLeftTop);
        const auto xOf = [&](const QString &aLine) {
            const int width = fCanvas.TextWidth(aLine);
            switch (font.TextAlign) {
            case taCenterCenter:
                return rect.Left + (rect.Width() - width) / 2;
            case taRightCenter:
                return rect.Right - width - margin;
            case taLeftCenter:
                return rect.Left + margin;
            default:
                // Any other alignment starts at the rectangle's left edge: the surface's own left edge
                // lies outside the rectangle of a printed band.
                return rect.Left;
            }
        };
        const int y2 = rect.Bottom - height2 * 3 / 2;
        if (!line2.isEmpty())
            fCanvas.TextOut(xOf(line2), y2, line2);
        if (!line1.isEmpty())
            fCanvas.TextOut(xOf(line1), y2 - height1, line1);
        band = height1 + 2 * height2;
    } else {
        // When a line still does not fit, both lines are expanded again with wrapping allowed and
        // joined with a newline only if both are non-empty.
        QString text = ExpandDescriptLine(record.DescriptLine1, true, context);
        const QString wrapped2 = ExpandDescriptLine(record.DescriptLine2, true, context);
        if (!text.isEmpty() && !wrapped2.isEmpty())
            text += QLatin1Char('\n');
        text += wrapped2;
        // The separator's carriage return would show as a glyph in a text layout.
        text.remove(QLatin1Char('\r'));
        const int lineHeight = fCanvas.TextHeight(QStringLiteral("A"));
        // The height returned by this first call places the rectangle of the second call, so the
        // text ends half a line above the bottom.
        const int height = fCanvas.DrawTextRect(rect, text, false);
        const int top = rect.Bottom - lineHeight / 2 - height;
        fCanvas.DrawTextRect(TCanvasRect{rect.Left, top, rect.Right, top + height}, text, true);
        band = height + lineHeight;
    }
    fCanvas.SetTextAlign(savedAlign);
    fCanvas.SetFontSize(savedSize);
    return band;
}

void TSchemeDrawer::buildAnnotations()
{
    if (fParams.CutTask)
        if (const IStorageSheetPtr sheet = fParams.CutTask->GetStorageSheet())
            if (const ISheetSettingsPtr settings = sheet->GetSettings())
                fPreCut = fMaterial->GetIsMatrix() ? settings->GetSheetPreCutValues()
                                                   : settings->GetWastePreCutValues();
    if (!fParams.CutTask || !fParams.CutTask->GetStorageSheet())
        fPreCut = TPreCutValues{-1000, -1000, -1000, -1000};
    if (!fSettings.GetShowBaseDescript())
        return;

    const QString cut = ResString(TResString::PrecutWithCurf);
    const QString toBe = ResString(TResString::PrecutToBeWithCurf);
    const bool added = fParams.CurfWasAddedToBase;
    fTopText = BuildPrecutText(cut, fPreCut.TopWidth, fKerf, added);
    fLeftText = BuildPrecutText(cut, fPreCut.LeftWidth, fKerf, added);
    fBottomText = BuildPrecutText(cut, fPreCut.BottomWidth, fKerf, added);
    fRightText = BuildPrecutText(cut, fPreCut.RightWidth, fKerf, added);
    fBottomToBeText = BuildPrecutText(toBe, fPreCut.BottomWidth, fKerf, added);
    fRightToBeText = BuildPrecutText(toBe, fPreCut.RightWidth, fKerf, added);

    // The margins are measured at the annotation font size. Each non-empty text adds one and a
    // half text heights: a height of 12 adds 18.
    fCanvas.SetFontSize(kAnnotationFontSize);
    // Both the bottom text and the to-be bottom text count, although drawBottomAndRightAnnotations
    // writes only one of them.
    for (const QString *text : {&fTopText, &fBottomText, &fBottomToBeText})
        if (!text->isEmpty())
            fMarginV += fCanvas.TextHeight(*text) * 3 / 2;
    for (const QString *text : {&fLeftText, &fRightText, &fRightToBeText})
        if (!text->isEmpty())
            fMarginH += fCanvas.TextHeight(*text) * 3 / 2;
}

void TSchemeDrawer::setUpScale(int aBandHeight)
{
    const TCanvasRect &rect = fParams.Rect;
    // A reference smaller than the scheme's own material (or none at all) would push the sheet out of
    // the rectangle; the material is always the least the drawing must hold.
    std::int64_t refWidth = fMaterialWidth;
    std::int64_t refHeight = fMaterialHeight;
    // With scale drawing on, every scheme measured against the same reference size is drawn at the
    // same scale.
    if (fSettings.GetScaleDrawing()) {
        refWidth = std::max<std::int64_t>(refWidth, fParams.ReferenceSize.Width);
        refHeight = std::max<std::int64_t>(refHeight, fParams.ReferenceSize.Height);
    }
    fScaller->SetScaleD(kScaleD);
    const std::int64_t spaceW = std::int64_t(rect.Width()) - fMarginH;
    const std::int64_t spaceH = std::int64_t(rect.Height()) - aBandHeight - fMarginV;
    // No free space or no reference size sets the numerator to 0, which tells Draw to skip the
    // sheet.
    if (spaceW <= 0 || spaceH <= 0 || refWidth <= 0 || refHeight <= 0) {
        fScaller->SetScaleN(0);
        return;
    }
    // Each candidate is space times kScaleD over the reference, and the smaller one fits both
    // ways. For example, 500/2500 gives 20,000,000 and 300/1250 gives 24,000,000, so 20,000,000
    // (0.2 pixel per unit) is used.
    const std::int32_t byWidth = MulDiv(clamp32(spaceW), std::int32_t(kScaleD), clamp32(refWidth));
    const std::int32_t byHeight = MulDiv(clamp32(spaceH), std::int32_t(kScaleD), clamp32(refHeight));
    fScaller->SetScaleN(std::min(byWidth, byHeight));
    // Integer division can still round the numerator to 0 for a very large reference.
    if (fScaller->GetScaleN() <= 0)
        return;
    // Centres the scaled reference in the rectangle horizontally, and vertically in the rectangle
    // minus the band. For example, left 0, right 500 and a 500-pixel-wide reference give an x
    // offset of 0.
    const std::int64_t offsetX = (std::int64_t(rect.Left) + rect.Right - fScaller->ToPixel(clamp32(refWidth))) / 2;
    const std::int64_t offsetY =
        (std::int64_t(rect.Top) + rect.Bottom - aBandHeight - fScaller->ToPixel(clamp32(refHeight))) / 2;
    fScaller->SetOffset(TOffset{clamp32(offsetX), clamp32(offsetY)});
}

// The largest size from aSize down to 6 at which aText is no wider than aAgainst.
int TSchemeDrawer::annotationSizeFor(int aSize, const QString &aText, std::int64_t aAgainst)
{
    // Widths are in model lengths and are compared against the material side, so the text never
    // runs past the sheet unless it is already at the smallest size.
    while (aSize > kAnnotationMinFontSize && textWidth(aText, aSize) > aAgainst)
        --aSize;
    return aSize;
}

void TSchemeDrawer::drawTopAndLeftAnnotations()
{
    if (!fSettings.GetShowBaseDescript())
        return;
    // One size serves both texts: the left text can shrink further the size already chosen for the
    // top.
    int size = annotationSizeFor(kAnnotationFontSize, fTopText, fMaterialWidth);
    size = annotationSizeFor(size, fLeftText, fMaterialHeight);
    setFontSize(size);
    if (!fTopText.isEmpty()) {
        const std::int64_t width = textWidth(fTopText, size);
        // The top text is centred over the sheet and starts one text height above it, at a
        // negative model y.
        fScaller->TextOut(clamp32((fMaterialWidth - width) / 2), clamp32(-textHeight(fTopText, size)), fTopText);
    }
    if (!fLeftText.isEmpty()) {
        const std::int64_t width = textWidth(fLeftText, size);
        // The rotated text starts one text height left of the sheet and (height + width)/2 down,
        // so a text of length width is centred on the side.
        fScaller->TextOutAngle(clamp32(-textHeight(fLeftText, size)), clamp32((fMaterialHeight + width) / 2),
                               fLeftText, 90);
    }
}

void TSchemeDrawer::drawBottomAndRightAnnotations()
{
    if (!fSettings.GetShowBaseDescript())
        return;
    // The sizes are measured on the plain bottom and right texts even when the to-be texts are
    // written.
    int size = annotationSizeFor(kAnnotationFontSize, fBottomText, fMaterialWidth);
    size = annotationSizeFor(size, fRightText, fMaterialHeight);
    // A pre-cut the optimiser did not need is still to be made on the saw.
    const QString bottom = fBottomPrecutDrawn ? fBottomText : fBottomToBeText;
    const QString right = fRightPrecutDrawn ? fRightText : fRightToBeText;
    setFontSize(size);
    if (!bottom.isEmpty()) {
        const std::int64_t width = textWidth(bottom, size);
        // The bottom text is centred and starts at the sheet's bottom edge; the right text starts
        // at its right edge.
        fScaller->TextOut(clamp32((fMaterialWidth - width) / 2), clamp32(fMaterialHeight), bottom);
    }
    if (!right.isEmpty()) {
        const std::int64_t width = textWidth(right, size);
        fScaller->TextOutAngle(clamp32(fMaterialWidth), clamp32((fMaterialHeight + width) / 2), right, 90);
    }
}

void TSchemeDrawer::drawOutline()
{
    fCanvas.SetColor(kBlack);
    fCanvas.SetFillKind(fkMaterial);
    const std::int32_t w = clamp32(fMaterialWidth);
    const std::int32_t h = clamp32(fMaterialHeight);
    TCanvasRect drawn;
    // Without material fill, four lines are drawn, and the bottom and right ones are moved one
    // pixel inward so they lie inside the sheet's extent.
    if (!fSettings.GetShowMaterial()) {
        const std::int32_t p = clamp32(fPixel.One);
        fScaller->DrawLine(0, 0, 0, h - p, fLineWidth, kBlack, drawn);
        fScaller->DrawLine(0, 0, w, 0, fLineWidth, kBlack, drawn);
        fScaller->DrawLine(0, h - p, w, h - p, fLineWidth, kBlack, drawn);
        fScaller->DrawLine(w - p, 0, w - p, h - p, fLineWidth, kBlack, drawn);
        return;
    }
    // Otherwise the whole sheet is drawn as one framed material rectangle, adjusted like the
    // pieces.
    drawModelRect(adjusted(TNodeRect{0, 0, w, h}), kBlack, true, drawn);
}

void TSchemeDrawer::drawRepetitionMark()
{
    // Drawn even when there is no material, but only with a scheme and the quantity setting on.
    if (!fSettings.GetShowSchemeQty() || !fScheme)
        return;
    const std::int32_t savedSize = fCanvas.GetFontSize();
    const TColor savedColor = fCanvas.GetFontColor();
    const TTextAlign savedAlign = fCanvas.GetTextAlign();
    fCanvas.SetTextAlign(taLeftTop);
    fCanvas.SetFontAlpha(kQtyAlpha);
    fCanvas.SetFontSize(kQtyFontSize);
    fCanvas.SetFontColor(kBlack);
    // For example, a count of 3 gives "3x".
    const QString text = QString::number(fScheme->GetSchemeValues().Count) + QLatin1Char('x');
    const QString a = QStringLiteral("A");
    const TCanvasRect &rect = fParams.Rect;
    // The report layout puts the mark in the bottom-left corner. Otherwise it is indented by the
    // width of one letter and raised two line heights.
    if (fParams.ReportLayout)
        fCanvas.TextOut(rect.Left, rect.Bottom - fCanvas.TextHeight(a), text);
    else
        fCanvas.TextOut(rect.Left + fCanvas.TextWidth(a), rect.Bottom - 2 * fCanvas.TextHeight(a), text);
    fCanvas.SetFontSize(savedSize);
    fCanvas.SetFontColor(savedColor);
    fCanvas.SetTextAlign(savedAlign);
    // The alpha is reset to fully opaque rather than to a saved value.
    fCanvas.SetFontAlpha(255);
}

} // namespace kestrix::scheme_draw
