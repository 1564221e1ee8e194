/*
 * Implements the cut task and how one is assembled for a run. BuildCutTask makes a fresh TCutTask,
 * sets its name, precision and sheet, then adds the order's elements in display order, the sheet's
 * own board, the sheet's stocked off-cuts, and finally a copy of the order's seeds. AddElement
 * updates running totals as each element arrives, while the net area is summed from the element
 * list on every call. The sheet and tool are held only as identifiers and looked up in the
 * process-wide lists on each request. A single static slot holds the task published as current.
 */
#include "model/uCutTask.h"

#include "base/uSeeds.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"

#include <typeinfo>

namespace kestrix {

TCutTask::TCutTask()
    : fElements(New<TListOfElements>()),
      fAdditives(CreateAdditiveOwner(static_cast<ICutTask *>(this), typeid(TCutTask)))
{
}

TCutTask::~TCutTask() = default;

int TCutTask::GetElementCount() const
{
    return fElements->Count();
}

double TCutTask::GetElementsAreaNetto() const
{
    double area = 0;
    // Net areas are worked out with the task's rounding rule and precision as they stand at call
    // time, so changing either changes the result; null entries add nothing.
    for (int i = 0; i < fElements->Count(); ++i) {
        const ICutElementPtr element = fElements->GetElement(i);
        if (element)
            area += element->AreaNetto(fOverMachinePrecisionAction, fMachinePrecisionFromMM) * element->GetCount();
    }
    return area;
}

IStorageSheetPtr TCutTask::GetStorageSheet() const
{
    const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
    // Null when the process-wide list of storage sheets does not exist.
    return sheets ? sheets->StorageSheet(fSheet) : nullptr;
}

ICutToolPtr TCutTask::GetCutTool() const
{
    const IListOfCutToolsPtr tools = GlobalCutTools();
    return tools ? tools->GetCutToolGUID(fCutTool) : nullptr;
}

IAllSeedsPtr TCutTask::GetSeeds() const
{
    return fElements->Seeds();
}

ICutMaterialPtr TCutTask::GetMaterial(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetMaterialCount())
        return nullptr;
    return fMaterials[std::size_t(aIndex)];
}

void TCutTask::SetName(const QString &aValue)
{
    fName = aValue;
    fElements->SetName(aValue);
}

void TCutTask::SetStorageSheet(const IStorageSheetPtr &aSheet)
{
    // Only the identifier is kept, so a later GetStorageSheet returns whatever the list holds
    // under it, not necessarily the object passed in here.
    fSheet = aSheet ? aSheet->GetSheetGUID() : QUuid();
}

void TCutTask::SetCutTool(const ICutToolPtr &aTool)
{
    fCutTool = aTool ? aTool->GetGUID() : QUuid();
}

void TCutTask::AddElement(const ICutElementPtr &aElement)
{
    if (!aElement)
        return;
    fElements->Add(aElement);
    // The count is widened first so the products stay in 64 bits: 4 veneered edges × 1,000,000,000
    // pieces gives 4,000,000,000, past the int range. The totals are taken now, so a later change
    // to the element's count or size is not reflected in them.
    const std::int64_t count = aElement->GetCount();
    fVeneerCount += aElement->GetVeneerCount() * count;
    fTotalElementsCount += count;
    fElementsArea += aElement->GetArea() * count;
    fVeneerLengthN += static_cast<long double>(aElement->GetLenghtOfVeneerN()) * count;
    fVeneerLengthB += static_cast<long double>(aElement->GetLenghtOfVeneerB()) * count;
}

void TCutTask::AddMaterial(const ICutMaterialPtr &aMaterial)
{
    if (aMaterial)
        fMaterials.push_back(aMaterial);
}

// ---- Building a task ------------------------------------------------------------------------------

void CopySeeds(const IAllSeedsPtr &aFrom, const IAllSeedsPtr &aTo)
{
    if (!aFrom || !aTo)
        return;
    // Each list of aFrom is copied into the list with the same index in aTo; the target's scheme
    // seeds are cleared first, then G and F are copied for each scheme seed index the source
    // holds.
    for (int k = 0; k < kSeedListCount; ++k) {
        const IListOfSeedsPtr from = aFrom->GetSeeds(k);
        const IListOfSeedsPtr to = aTo->GetSeeds(k);
        to->SetSolSeed(from->GetSolSeed());
        to->ClearAllSchemeSeeds();
        for (int j = 0; j < from->SchemeSeedsCount(); ++j) {
            const IDoubleSeedPtr source = from->SchemeSeed(j);
            const IDoubleSeedPtr target = to->SchemeSeed(j);
            target->SetG(source->GetG());
            target->SetF(source->GetF());
        }
    }
}

