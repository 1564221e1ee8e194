#include "ui/uWindowManager.h"

namespace kestrix {

namespace {
IWindowManager *gWindowManager = nullptr;
}

IWindowManager *WindowManager()
{
    return gWindowManager;
}

IWindowManager *SetWindowManager(IWindowManager *aManager)
{
    IWindowManager *old = gWindowManager;
    gWindowManager = aManager;
    return old;
}

} // namespace kestrix
