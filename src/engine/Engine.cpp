#include "engine/Engine.h"

#include "base/uRandom.h"
#include "base/uResourceStrings.h"
#include "base/uVectorState.h"
#include "base/uSeeds.h"
#include "engine/uSchemeRecorder.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "solution/uResultPostProcess.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace kestrix {

QString EngineStatusText(int aStatus)
{
    switch (aStatus) {
    case esMaxCutBelowSheet:
        return ResString(TResString::EngineMaxCutBelowSheet);
    case esNoElements:
        return ResString(TResString::EngineNoElements);
    case esElementTooBig:
    case esElementTooSmall:
        return ResString(TResString::EngineElementTooBig);
    case esWasteLargerThanSheet:
        return ResString(TResString::EngineWasteLargerThanSheet);
    case esSetAreaTooBig:
        return ResString(TResString::EngineSetAreaTooBig);
    case esNoSheetFile:
        return ResString(TResString::EngineNoSheetFile);
    case esNoSet:
        return ResString(TResString::EngineNoSet);
    case esNoPrinterConfig:
        return ResString(TResString::EngineNoPrinterConfig);
    case esVeneerNotExist:
        return ResString(TResString::EngineVeneerNotExist);
    case esVeneerTooBig:
        return ResString(TResString::EngineVeneerTooBig);
    case esBaseTooNarrow:
        return ResString(TResString::EngineBaseTooNarrow);
    default:
        return {};
    }
}

void ApplySearchSettings(TEngine &aEngine)
{
    const IEngineSettingsPtr settings = GetGlobalSettings()->GetEngineSettings();
    aEngine.SetSearchMode(settings->GetSearchMode());
    aEngine.SetThreads(EffectiveOptimiserThreads(settings->GetOptimiserThreads()));
}

namespace {

std::int32_t limitOrMax(int aValue)
{
    return aValue == 0 ? kMaxInt : aValue;
}

int machineCores()
{
    return std::max(int(std::thread::hardware_concurrency()), 1);
}

} // namespace

TEngine::TEngine() : TEngine(GetCurrentCutTask()) {}

TEngine::TEngine(const ICutTaskPtr &aTask)
    : fTask(aTask), fFlats("Flats", fParams), fMaterials("Materials", fParams)
{
    construct();
}

TEngine::~TEngine() = default;

void TEngine::construct()
{
    fStatus = 0;
    fRandomPasses = 0;
    LoadTask();
    TestTask();
    fBest = TBestTable{};
}

// ---- Loading --------------------------------------------------------------------------------------

void TEngine::LoadTask()
{
    if (!fTask)
        throw std::invalid_argument("TEngine: no cut task");
    const IStorageSheetPtr sheet = fTask->GetStorageSheet();
    const ICutToolPtr tool = fTask->GetCutTool();
    if (!sheet || !tool || !sheet->GetMaterial() || !sheet->GetSettings())
        throw std::invalid_argument("TEngine: the task's storage sheet or cut tool is not listed");
    fillParams(sheet, tool);
    loadMaterials(tool);
    loadPieces();
}

