#include "engine/uRunLimit.h"

#include <utility>

namespace kestrix {

TRunLimit::TRunLimit(std::optional<double> aSeconds, TClock aClock) : fSeconds(aSeconds), fClock(std::move(aClock))
{
}

bool TRunLimit::Continue(bool)
{
    ++fPasses;
    return !timeIsUp();
}

bool TRunLimit::StopPass()
{
    return timeIsUp();
}

bool TRunLimit::timeIsUp() const
{
    return fSeconds && fClock() >= *fSeconds;
}

} // namespace kestrix
