#include "support/EngineTestSupport.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace kestrix::test {

// ---- Fixture --------------------------------------------------------------------------------------

void EngineTest::SetUp()
{
    ReleaseGlobalLists();
    ClearCurrentCutTask();
    const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
    fSavedSwitches = {engine->GetMoveBasingToStrip(), engine->GetExactLastBase(), engine->GetReduceRedundBaseCut(),
                      engine->GetExactBaseOnUnUsedMaterial()};
    SetSwitches(TEngineSwitches());
}

void EngineTest::TearDown()
{
    SetSwitches(fSavedSwitches);
    ClearCurrentCutTask();
    ReleaseGlobalLists();
}

void EngineTest::SetSwitches(const TEngineSwitches &aSwitches)
{
    const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
    engine->SetMoveBasingToStrip(aSwitches.MoveBasingToStrip);
    engine->SetExactLastBase(aSwitches.ExactLastBase);
    engine->SetReduceRedundBaseCut(aSwitches.ReduceRedundBaseCut);
    engine->SetExactBaseOnUnUsedMaterial(aSwitches.ExactBaseOnUnUsedMaterial);
}

IStorageSheetPtr EngineTest::MakeSheet(const TSheetSetup &aSetup)
{
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
    const ICutMaterialPtr material = sheet->GetMaterial();
    material->SetName(u"Board"_qs);
    material->SetWidth(aSetup.Width);
    material->SetHeight(aSetup.Height);
    material->SetCount(aSetup.Stock);
    const ISheetSettingsPtr settings = sheet->GetSettings();
    settings->SetSheetStructur(aSetup.Grain);
    settings->SetSheetPreCutValues(aSetup.SheetPreCut);
    settings->SetWastePreCutValues(aSetup.WastePreCut);
    settings->SetAddCurfWidthToSheetBase(aSetup.AddKerfToSheetBase);
    settings->SetAddCurfWidthToWasteBase(aSetup.AddKerfToWasteBase);
    settings->SetUseSheetRegistry(aSetup.Registry);
    settings->SetItsReel(aSetup.Reel);
    settings->SetUseWasteStorage(aSetup.UseOffCuts);
    settings->SetWasteStoragePrecent(aSetup.OffCutPercent);

    ICutToolPtr tool = New<TCutTool>();
    tool->SetName(u"Saw"_qs);
    tool->SetCurfWidth(aSetup.Kerf);
    tool->SetMinWidthCutDistance(aSetup.MinCut);
    tool->SetMaxDistanceOfCut(aSetup.MaxCut);
    tool->SetMaxWidthCutDistance(aSetup.MaxRip);
    tool->SetPacketCutting(aSetup.Packet);
    tool->SetMultiSchemeCutting(aSetup.MultiScheme);
    tool->SetCutStripeKind(aSetup.Strips);
    GlobalCutTools()->AddCutTool(tool, true);
    sheet->SetCutTool(tool);

    for (const TPart &offCut : aSetup.OffCuts)
        sheet->AddWaste(New<TCutWaste>(QString::fromLatin1(offCut.Name), offCut.Width, offCut.Height, offCut.Count,
                                       false));
    GlobalStorageSheets()->Add(sheet);
    return sheet;
}

IListOfElementsPtr EngineTest::MakeOrder(const std::vector<TPart> &aParts)
{
    IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(u"Order"_qs);
    for (const TPart &part : aParts)
        order->Add(New<TCutElement>(QString::fromLatin1(part.Name), part.Width, part.Height, part.Count, part.Grain));
    return order;
}

ICutTaskPtr EngineTest::MakeTask(const TSheetSetup &aSetup, const std::vector<TPart> &aParts, std::int32_t aSeed)
{
    const IStorageSheetPtr sheet = MakeSheet(aSetup);
    RandomGenerator().SetRandSeed(aSeed);
    return BuildCutTask(MakeOrder(aParts), sheet, false, opaDoNothing, 0);
}

// ---- Checker --------------------------------------------------------------------------------------

int PiecesOf(const TEngineScheme &aScheme, const ICutItem *aElement)
{
    return int(std::count_if(aScheme.CutFlats.begin(), aScheme.CutFlats.end(),
                             [&](const TRectangle *aPiece) { return aPiece->Source == aElement; }));
}

namespace {

std::string describe(const TRectangle &aRect)
{
    std::ostringstream text;
    text << "(" << aRect.X1 << "," << aRect.Y1 << ")-(" << aRect.X2 << "," << aRect.Y2 << ")";
    return text.str();
}

bool apart(const TRectangle &a, const TRectangle &b, std::int64_t aKerf)
{
    return std::int64_t(a.X2) + aKerf <= b.X1 || std::int64_t(b.X2) + aKerf <= a.X1
           || std::int64_t(a.Y2) + aKerf <= b.Y1 || std::int64_t(b.Y2) + aKerf <= a.Y1;
}

// Whether the pieces can be separated by straight cuts through the whole of their group, recursively.
bool guillotine(std::vector<const TRectangle *> aPieces)
{
    if (aPieces.size() <= 1)
        return true;
    for (int axis = 0; axis < 2; ++axis) {
        const auto low = [axis](const TRectangle *r) { return axis == 0 ? r->X1 : r->Y1; };
        const auto high = [axis](const TRectangle *r) { return axis == 0 ? r->X2 : r->Y2; };
        std::sort(aPieces.begin(), aPieces.end(),
                  [&](const TRectangle *a, const TRectangle *b) { return low(a) < low(b); });
        std::int32_t reach = high(aPieces.front());
        for (std::size_t i = 1; i < aPieces.size(); ++i) {
            if (low(aPieces[i]) >= reach) {
                std::vector<const TRectangle *> first(aPieces.begin(), aPieces.begin() + std::ptrdiff_t(i));
                std::vector<const TRectangle *> second(aPieces.begin() + std::ptrdiff_t(i), aPieces.end());
                return guillotine(first) && guillotine(second);
            }
            reach = std::max(reach, high(aPieces[i]));
        }
    }
    return false;
}

} // namespace

