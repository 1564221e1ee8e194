#pragma once
// A storage sheet: one entry of the sheet library. It holds the board format (its material), the
// cutting settings, the identifier of the cut tool it is cut with, its orders (element sets) and its
// stock of off-cuts, and it judges elements and off-cuts against all of that.

#include "base/uMyClone.h"
#include "model/Kestrix_TLB.h"

#include <cstdint>
#include <functional>

namespace kestrix {

// The largest off-cut side a sheet accepts.
inline constexpr int kMaximumWasteDimension = 10000000;
// The board width of a reel: a reel has no length of its own.
inline constexpr int kReelWidth = 2147483647;

// What the saw and the engine demand of one axis: the tool's minimum cut-off width and kerf, and the
// engine's pre-cut rules (exact trimming of the last edge, dropping a redundant trim cut).
struct TAxisFitRules
{
    std::int64_t MinCut = 0;
    std::int64_t Kerf = 0;
    bool ExactLastBase = false;
    bool ReduceRedundBaseCut = false;
};

// The verdict on one dimension along one axis. Cause is ciesOK when the dimension fits; Maximum is then
// the full work length, otherwise the largest dimension the rule that failed would allow.
struct TAxisFit
{
    TCutItemErrorStatus Cause = ciesOK;
    bool Bad = false;
    std::int64_t Maximum = 0;
    friend bool operator==(const TAxisFit &, const TAxisFit &) = default;
};

// The length a dimension takes when it leaves a strip to be cut off: the dimension, a kerf and the
// minimum cut-off width (only the dimension when the tool has no minimum).
std::int64_t NeededLength(std::int64_t aDimension, const TAxisFitRules &aRules);

// Fits a dimension into a full work length aFull (both pre-cuts off) and a one-sided work length
// aOneSided (only the first pre-cut off; aOneSided >= aFull). Without exact trimming of the last edge
// the far pre-cut is made only when needed, so the one-sided length decides what is left to cut off.
// Computed in 64 bits: reels are 2147483647 wide and dimension + minimum + kerf must not wrap.
TAxisFit FitAxis(std::int64_t aDimension, std::int64_t aFull, std::int64_t aOneSided, const TAxisFitRules &aRules);

// A full work length admits a dimension when it equals it or leaves a strip that can be cut off.
bool AxisAdmits(std::int64_t aFull, std::int64_t aDimension, const TAxisFitRules &aRules);

class TStorageSheet : public TObserved, public virtual IStorageSheet, public virtual IMyClone
{
public:
    // Reads a sheet's orders and off-cuts from its folder into it. The sheet is passed in so that the
    // loader never needs to keep a counted reference to it (that would keep the sheet alive forever).
    using TSetsLoader = std::function<void(TStorageSheet &aSheet)>;

    // A sheet of the default format with the first listed cut tool. A new sheet (aItsNewSheet) counts
    // as loaded; one read from the library loads its orders and off-cuts on first use.
    TStorageSheet(bool aItsNewSheet, bool aVisible);
    ~TStorageSheet() override;

    QUuid GetSheetGUID() const override { return fSheetGUID; }
    ICutMaterialPtr GetMaterial() const override { return fMaterial; }
    ISheetSettingsPtr GetSettings() const override { return fSettings; }
    // The listed tool with the sheet's tool identifier, or null.
    ICutToolPtr GetCutTool() const override;
    IListOfWastesPtr ProductionWastes() override;
    IListOfElementSetsPtr ElementSets() override;
    QString GetFolder() const override { return fFolder; }
    bool GetVisible() const override { return fVisible; }
    bool IsModified() const override;
    TMaterialSize GetWorkArea() const override;
    void SetFolder(const QString &aValue) override { fFolder = aValue; }
    void SetSheetGUID(const QUuid &aValue) override { fSheetGUID = aValue; }
    void SetMaterial(const ICutMaterialPtr &aValue) override;
    void SetSettings(const ISheetSettingsPtr &aValue) override { fSettings = aValue; }
    void SetCutTool(const ICutToolPtr &aValue) override;
    void SetVisible(bool aValue) override { fVisible = aValue; }
    int ElementSetCount() const override;
    void SetCountOfSetsOnlyBeforReadFromaDisk(int aCount) override;
    void AddWaste(const ICutWastePtr &aWaste) override;
    void RemoveWaste(const ICutWastePtr &aWaste) override;
    bool IsWasteWorthKeeping(ICutWaste *aWaste) const override;
    TCutItemErrorStatusSet CheckDimensions(int aWidth, int aHeight, bool aStructure, bool aUseTool,
                                           TDimensionCheck &aCheck) const override;
    TCutItemErrorStatusSet TestElement(ICutElement *aElement) const override;
    TCutItemErrorStatusSet TestElement(ICutElement *aElement, bool &aWidthWrong, bool &aHeightWrong) const override;
    TCutItemErrorStatusSet TestElement(ICutElement *aElement, TDimensionCheck &aCheck) const override;
    TCutItemErrorStatusSet TestWaste(ICutWaste *aWaste) const override;
    TCutItemErrorStatusSet TestWaste(ICutWaste *aWaste, bool &aWidthWrong, bool &aHeightWrong) const override;
    TCutItemErrorStatusSet TestWaste(ICutWaste *aWaste, TDimensionCheck &aCheck) const override;

