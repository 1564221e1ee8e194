/*
 * Fits a piece's name and its width and height texts into the piece's area and writes them there,
 * in model lengths through the scaler. Before any search, placeItemTexts looks for an earlier
 * result with identical inputs in fTextPlaces, which Draw empties after each drawing. On a miss it
 * tries font sizes from the largest down: the full layout, then a smaller or trimmed name, then
 * the dimensions alone, and last a corner layout, storing the outcome either way. layoutOnce and
 * tryCornerLayout read the dimension texts from fTextPlaceWidth and fTextPlaceHeight, so those
 * must be set before any attempt. Text widths and heights are cached per font size in fWidths and
 * fHeights.
 */
#include "drawing/uSchemeDrawer.h"

namespace kestrix::scheme_draw {

// ---- Texts ------------------------------------------------------------------------------------------

const TCutItemTextPlace *TSchemeDrawer::placeItemTexts(const QString &aWidthText, const QString &aHeightText,
                                                       const QString &aName, std::int32_t aWidthValue,
                                                       std::int32_t aHeightValue, const TNodeRect &aArea,
                                                       bool aSmallerStart)
{
    // The area is matched by size only. Offsets are stored relative to the area's top-left corner,
    // so an equal piece elsewhere on the sheet reuses the result.
    for (const TCutItemTextPlace &place : fTextPlaces)
        if (place.CutItemName == aName && place.CutItemWidth == aWidthValue && place.CutItemHeight == aHeightValue
            && place.CutItemWidthText == aWidthText && place.CutItemHeightText == aHeightText
            && place.AreaWidth == aArea.Width() && place.AreaHeight == aArea.Height()
            && place.SmallerStart == aSmallerStart) {
            // Failed searches are cached as well, so a piece that fits nothing is not searched
            // again and nothing is written for it.
            if (place.DrawItem)
                drawPlacedTexts(place, aArea);
            return &place;
        }

    // Must precede the first attempt, because the layout methods read the dimension texts from
    // these fields and not from parameters.
    fTextPlaceWidth = aWidthText;
    fTextPlaceHeight = aHeightText;
    // A smaller start begins one index lower. For example, 4 sizes start at index 3, or at 2 with
    // a smaller start; an empty range gives 0.
    const int dimStart = std::max(0, fDimFont.FontSizeCount - 1 - (aSmallerStart ? 1 : 0));
    const int nameStart = std::max(0, fNameFont.FontSizeCount - 1 - (aSmallerStart ? 1 : 0));
    TLayout layout;
    QString name = aName;
    int nameIdx = nameStart;
    int dimIdx = dimStart;
    bool found = tryTextLayout(name, nameIdx, dimIdx, aArea, layout);

    if (!found) {
        // Finds the largest name index at or below the start where the untrimmed name fits alone.
        // It stops at 0 even when the name fits nowhere.
        int fitting = nameStart;
        while (fitting > 0 && !nameFits(aName, fitting, aArea))
            --fitting;
        QString trimmed = aName;
        // Removes one character from the left for tkLeft, or from the right otherwise, until the
        // name fits alone at that index or is empty.
        if (fTrimKind != tkNone)
            while (!trimmed.isEmpty() && !nameFits(trimmed, fitting, aArea))
                trimmed = fTrimKind == tkLeft ? trimmed.mid(1) : trimmed.left(trimmed.size() - 1);
        // Every name size is tried for each dimension size before the dimension font shrinks.
        // Without trimming, a name that does not fit at an index is dropped for that try.
        for (int d = dimStart; d >= 0 && !found; --d)
            for (int n = fitting; n >= 0 && !found; --n) {
                if (fTrimKind == tkNone)
                    name = nameFits(aName, n, aArea) ? aName : QString();
                else
                    name = trimmed;
                if (tryTextLayout(name, n, d, aArea, layout)) {
                    found = true;
                    nameIdx = n;
                    dimIdx = d;
                }
            }
        // At the smallest sizes the trimmed name keeps losing one character per try, and the loop
        // ends once it is empty.
        if (!found && fTrimKind != tkNone) {
            name = trimmed;
            nameIdx = dimIdx = 0;
            while (!name.isEmpty() && !found) {
                name = fTrimKind == tkLeft ? name.mid(1) : name.left(name.size() - 1);
                found = !name.isEmpty() && tryTextLayout(name, 0, 0, aArea, layout);
            }
        }
        // With the name dropped, only the dimensions remain, first in the centred layout and then
        // in the corner layout.
        for (int d = dimStart; d >= 0 && !found; --d) {
            name.clear();
            if (tryTextLayout(name, 0, d, aArea, layout)) {
                found = true;
                dimIdx = d;
            }
        }
        for (int d = dimStart; d >= 0 && !found; --d) {
            name.clear();
            if (tryCornerLayout(d, aArea, layout)) {
                found = true;
                dimIdx = d;
            }
        }
    }

    TCutItemTextPlace place;
    place.DrawItem = found;
    place.CutItemName = aName;
    place.CutItemWidth = aWidthValue;
    place.CutItemHeight = aHeightValue;
    place.CutItemWidthText = aWidthText;
    place.CutItemHeightText = aHeightText;
    place.AreaWidth = aArea.Width();
    place.AreaHeight = aArea.Height();
    place.SmallerStart = aSmallerStart;
    if (found) {
        // The written name can be a trimmed or empty form of aName, while the key keeps aName, so
        // later lookups still match.
        place.WriteName = layout.Name.Used ? name : QString();
        place.WriteWidth = layout.Width.Used ? aWidthText : QString();
        place.WriteHeight = layout.Height.Used ? aHeightText : QString();
        place.WriteNameFontIdx = nameIdx;
        place.WriteDimFontIdx = dimIdx;
        // Offsets are taken relative to the area's top-left corner in model lengths, so
        // drawPlacedTexts can re-base them on another area of the same size.
        const auto offsets = [&](const TBox &aBox, std::int64_t &aL, std::int64_t &aT, std::int64_t &aW,
                                 std::int64_t &aH) {
            aL = aBox.Left - aArea.Left;
            aT = aBox.Top - aArea.Top;
            aW = aBox.Width;
            aH = aBox.Height;
        };
        offsets(layout.Name, place.WriteNamePixelL, place.WriteNamePixelT, place.WriteNamePixelW,
                place.WriteNamePixelH);
        offsets(layout.Width, place.WriteWidthPixelL, place.WriteWidthPixelT, place.WriteWidthPixelW,
                place.WriteWidthPixelH);
        offsets(layout.Height, place.WriteHeightPixelL, place.WriteHeightPixelT, place.WriteHeightPixelW,
                place.WriteHeightPixelH);
    }
    fTextPlaces.push_back(place);
    if (found)
        drawPlacedTexts(fTextPlaces.back(), aArea);
    // The stored entry is returned, whether or not a place was found.
    return &fTextPlaces.back();
}

bool TSchemeDrawer::tryTextLayout(const QString &aName, int aNameIdx, int aDimIdx, const TNodeRect &aArea,
                                  TLayout &aLayout)
{
    // The first try widens the boxes at every size. Only at dimension index 0 are two closer tries
    // made: without widening and a doubled gap, then without widening and a single gap.
    if (layoutOnce(aName, aNameIdx, aDimIdx, aArea, true, true, aLayout))
        return true;
    if (aDimIdx != 0)
        return false;
    // At the smallest dimension font the texts may stand closer, and then nearer the edges.
    return layoutOnce(aName, aNameIdx, aDimIdx, aArea, false, true, aLayout)
           || layoutOnce(aName, aNameIdx, aDimIdx, aArea, false, false, aLayout);
}

bool TSchemeDrawer::layoutOnce(const QString &aName, int aNameIdx, int aDimIdx, const TNodeRect &aArea, bool aWiden,
                               bool aDoubleQ, TLayout &aLayout)
{
    const int dim = dimSize(aDimIdx);
    const QString &widthText = fTextPlaceWidth;
    const QString &heightText = fTextPlaceHeight;
    const std::int64_t heightH = textHeight(heightText, dim);
    // The gap q is a quarter of the text height, doubled only at dimension index 0. For example, a
    // height of 40 gives 10, or 20 when doubled.
    std::int64_t q = heightH / 4;
    if (aDoubleQ && aDimIdx == 0)
        q *= 2;
    const std::int64_t centreX = (aArea.Left + aArea.Right) / 2;
    const std::int64_t centreY = (aArea.Top + aArea.Bottom) / 2;

    TLayout layout;
    // The height text sits q in from the left edge and is centred vertically; the width text is
    // centred horizontally, half of q below the top; the name takes the bottom-right corner.
    layout.Height = textBox(heightText, dim, aArea.Left + q, centreY - heightH / 2);
    const std::int64_t widthW = textWidth(widthText, dim);
    layout.Width = textBox(widthText, dim, centreX - widthW / 2, aArea.Top + q / 2);
    layout.Name = nameBox(aName, aNameIdx, aArea);

    // Widening by a quarter height applies only to the checks, and the stored layout keeps the
    // plain boxes. The width box grows left, right and down; the height box grows up, right and
    // down.
    const std::int64_t c = (aWiden && (layout.Width.Used || layout.Height.Used)) ? heightH / 4 : 0;
    const TBox width = layout.Width.Used ? layout.Width.Widened(c, 0, c, c) : layout.Width;
    const TBox height = layout.Height.Used ? layout.Height.Widened(0, c, c, c) : layout.Height;
    // The height text's place is checked even when it is empty: the layout starts there.
    if (!height.Inside(aArea))
        return false;
    const std::array<const TBox *, 3> boxes{&height, &width, &layout.Name};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i]->Used)
            continue;
        if (!boxes[i]->Inside(aArea))
            return false;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[j]->Used && boxes[i]->Intersects(*boxes[j]))
                return false;
    }
    // aLayout is written even when all three texts are empty, but false is returned then.
    aLayout = layout;
    return layout.Name.Used || layout.Width.Used || layout.Height.Used;
}

