#include "engine/uSchemeRecorder.h"

#include "base/uMyClone.h"
#include "base/uResourceStrings.h"
#include "engine/Engine.h"
#include "model/uCutItem.h"
#include "settings/uGlobalSettings.h"

#include <algorithm>

namespace kestrix {

namespace {

// A free rectangle of the pass whose content is not decided yet.
class TCutSchemeTempNode : public TCutSchemeNode
{
public:
    TCutSchemeTempNode(TCutScheme *aScheme, const TRectangle *aMaterial, const TNodeRect &aRegion)
        : TCutSchemeNode(aScheme),
          fMaterial(aMaterial),
          fRegion(aRegion)
    {
    }

    const TRectangle *fMaterial;
    TNodeRect fRegion;
};

TCutSchemeTempNode *asTemp(TCutSchemeNode *aNode)
{
    return dynamic_cast<TCutSchemeTempNode *>(aNode);
}

TNodeRect rectOf(const TRectangle &aRect)
{
    return {aRect.X1, aRect.Y1, aRect.X2, aRect.Y2};
}

std::int32_t to32(std::int64_t aValue)
{
    return std::int32_t(std::clamp<std::int64_t>(aValue, INT32_MIN, INT32_MAX));
}

} // namespace

TSchemeRecorder::TSchemeRecorder(const TEngine &aEngine, const ICutSolutionPtr &aSolution)
    : fEngine(aEngine),
      fSolution(aSolution),
      fTask(aEngine.Task())
{
    fSheet = fTask ? fTask->GetStorageSheet() : nullptr;
    const ICutToolPtr tool = fTask ? fTask->GetCutTool() : nullptr;
    fKerf = tool ? tool->GetCurfWidth() : aEngine.Params().Curf;
    const ISheetSettingsPtr settings = fSheet ? fSheet->GetSettings() : nullptr;
    fReel = settings && settings->GetItsReel();
    const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
    fExactLastBase = engine->GetExactLastBase();
    fExactBaseOnUnUsedMaterial = engine->GetExactBaseOnUnUsedMaterial();
    if (fTask) {
        fAction = fTask->GetOverMachinePrecisionAction();
        fPrecision = fTask->GetMachinePrecisionFromMM();
    }
}

TSchemeRecorder::~TSchemeRecorder()
{
    DropScheme();
}

// ---- Pending nodes --------------------------------------------------------------------------------

void TSchemeRecorder::clearPending()
{
    for (TNodeSlot *slot : fTempNodes)
        slot->reset();
    fTempNodes.clear();
}

bool TSchemeRecorder::takePending(const TRectangle &aRect, TCursor &aCursor)
{
    for (auto it = fTempNodes.begin(); it != fTempNodes.end(); ++it) {
        TCutSchemeTempNode *temp = asTemp((*it)->get());
        if (!temp || temp->fMaterial != &aRect)
            continue;
        aCursor.Slot = *it;
        aCursor.Region = temp->fRegion;
        (*it)->reset();
        fTempNodes.erase(it);
        return true;
    }
    return false;
}

void TSchemeRecorder::pending(const TCursor &aCursor, const TRectangle *aRect)
{
    if (!aRect || !aCursor.Slot)
        return;
    *aCursor.Slot = std::make_unique<TCutSchemeTempNode>(fCurrentScheme.get(), aRect, aCursor.Region);
    fTempNodes.push_back(aCursor.Slot);
}

// The pass may hand over a rectangle smaller than the part of the board its slot stands for: the band
// between them is a pre-cut the pass wasted there. It is cut off on its own, so that what follows in
// the slot lies exactly where the pass put it. With aKeepNear the bands on the top and left are left
// for the caller, which trims them together with the rectangle's own pre-cuts.
void TSchemeRecorder::carve(TCursor &aCursor, const TRectangle &aRect, bool aKeepNear)
{
    const TNodeRect target = rectOf(aRect);
    if (aCursor.Region == target)
        return;
    const auto cutOff = [&](std::int64_t aGap, TSide aSide) {
        if (aGap > 0) {
            addPrecutCut(aCursor, aGap, aSide);
            ++fCarvedBands;
        }
    };
    if (!aKeepNear)
        cutOff(target.Top - aCursor.Region.Top, sdTop);
    cutOff(aCursor.Region.Bottom - target.Bottom, sdBottom);
    if (!aKeepNear)
        cutOff(target.Left - aCursor.Region.Left, sdLeft);
    cutOff(aCursor.Region.Right - target.Right, sdRight);
}

// ---- Node builders --------------------------------------------------------------------------------

TCutSchemeCutNode *TSchemeRecorder::putCut(TCursor &aCursor, TCutOrientation aOrientation, std::int64_t aDistance)
{
    auto node = std::make_unique<TCutSchemeCutNode>(fCurrentScheme.get());
    node->SetOrientation(aOrientation);
    node->SetDistance(to32(aDistance));
    TCutSchemeCutNode *cut = node.get();
    *aCursor.Slot = std::move(node);
    return cut;
}

TSchemeRecorder::TCursor TSchemeRecorder::firstOf(TCutSchemeCutNode *aCut, const TCursor &aCursor) const
{
    return {&aCut->LeftSlot(), FirstPart(*aCut, aCursor.Region)};
}

TSchemeRecorder::TCursor TSchemeRecorder::secondOf(TCutSchemeCutNode *aCut, const TCursor &aCursor) const
{
    return {&aCut->RightSlot(), SecondPart(*aCut, aCursor.Region, fKerf)};
}

// One pre-cut strip of width aBase (its kerf included) off one side; the cursor moves to the rest.
void TSchemeRecorder::addPrecutCut(TCursor &aCursor, std::int64_t aBase, TSide aSide)
{
    if (aBase <= 0 || !aCursor.Slot)
        return;
    const std::int64_t strip = aBase - fKerf;
    const std::int64_t width = aCursor.Region.Width();
    const std::int64_t height = aCursor.Region.Height();
    const bool across = aSide == sdTop || aSide == sdBottom;
    // A pre-cut no wider than the kerf goes into sawdust whole.
    const std::int64_t wasteW = strip <= 0 ? 0 : (across ? width : strip);
    const std::int64_t wasteH = strip <= 0 ? 0 : (across ? strip : height);
    auto waste = std::make_unique<TCutSchemeWasteNode>(
        fCurrentScheme.get(), New<TCutWaste>(ResString(TResString::SolutionPrecutWaste), to32(wasteW), to32(wasteH), 1,
                                             false, false, true, 0, 0, 0, 0));
    const TCutOrientation orientation = across ? coHorizontal : coVertical;
    const bool nearSide = aSide == sdTop || aSide == sdLeft;
    const std::int64_t distance = nearSide ? strip : (across ? height : width) - aBase;
    TCutSchemeCutNode *cut = putCut(aCursor, orientation, distance);
    cut->SetIsBaseCut(true);
    if (nearSide) {
        cut->SetLeftNode(std::move(waste));
        aCursor = secondOf(cut, aCursor);
    } else {
        cut->SetRightNode(std::move(waste));
        aCursor = firstOf(cut, aCursor);
    }
}

void TSchemeRecorder::placePiece(TCursor &aCursor, const TRectangle &aPiece)
{
    carve(aCursor, aPiece);
    auto *element = dynamic_cast<ICutElement *>(aPiece.Source);
    const bool rotated = element && element->GetWidthNetto(fAction, fPrecision) != aPiece.Width();
    *aCursor.Slot = std::make_unique<TCutSchemeElementNode>(fCurrentScheme.get(), ICutElementPtr(element), rotated);
}

ICutWastePtr TSchemeRecorder::makeWaste(std::int64_t aWidth, std::int64_t aHeight, bool aFromToUse,
                                        const TRectangle *aBases)
{
    const ICutWastePtr waste =
        New<TCutWaste>(ResString(TResString::SolutionWaste), to32(aWidth), to32(aHeight), 1, false, aFromToUse, false,
                       aBases ? aBases->LeftBase : 0, aBases ? aBases->TopBase : 0, aBases ? aBases->RightBase : 0,
                       aBases ? aBases->BottomBase : 0);
    const ISheetSettingsPtr settings = fSheet ? fSheet->GetSettings() : nullptr;
    if (settings && settings->GetAutoWasteValues().UseWasteAutomat && fSheet->IsWasteWorthKeeping(waste.get()))
        waste->SetUseInProduction(true);
    return waste;
}

// ---- Schemes --------------------------------------------------------------------------------------

void TSchemeRecorder::BeginScheme(const TEngineScheme &aScheme, const TRectangle &aFirstRect)
{
    DropScheme();
    fCurrentScheme = New<TCutScheme>(fPrecision, fAction);
    ICutMaterialPtr material(dynamic_cast<ICutMaterial *>(aFirstRect.Source));
    // A reel has no length of its own: each scheme gets a board as long as its own stretch of the reel.
    if (material && fReel) {
        material = CloneAs<ICutMaterial>(material);
        material->SetWidth(aScheme.Material.Width());
    }
    fCurrentScheme->SetMaterial(material);
    const TNodeRect board = rectOf(aScheme.Material);
    pending({&fCurrentScheme->RootSlot(), board}, &aFirstRect);
}

void TSchemeRecorder::EndScheme(const TEngineScheme &aScheme)
{
    if (!fCurrentScheme)
        return;
    // Left free to the end: off-cuts that stay on the list of free areas.
    while (!fTempNodes.empty()) {
        TNodeSlot *slot = fTempNodes.front();
        TCutSchemeTempNode *temp = asTemp(slot->get());
        fTempNodes.erase(fTempNodes.begin());
        if (!temp)
            continue;
        const TRectangle *rect = temp->fMaterial;
        const TCursor cursor{slot, temp->fRegion};
        slot->reset();
        wasteFromPending(cursor, *rect, true);
    }
    TSchemeValues values;
    values.Count = aScheme.Repeat;
    values.TrashPercent = aScheme.TrashPct + aScheme.CurfPct;
    values.TrashCurfPercent = aScheme.CurfPct;
    values.CutCount = aScheme.CutCount;
    values.CutLenght = aScheme.CutLength;
    values.PackageCount = aScheme.Blocks;
    values.MaxCutLevel = aScheme.MaxLevel;
    for (int i = 0; i < fCurrentScheme->GetElementCount(); ++i)
        values.FormatsArea += fCurrentScheme->GetElement(i)->GetArea();
    fCurrentScheme->SetSchemeValues(values);
    fSolution->AddScheme(ICutSchemePtr(fCurrentScheme.get()));
    fCurrentScheme = nullptr;
}

void TSchemeRecorder::DropScheme()
{
    clearPending();
    fCurrentScheme = nullptr;
}

void TSchemeRecorder::PublishValues(const TPassResult &aResult)
{
    TSolutionValues values;
    values.SolutionTrashPercent = aResult.TrashPct;
    values.SolutionYieldPercent = aResult.YieldPct;
    values.MaterialCount = aResult.MaterialCount;
    values.SheetCount = aResult.SheetCount;
    values.CutCount = aResult.CutCount;
    values.CutLenght = std::int64_t(std::llround(aResult.CutLength));
    values.PackageCount = aResult.Packets;
    fSolution->SetSolutionValues(values);
}

// ---- Trimming the board's edges -------------------------------------------------------------------

void TSchemeRecorder::RecordBaseCuts(const TRectangle &aFree, int aDir, bool aExactH, bool aExactW)
{
    TCursor cursor;
    if (!fCurrentScheme || !takePending(aFree, cursor))
        return;
    carve(cursor, aFree);
    const bool exact = aExactH || aExactW;
    const bool sidesFirst = exact ? aDir == kDirVerticalFirst : aDir == kDirHorizontalFirst;
    const bool exactLast = fEngine.Params().ExactLastBase;
    if (sidesFirst) {
        addPrecutCut(cursor, aFree.LeftBase, sdLeft);
        if (exactLast)
            addPrecutCut(cursor, aFree.RightBase, sdRight);
        addPrecutCut(cursor, aFree.TopBase, sdTop);
        if (exactLast)
            addPrecutCut(cursor, aFree.BottomBase, sdBottom);
    } else {
        addPrecutCut(cursor, aFree.TopBase, sdTop);
        if (exactLast)
            addPrecutCut(cursor, aFree.BottomBase, sdBottom);
        addPrecutCut(cursor, aFree.LeftBase, sdLeft);
        if (exactLast)
            addPrecutCut(cursor, aFree.RightBase, sdRight);
    }
    // The rest of the board stays pending: the pass shrinks the same rectangle to it and fills it next.
    *cursor.Slot = std::make_unique<TCutSchemeTempNode>(fCurrentScheme.get(), &aFree, cursor.Region);
    fTempNodes.push_back(cursor.Slot);
}

// ---- Blocks ---------------------------------------------------------------------------------------

const TRectangle *TSchemeRecorder::TBlock::Piece(std::int32_t aRow, std::int32_t aColumn) const
{
    const std::int64_t index = std::int64_t(aRow) * Nx + aColumn;
    if (index < 0 || index >= PieceCount)
        return nullptr;
    return Pieces[index];
}

void TSchemeRecorder::RecordBlock(const TRectangle &aFree, int aDir, bool aExactH, bool aExactW, std::int32_t aNy,
                                  std::int32_t aNx, std::int32_t aExtentY, std::int32_t aExtentX,
                                  TRectangle *const *aPieces, std::int32_t aPieceCount, const TRectangle *aQ,
                                  const TRectangle *aP)
{
    TCursor cursor;
    if (!fCurrentScheme || !takePending(aFree, cursor))
        return;
    // A band the pass wasted above or beside this rectangle is trimmed with the rectangle's own pre-cut
    // on that side: strip by strip, as the block is cut, rather than across everything that follows (on
    // a reel that would be the whole rest of the reel).
    carve(cursor, aFree, true);
    const std::int64_t topGap = aFree.Y1 - cursor.Region.Top;
    const std::int64_t leftGap = aFree.X1 - cursor.Region.Left;
    if (topGap > 0 || leftGap > 0)
        ++fCarvedBands;

    TBlock block;
    block.Dir = aDir;
    if (aExactH && aExactW) {
        if (aFree.CameFrom == kFromBelow)
            block.Dir = kDirVerticalFirst;
        else if (aFree.CameFrom == kFromRight)
            block.Dir = kDirHorizontalFirst;
    } else if (aExactH) {
        block.Dir = kDirHorizontalFirst;
    } else if (aExactW) {
        block.Dir = kDirVerticalFirst;
    }
    block.ExactH = aExactH;
    block.ExactW = aExactW;
    block.Exact = aExactH || aExactW;
    block.Nx = std::max(aNx, 1);
    block.Ny = std::max(aNy, 1);
    block.ExtentX = aExtentX;
    block.ExtentY = aExtentY;
    block.LeftBase = std::max<std::int64_t>(aFree.LeftBase, 0) + std::max<std::int64_t>(leftGap, 0);
    block.TopBase = std::max<std::int64_t>(aFree.TopBase, 0) + std::max<std::int64_t>(topGap, 0);
    block.Pieces = aPieces;
    block.PieceCount = aPieceCount;
    block.Q = aQ;
    block.P = aP;

    // A block that does not reach the far sides of its rectangle is cut out of a band first.
    if (!block.Exact) {
        if (block.Dir == kDirHorizontalFirst) {
            addPrecutCut(cursor, block.TopBase, sdTop);
            TCutSchemeCutNode *band = putCut(cursor, coHorizontal, (block.ExtentY + fKerf) * block.Ny - fKerf);
            pending(secondOf(band, cursor), aP);
            cursor = firstOf(band, cursor);
            addPrecutCut(cursor, block.LeftBase, sdLeft);
        } else {
            addPrecutCut(cursor, block.LeftBase, sdLeft);
            TCutSchemeCutNode *band = putCut(cursor, coVertical, (block.ExtentX + fKerf) * block.Nx - fKerf);
            pending(secondOf(band, cursor), aQ);
            cursor = firstOf(band, cursor);
            addPrecutCut(cursor, block.TopBase, sdTop);
        }
    }
    blockStrips(cursor, block, block.Dir == kDirHorizontalFirst);
}

// The block cut into strips, then each strip into its pieces: columns first (vertical cuts between
// the strips) or rows first (horizontal ones). A block that reaches the far side exactly needs no cut
// after its last strip; otherwise what lies beyond it waits as the part that the pass made of it.
void TSchemeRecorder::blockStrips(TCursor aCursor, const TBlock &aBlock, bool aColumnsFirst)
{
    const TBlockAxis across{coVertical, aBlock.ExtentX, aBlock.Nx, aBlock.ExactW, aBlock.Q, aBlock.LeftBase, sdLeft};
    const TBlockAxis down{coHorizontal, aBlock.ExtentY, aBlock.Ny, aBlock.ExactH, aBlock.P, aBlock.TopBase, sdTop};
    const TBlockAxis &outer = aColumnsFirst ? across : down;
    const TBlockAxis &inner = aColumnsFirst ? down : across;
    if (aBlock.Exact)
        addPrecutCut(aCursor, outer.Base, outer.Side);
    for (std::int32_t i = 0; i < outer.Count; ++i) {
        TCursor strip;
        if (i < outer.Count - 1) {
            TCutSchemeCutNode *cut = putCut(aCursor, outer.Orientation, outer.Extent);
            strip = firstOf(cut, aCursor);
            aCursor = secondOf(cut, aCursor);
        } else if (outer.ExactEnd) {
            strip = aCursor;
        } else {
            TCutSchemeCutNode *cut = putCut(aCursor, outer.Orientation, outer.Extent);
            strip = firstOf(cut, aCursor);
            pending(secondOf(cut, aCursor), outer.Rest);
        }
        if (aBlock.Exact)
            addPrecutCut(strip, inner.Base, inner.Side);
        for (std::int32_t j = 0; j < inner.Count; ++j) {
            const TRectangle *piece = aColumnsFirst ? aBlock.Piece(j, i) : aBlock.Piece(i, j);
            TCursor cell = strip;
            if (j < inner.Count - 1) {
                TCutSchemeCutNode *cut = putCut(strip, inner.Orientation, inner.Extent);
                // The first cut of a strip starts its packet: all its pieces are cut at once.
                if (j == 0 && inner.Orientation == coHorizontal)
                    cut->SetPacketYMul(inner.Count);
                else if (j == 0)
                    cut->SetPacketXMul(inner.Count);
                cell = firstOf(cut, strip);
                strip = secondOf(cut, strip);
            }
            if (piece)
                placePiece(cell, *piece);
        }
    }
}

// ---- Waste ----------------------------------------------------------------------------------------

void TSchemeRecorder::RecordDiscard(const TRectangle &aFree)
{
    TCursor cursor;
    if (!fCurrentScheme || !takePending(aFree, cursor))
        return;
    wasteFromPending(cursor, aFree, false);
}

bool TSchemeRecorder::trimsDiscarded(const TRectangle &aRect) const
{
    if (!fExactLastBase)
        return false;
    if (fExactBaseOnUnUsedMaterial)
        return aRect.TopBase > 0 || aRect.LeftBase > 0 || aRect.BottomBase > 0 || aRect.RightBase > 0;
    return aRect.TopBase == 0 && aRect.LeftBase == 0 && (aRect.BottomBase >= 1 || aRect.RightBase >= 1);
}

void TSchemeRecorder::wasteFromPending(TCursor aCursor, const TRectangle &aRect, bool aFromToUse)
{
    // The rest of a reel stays on the reel: nothing of it belongs to the scheme.
    if (aRect.IsReel)
        return;
    carve(aCursor, aRect);
    const bool trim = trimsDiscarded(aRect);
    if (trim) {
        const auto trimSide = [&](std::int32_t aBase, TSide aSide) {
            const bool across = aSide == sdTop || aSide == sdBottom;
            const std::int64_t extent = across ? aCursor.Region.Height() : aCursor.Region.Width();
            if (aBase > 0 && aBase < extent)
                addPrecutCut(aCursor, aBase, aSide);
        };
        if (aRect.CameFrom == kFromBelow) {
            trimSide(aRect.TopBase, sdTop);
            trimSide(aRect.BottomBase, sdBottom);
            trimSide(aRect.LeftBase, sdLeft);
            trimSide(aRect.RightBase, sdRight);
        } else if (aRect.CameFrom == kFromRight) {
            trimSide(aRect.LeftBase, sdLeft);
            trimSide(aRect.RightBase, sdRight);
            trimSide(aRect.TopBase, sdTop);
            trimSide(aRect.BottomBase, sdBottom);
        }
    }
    const std::int64_t width = aCursor.Region.Width();
    const std::int64_t height = aCursor.Region.Height();
    if (width <= 0 || height <= 0)
        return;
    const ICutWastePtr waste = makeWaste(width, height, aFromToUse, trim ? nullptr : &aRect);
    *aCursor.Slot = std::make_unique<TCutSchemeWasteNode>(fCurrentScheme.get(), waste);
}

} // namespace kestrix
