#pragma once
// The cut task: one order to be cut from one storage sheet with one cut tool, the boards that may be
// used, the machine precision and its rounding rule, and the seed store that makes a run repeatable.
// Built afresh for every run, handed to the optimiser, and kept by the solution as the record of what
// was cut.

#include "base/uAdditives.h"
#include "model/Kestrix_TLB.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrix {

class ICutTask : public virtual IInterface
{
public:
    virtual int GetElementCount() const = 0;
    virtual int GetMaterialCount() const = 0;
    // Σ of veneered edges × count and Σ of counts: an order may hold more than 32 bits count.
    virtual std::int64_t GetVeneerCount() const = 0;
    virtual std::int64_t GetTotalElementsCount() const = 0;
    virtual QString GetName() const = 0;
    virtual long double GetVeneerLengthN() const = 0;
    virtual long double GetVeneerLengthB() const = 0;
    virtual double GetElementsArea() const = 0;
    // Σ of each element's net area (the task's rounding rule and precision) × count, in list order.
    virtual double GetElementsAreaNetto() const = 0;
    // The listed storage sheet with the task's sheet identifier, or null.
    virtual IStorageSheetPtr GetStorageSheet() const = 0;
    // The listed cut tool with the task's tool identifier, or null.
    virtual ICutToolPtr GetCutTool() const = 0;
    // The seed store of the task's element list.
    virtual IAllSeedsPtr GetSeeds() const = 0;
    virtual IListOfElementsPtr GetElements() const = 0;
    virtual ICutMaterialPtr GetMaterial(int aIndex) const = 0;
    virtual TOverPrecisionAction GetOverMachinePrecisionAction() const = 0;
    virtual int GetMachinePrecisionFromMM() const = 0;
    virtual void SetMachinePrecisionFromMM(int aValue) = 0;
    virtual void SetOverMachinePrecisionAction(TOverPrecisionAction aValue) = 0;
    // Names the task and its element list.
    virtual void SetName(const QString &aValue) = 0;
    virtual void SetStorageSheet(const IStorageSheetPtr &aSheet) = 0;
    virtual void SetCutTool(const ICutToolPtr &aTool) = 0;
    // Adds an element (the object itself, not a copy) and adds it to the running totals.
    virtual void AddElement(const ICutElementPtr &aElement) = 0;
    virtual void AddMaterial(const ICutMaterialPtr &aMaterial) = 0;
};

using ICutTaskPtr = IPtr<ICutTask>;

class TCutTask : public TSafeInterfacedObject, public virtual ICutTask, public IAdditivesHost
{
public:
    TCutTask();
    ~TCutTask() override;

    int GetElementCount() const override;
    int GetMaterialCount() const override { return int(fMaterials.size()); }
    std::int64_t GetVeneerCount() const override { return fVeneerCount; }
    std::int64_t GetTotalElementsCount() const override { return fTotalElementsCount; }
    QString GetName() const override { return fName; }
    long double GetVeneerLengthN() const override { return fVeneerLengthN; }
    long double GetVeneerLengthB() const override { return fVeneerLengthB; }
    double GetElementsArea() const override { return fElementsArea; }
    double GetElementsAreaNetto() const override;
    IStorageSheetPtr GetStorageSheet() const override;
    ICutToolPtr GetCutTool() const override;
    IAllSeedsPtr GetSeeds() const override;
    IListOfElementsPtr GetElements() const override { return fElements; }
    // Null outside 0 .. material count - 1.
    ICutMaterialPtr GetMaterial(int aIndex) const override;
    TOverPrecisionAction GetOverMachinePrecisionAction() const override { return fOverMachinePrecisionAction; }
    int GetMachinePrecisionFromMM() const override { return fMachinePrecisionFromMM; }
    void SetMachinePrecisionFromMM(int aValue) override { fMachinePrecisionFromMM = aValue; }
    void SetOverMachinePrecisionAction(TOverPrecisionAction aValue) override { fOverMachinePrecisionAction = aValue; }
    void SetName(const QString &aValue) override;
    // A null sheet or tool clears the identifier.
    void SetStorageSheet(const IStorageSheetPtr &aSheet) override;
    void SetCutTool(const ICutToolPtr &aTool) override;
    void AddElement(const ICutElementPtr &aElement) override;
    void AddMaterial(const ICutMaterialPtr &aMaterial) override;

    QUuid GetSheetGUID() const { return fSheet; }
    QUuid GetCutToolGUID() const { return fCutTool; }
    TAdditiveOwner *AdditiveOwner() const override { return fAdditives.get(); }

private:
    QString fName;
    QUuid fSheet;
    QUuid fCutTool;
    IListOfElementsPtr fElements;
    std::vector<ICutMaterialPtr> fMaterials;
    std::int64_t fVeneerCount = 0;
    long double fVeneerLengthN = 0;
    long double fVeneerLengthB = 0;
    double fElementsArea = 0;
    std::int64_t fTotalElementsCount = 0;
    TOverPrecisionAction fOverMachinePrecisionAction = opaDoNothing;
    int fMachinePrecisionFromMM = 0;
    std::unique_ptr<TAdditiveOwner> fAdditives;
};

// The board width handed over for a reel: a reel has no length of its own.
inline constexpr int kReelBoardWidth = 2147483647;
// The board count when the stock is not counted.
inline constexpr int kUncountedBoards = 2147483647;

// Builds the task of cutting aOrder (in its display order) from aSheet: the sheet's boards (counted
// from stock when the sheet uses its registry and aIgnoreSheetCount is off), its off-cuts in stock when
// it uses them, the rounding rule and precision, and a copy of the order's seeds. For a reel the sheet's
// cut tool is switched to vertical strips; the caller restores it after the run.
ICutTaskPtr BuildCutTask(const IListOfElementsPtr &aOrder, const IStorageSheetPtr &aSheet, bool aIgnoreSheetCount,
                         TOverPrecisionAction aAction, int aMachinePrecisionFromMM);

// Copies the six seed lists of aFrom into aTo: the solution seed, then the scheme seed pairs in use
// (G, then F, as read from aFrom).
void CopySeeds(const IAllSeedsPtr &aFrom, const IAllSeedsPtr &aTo);

// The process-wide current-task slot: the task preparation publishes the task in it, the engine reads it.
// Set returns the task it was given.
ICutTaskPtr SetCurrentCutTask(const ICutTaskPtr &aTask);
ICutTaskPtr GetCurrentCutTask();
void ClearCurrentCutTask();

} // namespace kestrix
