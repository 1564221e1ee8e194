#pragma once
// What the sheet and set list windows need from the program's item clipboard: hold a copy or a cut of
// the selected sheets or sets, say what it holds, and hand out clones to paste. The windows do what
// happens around these calls (clearing folders, saving clones under new names, selecting them); the
// clipboard does the rest, above all the end of a cut: when a paste of cut sets completes, the sets
// leave their source list together with their files.
//
// The program installs its clipboard through SetListClipboard; without one the windows' Copy, Cut and
// Paste commands stay disabled.

#include "base/uInterface.h"
#include "model/Kestrix_TLB.h"

#include <QString>

#include <functional>
#include <vector>

namespace kestrix {

class IListClipboard
{
public:
    virtual ~IListClipboard() = default;

    // Empties the clipboard, then holds aItems in their order. aSource is the list they are cut from and
    // aSourceFolder the folder of that list's files (a sheet's folder, the library folder); a copy gives
    // neither.
    virtual void Take(const std::vector<IInterfacePtr> &aItems, const IListOfItemsPtr &aSource,
                      const QString &aSourceFolder) = 0;
    // True when something is held and every held item passes aIsKind. A clipboard whose items changed
    // since they were taken empties itself and answers false.
    virtual bool HoldsOnly(const std::function<bool(IInterface *aItem)> &aIsKind) = 0;
    // Hands a clone of each held item, in order, to aEach; then completes the paste (see above). The
    // clipboard is empty afterwards.
    virtual void Paste(const std::function<void(const IInterfacePtr &aClone)> &aEach) = 0;
    // aItem itself is held as cut (a list draws it greyed).
    virtual bool IsCut(IInterface *aItem) const = 0;
};

// The program's clipboard; null until one is installed.
IListClipboard *ListClipboard();
// Installs aClipboard (not owned) and returns the one it replaces.
IListClipboard *SetListClipboard(IListClipboard *aClipboard);

} // namespace kestrix