TBox TSchemeDrawer::textBox(const QString &aText, int aSize, std::int64_t aLeft, std::int64_t aTop)
{
    // An empty text has an empty box at its place.
    if (aText.isEmpty())
        return {false, aLeft, aTop, 0, 0};
    return {true, aLeft, aTop, textWidth(aText, aSize), textHeight(aText, aSize)};
}

bool TSchemeDrawer::tryCornerLayout(int aDimIdx, const TNodeRect &aArea, TLayout &aLayout)
{
    const int dim = dimSize(aDimIdx);
    const QString &widthText = fTextPlaceWidth;
    const QString &heightText = fTextPlaceHeight;
    const std::int64_t heightH = textHeight(heightText, dim);
    // The corner gap is half the text height. For example, a height of 40 puts the height text 10
    // from the left and 60 above the bottom, and the width text 20 from the right and 10 below the
    // top.
    const std::int64_t q = heightH / 2;
    TLayout layout;
    layout.Height = textBox(heightText, dim, aArea.Left + q / 2, aArea.Bottom - heightH - q);
    const std::int64_t widthW = textWidth(widthText, dim);
    layout.Width = textBox(widthText, dim, aArea.Right - widthW - q, aArea.Top + q / 2);
    for (const TBox *box : {&layout.Height, &layout.Width})
        if (box->Used && !box->Inside(aArea))
            return false;
    if (layout.Height.Used && layout.Width.Used && layout.Height.Intersects(layout.Width))
        return false;
    aLayout = layout;
    return layout.Width.Used || layout.Height.Used;
}

