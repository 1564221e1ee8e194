#pragma once
// Passes numbered from a run's seed, run side by side.
//
// A numbered pass starts from a state derived from the run's seed and its number alone, so its result
// does not depend on which thread ran it or when. The engine hands the workers a batch of passes,
// takes their summaries back in the order of their numbers and compares them as if one thread had run
// them one after another: for a seed and a pass budget the result is the same for any number of
// threads, and of two equal results the one of the lower number stays.

#include "engine/uBestScheme.h"
#include "engine/uPassInput.h"
#include "engine/uSolverPass.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrix {

class IEngineCallback;

// One numbered pass to run: a classic pass or a deep search pass from Seed, or a stored deep result
// rebuilt from its starts.
struct TPassJob
{
    std::int64_t Number = 0;
    // Random passes before this one, as the best records count them.
    std::int32_t Num = 0;
    std::int32_t Seed = 0;
    // The pass rebuilds what the order stores for its criterion, so it stores no seed of another.
    bool Replay = false;
    bool Deep = false;
    TDeepOptions Options;
    // Set: rebuild these starts rather than search.
    std::vector<TSchemeStart> Starts;
};

// What the engine keeps of a pass once its pass object has gone on to the next one.
struct TPassSummary
{
    bool Stopped = false;
    TBestInfo Info;
    std::int32_t Seed = 0;
    bool Deep = false;
    std::vector<TSchemeStart> Starts;
    std::int32_t SchemeCount = 0;
};

// The summaries of a batch the run takes, by their index: in order up to the first pass that was
// abandoned, which ends the run. A run without a plan (aHasPlan false) also takes the passes after the
// abandoned ones that were complete, up to the first that cut every part: with many threads the pass
// left unfinished when the time ran out may come before the one that would be the run's first plan.
std::vector<std::size_t> PassesTaken(const std::vector<TPassSummary> &aSummaries, bool aHasPlan);

// The generator state numbered pass aNumber of a run seeded with aRunSeed starts from; never 0, which
// the seed store reads as "nothing stored".
std::int32_t NumberedPassSeed(std::int32_t aRunSeed, std::int64_t aNumber);

// Runs aJob on aPass and sums it up.
TPassSummary RunPassJob(TSolverPass &aPass, const TPassJob &aJob, bool aItsReel, IEngineCallback *aPump);

class TPassWorkers
{
public:
    // aThreads passes at a time over aInput; 1 runs them on the calling thread.
    TPassWorkers(const IPassInput &aInput, int aThreads);
    ~TPassWorkers();
    TPassWorkers(const TPassWorkers &) = delete;
    TPassWorkers &operator=(const TPassWorkers &) = delete;

    int Threads() const { return fThreads; }

    // Runs the batch and fills aSummaries in its order. aCallback is pumped on the calling thread
    // about 25 times a second (after every scheme on one thread); when its StopPass asks, the passes
    // under way are abandoned and come back Stopped.
    void RunBatch(const std::vector<TPassJob> &aJobs, std::vector<TPassSummary> &aSummaries, bool aItsReel,
                  IEngineCallback &aCallback);

    // The pools of every worker's pass object (they stop growing once a run is under way).
    std::size_t PoolRectangles() const;

private:
    struct TWorker;
    void work(TWorker &aWorker);
    void runJobs(TWorker &aWorker);

    const IPassInput &fInput;
    int fThreads = 1;
    std::vector<std::unique_ptr<TWorker>> fWorkers;
    std::vector<std::thread> fThreadsRunning;

    // The batch under way.
    std::mutex fMutex;
    std::condition_variable fWake;
    std::condition_variable fDone;
    std::uint64_t fGeneration = 0;
    bool fQuit = false;
    const std::vector<TPassJob> *fJobs = nullptr;
    std::vector<TPassSummary> *fSummaries = nullptr;
    bool fItsReel = false;
    std::atomic<std::size_t> fNext{0};
    std::size_t fFinished = 0;
    std::atomic<bool> fStop{false};
};

} // namespace kestrix