void TEngine::fillParams(const IStorageSheetPtr &aSheet, const ICutToolPtr &aTool)
{
    const ICutMaterialPtr material = aSheet->GetMaterial();
    const ISheetSettingsPtr settings = aSheet->GetSettings();
    const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
    TCutParams &p = fParams;
    p.SheetName = material->GetName().toStdString();
    p.SheetWidth = material->GetWidth();
    p.SheetHeight = material->GetHeight();
    p.Curf = aTool->GetCurfWidth();
    const TPreCutValues sheetPreCut = settings->GetSheetPreCutValues();
    p.SheetLeftBase = sheetPreCut.LeftWidth;
    p.SheetRightBase = sheetPreCut.RightWidth;
    p.SheetTopBase = sheetPreCut.TopWidth;
    p.SheetBottomBase = sheetPreCut.BottomWidth;
    const TPreCutValues wastePreCut = settings->GetWastePreCutValues();
    p.WasteLeftBase = wastePreCut.LeftWidth;
    p.WasteTopBase = wastePreCut.TopWidth;
    p.WasteRightBase = wastePreCut.RightWidth;
    p.WasteBottomBase = wastePreCut.BottomWidth;
    p.MaxCutLen = limitOrMax(aTool->GetMaxDistanceOfCut());
    p.MaxRip = limitOrMax(aTool->GetMaxWidthCutDistance());
    p.MinCut = aTool->GetMinWidthCutDistance();
    p.MinElementDim = kMinimumItemDimension;
    p.RotationAllowed = !settings->GetSheetStructur();
    p.MultiSchemeCutting = aTool->GetMultiSchemeCutting();
    p.PacketCutting = aTool->GetPacketCutting();
    p.UseWasteStorage = settings->GetUseWasteStorage();
    p.UseSheetRegistry = settings->GetUseSheetRegistry();
    p.WasteStoragePercent = settings->GetWasteStoragePrecent();
    p.ItsReel = settings->GetItsReel();
    p.MoveBasingToStrip = p.ItsReel || engine->GetMoveBasingToStrip();
    p.ExactLastBase = engine->GetExactLastBase();
    p.ExactBaseOnUnUsedMaterial =
        p.MoveBasingToStrip && p.ExactLastBase ? engine->GetExactBaseOnUnUsedMaterial() : false;
    p.ReduceRedundBaseCut = engine->GetReduceRedundBaseCut();
    p.AddCurfToSheetBase = settings->GetAddCurfWidthToSheetBase();
    p.AddCurfToWasteBase = settings->GetAddCurfWidthToWasteBase();
    p.StripKind = std::uint8_t(aTool->GetCutStripeKind());
    fClearCutSchemes = engine->GetClearCutSchemes();
    fClearCutSolution = engine->GetClearCutSolution();
}

void TEngine::loadMaterials(const ICutToolPtr &aTool)
{
    const TCutParams &p = fParams;
    const std::int64_t maxDistance = aTool->GetMaxDistanceOfCut();
    for (int i = 0; i < fTask->GetMaterialCount(); ++i) {
        const ICutMaterialPtr material = fTask->GetMaterial(i);
        // A board that is not in stock cannot be cut (a task read from a file may list one).
        if (!material || material->GetCount() < 1)
            continue;
        const bool matrix = material->GetIsMatrix();
        fMatrixSources.emplace_back(static_cast<const ICutItem *>(material.get()), matrix);
        TRectangle rect;
        rect.X2 = material->GetWidth();
        rect.Y2 = material->GetHeight();
        if (maxDistance > 0 && p.ItsReel && matrix) {
            rect.X2 = std::int32_t(std::min<std::int64_t>(maxDistance + p.Curf, kMaxInt));
            rect.IsReel = 1;
        }
        const auto base = [&](TBaseSide aSide) { return matrix ? p.SheetBase(aSide, 1) : p.WasteBase(aSide, 1); };
        rect.LeftBase = base(bsLeft);
        rect.TopBase = base(bsTop);
        rect.RightBase = base(bsRight);
        rect.BottomBase = base(bsBottom);
        rect.Count = material->GetCount();
        rect.Source = material.get();
        rect.SetRotatable(p.RotationAllowed);
        fMaterials.Insert(fInputPool.Alloc(rect));
    }
}

void TEngine::loadPieces()
{
    const IListOfElementsPtr elements = fTask->GetElements();
    const TOverPrecisionAction action = fTask->GetOverMachinePrecisionAction();
    const int precision = fTask->GetMachinePrecisionFromMM();
    const std::int32_t first = fFlats.Count();
    for (int i = 0; elements && i < elements->Count(); ++i) {
        const ICutElementPtr element = elements->GetElement(i);
        // No pieces to cut: a record without pieces would be taken from all the same and never run out.
        if (!element || element->GetCount() < 1)
            continue;
        TRectangle rect;
        rect.X2 = element->GetWidthNetto(action, precision);
        rect.Y2 = element->GetHeightNetto(action, precision);
        rect.Count = element->GetCount();
        rect.SetRotatable(!element->GetStructure());
        rect.Source = element.get();
        fFlats.AppendUnordered(fInputPool.Alloc(rect));
    }
    fFlats.PlaceAppended(first);
}

// ---- Testing --------------------------------------------------------------------------------------

bool TEngine::IsMatrix(const TRectangle &aRect) const
{
    if (!aRect.Source)
        return false;
    for (const auto &[source, matrix] : fMatrixSources)
        if (source == aRect.Source)
            return matrix;
    const auto *material = dynamic_cast<const ICutMaterial *>(aRect.Source);
    return material && material->GetIsMatrix();
}