namespace {

void addElementsInDisplayOrder(TCutTask &aTask, const IListOfElementsPtr &aOrder)
{
    const IIntegerArrayPtr mapper = aOrder->Mapper();
    const int shown = mapper ? mapper->Length() : 0;
    // The mapper gives the list index shown at each position, and the loop stops at the shorter of
    // the list and the mapper; with no mapper, nothing is added.
    for (int position = 0; position < aOrder->Count() && position < shown; ++position) {
        const ICutElementPtr element = aOrder->GetElement(mapper->Get(position));
        if (element)
            aTask.AddElement(element);
    }
}

void addOffCuts(TCutTask &aTask, const IStorageSheetPtr &aSheet)
{
    const IListOfWastesPtr wastes = aSheet->ProductionWastes();
    if (!wastes)
        return;
    for (int i = 0; i < wastes->Count(); ++i) {
        const ICutWastePtr waste = wastes->GetWaste(i);
        // Off-cuts with a count below 1 are skipped; each one left becomes a board that is not the
        // sheet's own format.
        if (!waste || waste->GetCount() < 1)
            continue;
        aTask.AddMaterial(New<TCutMaterial>(waste->GetName(), waste->GetWidth(), waste->GetHeight(),
                                            waste->GetCount(), false));
    }
}

} // namespace

ICutTaskPtr BuildCutTask(const IListOfElementsPtr &aOrder, const IStorageSheetPtr &aSheet, bool aIgnoreSheetCount,
                         TOverPrecisionAction aAction, int aMachinePrecisionFromMM)
{
    IPtr<TCutTask> task = New<TCutTask>();
    if (aOrder)
        task->SetName(aOrder->GetName());
    task->SetMachinePrecisionFromMM(aMachinePrecisionFromMM);
    task->SetOverMachinePrecisionAction(aAction);
    task->SetStorageSheet(aSheet);
    if (!aSheet)
        return task;

    const ISheetSettingsPtr settings = aSheet->GetSettings();
    const ICutMaterialPtr material = aSheet->GetMaterial();
    const ICutToolPtr tool = aSheet->GetCutTool();
    // A reel takes vertical strips and a board width of kReelBoardWidth, since it has no length of
    // its own; the tool switched here is the sheet's own tool.
    const bool reel = settings && settings->GetItsReel();
    if (reel && tool)
        tool->SetCutStripeKind(cskVertical);
    const int boardWidth = reel ? kReelBoardWidth : (material ? material->GetWidth() : 0);
    task->SetCutTool(tool);

    if (aOrder)
        addElementsInDisplayOrder(*task, aOrder);

    // The count comes from stock only when the registry is used, the count is not ignored and the
    // sheet is not a reel; a stocked count of 0 adds no sheet board, leaving only off-cuts.
    int boardCount = kUncountedBoards;
    if (!aIgnoreSheetCount && settings && settings->GetUseSheetRegistry() && !reel)
        boardCount = material ? material->GetCount() : 0;
    if (boardCount > 0 && material)
        task->AddMaterial(New<TCutMaterial>(material->GetName(), boardWidth, material->GetHeight(), boardCount, true));

    if (settings && settings->GetUseWasteStorage())
        addOffCuts(*task, aSheet);

    // Seeds are copied after the elements are in, into the seed store of the task's element list.
    if (aOrder)
        CopySeeds(aOrder->Seeds(), task->GetSeeds());
    return task;
}

// ---- The current-task slot ------------------------------------------------------------------------

namespace {

ICutTaskPtr &currentTaskSlot()
{
    // A function-local static: Set replaces the held task and Clear drops the reference.
    static ICutTaskPtr slot;
    return slot;
}

} // namespace

ICutTaskPtr SetCurrentCutTask(const ICutTaskPtr &aTask)
{
    currentTaskSlot() = aTask;
    return aTask;
}

ICutTaskPtr GetCurrentCutTask()
{
    return currentTaskSlot();
}

void ClearCurrentCutTask()
{
    currentTaskSlot() = nullptr;
}

} // namespace kestrix
