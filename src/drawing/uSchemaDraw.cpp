#include "drawing/uSchemaDraw.h"

#include "base/uResourceStrings.h"
#include "drawing/uScaller.h"
#include "drawing/uVeneerDesigns.h"
#include "model/uDimensionCalc.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "solution/uSchemeDescription.h"
#include "storage/uListOfDescription.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace kestrix {

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kGrey = 0x808080;
constexpr TColor kSilver = 0xC0C0C0;

// The scale's denominator: fine enough for a micrometre sheet on any surface.
constexpr std::int64_t kScaleD = 100000000;
// The font of the pre-cut annotations, and the smallest it may shrink to.
constexpr int kAnnotationFontSize = 8;
constexpr int kAnnotationMinFontSize = 6;
// The repetition mark.
constexpr int kQtyFontSize = 20;
constexpr std::uint8_t kQtyAlpha = 100;
// No font range of the settings is allowed to make a loop over sizes run away.
constexpr int kMaxFontSteps = 400;

std::int32_t clamp32(std::int64_t aValue)
{
    return std::int32_t(std::clamp<std::int64_t>(aValue, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// A text box of a piece in model lengths; an unused box stands for an empty text.
struct TBox
{
    bool Used = false;
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;

    std::int64_t Right() const { return Left + Width; }
    std::int64_t Bottom() const { return Top + Height; }
    // Grown by aLeft, aTop, aRight and aBottom on its sides.
    TBox Widened(std::int64_t aLeft, std::int64_t aTop, std::int64_t aRight, std::int64_t aBottom) const
    {
        return {Used, Left - aLeft, Top - aTop, Width + aLeft + aRight, Height + aTop + aBottom};
    }
    bool Inside(const TNodeRect &aArea) const
    {
        return Left >= aArea.Left && Top >= aArea.Top && Right() <= aArea.Right && Bottom() <= aArea.Bottom;
    }
    bool Intersects(const TBox &aOther) const
    {
        return Left < aOther.Right() && aOther.Left < Right() && Top < aOther.Bottom() && aOther.Top < Bottom();
    }
};

// The three boxes of one try.
struct TLayout
{
    TBox Name;
    TBox Width;
    TBox Height;
};

// The adjusted rectangle widths the surface needs: one and two pixels in model lengths.
struct TPixelSteps
{
    std::int64_t One = 0;
    std::int64_t Two = 0;
};

class TSchemeDrawer
{
public:
    explicit TSchemeDrawer(const TDrawSchemeParams &aParams);

    void Draw();

private:
    // --- Frame of the drawing ---
    int drawDescriptionBand();
    void setUpScale(int aBandHeight);
    void buildAnnotations();
    int annotationSizeFor(int aSize, const QString &aText, std::int64_t aAgainst);
    void drawTopAndLeftAnnotations();
    void drawBottomAndRightAnnotations();
    void drawOutline();
    void drawRepetitionMark();

    // --- The tree ---
    void drawNode(ICutSchemeNode *aNode, const TNodeRect &aRect, bool aPrecutStrip);
    void drawCut(ICutSchemeCutNode &aCut, const TNodeRect &aFirst, std::int64_t aCutLength);
    void drawLeaf(ICutSchemeNode *aNode, const TNodeRect &aRect, bool aPrecutStrip);
    TNodeRect adjusted(TNodeRect aRect) const;
    void drawModelRect(const TNodeRect &aRect, TColor aPatternColor, bool aFrame, TCanvasRect &aDrawn);
    void addHoverItem(ICutSchemeNode *aNode, const TCanvasRect &aDrawn);
    void drawWasteBases(ICutWaste &aWaste, const TNodeRect &aRect);
    TNodeRect drawElementVeneers(ICutElement &aElement, bool aRotated, const TNodeRect &aArea);
    void drawIndexNumber(const QString &aText, const TNodeRect &aPiece, TColor aFill, const TCutItemTextPlace *aPlace,
                         const TNodeRect &aArea);

    // --- Texts in a piece ---
    const TCutItemTextPlace *placeItemTexts(const QString &aWidthText, const QString &aHeightText,
                                            const QString &aName, std::int32_t aWidthValue,
                                            std::int32_t aHeightValue, const TNodeRect &aArea, bool aSmallerStart);
    bool tryTextLayout(const QString &aName, int aNameIdx, int aDimIdx, const TNodeRect &aArea, TLayout &aLayout);
    bool layoutOnce(const QString &aName, int aNameIdx, int aDimIdx, const TNodeRect &aArea, bool aWiden,
                    bool aDoubleQ, TLayout &aLayout);
    bool tryCornerLayout(int aDimIdx, const TNodeRect &aArea, TLayout &aLayout);
    bool nameFits(const QString &aName, int aNameIdx, const TNodeRect &aArea);
    TBox nameBox(const QString &aName, int aNameIdx, const TNodeRect &aArea);
    TBox textBox(const QString &aText, int aSize, std::int64_t aLeft, std::int64_t aTop);
    void drawPlacedTexts(const TCutItemTextPlace &aPlace, const TNodeRect &aArea);

    // --- Measuring ---
    void setFontSize(int aSize);
    std::int64_t textWidth(const QString &aText, int aSize);
    std::int64_t textHeight(const QString &aText, int aSize);
    int nameSize(int aIdx) const { return FontSizeForIndex(fNameFont, aIdx); }
    int dimSize(int aIdx) const { return FontSizeForIndex(fDimFont, aIdx); }
    std::int64_t screenPixels(int aCount);

    const TDrawSchemeParams &fParams;
    ICutCanvas &fCanvas;
    const IDrawingSchemeSettings &fSettings;
    IPtr<TScaller> fScaller;
    ICutSchemePtr fScheme;
    ICutMaterialPtr fMaterial;
    std::int64_t fMaterialWidth = 0;
    std::int64_t fMaterialHeight = 0;
    std::int32_t fKerf = 0;
    std::int64_t fKerfBand = 0;
    TPixelSteps fPixel;
    TCutDisplayFontSettings fNameFont;
    TCutDisplayFontSettings fDimFont;
    TCutDisplayFontSettings fIdxFont;
    TTrimNameKind fTrimKind = tkNone;
    int fLineWidth = 0;

    // Pre-cut annotations: top, left, bottom, right, and the "to be" bottom and right.
    TPreCutValues fPreCut;
    QString fTopText, fLeftText, fBottomText, fRightText, fBottomToBeText, fRightToBeText;
    std::int64_t fMarginV = 0;
    std::int64_t fMarginH = 0;
    bool fBottomPrecutDrawn = false;
    bool fRightPrecutDrawn = false;

    std::vector<TCutItemTextPlace> fTextPlaces;
    // The two dimension texts of the piece being fitted.
    QString fTextPlaceWidth;
    QString fTextPlaceHeight;
    QHash<QString, std::int64_t> fWidths;
    QHash<int, std::int64_t> fHeights;
};

TSchemeDrawer::TSchemeDrawer(const TDrawSchemeParams &aParams)
    : fParams(aParams), fCanvas(*aParams.Canvas), fSettings(*aParams.Settings), fScheme(aParams.Scheme)
{
    fMaterial = fScheme ? fScheme->GetMaterial() : nullptr;
    if (fMaterial) {
        fMaterialWidth = std::max(0, fMaterial->GetWidth());
        fMaterialHeight = std::max(0, fMaterial->GetHeight());
    }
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
    if (fParams.HoverTable)
        fParams.HoverTable->Clear();
    fCanvas.SetTextAlign(taLeftTop);

    const int band = fSettings.GetShowDescript() ? drawDescriptionBand() : 0;
    if (fMaterial) {
        buildAnnotations();
        setUpScale(band);
    }
    if (fMaterial && fScaller->GetScaleN() > 0) {
        fPixel = {fScaller->FromPixel(1), fScaller->FromPixel(2)};
        fKerfBand = fScaller->ToPixel(fKerf) > 2 ? fKerf : 0;
        drawTopAndLeftAnnotations();
        if (const ICutSchemeNodePtr root = fScheme->GetRootNode())
            drawNode(root.get(), TNodeRect{0, 0, fMaterialWidth, fMaterialHeight}, false);
        drawBottomAndRightAnnotations();
        drawOutline();
    }
    drawRepetitionMark();
    fTextPlaces.clear();
}

// ---- Frame ------------------------------------------------------------------------------------------

int TSchemeDrawer::drawDescriptionBand()
{
    TDescriptCase record;
    const TDescriptSettings descript = fSettings.GetDescriptSettings();
    const IListOfDescriptionPtr list = GetListOfDescription();
    if (!list || !list->GetDescriptionFromCase(descript.DescriptFormat, record))
        return 0;

    TDescriptionContext context;
    context.Scheme = fScheme;
    context.CutTask = fParams.CutTask;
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
    const TTextAlign savedAlign = fCanvas.GetTextAlign();
    const std::int32_t savedSize = fCanvas.GetFontSize();

    const QString line1 = ExpandDescriptLine(record.DescriptLine1, false, context);
    const QString line2 = ExpandDescriptLine(record.DescriptLine2, false, context);
    int index = std::max(0, font.FontSizeCount - 1);
    fCanvas.SetFontSize(FontSizeForIndex(font, index));
    const auto tooWide = [&] {
        return fCanvas.TextWidth(line1) > rect.Width() || fCanvas.TextWidth(line2) > rect.Width();
    };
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
        QString text = ExpandDescriptLine(record.DescriptLine1, true, context);
        const QString wrapped2 = ExpandDescriptLine(record.DescriptLine2, true, context);
        if (!text.isEmpty() && !wrapped2.isEmpty())
            text += QLatin1Char('\n');
        text += wrapped2;
        // The separator's carriage return would show as a glyph in a text layout.
        text.remove(QLatin1Char('\r'));
        const int lineHeight = fCanvas.TextHeight(QStringLiteral("A"));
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

    fCanvas.SetFontSize(kAnnotationFontSize);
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
    if (fSettings.GetScaleDrawing()) {
        refWidth = std::max<std::int64_t>(refWidth, fParams.ReferenceSize.Width);
        refHeight = std::max<std::int64_t>(refHeight, fParams.ReferenceSize.Height);
    }
    fScaller->SetScaleD(kScaleD);
    const std::int64_t spaceW = std::int64_t(rect.Width()) - fMarginH;
    const std::int64_t spaceH = std::int64_t(rect.Height()) - aBandHeight - fMarginV;
    if (spaceW <= 0 || spaceH <= 0 || refWidth <= 0 || refHeight <= 0) {
        fScaller->SetScaleN(0);
        return;
    }
    const std::int32_t byWidth = MulDiv(clamp32(spaceW), std::int32_t(kScaleD), clamp32(refWidth));
    const std::int32_t byHeight = MulDiv(clamp32(spaceH), std::int32_t(kScaleD), clamp32(refHeight));
    fScaller->SetScaleN(std::min(byWidth, byHeight));
    if (fScaller->GetScaleN() <= 0)
        return;
    const std::int64_t offsetX = (std::int64_t(rect.Left) + rect.Right - fScaller->ToPixel(clamp32(refWidth))) / 2;
    const std::int64_t offsetY =
        (std::int64_t(rect.Top) + rect.Bottom - aBandHeight - fScaller->ToPixel(clamp32(refHeight))) / 2;
    fScaller->SetOffset(TOffset{clamp32(offsetX), clamp32(offsetY)});
}

// The largest size from aSize down to 6 at which aText is no wider than aAgainst.
int TSchemeDrawer::annotationSizeFor(int aSize, const QString &aText, std::int64_t aAgainst)
{
    while (aSize > kAnnotationMinFontSize && textWidth(aText, aSize) > aAgainst)
        --aSize;
    return aSize;
}

void TSchemeDrawer::drawTopAndLeftAnnotations()
{
    if (!fSettings.GetShowBaseDescript())
        return;
    int size = annotationSizeFor(kAnnotationFontSize, fTopText, fMaterialWidth);
    size = annotationSizeFor(size, fLeftText, fMaterialHeight);
    setFontSize(size);
    if (!fTopText.isEmpty()) {
        const std::int64_t width = textWidth(fTopText, size);
        fScaller->TextOut(clamp32((fMaterialWidth - width) / 2), clamp32(-textHeight(fTopText, size)), fTopText);
    }
    if (!fLeftText.isEmpty()) {
        const std::int64_t width = textWidth(fLeftText, size);
        fScaller->TextOutAngle(clamp32(-textHeight(fLeftText, size)), clamp32((fMaterialHeight + width) / 2),
                               fLeftText, 90);
    }
}

void TSchemeDrawer::drawBottomAndRightAnnotations()
{
    if (!fSettings.GetShowBaseDescript())
        return;
    int size = annotationSizeFor(kAnnotationFontSize, fBottomText, fMaterialWidth);
    size = annotationSizeFor(size, fRightText, fMaterialHeight);
    // A pre-cut the optimiser did not need is still to be made on the saw.
    const QString bottom = fBottomPrecutDrawn ? fBottomText : fBottomToBeText;
    const QString right = fRightPrecutDrawn ? fRightText : fRightToBeText;
    setFontSize(size);
    if (!bottom.isEmpty()) {
        const std::int64_t width = textWidth(bottom, size);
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
    if (!fSettings.GetShowMaterial()) {
        const std::int32_t p = clamp32(fPixel.One);
        fScaller->DrawLine(0, 0, 0, h - p, fLineWidth, kBlack, drawn);
        fScaller->DrawLine(0, 0, w, 0, fLineWidth, kBlack, drawn);
        fScaller->DrawLine(0, h - p, w, h - p, fLineWidth, kBlack, drawn);
        fScaller->DrawLine(w - p, 0, w - p, h - p, fLineWidth, kBlack, drawn);
        return;
    }
    drawModelRect(adjusted(TNodeRect{0, 0, w, h}), kBlack, true, drawn);
}

void TSchemeDrawer::drawRepetitionMark()
{
    if (!fSettings.GetShowSchemeQty() || !fScheme)
        return;
    const std::int32_t savedSize = fCanvas.GetFontSize();
    const TColor savedColor = fCanvas.GetFontColor();
    const TTextAlign savedAlign = fCanvas.GetTextAlign();
    fCanvas.SetTextAlign(taLeftTop);
    fCanvas.SetFontAlpha(kQtyAlpha);
    fCanvas.SetFontSize(kQtyFontSize);
    fCanvas.SetFontColor(kBlack);
    const QString text = QString::number(fScheme->GetSchemeValues().Count) + QLatin1Char('x');
    const QString a = QStringLiteral("A");
    const TCanvasRect &rect = fParams.Rect;
    if (fParams.ReportLayout)
        fCanvas.TextOut(rect.Left, rect.Bottom - fCanvas.TextHeight(a), text);
    else
        fCanvas.TextOut(rect.Left + fCanvas.TextWidth(a), rect.Bottom - 2 * fCanvas.TextHeight(a), text);
    fCanvas.SetFontSize(savedSize);
    fCanvas.SetFontColor(savedColor);
    fCanvas.SetTextAlign(savedAlign);
    fCanvas.SetFontAlpha(255);
}

// ---- Tree -------------------------------------------------------------------------------------------

void TSchemeDrawer::drawNode(ICutSchemeNode *aNode, const TNodeRect &aRect, bool aPrecutStrip)
{
    const ICutSchemeCutNodePtr cut = Supports<ICutSchemeCutNode>(aNode);
    if (!cut) {
        drawLeaf(aNode, aRect, aPrecutStrip);
        return;
    }
    const std::int64_t d = std::max<std::int64_t>(0, cut->GetDistance());
    const bool horizontal = cut->GetOrientation() == coHorizontal;
    // A distance past the rectangle (a damaged tree) must not paint beyond it: parts are kept inside.
    TNodeRect first = aRect;
    TNodeRect second = aRect;
    if (horizontal) {
        first.Bottom = std::min(aRect.Top + d, aRect.Bottom);
        second.Top = std::min(aRect.Top + d + fKerf, aRect.Bottom);
    } else {
        first.Right = std::min(aRect.Left + d, aRect.Right);
        second.Left = std::min(aRect.Left + d + fKerf, aRect.Right);
    }

    bool firstIsStrip = false;
    bool secondIsStrip = false;
    if (cut->GetIsBaseCut()) {
        // A pre-cut near the top (left) edge takes off its first part; one near the bottom (right)
        // edge its second part.
        const std::int64_t middle = horizontal ? fMaterialHeight / 2 : fMaterialWidth / 2;
        const std::int64_t firstStart = horizontal ? first.Top : first.Left;
        const std::int64_t secondStart = horizontal ? second.Top : second.Left;
        if (firstStart < middle && secondStart < middle) {
            firstIsStrip = true;
        } else if (secondStart > middle) {
            secondIsStrip = true;
            (horizontal ? fBottomPrecutDrawn : fRightPrecutDrawn) = true;
        }
    }
    if (const ICutSchemeNodePtr left = cut->GetLeftNode())
        drawNode(left.get(), first, firstIsStrip);
    if (const ICutSchemeNodePtr right = cut->GetRightNode())
        drawNode(right.get(), second, secondIsStrip);
    drawCut(*cut, first, horizontal ? aRect.Width() : aRect.Height());
}

void TSchemeDrawer::drawCut(ICutSchemeCutNode &aCut, const TNodeRect &aFirst, std::int64_t aCutLength)
{
    if (!fSettings.GetShowCut())
        return;
    const bool horizontal = aCut.GetOrientation() == coHorizontal;
    TCanvasRect drawn;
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
            if (fKerfBand == 0) {
                piece.Left += fPixel.One;
                piece.Top += fPixel.One;
            }
            fCanvas.SetFillKind(fkElement);
            fCanvas.SetColor(fill);
            TCanvasRect drawn;
            drawModelRect(adjusted(piece), kBlack, !fSettings.GetShowCut(), drawn);
            addHoverItem(aNode, drawn);
            if (fSettings.GetShowElementIndex() && fParams.CutTask)
                if (const IListOfElementsPtr list = fParams.CutTask->GetElements()) {
                    const int index = list->IndexOf(element.get());
                    if (index >= 0)
                        indexText = QString::number(index + 1);
                }
        }
        if (fSettings.GetShowVeneer())
            area = drawElementVeneers(*element, rotated, aRect);
    } else if (const ICutSchemeWasteNodePtr wasteNode = Supports<ICutSchemeWasteNode>(aNode)) {
        const ICutWastePtr waste = wasteNode->GetWaste();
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
        if (!aPrecutStrip)
            drawWasteBases(*waste, aRect);
        smallerStart = true;
    } else {
        return;
    }

    const TCutItemTextPlace *place = nullptr;
    if (showNames || showDims)
        place = placeItemTexts(widthText, heightText, name, widthValue, heightValue, area, smallerStart);
    if (!indexText.isEmpty())
        drawIndexNumber(indexText, aRect, fill, place, area);
}

void TSchemeDrawer::drawWasteBases(ICutWaste &aWaste, const TNodeRect &aRect)
{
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
    const bool black = fParams.DeviceSizes && fSettings.GetDrawLineInBlack();
    std::array<std::int64_t, 4> depth{};
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const TStripOfEdge &strip = strips[i];
        if (!strip.Veneer || strip.ID == kNoVeneerID)
            continue;
        depth[i] = PaintVeneerDesign(strip.Veneer->GetDesignIndex(), strip.Rect, *fScaller, strip.Orientation,
                                     black ? kBlack : strip.Veneer->GetColor(), fSettings.GetVeneerLineWidthIndex());
    }
    TNodeRect area = aArea;
    area.Left += depth[0] * 3 / 2;
    area.Top += depth[1];
    area.Right -= depth[2];
    area.Bottom -= depth[3];
    return area;
}

void TSchemeDrawer::drawIndexNumber(const QString &aText, const TNodeRect &aPiece, TColor aFill,
                                    const TCutItemTextPlace *aPlace, const TNodeRect &aArea)
{
    const std::int32_t savedSize = fCanvas.GetFontSize();
    const TColor savedColor = fCanvas.GetFontColor();
    const int lightness = std::clamp(fSettings.GetColorForIndex(), 0, 10) * 255 / 10;
    if (fSettings.GetDrawLineInBlack()) {
        fCanvas.SetFontAlpha(std::uint8_t(lightness));
        fCanvas.SetFontColor(kBlack);
    } else {
        fCanvas.SetFontAlpha(255);
        int grey = 255 - lightness;
        const int red = int(aFill & 0xFF);
        const int green = int((aFill >> 8) & 0xFF);
        const int blue = int((aFill >> 16) & 0xFF);
        // On a coloured piece the number must stay darker than the fill.
        if (aFill != kWhite && red < grey + 25 && green < grey + 25 && blue < grey + 25)
            grey = std::max(0, grey - 25);
        fCanvas.SetFontColor(TColor(grey) * 0x010101u);
    }

    const std::int64_t pieceW = aPiece.Width();
    const std::int64_t pieceH = aPiece.Height();
    const std::int64_t five = fScaller->FromPixel(5);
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
    std::int64_t x = (aPiece.Left + aPiece.Right - width) / 2 - fPixel.One;
    std::int64_t y = (aPiece.Top + aPiece.Bottom - height) / 2;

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

// ---- Texts ------------------------------------------------------------------------------------------

const TCutItemTextPlace *TSchemeDrawer::placeItemTexts(const QString &aWidthText, const QString &aHeightText,
                                                       const QString &aName, std::int32_t aWidthValue,
                                                       std::int32_t aHeightValue, const TNodeRect &aArea,
                                                       bool aSmallerStart)
{
    for (const TCutItemTextPlace &place : fTextPlaces)
        if (place.CutItemName == aName && place.CutItemWidth == aWidthValue && place.CutItemHeight == aHeightValue
            && place.CutItemWidthText == aWidthText && place.CutItemHeightText == aHeightText
            && place.AreaWidth == aArea.Width() && place.AreaHeight == aArea.Height()
            && place.SmallerStart == aSmallerStart) {
            if (place.DrawItem)
                drawPlacedTexts(place, aArea);
            return &place;
        }

    fTextPlaceWidth = aWidthText;
    fTextPlaceHeight = aHeightText;
    const int dimStart = std::max(0, fDimFont.FontSizeCount - 1 - (aSmallerStart ? 1 : 0));
    const int nameStart = std::max(0, fNameFont.FontSizeCount - 1 - (aSmallerStart ? 1 : 0));
    TLayout layout;
    QString name = aName;
    int nameIdx = nameStart;
    int dimIdx = dimStart;
    bool found = tryTextLayout(name, nameIdx, dimIdx, aArea, layout);

    if (!found) {
        int fitting = nameStart;
        while (fitting > 0 && !nameFits(aName, fitting, aArea))
            --fitting;
        QString trimmed = aName;
        if (fTrimKind != tkNone)
            while (!trimmed.isEmpty() && !nameFits(trimmed, fitting, aArea))
                trimmed = fTrimKind == tkLeft ? trimmed.mid(1) : trimmed.left(trimmed.size() - 1);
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
        if (!found && fTrimKind != tkNone) {
            name = trimmed;
            nameIdx = dimIdx = 0;
            while (!name.isEmpty() && !found) {
                name = fTrimKind == tkLeft ? name.mid(1) : name.left(name.size() - 1);
                found = !name.isEmpty() && tryTextLayout(name, 0, 0, aArea, layout);
            }
        }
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
        place.WriteName = layout.Name.Used ? name : QString();
        place.WriteWidth = layout.Width.Used ? aWidthText : QString();
        place.WriteHeight = layout.Height.Used ? aHeightText : QString();
        place.WriteNameFontIdx = nameIdx;
        place.WriteDimFontIdx = dimIdx;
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
    return &fTextPlaces.back();
}

bool TSchemeDrawer::tryTextLayout(const QString &aName, int aNameIdx, int aDimIdx, const TNodeRect &aArea,
                                  TLayout &aLayout)
{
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
    std::int64_t q = heightH / 4;
    if (aDoubleQ && aDimIdx == 0)
        q *= 2;
    const std::int64_t centreX = (aArea.Left + aArea.Right) / 2;
    const std::int64_t centreY = (aArea.Top + aArea.Bottom) / 2;

    TLayout layout;
    layout.Height = textBox(heightText, dim, aArea.Left + q, centreY - heightH / 2);
    const std::int64_t widthW = textWidth(widthText, dim);
    layout.Width = textBox(widthText, dim, centreX - widthW / 2, aArea.Top + q / 2);
    layout.Name = nameBox(aName, aNameIdx, aArea);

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
    if (aName.isEmpty())
        return {};
    const int size = nameSize(aNameIdx);
    const std::int64_t height = textHeight(aName, size);
    const std::int64_t width = textWidth(aName, size);
    const std::int64_t m = std::min(height, aArea.Height() - height) / 4;
    return {true, aArea.Right - m - width, aArea.Bottom - m - height, width, height};
}

bool TSchemeDrawer::nameFits(const QString &aName, int aNameIdx, const TNodeRect &aArea)
{
    return aName.isEmpty() || nameBox(aName, aNameIdx, aArea).Inside(aArea);
}

void TSchemeDrawer::drawPlacedTexts(const TCutItemTextPlace &aPlace, const TNodeRect &aArea)
{
    if (!aPlace.WriteName.isEmpty()) {
        setFontSize(nameSize(aPlace.WriteNameFontIdx));
        fScaller->TextOut(clamp32(aArea.Left + aPlace.WriteNamePixelL), clamp32(aArea.Top + aPlace.WriteNamePixelT),
                          aPlace.WriteName);
    }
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
    if (fCanvas.GetFontSize() != aSize)
        fCanvas.SetFontSize(aSize);
}

std::int64_t TSchemeDrawer::textWidth(const QString &aText, int aSize)
{
    if (aText.isEmpty())
        return 0;
    const QString key = QString::number(aSize) + QLatin1Char('|') + aText;
    const auto found = fWidths.constFind(key);
    if (found != fWidths.cend())
        return *found;
    setFontSize(aSize);
    const std::int64_t width = std::max(0, fScaller->TextWidth(aText));
    fWidths.insert(key, width);
    return width;
}

std::int64_t TSchemeDrawer::textHeight(const QString &aText, int aSize)
{
    // The surface measures the character cell, whatever the text.
    Q_UNUSED(aText);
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
    const std::int32_t value = fParams.DeviceSizes ? fScaller->ScreenPixelsToModel(aCount) : fScaller->FromPixel(aCount);
    return std::max(0, value);
}

} // namespace

TDrawSchemeParams SchemeParamsOf(const ICutSolution &aSolution, int aSchemeIndex)
{
    TDrawSchemeParams params;
    params.Scheme = aSolution.GetScheme(aSchemeIndex);
    params.CutTask = aSolution.GetCutTask();
    params.ReferenceSize = aSolution.GetMaxMaterial();
    const ICutMaterialPtr material = params.Scheme ? params.Scheme->GetMaterial() : nullptr;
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
        if (aParams.HoverTable)
            aParams.HoverTable->Clear();
        return;
    }
    TSchemeDrawer(aParams).Draw();
}

QString BuildPrecutText(const QString &aLabel, std::int32_t aWidth, std::int32_t aKerf, bool aKerfAlreadyAdded)
{
    if (!(aWidth > 0 || (aWidth == 0 && !aKerfAlreadyAdded)))
        return {};
    std::int64_t width = aWidth;
    if (!aKerfAlreadyAdded)
        width += aKerf;
    const IDimensionCalcPtr calc = GetDimensionCalc();
    if (width > 0)
        return aLabel + QStringLiteral(": +") + calc->LengthTextWithUnit64(width);
    if (width < 0)
        return aLabel + QStringLiteral(": -") + calc->LengthText64(-width);
    return aLabel + QStringLiteral(": ") + calc->LengthText(0) + QStringLiteral(" (") + ResString(TResString::CurfOnly)
           + QLatin1Char(')');
}

TColor ColorFromName(const QString &aName)
{
    std::uint32_t a = 123;
    for (const QChar unit : aName)
        a += unit.unicode();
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
    for (const TVeneerReportItem &item : aUsage.Known())
        if (const IVeneerPtr veneer = list ? list->GetVeneerGUID(item.ID) : nullptr)
            entries.push_back({veneer, item.Name, 0});
    if (entries.empty())
        return 0;

    const auto pixels = [&](int aValue) { return aConvert ? aCanvas.ScreenToCanvas(aValue) : aValue; };
    const int sample = pixels(aSampleHeight);
    const int gap = pixels(10);
    const int sampleWidth = pixels(50);
    const std::int32_t savedSize = aCanvas.GetFontSize();
    const TColor savedColor = aCanvas.GetColor();
    const TTextAlign savedAlign = aCanvas.GetTextAlign();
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
        while (end < entries.size() && rowWidth + spacing + entries[end].Width < aRect.Width()) {
            rowWidth += spacing + entries[end].Width;
            ++end;
        }
        int x = std::max(aRect.Left, aRect.Left + (aRect.Width() - rowWidth) / 2);
        for (std::size_t i = next; i < end; ++i) {
            const TEntry &entry = entries[i];
            const int middle = top + lineHeight / 2;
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
    return top - aRect.Top + 5;
}

} // namespace kestrix
