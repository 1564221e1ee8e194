#pragma once
// The drawing of one scheme, step by step: the frame around the sheet (description band, scale, pre-cut
// annotations, outline, repetition mark), the cut tree with its pieces and wastes, and the names and
// dimensions fitted into the pieces. Private to the drawing library: DrawScheme is its door.

#include "drawing/uSchemaDraw.h"
#include "drawing/uScaller.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace kestrix::scheme_draw {

inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kWhite = 0xFFFFFF;
inline constexpr TColor kGrey = 0x808080;
inline constexpr TColor kSilver = 0xC0C0C0;

// The scale's denominator: fine enough for a micrometre sheet on any surface.
inline constexpr std::int64_t kScaleD = 100000000;
// The font of the pre-cut annotations, and the smallest it may shrink to.
inline constexpr int kAnnotationFontSize = 8;
inline constexpr int kAnnotationMinFontSize = 6;
// The repetition mark.
inline constexpr int kQtyFontSize = 20;
inline constexpr std::uint8_t kQtyAlpha = 100;
// No font range of the settings is allowed to make a loop over sizes run away.
inline constexpr int kMaxFontSteps = 400;

inline std::int32_t clamp32(std::int64_t aValue)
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

// Which part of a pre-cut is the strip it trims off the board, from where its two parts start across
// the cut and the board's extent in that direction: the first part when both start in the first half
// (a trim at the top or left edge), the second when it starts past the middle (a trim at the bottom or
// right edge), neither otherwise. The drawing and the DXF file mark the same strips.
enum TPrecutStrip { psNone, psFirst, psSecond };
TPrecutStrip PrecutStripOf(std::int64_t aFirstStart, std::int64_t aSecondStart, std::int64_t aBoardExtent);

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

} // namespace kestrix::scheme_draw
