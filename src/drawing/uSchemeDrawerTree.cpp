/*
 * Draws a cutting scheme by walking its cut tree. drawNode splits each rectangle at a cut's
 * distance and kerf, recurses into both sides, then draws the cut over them. Leaves become element
 * pieces or waste, with veneer marks, dimension texts and an index number. Base cuts mark precut
 * strips, which change how waste is filled. The drawer's settings, scaler, canvas, pixel sizes,
 * material extent and optional hover table are shared by all steps, and each drawn piece and cut
 * is added to that table when one is given.
 */
#include "drawing/uSchemeDrawer.h"

#include "drawing/uVeneerDesigns.h"
#include "model/uDimensionCalc.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"

namespace kestrix::scheme_draw {

// ---- Tree -------------------------------------------------------------------------------------------

TPrecutStrip PrecutStripOf(std::int64_t aFirstStart, std::int64_t aSecondStart, std::int64_t aBoardExtent)
{
    // The sheet halves at middle; e.g. extent 2800 gives 1400. Both parts starting before it
    // (first at 0, second at 104) make the first part the strip. A second part starting past it
    // (at 2704) makes the second part the strip. A second part starting exactly at 1400 gives
    // psNone.
    const std::int64_t middle = aBoardExtent / 2;
    if (aFirstStart < middle && aSecondStart < middle)
        return psFirst;
    if (aSecondStart > middle)
        return psSecond;
    return psNone;
}

void TSchemeDrawer::drawNode(ICutSchemeNode *aNode, const TNodeRect &aRect, bool aPrecutStrip)
{
    // Any node that is not a cut node is treated as a leaf; drawLeaf ignores kinds other than
    // elements and waste.
    const ICutSchemeCutNodePtr cut = Supports<ICutSchemeCutNode>(aNode);
    if (!cut) {
        drawLeaf(aNode, aRect, aPrecutStrip);
        return;
    }
    // A negative distance counts as 0, which leaves the first part empty, so drawLeaf skips it.
    const std::int64_t d = std::max<std::int64_t>(0, cut->GetDistance());
    const bool horizontal = cut->GetOrientation() == coHorizontal;
    // A distance past the rectangle (a damaged tree) must not paint beyond it: parts are kept inside.
    TNodeRect first = aRect;
    TNodeRect second = aRect;
    if (horizontal) {
        // E.g. Top 0, Bottom 1000, distance 300, kerf 4: the first part covers 0..300 and the
        // second 304..1000. The kerf gap between them belongs to neither part.
        first.Bottom = std::min(aRect.Top + d, aRect.Bottom);
        second.Top = std::min(aRect.Top + d + fKerf, aRect.Bottom);
    } else {
        first.Right = std::min(aRect.Left + d, aRect.Right);
        second.Left = std::min(aRect.Left + d + fKerf, aRect.Right);
    }

    bool firstIsStrip = false;
    bool secondIsStrip = false;
    // Only a base cut can mark a precut strip. A strip on the second side is also recorded in
    // fBottomPrecutDrawn or fRightPrecutDrawn.
    if (cut->GetIsBaseCut()) {
        const TPrecutStrip strip =
            PrecutStripOf(horizontal ? first.Top : first.Left, horizontal ? second.Top : second.Left,
                          horizontal ? fMaterialHeight : fMaterialWidth);
        firstIsStrip = strip == psFirst;
        secondIsStrip = strip == psSecond;
        if (secondIsStrip)
            (horizontal ? fBottomPrecutDrawn : fRightPrecutDrawn) = true;
    }
    // The strip flag only matters to a leaf child; a cut child ignores it, and its own children
    // are judged by their own base cuts.
    if (const ICutSchemeNodePtr left = cut->GetLeftNode())
        drawNode(left.get(), first, firstIsStrip);
    if (const ICutSchemeNodePtr right = cut->GetRightNode())
        drawNode(right.get(), second, secondIsStrip);
    // The cut is drawn after both sides so its line or band lies over their fills. Its length is
    // the full rectangle's width for a horizontal cut and its height for a vertical one.
    drawCut(*cut, first, horizontal ? aRect.Width() : aRect.Height());
}

void TSchemeDrawer::drawCut(ICutSchemeCutNode &aCut, const TNodeRect &aFirst, std::int64_t aCutLength)
{
    // With cuts hidden, nothing is drawn and no hover item is added for the cut.
    if (!fSettings.GetShowCut())
        return;
    const bool horizontal = aCut.GetOrientation() == coHorizontal;
    TCanvasRect drawn;
    // With a kerf band, the cut is a filled black rectangle fKerfBand thick just past the first
    // part's bottom or right edge. adjusted() would move all four sides, so only the two ends
    // along the cut take its values.
    if (fKerfBand > 0) {
        TNodeRect band = horizontal ? TNodeRect{aFirst.Left, aFirst.Bottom, aFirst.Right, aFirst.Bottom + fKerfBand}
                                    : TNodeRect{aFirst.Right, aFirst.Top, aFirst.Right + fKerfBand, aFirst.Bottom};
        // Only the two ends along the cut reach over to the neighbours.
        const TNodeRect moved = adjusted(band);
        if (horizontal) {
            band.Left = moved.Left;
            band.Right = moved.Right;
        } else {
            band.Top = moved.Top;
            band.Bottom = moved.Bottom;
        }
        fCanvas.SetFillKind(fkMaterial);
        fCanvas.SetColor(kBlack);
        drawModelRect(band, kBlack, true, drawn);
    } else {
        // Without a band, the cut is a line on the first part's bottom or right edge, starting
        // fPixel.One in from its left or top, then stretched at both ends like the band.
        TNodeRect line = horizontal ? TNodeRect{aFirst.Left + fPixel.One, aFirst.Bottom, aFirst.Right, aFirst.Bottom}
                                    : TNodeRect{aFirst.Right, aFirst.Top + fPixel.One, aFirst.Right, aFirst.Bottom};
        const TNodeRect moved = adjusted(line);
        if (horizontal) {
            line.Left = moved.Left;
            line.Right = moved.Right;
        } else {
            line.Top = moved.Top;
            line.Bottom = moved.Bottom;
        }
        fScaller->DrawLine(clamp32(line.Left), clamp32(line.Top), clamp32(line.Right), clamp32(line.Bottom),
                           fLineWidth, kBlack, drawn);
    }
    if (fParams.HoverTable)
        fParams.HoverTable->Add(CreateCutSchemeDrawHoverTableItemForCutNode(ICutSchemeNodePtr(&aCut), drawn, aCutLength));
}

TNodeRect TSchemeDrawer::adjusted(TNodeRect aRect) const
{
    if (aRect.Left > fPixel.One)
        aRect.Left -= fPixel.Two;
    if (aRect.Top > fPixel.One)
        aRect.Top -= fPixel.Two;
    if (aRect.Right < fMaterialWidth)
        aRect.Right += fPixel.One;
    if (aRect.Bottom < fMaterialHeight)
        aRect.Bottom += fPixel.One;
    return aRect;
}

void TSchemeDrawer::drawModelRect(const TNodeRect &aRect, TColor aPatternColor, bool aFrame, TCanvasRect &aDrawn)
{
    // Coordinates are squeezed into 32 bits by clamp32 before the scaler sees them; aDrawn
    // receives what the scaler reports as drawn.
    fScaller->DrawRect(clamp32(aRect.Left), clamp32(aRect.Top), clamp32(aRect.Right), clamp32(aRect.Bottom),
                       fLineWidth, aPatternColor, aFrame, aDrawn);
}

void TSchemeDrawer::addHoverItem(ICutSchemeNode *aNode, const TCanvasRect &aDrawn)
{
    if (fParams.HoverTable)
        fParams.HoverTable->Add(CreateCutSchemeDrawHoverTableItem(ICutSchemeNodePtr(aNode), aDrawn));
}

void TSchemeDrawer::drawLeaf(ICutSchemeNode *aNode, const TNodeRect &aRect, bool aPrecutStrip)
{
    // A part that the tree's distances turned inside out has no place on the sheet.
    if (aRect.Width() <= 0 || aRect.Height() <= 0)
        return;
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const bool showDims = fSettings.GetShowDimension();
    const bool showNames = fSettings.GetShowNames();
    QString name, widthText, heightText, indexText;
    std::int32_t widthValue = 0;
    std::int32_t heightValue = 0;
    TColor fill = kWhite;
    bool smallerStart = false;
    TNodeRect area = aRect;

    if (const ICutSchemeElementNodePtr elementNode = Supports<ICutSchemeElementNode>(aNode)) {
        const ICutElementPtr element = elementNode->GetElement();
        if (!element)
            return;
        const bool rotated = elementNode->GetRotated();
        // Net sizes depend on the scheme's machine precision settings. For a turned element, width
        // and height trade places so the texts follow the sheet's axes.
        widthValue = element->GetWidthNetto(fScheme->GetOverMachinePrecisionAction(), fScheme->GetMachinePrecisionFromMM());
        heightValue = element->GetHeightNetto(fScheme->GetOverMachinePrecisionAction(), fScheme->GetMachinePrecisionFromMM());
        if (rotated)
            std::swap(widthValue, heightValue);
        if (showDims) {
            widthText = calc->LengthText(widthValue);
            heightText = calc->LengthText(heightValue);
            if (const IElementVeneerPtr veneer = element->GetElementVeneer()) {
                // Symbol 0 belongs to the top and bottom edges, which run along the element's width.
                widthText += veneer->GetVeneerSymbol(rotated ? 1 : 0);
                heightText += veneer->GetVeneerSymbol(rotated ? 0 : 1);
            }
        }
        fill = fSettings.GetShowColors() ? ColorFromName(element->GetName()) : kWhite;
        if (showNames)
            name = element->GetName();
        if (fSettings.GetShowElements()) {
            TNodeRect piece = aRect;
            // With no kerf band, the piece starts fPixel.One in at left and top, so its fill stays
            // off a cut line lying on the neighbour's bottom or right edge.
            if (fKerfBand == 0) {
                piece.Left += fPixel.One;
                piece.Top += fPixel.One;
            }
            fCanvas.SetFillKind(fkElement);
            fCanvas.SetColor(fill);
            TCanvasRect drawn;
            // The frame is drawn only while cuts are hidden.
            drawModelRect(adjusted(piece), kBlack, !fSettings.GetShowCut(), drawn);
            addHoverItem(aNode, drawn);
            if (fSettings.GetShowElementIndex() && fParams.CutTask)
                if (const IListOfElementsPtr list = fParams.CutTask->GetElements()) {
                    // IndexOf gives a 0-based position, shown 1-based; an element not in the
                    // task's list (index -1) gets no number.
                    const int index = list->IndexOf(element.get());
                    if (index >= 0)
                        indexText = QString::number(index + 1);
                }
        }
        // The veneer marks take room at the piece's edges, so the smaller area returned is where
        // the texts are placed.
        if (fSettings.GetShowVeneer())
            area = drawElementVeneers(*element, rotated, aRect);
    } else if (const ICutSchemeWasteNodePtr wasteNode = Supports<ICutSchemeWasteNode>(aNode)) {
        const ICutWastePtr waste = wasteNode->GetWaste();
        // Waste is skipped when it is missing, hidden by the settings, or zero in either
        // dimension.
        if (!waste || !fSettings.GetShowWaste() || waste->GetWidth() == 0 || waste->GetHeight() == 0)
            return;
        widthValue = waste->GetWidth();
        heightValue = waste->GetHeight();
        if (showDims) {
            widthText = calc->LengthText(widthValue);
            heightText = calc->LengthText(heightValue);
        }
        if (showNames)
            name = waste->GetName();
        const bool black = fSettings.GetDrawLineInBlack();
        TColor pattern = kSilver;
        // A precut strip is filled as base waste, waste used in production gets a grey pattern,
        // and other waste gets silver. Black drawing overrides the pattern colour in all three
        // cases.
        if (aPrecutStrip) {
            fCanvas.SetFillKind(fkBaseWaste);
        } else if (waste->GetUseInProduction()) {
            fCanvas.SetFillKind(fkProdWaste);
            pattern = kGrey;
        } else {
            fCanvas.SetFillKind(fkNoProdWaste);
        }
        if (black)
            pattern = kBlack;
        TCanvasRect drawn;
        drawModelRect(adjusted(aRect), pattern, !fSettings.GetShowCut(), drawn);
        addHoverItem(aNode, drawn);
        // A precut strip is already filled as base waste as a whole, so its restricted base edges
        // are not painted on top.
        if (!aPrecutStrip)
            drawWasteBases(*waste, aRect);
        smallerStart = true;
    } else {
        return;
    }

    const TCutItemTextPlace *place = nullptr;
    // Texts are placed only when names or dimensions are shown. Otherwise place stays null, and
    // drawIndexNumber centres the number without stepping aside from any text.
    if (showNames || showDims)
        place = placeItemTexts(widthText, heightText, name, widthValue, heightValue, area, smallerStart);
    if (!indexText.isEmpty())
        drawIndexNumber(indexText, aRect, fill, place, area);
}

void TSchemeDrawer::drawWasteBases(ICutWaste &aWaste, const TNodeRect &aRect)
{
    // Negative restricted widths count as 0.
    const std::int64_t left = std::max(0, aWaste.GetLeftBaseRestrictedWidth());
    const std::int64_t right = std::max(0, aWaste.GetRightBaseRestrictedWidth());
    const std::int64_t top = std::max(0, aWaste.GetTopBaseRestrictedWidth());
    const std::int64_t bottom = std::max(0, aWaste.GetBottomBaseRestrictedWidth());
    const TColor pattern = fSettings.GetDrawLineInBlack() ? kBlack : kSilver;
    fCanvas.SetFillKind(fkBaseWaste);
    TCanvasRect drawn;
    const auto strip = [&](const TNodeRect &aStrip) {
        if (aStrip.Width() > 0 && aStrip.Height() > 0)
            drawModelRect(aStrip, pattern, false, drawn);
    };
    // Left and right strips take the full height, while top and bottom strips run only between
    // them, so corners are painted once. E.g. a 500 by 300 rectangle at the origin with left 20
    // and top 10 gets a strip 0..20 by 0..300 and one 20..500 by 0..10. Restricted widths larger
    // than the rectangle give strips without width or height, which the lambda drops.
    if (left > 0)
        strip({aRect.Left, aRect.Top, aRect.Left + left, aRect.Bottom});
    if (right > 0)
        strip({aRect.Right - right, aRect.Top, aRect.Right, aRect.Bottom});
    if (top > 0)
        strip({aRect.Left + left, aRect.Top, aRect.Right - right, aRect.Top + top});
    if (bottom > 0)
        strip({aRect.Left + left, aRect.Bottom - bottom, aRect.Right - right, aRect.Bottom});
}

TNodeRect TSchemeDrawer::drawElementVeneers(ICutElement &aElement, bool aRotated, const TNodeRect &aArea)
{
    const IElementVeneerPtr edges = aElement.GetElementVeneer();
    if (!edges)
        return aArea;
    // a is the veneer thickness and b is one screen pixel, both in model lengths; each strip is
    // nudged from its edge by a multiple of b.
    const std::int64_t a = screenPixels(fParams.VeneerThickness);
    const std::int64_t b = screenPixels(1);
    const TNodeRect &r = aArea;
    struct TStripOfEdge
    {
        TSchemeRect Rect;
        TVeneerPaintOrientation Orientation;
        IVeneerPtr Veneer;
        QUuid ID;
    };
    // Left, top, right, bottom strips; a turned element shows its top, right, bottom and left edges there.
    std::array<TStripOfEdge, 4> strips{{
        {{clamp32(r.Left + b), clamp32(r.Top + a), clamp32(r.Left + a + b), clamp32(r.Bottom - a)}, vpoVertical,
         aRotated ? edges->GetTopVeneer() : edges->GetLeftVeneer(),
         aRotated ? edges->GetTopVeneerGUID() : edges->GetLeftVeneerGUID()},
        {{clamp32(r.Left + a), clamp32(r.Top + 2 * b), clamp32(r.Right - a), clamp32(r.Top + a + 2 * b)}, vpoHorizontal,
         aRotated ? edges->GetRightVeneer() : edges->GetTopVeneer(),
         aRotated ? edges->GetRightVeneerGUID() : edges->GetTopVeneerGUID()},
        {{clamp32(r.Right - a - 4 * b), clamp32(r.Top + a), clamp32(r.Right - 4 * b), clamp32(r.Bottom - a)}, vpoVertical,
         aRotated ? edges->GetBottomVeneer() : edges->GetRightVeneer(),
         aRotated ? edges->GetBottomVeneerGUID() : edges->GetRightVeneerGUID()},
        {{clamp32(r.Left + a), clamp32(r.Bottom - a - 3 * b), clamp32(r.Right - a), clamp32(r.Bottom - 3 * b)},
         vpoHorizontal, aRotated ? edges->GetLeftVeneer() : edges->GetBottomVeneer(),
         aRotated ? edges->GetLeftVeneerGUID() : edges->GetBottomVeneerGUID()},
    }};
    // Veneers are drawn black only when device sizes are set and black drawing is on; otherwise
    // each veneer keeps its own colour.
    const bool black = fParams.DeviceSizes && fSettings.GetDrawLineInBlack();
    std::array<std::int64_t, 4> depth{};
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const TStripOfEdge &strip = strips[i];
        // An edge with no veneer, or with kNoVeneerID, paints nothing and keeps depth 0.
        if (!strip.Veneer || strip.ID == kNoVeneerID)
            continue;
        depth[i] = PaintVeneerDesign(strip.Veneer->GetDesignIndex(), strip.Rect, *fScaller, strip.Orientation,
                                     black ? kBlack : strip.Veneer->GetColor(), fSettings.GetVeneerLineWidthIndex());
    }
    TNodeRect area = aArea;
    // The text area shrinks by each painted depth, and the left side gives up one and a half times
    // its depth. E.g. depths 6, 6, 0, 0 move Left by 9 and Top by 6, and leave Right and Bottom
    // unchanged.
    area.Left += depth[0] * 3 / 2;
    area.Top += depth[1];
    area.Right -= depth[2];
    area.Bottom -= depth[3];
    return area;
}