bool TEngine::FitsSheetFormat(const TRectangle &aRect) const
{
    return aRect.Width() <= fParams.SheetWidth && aRect.Height() <= fParams.SheetHeight;
}

bool TEngine::AxisFits(std::int64_t aPiece, std::int64_t aB, std::int64_t aC) const
{
    const std::int64_t a = aPiece;
    const std::int64_t curf = fParams.Curf;
    const std::int64_t minCut = fParams.MinCut;
    if (aB < a)
        return false;
    if (aB == a) {
        if (fParams.ExactLastBase || aC - aB <= curf)
            return true;
        return aC >= a + curf + minCut;
    }
    if (fParams.ExactLastBase) {
        if (aB > a + curf)
            return aB >= a + curf + minCut;
        return aB == a + curf || fParams.ReduceRedundBaseCut;
    }
    if (aC > a + curf)
        return aC >= a + curf + minCut;
    if (aC == a + curf)
        return true;
    if (aC == aB)
        return false;
    return aC - aB <= curf;
}

bool TEngine::PieceFitsAnyMaterial(const TRectangle &aPiece)
{
    const TCutParams &p = fParams;
    bool found = false;
    for (const TRectangle *material : fMaterials) {
        const bool matrix = IsMatrix(*material);
        const auto base = [&](TBaseSide aSide) {
            return std::int64_t(matrix ? p.SheetBase(aSide, 1) : p.WasteBase(aSide, 1));
        };
        const auto less = [](std::int64_t aLength, std::int64_t aBase) {
            return aBase > 0 ? aLength - aBase : aLength;
        };
        const std::int64_t w1 = less(material->Width(), base(bsLeft));
        const std::int64_t w2 = less(w1, base(bsRight));
        const std::int64_t h1 = less(material->Height(), base(bsTop));
        const std::int64_t h2 = less(h1, base(bsBottom));
        const std::int64_t width = aPiece.Width();
        const std::int64_t height = aPiece.Height();
        bool fits = false;
        if (!aPiece.CanRotate(p)) {
            fits = AxisFits(width, w2, w1) && AxisFits(height, h2, h1);
        } else {
            const std::int64_t longer = std::max(width, height);
            const std::int64_t shorter = std::min(width, height);
            if (w2 >= h2)
                fits = AxisFits(longer, w2, w1) && AxisFits(shorter, h2, h1);
            else
                fits = AxisFits(longer, h2, h1) && AxisFits(shorter, w2, w1);
        }
        if (fits) {
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    auto *element = dynamic_cast<ICutElement *>(aPiece.Source);
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    if (element && veneers) {
        const TCutItemErrorStatusSet verdict = veneers->TestElement(element);
        if (verdict.Contains(ciesVeneerNotExist))
            fStatus = esVeneerNotExist;
        if (verdict.Contains(ciesVeneerToBig))
            fStatus = esVeneerTooBig;
    }
    return true;
}

int TEngine::TestTask()
{
    if (fStatus != 0)
        return fStatus;
    const TCutParams &p = fParams;
    if (std::min(p.SheetWidth, p.SheetHeight) > p.MaxCutLen)
        return fStatus = esMaxCutBelowSheet;
    if (fMaterials.IsEmpty())
        return fStatus = esSetAreaTooBig;
    if (fFlats.IsEmpty())
        return fStatus = esNoElements;
    for (const TRectangle *piece : fFlats) {
        if (piece->Width() < p.MinElementDim || piece->Height() < p.MinElementDim)
            return fStatus = esElementTooSmall;
        if (!PieceFitsAnyMaterial(*piece))
            return fStatus = esElementTooBig;
    }
    if (p.UseWasteStorage)
        for (const TRectangle *material : fMaterials)
            if (!IsMatrix(*material) && !FitsSheetFormat(*material))
                return fStatus = esWasteLargerThanSheet;
    if (p.UseSheetRegistry && fMaterials.TotalArea() < fFlats.TotalArea())
        fStatus = esSetAreaTooBig;
    return fStatus;
}

// ---- Running --------------------------------------------------------------------------------------

TSolverPass &TEngine::pass()
{
    if (!fPass)
        fPass = std::make_unique<TSolverPass>(*this);
    return *fPass;
}

int TEngine::Run(IEngineCallback *aCallback)
{
    if (fStatus != 0 || !aCallback)
        return fStatus;
    // Whatever ran before (a window painting, say) must not slow the passes down.
    ClearUpperVectorState();
    if (fThreads == 0 && fSearchMode == smClassic)
        return runChain(aCallback);
    return runNumbered(aCallback);
}

int TEngine::runChain(IEngineCallback *aCallback)
{
    fReplaySeeds = true;
    int strategy = 0;
    bool goOn = true;
    while (goOn) {
        if (strategy == 5 && fRandomPasses > 0)
            fReplaySeeds = false;
        // A stored deep result is rebuilt from its starts; anything else is a classic pass.
        const std::vector<TSchemeStart> starts = fReplaySeeds ? StoredStarts(strategy) : std::vector<TSchemeStart>{};
        const TPassResult &result =
            starts.empty() ? pass().Run(strategy, aCallback) : pass().ReplayDeep(SolutionSeed(strategy), starts);
        // An abandoned pass ends the run as if it had never started.
        if (result.Stopped)
            break;
        const bool improved = UpdateBest(fBest, result, strategy, fRandomPasses, fReplaySeeds, fParams.ItsReel,
                                         [&](int aCriterion) { StoreSeeds(result, aCriterion); });
        if (strategy == 5) {
            StoreSeeds(result, 5);
            countRandomPass();
        } else {
            ++strategy;
        }
        if (fPassBudget > 0)
            --fPassBudget;
        goOn = aCallback->Continue(improved) && fStatus == 0 && fPassBudget != 0;
    }
    return fStatus;
}

namespace {

// How many tries of each board the deep search compares varies from pass to pass: a few passes of
// many tries, more passes of fewer, each looking at other plans.
TDeepOptions deepOptions(std::int32_t aNumber)
{
    static constexpr std::int32_t kTrials[] = {16, 32, 64};
    TDeepOptions options;
    options.Trials = kTrials[std::size_t(aNumber) % std::size(kTrials)];
    return options;
}

// Passes in a batch. One thread takes one pass at a time, so that its caller hears of every pass as
// it ends. More threads take batches of about 10 to 40 ms: a batch of short passes costs more in
// waking and waiting than in passes, a long batch keeps the caller from hearing of the passes. The
// size changes when a batch ends, never what a pass gives.
class TBatchSize
{
public:
    explicit TBatchSize(int aThreads) : fThreads(std::size_t(aThreads)), fSize(aThreads == 1 ? 1 : fThreads * 4) {}

    std::size_t Next(std::int64_t aLeft) const
    {
        return aLeft > 0 ? std::size_t(std::min<std::int64_t>(std::int64_t(fSize), aLeft)) : fSize;
    }

    void Took(std::chrono::steady_clock::duration aTime)
    {
        if (fThreads == 1)
            return;
        if (aTime < std::chrono::milliseconds(10))
            fSize = std::min(fSize * 2, kLargest);
        else if (aTime > std::chrono::milliseconds(40))
            fSize = std::max(fSize / 2, fThreads);
    }

private:
    static constexpr std::size_t kLargest = 4096;
    std::size_t fThreads;
    std::size_t fSize;
};

} // namespace

// Pass n of a numbered run: the first six replay what the order stores for criteria 0 .. 5 (a deep
// result is rebuilt from its starts), the rest start from the run's seed and their number.
TPassJob TEngine::numberedJob(std::int32_t aRunSeed, std::int64_t aNumber) const
{
    TPassJob job;
    job.Number = aNumber;
    // A run left going for days counts on to the largest number the best records hold.
    job.Num = std::int32_t(std::clamp<std::int64_t>(aNumber - 5, 0, kMaxInt));
    job.Deep = fSearchMode == smDeep;
    job.Options = deepOptions(aNumber);
    if (aNumber <= 5 && fTask && fTask->GetSeeds()) {
        job.Replay = true;
        job.Seed = fTask->GetSeeds()->GetSeeds(int(aNumber))->GetSolSeed();
        job.Starts = StoredStarts(int(aNumber));
        job.Deep = !job.Starts.empty();
        return job;
    }
    job.Seed = NumberedPassSeed(aRunSeed, aNumber);
    return job;
}

int TEngine::runNumbered(IEngineCallback *aCallback)
{
    const std::int32_t runSeed = RandomGenerator().GetRandSeed();
    // More threads than cores would only share them: the same passes, each as many times slower, and
    // as many more of them abandoned half-way when a run's time is up.
    const int threads = std::min(std::max(fThreads, 1), machineCores());
    if (!fWorkers || fWorkers->Threads() != threads)
        fWorkers = std::make_unique<TPassWorkers>(*this, threads);
    // The stored seeds are read before any pass stores its own.
    std::vector<TPassJob> replays;
    for (std::int64_t n = 0; n <= 5; ++n) {
        TPassJob job = numberedJob(runSeed, n);
        // An order with nothing stored holds one seed in every list (the generator state when its task
        // was made). The chain goes on from one replay to the next, numbered passes would run that one
        // pass six times: a seed already replayed gives way to the pass's own.
        const bool repeated = std::any_of(replays.begin(), replays.end(), [&](const TPassJob &aEarlier) {
            return aEarlier.Seed == job.Seed && aEarlier.Starts == job.Starts;
        });
        if (repeated) {
            job.Replay = false;
            job.Seed = NumberedPassSeed(runSeed, n);
            job.Starts.clear();
            job.Deep = fSearchMode == smDeep;
        }
        replays.push_back(std::move(job));
    }
    std::vector<TPassJob> jobs;
    std::vector<TPassSummary> summaries;
    TBatchSize batch(threads);
    std::int64_t number = 0;
    bool goOn = true;
    while (goOn) {
        // The budget is tested after a pass: 0 still runs one.
        const std::int64_t left = fPassBudget < 0 ? -1 : std::max(fPassBudget, 1);
        // Until the run has a plan, a batch holds one pass per thread: none is heard of before its batch
        // ends, and a plan should not wait for passes queued behind it. The first pass, a replay that
        // does not search and so the quickest to a plan, runs alone: the deep passes beside it would
        // hold its plan back.
        const std::size_t size = number == 0 ? 1
                                 : HasPlan() ? batch.Next(left)
                                             : std::min(batch.Next(left), std::size_t(threads));
        jobs.clear();
        for (std::size_t i = 0; i < size; ++i, ++number)
            jobs.push_back(number <= 5 ? replays[std::size_t(number)] : numberedJob(runSeed, number));
        const auto started = std::chrono::steady_clock::now();
        fWorkers->RunBatch(jobs, summaries, fParams.ItsReel, *aCallback);
        batch.Took(std::chrono::steady_clock::now() - started);
        const std::vector<std::size_t> taken = PassesTaken(summaries, HasPlan());
        // An abandoned pass ends the run as if it had never started.
        goOn = taken.size() == summaries.size();
        for (const std::size_t i : taken) {
            const TPassSummary &summary = summaries[i];
            const int strategy = int(std::min<std::int64_t>(jobs[i].Number, 5));
            const bool replaying = jobs[i].Replay;
            const bool improved =
                UpdateBestInfo(fBest, summary.Info, strategy, replaying,
                               [&](int aCriterion) { StoreSeeds(summary, aCriterion); });
            if (strategy == 5) {
                StoreSeeds(summary, 5);
                countRandomPass();
            }
            if (fPassBudget > 0)
                --fPassBudget;
            const bool more = aCallback->Continue(improved) && fStatus == 0 && fPassBudget != 0;
            goOn = goOn && more;
            if (!more)
                break;
        }
    }
    return fStatus;
}

void TEngine::countRandomPass()
{
    if (fRandomPasses < kMaxInt)
        ++fRandomPasses;
}

const TPassResult &TEngine::RegeneratePass(int aCriterion, IPassRecorder *aRecorder)
{
    TRandomGenerator &random = RandomGenerator();
    const std::int32_t savedState = random.GetRandSeed();
    const bool savedReplay = fReplaySeeds;
    fReplaySeeds = true;
    const int criterion = ClampSeedCriterion(aCriterion);
    const std::vector<TSchemeStart> starts = StoredStarts(criterion);
    const TPassResult &result = starts.empty() ? pass().Run(criterion, nullptr, aRecorder)
                                               : pass().ReplayDeep(SolutionSeed(criterion), starts, aRecorder);
    fReplaySeeds = savedReplay;
    random.SetRandSeed(savedState);
    return result;
}

const TPassResult &TEngine::RunSinglePass(int aStrategy)
{
    return pass().Run(aStrategy, nullptr);
}

ICutSolutionPtr TEngine::BuildResult(int aCriterion, bool aNormalise)
{
    if (fStatus != 0)
        return nullptr;
    IPtr<TCutSolution> solution = New<TCutSolution>(ProgramVersionNumber());
    solution->SetCurfWasAddToBaseS(!fParams.AddCurfToSheetBase);
    solution->SetCurfWasAddToBaseW(!fParams.AddCurfToWasteBase);
    solution->SetCutTask(fTask);
    bool complete = false;
    {
        TSchemeRecorder recorder(*this, ICutSolutionPtr(solution.get()));
        const TPassResult &result = RegeneratePass(aCriterion, &recorder);
        recorder.PublishValues(result);
        complete = result.Ok;
        // A scheme the pass gave up on half-way is dropped with the recorder.
    }
    if (!complete)
        return nullptr;
    return FinishResult(ICutSolutionPtr(solution.get()), aCriterion, fParams.ItsReel, aNormalise);
}

// ---- Seeds ----------------------------------------------------------------------------------------

std::int32_t TEngine::SolutionSeed(int aCriterion) const
{
    const IAllSeedsPtr seeds = fTask ? fTask->GetSeeds() : nullptr;
    if (fReplaySeeds && seeds)
        return seeds->GetSeeds(ClampSeedCriterion(aCriterion))->GetSolSeed();
    return RandomGenerator().GetRandSeed();
}

std::int32_t TEngine::SchemeSeed(int, int) const
{
    return RandomGenerator().GetRandSeed();
}

void TEngine::SetSolutionSeed(std::int32_t aSeed, int aCriterion)
{
    const IAllSeedsPtr seeds = fTask ? fTask->GetSeeds() : nullptr;
    if (seeds)
        seeds->GetSeeds(ClampSeedCriterion(aCriterion))->SetSolSeed(aSeed);
}

void TEngine::StoreSeeds(const TPassResult &aResult, int aCriterion)
{
    TPassSummary summary;
    summary.Seed = aResult.Seed;
    summary.Deep = aResult.Deep;
    summary.Starts = aResult.Starts;
    summary.SchemeCount = std::int32_t(aResult.Schemes.size());
    StoreSeeds(summary, aCriterion);
}

// A classic result stores its seed and an empty pair per scheme; a deep one the start of every
// material it came to.
void TEngine::StoreSeeds(const TPassSummary &aSummary, int aCriterion)
{
    const IAllSeedsPtr seeds = fTask ? fTask->GetSeeds() : nullptr;
    if (!seeds)
        return;
    SetSolutionSeed(aSummary.Seed, aCriterion);
    const IListOfSeedsPtr list = seeds->GetSeeds(ClampSeedCriterion(aCriterion));
    list->ClearAllSchemeSeeds();
    if (aSummary.Deep) {
        for (int n = 0; n < int(aSummary.Starts.size()); ++n) {
            const IDoubleSeedPtr pair = list->SchemeSeed(n);
            pair->SetF(aSummary.Starts[std::size_t(n)].F);
            pair->SetG(aSummary.Starts[std::size_t(n)].G);
        }
        return;
    }
    for (int n = 0; n < aSummary.SchemeCount; ++n) {
        const IDoubleSeedPtr pair = list->SchemeSeed(n);
        pair->SetF(0);
        pair->SetG(0);
    }
}

// Deep starts are told by their mark; an empty pair reads as two equal generator states.
std::vector<TSchemeStart> TEngine::StoredStarts(int aCriterion) const
{
    std::vector<TSchemeStart> starts;
    const IAllSeedsPtr seeds = fTask ? fTask->GetSeeds() : nullptr;
    if (!seeds)
        return starts;
    const IListOfSeedsPtr list = seeds->GetSeeds(ClampSeedCriterion(aCriterion));
    for (int n = 0; n < list->SchemeSeedsCount(); ++n) {
        const IDoubleSeedPtr pair = list->SchemeSeed(n);
        const TSchemeStart start{pair->GetF(), pair->GetG()};
        const bool marked = start.G >= kDeepStartMark && start.G <= kDeepSkipMark && start.F != start.G;
        if (!marked)
            return {};
        starts.push_back(start);
    }
    return starts;
}

} // namespace kestrix
