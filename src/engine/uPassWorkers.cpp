/*
 * Runs batches of solver passes and picks which results a run may use. With one thread, a batch
 * runs on the caller under its own callback. Otherwise each worker thread owns a generator and a
 * TSolverPass and takes job indices from a shared counter, while the calling thread pumps every
 * kPumpInterval and relays a stop through a shared flag. NumberedPassSeed derives a pass's seed
 * from the run seed and the pass's number.
 */
#include "engine/uPassWorkers.h"

#include "base/uRandom.h"
#include "base/uVectorState.h"
#include "engine/uEngineCallback.h"

#include <chrono>

namespace kestrix {

namespace {

// How often the calling thread pumps while the workers run: the progress window's refresh rate.
constexpr std::chrono::milliseconds kPumpInterval{40};

// The pump of a worker's pass: it only asks whether the batch is being stopped.
class TStopFlagPump : public IEngineCallback
{
public:
    explicit TStopFlagPump(const std::atomic<bool> &aStop) : fStop(aStop) {}
    bool Continue(bool) override { return true; }
    void Pump() override {}
    bool StopPass() override { return fStop.load(std::memory_order_relaxed); }

private:
    const std::atomic<bool> &fStop;
};

// SplitMix64's finaliser: every bit of the seed and the number stirs every bit of the state.
std::uint64_t mix(std::uint64_t aValue)
{
    aValue += 0x9E3779B97F4A7C15ull;
    aValue = (aValue ^ (aValue >> 30)) * 0xBF58476D1CE4E5B9ull;
    aValue = (aValue ^ (aValue >> 27)) * 0x94D049BB133111EBull;
    return aValue ^ (aValue >> 31);
}

} // namespace

std::int32_t NumberedPassSeed(std::int32_t aRunSeed, std::int64_t aNumber)
{
    // The first 2^32 numbers take the seed's and their own 32 bits; beyond that (days of passes) the
    // high part of the number moves the key elsewhere rather than repeating the first passes.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(aRunSeed)) << 32) | std::uint32_t(aNumber);
    const std::uint64_t mixed = mix(key + (std::uint64_t(aNumber) >> 32) * 0xD1B54A32D192ED03ull);
    const auto seed = std::int32_t(std::uint32_t(mixed ^ (mixed >> 32)));
    // Folds the halves together; a result of 0 becomes 1, so no pass gets seed 0.
    return seed != 0 ? seed : 1;
}

std::vector<std::size_t> PassesTaken(const std::vector<TPassSummary> &aSummaries, bool aHasPlan)
{
    std::vector<std::size_t> taken;
    std::size_t i = 0;
    // Passes before the first stopped one are all taken. Only when neither aHasPlan nor any of
    // them is Valid are later non-stopped passes taken, up to the first Valid one. Example:
    // invalid, stopped, invalid, valid, valid with no plan give 0, 2, 3.
    for (; i < aSummaries.size() && !aSummaries[i].Stopped; ++i)
        taken.push_back(i);
    for (const std::size_t k : taken)
        aHasPlan = aHasPlan || aSummaries[k].Info.Valid;
    for (; i < aSummaries.size() && !aHasPlan; ++i) {
        if (aSummaries[i].Stopped)
            continue;
        taken.push_back(i);
        aHasPlan = aSummaries[i].Info.Valid;
    }
    return taken;
}

TPassSummary RunPassJob(TSolverPass &aPass, const TPassJob &aJob, bool aItsReel, IEngineCallback *aPump)
{
    // A job with Starts is replayed whatever Deep says, and the replay is given no callback.
    const TPassResult &result = !aJob.Starts.empty() ? aPass.ReplayDeep(aJob.Seed, aJob.Starts)
                                : aJob.Deep         ? aPass.RunDeep(aJob.Seed, aJob.Options, aPump)
                                                    : aPass.RunFrom(aJob.Seed, aPump);
    TPassSummary summary;
    summary.Stopped = result.Stopped;
    summary.Info = BestInfoFromResult(result, aJob.Num, aItsReel);
    summary.Seed = result.Seed;
    summary.Deep = result.Deep;
    summary.Starts = result.Starts;
    summary.SchemeCount = std::int32_t(result.Schemes.size());
    return summary;
}

struct TPassWorkers::TWorker
{
    // Random is declared before Pass, so it is constructed before Pass's constructor receives it.
    TWorker(const IPassInput &aInput, const std::atomic<bool> &aStop) : Pass(aInput, Random), Pump(aStop) {}
    TRandomGenerator Random;
    TSolverPass Pass;
    TStopFlagPump Pump;
    std::uint64_t SeenGeneration = 0;
};

TPassWorkers::TPassWorkers(const IPassInput &aInput, int aThreads) : fInput(aInput), fThreads(std::max(aThreads, 1))
{
    for (int i = 0; i < fThreads; ++i)
        fWorkers.push_back(std::make_unique<TWorker>(fInput, fStop));
    // With one thread no thread starts; RunBatch then works on the caller.
    if (fThreads == 1)
        return;
    for (auto &worker : fWorkers)
        fThreadsRunning.emplace_back([this, w = worker.get()] { work(*w); });
}

TPassWorkers::~TPassWorkers()
{
    {
        std::lock_guard lock(fMutex);
        // Set under the lock so a worker cannot miss it between checking and waiting.
        fQuit = true;
    }
    fWake.notify_all();
    for (std::thread &thread : fThreadsRunning)
        thread.join();
}

std::size_t TPassWorkers::PoolRectangles() const
{
    std::size_t total = 0;
    for (const auto &worker : fWorkers)
        total += worker->Pass.PoolSizes().Rectangles;
    return total;
}

void TPassWorkers::work(TWorker &aWorker)
{
    // A fresh thread starts clean, but the passes should never pay for a dirty vector state.
    ClearUpperVectorState();
    for (;;) {
        {
            std::unique_lock lock(fMutex);
            // The generation number makes a worker take part in each batch once: it wakes for a
            // number it has not yet seen.
            fWake.wait(lock, [&] { return fQuit || fGeneration != aWorker.SeenGeneration; });
            if (fQuit)
                return;
            aWorker.SeenGeneration = fGeneration;
        }
        runJobs(aWorker);
        {
            std::lock_guard lock(fMutex);
            // fFinished counts workers, not jobs, so each worker reports even when no job was left
            // for it.
            ++fFinished;
        }
        fDone.notify_all();
    }
}

void TPassWorkers::runJobs(TWorker &aWorker)
{
    const std::vector<TPassJob> &jobs = *fJobs;
    // fetch_add gives each index to exactly one worker, so the summary slots need no lock.
    for (std::size_t i = fNext.fetch_add(1); i < jobs.size(); i = fNext.fetch_add(1)) {
        // After a stop the remaining jobs are only marked; a pass already running hears of it
        // through its worker's pump.
        if (fStop.load(std::memory_order_relaxed)) {
            (*fSummaries)[i].Stopped = true;
            continue;
        }
        (*fSummaries)[i] = RunPassJob(aWorker.Pass, jobs[i], fItsReel, &aWorker.Pump);
    }
}

void TPassWorkers::RunBatch(const std::vector<TPassJob> &aJobs, std::vector<TPassSummary> &aSummaries,
                            bool aItsReel, IEngineCallback &aCallback)
{
    aSummaries.assign(aJobs.size(), TPassSummary{});
    // A stop asked for already abandons the whole batch before it starts.
    if (aCallback.StopPass()) {
        for (TPassSummary &summary : aSummaries)
            summary.Stopped = true;
        return;
    }
    if (fThreads == 1) {
        for (std::size_t i = 0; i < aJobs.size(); ++i) {
            aSummaries[i] = RunPassJob(fWorkers.front()->Pass, aJobs[i], aItsReel, &aCallback);
            // The first stopped pass ends the batch and marks every later job Stopped without
            // running it.
            if (aSummaries[i].Stopped) {
                for (std::size_t j = i + 1; j < aJobs.size(); ++j)
                    aSummaries[j].Stopped = true;
                return;
            }
        }
        return;
    }
    {
        std::lock_guard lock(fMutex);
        fJobs = &aJobs;
        fSummaries = &aSummaries;
        fItsReel = aItsReel;
        fNext.store(0);
        fStop.store(false);
        fFinished = 0;
        ++fGeneration;
    }
    fWake.notify_all();
    std::unique_lock lock(fMutex);
    // The predicate is checked first, so a finished batch returns at once; between waits the lock
    // is dropped and only this thread calls aCallback.
    while (!fDone.wait_for(lock, kPumpInterval, [&] { return fFinished == fWorkers.size(); })) {
        lock.unlock();
        aCallback.Pump();
        if (aCallback.StopPass())
            fStop.store(true);
        lock.lock();
    }
    fJobs = nullptr;
    fSummaries = nullptr;
}

} // namespace kestrix