    // A copy with a clone of the material, of the settings and of the cut tool (listed as a new tool
    // named after the material), a new identifier, no folder, no orders and no off-cuts.
    IInterfacePtr Clone() const override;

    void Changed() override { TObserved::Changed(static_cast<IStorageSheet *>(this)); }
    using TObserved::Changed;

    // The storage layer sets the loader of a sheet it read from the library; without one, the first use
    // of the orders or off-cuts only marks them as read.
    void SetSetsLoader(TSetsLoader aLoader) { fSetsLoader = std::move(aLoader); }
    bool GetSetsReadFromDisk() const { return fSetsReadFromDisk; }

private:
    struct TWorkLengths
    {
        std::int64_t FullWidth = 0;
        std::int64_t FullHeight = 0;
        std::int64_t OneSidedWidth = 0;
        std::int64_t OneSidedHeight = 0;
    };

    void loadSetsOnFirstUse();
    void materialChanged();
    void cutToolChanged();
    void elementSetsChanged();

    ISheetSettingsPtr settingsOrDefault() const;
    std::int64_t kerf() const;
    TWorkLengths workLengths() const;
    TCutItemErrorStatusSet checkWithoutTool(int aWidth, int aHeight, TDimensionCheck &aCheck) const;
    TCutItemErrorStatusSet checkWithTool(int aWidth, int aHeight, bool aStructure, TDimensionCheck &aCheck) const;
    TCutItemErrorStatusSet fitKeepingOrientation(int aWidth, int aHeight, const TWorkLengths &aLengths,
                                                 const TAxisFitRules &aRules, TDimensionCheck &aCheck) const;
    TCutItemErrorStatusSet fitTurning(int aWidth, int aHeight, const TWorkLengths &aLengths,
                                      const TAxisFitRules &aRules, TDimensionCheck &aCheck) const;

    bool fSetsReadFromDisk;
    std::int32_t fElementSetsCount = 0;
    ICutMaterialPtr fMaterial;
    ISheetSettingsPtr fSettings;
    QUuid fCutToolGUID;
    // The tool the sheet is registered with. Held so that the sheet can always unregister, even when
    // the tool has since left the process-wide list (an observer left behind would dangle).
    ICutToolPtr fObservedTool;
    IListOfElementSetsPtr fElementSets;
    IListOfWastesPtr fProductionWastes;
    QUuid fSheetGUID;
    QString fFolder;
    bool fVisible;
    TSetsLoader fSetsLoader;

    // One observer per source, so that each kind of change gets its own kind of notification. They
    // point back at the sheet without counting it and are unregistered by the sheet's destructor.
    IObserverPtr fMaterialObserver;
    IObserverPtr fToolObserver;
    IObserverPtr fSetsObserver;
};

// A new sheet made from the settings' values for new sheets, on a tool of its own (see OwnCutTool): what
// the user starts from when adding a sheet to the library.
IStorageSheetPtr NewStorageSheet();

// The sheet's tool, made its own first when it is the first listed tool, the one every new sheet
// starts on and so shares with all of them: the sheet then gets a listed copy, named after the tool and
// the material, so that editing its saw changes no other sheet. A sheet without a tool gets such a copy
// too. Null only when no tool is listed at all.
ICutToolPtr OwnCutTool(IStorageSheet &aSheet);

} // namespace kestrix