TBox TSchemeDrawer::nameBox(const QString &aName, int aNameIdx, const TNodeRect &aArea)
{
    // An empty name gets an unused box at the origin, which every check skips.
    if (aName.isEmpty())
        return {};
    const int size = nameSize(aNameIdx);
    const std::int64_t height = textHeight(aName, size);
    const std::int64_t width = textWidth(aName, size);
    // The margin is a quarter of the smaller of the text height and the height left beside it. For
    // example, area 100 and text 30 give 7. A text taller than the area gives a negative margin,
    // and Inside then fails.
    const std::int64_t m = std::min(height, aArea.Height() - height) / 4;
    return {true, aArea.Right - m - width, aArea.Bottom - m - height, width, height};
}

bool TSchemeDrawer::nameFits(const QString &aName, int aNameIdx, const TNodeRect &aArea)
{
    // An empty name always fits, so trimming to nothing ends the trimming loops.
    return aName.isEmpty() || nameBox(aName, aNameIdx, aArea).Inside(aArea);
}

void TSchemeDrawer::drawPlacedTexts(const TCutItemTextPlace &aPlace, const TNodeRect &aArea)
{
    if (!aPlace.WriteName.isEmpty()) {
        setFontSize(nameSize(aPlace.WriteNameFontIdx));
        fScaller->TextOut(clamp32(aArea.Left + aPlace.WriteNamePixelL), clamp32(aArea.Top + aPlace.WriteNamePixelT),
                          aPlace.WriteName);
    }
    // The dimension font is set even when neither dimension text is written.
    setFontSize(dimSize(aPlace.WriteDimFontIdx));
    if (!aPlace.WriteWidth.isEmpty())
        fScaller->TextOut(clamp32(aArea.Left + aPlace.WriteWidthPixelL), clamp32(aArea.Top + aPlace.WriteWidthPixelT),
                          aPlace.WriteWidth);
    if (!aPlace.WriteHeight.isEmpty())
        fScaller->TextOut(clamp32(aArea.Left + aPlace.WriteHeightPixelL),
                          clamp32(aArea.Top + aPlace.WriteHeightPixelT), aPlace.WriteHeight);
}

