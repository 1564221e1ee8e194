#pragma once
// What `kestrix-cli optimise` reports of a run: the status, how many passes ran in what time, and the
// best result of each criterion with the seed stored for it, as one JSON object or as a short text.

#include "engine/Engine.h"
#include "engine/uBestScheme.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>

namespace kestrix::cli {

struct TOptimiseResult
{
    int Status = 0;
    // The status's text, or why a run the optimiser took found no valid result; empty when it found one.
    QString Message;
    int Passes = 0;
    double Seconds = 0;
    int Criterion = 0; // the chosen criterion, a TBestCriteria ordinal
    TSearchMode Search = smClassic;
    int Threads = 0; // 0: the classic single chain
    TBestTable Best{};
    // The solution seed of each criterion's seed list after the run.
    std::array<std::int32_t, kBestCount> Seeds{};
    // The statistics of the solution built for the chosen criterion; empty when it has no valid result.
    QJsonObject Solution;
    // For the text: what was cut from what.
    QString OrderName;
    QString SheetName;
    int SheetWidth = 0; // micrometres
    int SheetHeight = 0;
};

double PassesPerSecond(const TOptimiseResult &aResult);

// Whether the chosen criterion has a valid result.
bool HasValidResult(const TOptimiseResult &aResult);

// Why the run of aEngine, which took the task, found no valid result for aCriterion, from what limits
// the task: the stock of boards, and the saw's limits.
QString NoValidResultMessage(const TEngine &aEngine, int aCriterion);

// Why a run given aSeconds found no valid result when its time ran out before any pass was complete;
// aSetUpSeconds is when the optimiser started, after the order had been read and set up.
QString TimeRanOutMessage(double aSeconds, double aSetUpSeconds);

// {"status","message","valid","passes","seconds","passes_per_second","search","threads","criterion",
//  "best":{"waste":{..},..},"solution":{..}}
QJsonDocument OptimiseJson(const TOptimiseResult &aResult);

// A few lines for the terminal: the order and sheet, the passes, the search, and a table of the best results with
// the chosen criterion marked.
QString OptimiseSummary(const TOptimiseResult &aResult);

} // namespace kestrix::cli