void TSchemeDrawer::drawIndexNumber(const QString &aText, const TNodeRect &aPiece, TColor aFill,
                                    const TCutItemTextPlace *aPlace, const TNodeRect &aArea)
{
    // The canvas font size and colour are saved here and restored at the end; the alpha is reset
    // to 255.
    const std::int32_t savedSize = fCanvas.GetFontSize();
    const TColor savedColor = fCanvas.GetFontColor();
    // The setting is clamped to 0..10 and scaled to 0..255; e.g. 4 gives 1020 / 10 = 102.
    const int lightness = std::clamp(fSettings.GetColorForIndex(), 0, 10) * 255 / 10;
    // In black drawing, the lightness becomes the font alpha of a black number. Otherwise the
    // number is opaque grey at 255 minus the lightness, e.g. 153.
    if (fSettings.GetDrawLineInBlack()) {
        fCanvas.SetFontAlpha(std::uint8_t(lightness));
        fCanvas.SetFontColor(kBlack);
    } else {
        fCanvas.SetFontAlpha(255);
        int grey = 255 - lightness;
        // TColor holds red in its low byte, green in the next byte and blue in the third.
        const int red = int(aFill & 0xFF);
        const int green = int((aFill >> 8) & 0xFF);
        const int blue = int((aFill >> 16) & 0xFF);
        // On a coloured piece the number must stay darker than the fill.
        if (aFill != kWhite && red < grey + 25 && green < grey + 25 && blue < grey + 25)
            grey = std::max(0, grey - 25);
        // Multiplying grey by 0x010101 puts the same value in all three channels. E.g. grey 153 on
        // a fill of (160, 150, 100): every channel is below 178, so grey drops to 128.
        fCanvas.SetFontColor(TColor(grey) * 0x010101u);
    }

    const std::int64_t pieceW = aPiece.Width();
    const std::int64_t pieceH = aPiece.Height();
    const std::int64_t five = fScaller->FromPixel(5);
    // The font grows one step at a time from the minimum while the text stays five pixels short of
    // the piece in both directions and below the maximum size, for at most kMaxFontSteps steps.
    int size = fIdxFont.MinimalFontSize;
    for (int step = 0; step < kMaxFontSteps; ++step) {
        if (!(textHeight(aText, size) < pieceH - five && textWidth(aText, size) < pieceW - five
              && size < fIdxFont.MaxFontSize))
            break;
        ++size;
    }
    setFontSize(size);
    const std::int64_t width = textWidth(aText, size);
    const std::int64_t height = textHeight(aText, size);
    // The number is centred on the piece, then shifted left by fPixel.One.
    std::int64_t x = (aPiece.Left + aPiece.Right - width) / 2 - fPixel.One;
    std::int64_t y = (aPiece.Top + aPiece.Bottom - height) / 2;

    // When texts were placed, their height and width boxes are moved from area to sheet
    // coordinates so the number can step aside from them.
    if (aPlace && aPlace->DrawItem) {
        const TBox heightBox{!aPlace->WriteHeight.isEmpty(), aArea.Left + aPlace->WriteHeightPixelL,
                             aArea.Top + aPlace->WriteHeightPixelT, aPlace->WriteHeightPixelW,
                             aPlace->WriteHeightPixelH};
        const TBox widthBox{!aPlace->WriteWidth.isEmpty(), aArea.Left + aPlace->WriteWidthPixelL,
                            aArea.Top + aPlace->WriteWidthPixelT, aPlace->WriteWidthPixelW, aPlace->WriteWidthPixelH};
        // Whether the number starting at x meets aBox; the first two looks also count a number that
        // starts left of the box and reaches into its left half.
        const auto meets = [&](const TBox &aBox, int aLook) {
            const bool across = (aBox.Left < x && x <= aBox.Right())
                                || (aLook < 2 && x <= aBox.Left && !(x + width / 2 > aBox.Right()));
            return aBox.Used && across && y < aBox.Bottom();
        };
        // A tall piece pushes the number down a tenth of its height for each of three hits against
        // the height text. A wide or square piece pushes it right a tenth of its width, checking
        // the width text twice and the height text last. meets reads x and y by reference, so each
        // push changes the next check.
        if (pieceH > pieceW) {
            for (int look = 0; look < 3; ++look)
                if (meets(heightBox, look))
                    y += pieceH / 10;
        } else {
            for (int look = 0; look < 3; ++look)
                if (meets(look < 2 ? widthBox : heightBox, look))
                    x += pieceW / 10;
        }
    }
    fScaller->TextOut(clamp32(x), clamp32(y), aText);
    fCanvas.SetFontAlpha(255);
    fCanvas.SetFontSize(savedSize);
    fCanvas.SetFontColor(savedColor);
}

} // namespace kestrix::scheme_draw
