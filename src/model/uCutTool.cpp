/*
 * Implements the cut tool's setters and copy, the standard tool, and the process-wide list of cut
 * tools, which is built on first request. Most setters assign and notify unconditionally; the name
 * notifies only on a change. A clone is registered in the global list so it gets an identifier of
 * its own. The list starts with the standard tool and then runs the registered cut-tool loader, if
 * any.
 */
#include "model/uCutTool.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "settings/uGlobalSettings.h"

namespace kestrix {

namespace {

// Kerf in thousandths of a millimetre: 4000 is 4 mm.
constexpr int kStandardKerf = 4000;

IListOfItemsCursorPtr &cutToolsSlot()
{
    static IListOfItemsCursorPtr cursor;
    return cursor;
}

// The list the program starts with. Listing the standard tool is no edit of the user's tools, so the
// "cut tools changed" flag is left as it was.
IListOfItemsCursorPtr makeCutToolsCursor(IListOfItemsCursorPtr &aSlot)
{
    IPtr<TListOfCutTools> list = New<TListOfCutTools>();
    const IApplicationSettingsPtr application = GetGlobalSettings()->GetApplicationSettings();
    const bool wasChanged = application->GetCutToolsChanged();
    list->AddCutTool(CreateStandardCutTool(), true);
    application->SetCutToolsChanged(wasChanged);
    // GetCutToolsCursor ignores this return value and returns the slot itself, so the cursor must
    // be stored in aSlot here; the loader runs only when one is registered.
    return MakeGlobalListCursor(aSlot, IListOfItemsPtr(list.get()), [&] {
        if (GlobalListLoaders().CutTools)
            GlobalListLoaders().CutTools(*list);
    });
}

} // namespace

void TCutTool::SetVisible(bool aValue)
{
    assignAndNotify(fVisible, aValue);
}

void TCutTool::SetName(const QString &aValue)
{
    if (fName == aValue)
        return;
    fName = aValue;
    Changed();
}

void TCutTool::SetCutStripeKind(TCutStripeKind aValue)
{
    assignAndNotify(fCutStripeKind, aValue);
}

void TCutTool::SetCurfWidth(int aValue)
{
    assignAndNotify(fCurfWidth, aValue);
}

void TCutTool::SetMaxWidthCutDistance(int aValue)
{
    assignAndNotify(fMaxWidthCutDistance, aValue);
}

void TCutTool::SetMinWidthCutDistance(int aValue)
{
    assignAndNotify(fMinWidthCutDistance, aValue);
}

void TCutTool::SetMaxDistanceOfCut(int aValue)
{
    assignAndNotify(fMaxDistanceOfCut, aValue);
}

void TCutTool::SetMultiSchemeCutting(bool aValue)
{
    assignAndNotify(fMultiSchemeCutting, aValue);
}

void TCutTool::SetPacketCutting(bool aValue)
{
    assignAndNotify(fPacketCutting, aValue);
}

IInterfacePtr TCutTool::Clone() const
{
    IPtr<TCutTool> copy = New<TCutTool>();
    copy->fCutStripeKind = fCutStripeKind;
    copy->fCurfWidth = fCurfWidth;
    copy->fMaxWidthCutDistance = fMaxWidthCutDistance;
    copy->fMinWidthCutDistance = fMinWidthCutDistance;
    copy->fMaxDistanceOfCut = fMaxDistanceOfCut;
    copy->fMultiSchemeCutting = fMultiSchemeCutting;
    copy->fPacketCutting = fPacketCutting;
    copy->fVisible = fVisible;
    copy->fName = fName;
    // fGUID is not copied; the list gives the copy its own identifier.
    GlobalCutTools()->AddCutTool(ICutToolPtr(copy.get()), true);
    return IInterfacePtr(static_cast<ICutTool *>(copy.get()));
}

ICutToolPtr CreateStandardCutTool()
{
    IPtr<TCutTool> tool = New<TCutTool>();
    // These setters notify, but the new tool has no observers yet.
    tool->SetName(ResString(TResString::StandardCutTool));
    tool->SetCutStripeKind(cskNone);
    tool->SetCurfWidth(kStandardKerf);
    tool->SetMaxWidthCutDistance(0);
    tool->SetMinWidthCutDistance(0);
    tool->SetMaxDistanceOfCut(0);
    tool->SetMultiSchemeCutting(true);
    tool->SetPacketCutting(true);
    return ICutToolPtr(tool.get());
}

IListOfItemsCursorPtr GetCutToolsCursor()
{
    IListOfItemsCursorPtr &cursor = cutToolsSlot();
    // Built on the first request and again after ReleaseCutToolList has emptied the slot.
    if (!cursor)
        makeCutToolsCursor(cursor);
    return cursor;
}

void ReleaseCutToolList()
{
    cutToolsSlot() = nullptr;
}

} // namespace kestrix