// ---- Measuring --------------------------------------------------------------------------------------

void TSchemeDrawer::setFontSize(int aSize)
{
    // Skips the canvas call when the size is already set, because measuring switches sizes often.
    if (fCanvas.GetFontSize() != aSize)
        fCanvas.SetFontSize(aSize);
}

std::int64_t TSchemeDrawer::textWidth(const QString &aText, int aSize)
{
    if (aText.isEmpty())
        return 0;
    // The key joins the size and the text, so each size of the same text is measured once per
    // drawer.
    const QString key = QString::number(aSize) + QLatin1Char('|') + aText;
    const auto found = fWidths.constFind(key);
    if (found != fWidths.cend())
        return *found;
    setFontSize(aSize);
    // A negative width from the scaler is stored as 0.
    const std::int64_t width = std::max(0, fScaller->TextWidth(aText));
    fWidths.insert(key, width);
    return width;
}

std::int64_t TSchemeDrawer::textHeight(const QString &aText, int aSize)
{
    // The surface measures the character cell, whatever the text.
    Q_UNUSED(aText);
    // The cell height is measured once per size with a capital letter and cached by size alone.
    const auto found = fHeights.constFind(aSize);
    if (found != fHeights.cend())
        return *found;
    setFontSize(aSize);
    const std::int64_t height = std::max(0, fScaller->TextHeight(QStringLiteral("A")));
    fHeights.insert(aSize, height);
    return height;
}

std::int64_t TSchemeDrawer::screenPixels(int aCount)
{
    // With device sizes the count is converted as screen pixels, otherwise through the current
    // scale; a negative result becomes 0.
    const std::int32_t value = fParams.DeviceSizes ? fScaller->ScreenPixelsToModel(aCount) : fScaller->FromPixel(aCount);
    return std::max(0, value);
}

} // namespace kestrix::scheme_draw