::testing::AssertionResult CheckPass(const TEngine &aEngine, const TPassResult &aResult,
                                     const TCheckOptions &aOptions)
{
    if (!aResult.Ok)
        return ::testing::AssertionFailure() << "the pass failed";
    const TCutParams &p = aEngine.Params();
    std::map<const ICutItem *, std::int64_t> placed;
    std::map<const TRectangle *, std::int64_t> boardsUsed;
    for (std::size_t s = 0; s < aResult.Schemes.size(); ++s) {
        const TEngineScheme &scheme = *aResult.Schemes[s];
        const TRectangle &material = scheme.Material;
        const bool matrix = aEngine.IsMatrix(material);
        const auto base = [&](TBaseSide aSide) {
            return std::int64_t(matrix ? p.SheetBase(aSide, 1) : p.WasteBase(aSide, 1));
        };
        const std::int64_t left = material.X1 + base(bsLeft);
        const std::int64_t top = material.Y1 + base(bsTop);
        const std::int64_t right = material.X2 - base(bsRight) + (base(bsRight) > 0 ? aOptions.FarSlack : 0);
        const std::int64_t bottom = material.Y2 - base(bsBottom) + (base(bsBottom) > 0 ? aOptions.FarSlack : 0);
        boardsUsed[scheme.SourceMaterial] += scheme.Repeat;
        if (scheme.Repeat < 1)
            return ::testing::AssertionFailure() << "scheme " << s << " repeats " << scheme.Repeat << " times";

        std::vector<const TRectangle *> pieces(scheme.CutFlats.begin(), scheme.CutFlats.end());
        for (const TRectangle *piece : pieces) {
            const auto *element = dynamic_cast<const ICutElement *>(piece->Source);
            if (!element)
                return ::testing::AssertionFailure() << "scheme " << s << ": a piece without its element";
            const int w = element->GetWidthNetto(opaDoNothing, 0);
            const int h = element->GetHeightNetto(opaDoNothing, 0);
            const bool turned = piece->Width() == h && piece->Height() == w && w != h;
            if (!(piece->Width() == w && piece->Height() == h) && !turned)
                return ::testing::AssertionFailure() << "scheme " << s << ": piece " << describe(*piece)
                                                     << " is not " << w << " x " << h;
            if (turned && element->GetStructure() && !p.RotationAllowed)
                return ::testing::AssertionFailure() << "scheme " << s << ": grained piece " << describe(*piece)
                                                     << " turned";
            if (piece->X1 < left || piece->Y1 < top || piece->X2 > right || piece->Y2 > bottom)
                return ::testing::AssertionFailure()
                       << "scheme " << s << ": piece " << describe(*piece) << " outside the trimmed board ("
                       << left << "," << top << ")-(" << right << "," << bottom << ")";
            placed[piece->Source] += scheme.Repeat;
        }
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                if (!apart(*pieces[i], *pieces[j], p.Curf))
                    return ::testing::AssertionFailure() << "scheme " << s << ": pieces " << describe(*pieces[i])
                                                         << " and " << describe(*pieces[j]) << " are not a kerf apart";
        if (!guillotine(pieces))
            return ::testing::AssertionFailure() << "scheme " << s << ": the layout needs a cut that is not guillotine";
    }
    for (const TRectangle *piece : aEngine.Flats()) {
        const std::int64_t count = placed[piece->Source];
        placed.erase(piece->Source);
        if (count != piece->Count)
            return ::testing::AssertionFailure() << "an element of " << piece->Count << " pieces was placed " << count
                                                 << " times";
    }
    if (!placed.empty())
        return ::testing::AssertionFailure() << "pieces of an element not in the task were placed";
    for (const auto &[material, used] : boardsUsed) {
        const auto &stock = aEngine.Materials().Items();
        const auto original = std::find_if(stock.begin(), stock.end(),
                                           [&](const TRectangle *m) { return m->Source == material->Source; });
        if (original != stock.end() && used > (*original)->Count)
            return ::testing::AssertionFailure() << "a material of " << (*original)->Count << " boards was used "
                                                 << used << " times";
    }
    return ::testing::AssertionSuccess();
}

std::vector<TPart> GeneratedOrder(std::mt19937 &aRandom, int aTypes, bool aGrain, int aMaxHeight)
{
    static const char *const names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                                        "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "A", "B", "C", "D"};
    std::uniform_int_distribution<int> length(60, 1400);
    std::uniform_int_distribution<int> count(1, 12);
    std::vector<TPart> parts;
    for (int i = 0; i < aTypes; ++i) {
        const int width = length(aRandom) * kMm;
        // Some parts share a size, some are squares, some are turned copies of others.
        const int height = i % 7 == 3 ? width : length(aRandom) * kMm;
        parts.push_back({names[i % 30], width, std::min(height, aMaxHeight), count(aRandom), aGrain && i % 2 == 0});
    }
    if (aTypes > 3) {
        parts.push_back({"twin", parts[0].Width, parts[0].Height, 2, parts[0].Grain});
        parts.push_back({"turned", parts[1].Height, parts[1].Width, 3, false});
    }
    return parts;
}

} // namespace kestrix::test
