#include "base/uObserved.h"

#include <benchmark/benchmark.h>

using namespace kestrix;

namespace {

class TCounter : public TObserver
{
public:
    void Notify(IInterface *) override { ++fCount; }
    long fCount = 0;
};

} // namespace

// Lists re-announce every item change, so notification sits on the hot path of bulk edits.
static void BM_NotifyObservers(benchmark::State &state)
{
    IPtr<TObserved> subject = New<TObserved>();
    std::vector<IPtr<TCounter>> observers;
    for (int i = 0; i < state.range(0); ++i) {
        observers.push_back(New<TCounter>());
        subject->AddObserver(observers.back().get());
    }
    for (auto _ : state)
        subject->Changed();
    for (auto &o : observers)
        subject->RemoveObserver(o.get());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NotifyObservers)->Arg(1)->Arg(16)->Arg(256);
