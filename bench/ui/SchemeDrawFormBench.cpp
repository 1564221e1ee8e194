// The scheme window opening a solution of a hundred schemes: from making the window until the
// thumbnails and the drawing of the current scheme are first painted. Only the thumbnails in view are
// drawn, so the time must not grow with the number of schemes.

#include "../BenchSupport.h"
#include "model/uCutItem.h"
#include "solution/uCutSolution.h"
#include "ui/uSchemeDrawForm.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

using namespace kestrix;

namespace {

constexpr int kSchemes = 100;
constexpr int kMm = bench::kMm;

TNodeSlot cut(TCutScheme *aScheme, TCutOrientation aOrientation, int aDistance, TNodeSlot aLeft, TNodeSlot aRight)
{
    auto node = std::make_unique<TCutSchemeCutNode>(aScheme);
    node->SetOrientation(aOrientation);
    node->SetDistance(aDistance);
    node->SetLeftNode(std::move(aLeft));
    node->SetRightNode(std::move(aRight));
    return node;
}

TNodeSlot element(TCutScheme *aScheme, const QString &aName, int aWidth, int aHeight)
{
    return std::make_unique<TCutSchemeElementNode>(aScheme, New<TCutElement>(aName, aWidth, aHeight, 1, false), false);
}

TNodeSlot waste(TCutScheme *aScheme, int aWidth, int aHeight)
{
    return std::make_unique<TCutSchemeWasteNode>(
        aScheme, New<TCutWaste>(QStringLiteral("Waste"), aWidth, aHeight, 1, false, false, false, 0, 0, 0, 0));
}

// Three parts stacked in a strip of aWidth, the rest of the strip an off-cut.
TNodeSlot strip(TCutScheme *aScheme, int aIndex, int aStrip, int aWidth)
{
    const int h1 = (500 + 37 * ((aIndex + aStrip) % 9)) * kMm;
    const int h2 = (400 + 53 * ((aIndex * 3 + aStrip) % 7)) * kMm;
    const int h3 = (300 + 41 * ((aIndex + 2 * aStrip) % 5)) * kMm;
    const QString name = QStringLiteral("Part %1.%2").arg(aIndex + 1).arg(aStrip + 1);
    return cut(aScheme, coHorizontal, h1, element(aScheme, name + QStringLiteral("a"), aWidth, h1),
               cut(aScheme, coHorizontal, h2, element(aScheme, name + QStringLiteral("b"), aWidth, h2),
                   cut(aScheme, coHorizontal, h3, element(aScheme, name + QStringLiteral("c"), aWidth, h3),
                       waste(aScheme, aWidth, 2070 * kMm - h1 - h2 - h3 - 12 * kMm))));
}

ICutSolutionPtr hundredSchemes()
{
    bench::UseBenchSettings();
    const IPtr<TCutSolution> solution = New<TCutSolution>(ProgramVersionNumber());
    solution->SetCutTask(bench::WorkshopTask(7, 7, false));
    for (int s = 0; s < kSchemes; ++s) {
        const IPtr<TCutScheme> scheme = New<TCutScheme>(0, opaDoNothing);
        TCutScheme *raw = scheme.get();
        raw->SetMaterial(
            New<TCutMaterial>(QStringLiteral("White melamine chipboard 18 mm"), 2800 * kMm, 2070 * kMm, 1, true));
        const int width = 640 * kMm;
        raw->SetRootNode(cut(raw, coVertical, width, strip(raw, s, 0, width),
                             cut(raw, coVertical, width, strip(raw, s, 1, width),
                                 cut(raw, coVertical, width, strip(raw, s, 2, width),
                                     cut(raw, coVertical, width, strip(raw, s, 3, width),
                                         waste(raw, 2800 * kMm - 4 * width - 16 * kMm, 2070 * kMm))))));
        solution->AddScheme(ICutSchemePtr(raw));
    }
    solution->SetMaxMaterial({2800 * kMm, 2070 * kMm});
    LayoutSolution(solution.get());
    return ICutSolutionPtr(solution.get());
}

void BM_SchemeWindowOpen100Schemes(benchmark::State &aState)
{
    const ICutSolutionPtr solution = hundredSchemes();
    int drawn = 0;
    for (auto _ : aState) {
        TSchemeDrawForm form(nullptr, true);
        form.resize(1200, 800);
        form.SetSolution(solution);
        form.ShowMe();
        TSolutionListFrame &thumbnails = *form.SolutionFrame->MiniatureSchemesFrame;
        // The thumbnails and the drawing are painted in one pass of the window's backing store.
        for (int i = 0; i < 1000 && thumbnails.RenderedCount() == 0; ++i)
            QApplication::processEvents();
        drawn = thumbnails.RenderedCount();
        benchmark::DoNotOptimize(drawn);
    }
    aState.counters["thumbnails_drawn"] = drawn;
}

} // namespace

BENCHMARK(BM_SchemeWindowOpen100Schemes)->Unit(benchmark::kMillisecond);
