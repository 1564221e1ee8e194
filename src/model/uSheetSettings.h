#pragma once
// The cutting settings of one storage sheet: stock handling, grain, reel, the pre-cuts of boards and
// off-cuts, and the rules for keeping produced off-cuts. A plain record behind an interface: writes
// notify nobody, the sheet and its dialog read them when they need them.

#include "base/uMyClone.h"
#include "model/Kestrix_TLB.h"

namespace kestrix {

class TSheetSettings : public TSafeInterfacedObject, public virtual ISheetSettings, public virtual IMyClone
{
public:
    TSheetSettings() = default;

    bool GetUseSheetRegistry() const override { return fUseSheetRegistry; }
    bool GetSheetStructur() const override { return fSheetStructur; }
    bool GetUseWasteStorage() const override { return fUseWasteStorage; }
    double GetWasteStoragePrecent() const override { return fWasteStoragePrecent; }
    TSheetAutoWasteValues GetAutoWasteValues() const override { return fAutoWasteValues; }
    bool GetItsReel() const override { return fItsReel; }
    TPreCutValues GetSheetPreCutValues() const override { return fSheetPreCutValues; }
    int GetStripBaseValue() const override { return fStripBaseValue; }
    TPreCutValues GetWastePreCutValues() const override { return fWastePreCutValues; }
    bool GetAddCurfWidthToSheetBase() const override { return fAddCurfWidthToSheetBase; }
    bool GetAddCurfWidthToWasteBase() const override { return fAddCurfWidthToWasteBase; }

    void SetAddCurfWidthToWasteBase(bool aValue) override { fAddCurfWidthToWasteBase = aValue; }
    void SetAddCurfWidthToSheetBase(bool aValue) override { fAddCurfWidthToSheetBase = aValue; }
    void SetWastePreCutValues(const TPreCutValues &aValue) override { fWastePreCutValues = aValue; }
    void SetStripBaseValue(int aValue) override { fStripBaseValue = aValue; }
    void SetSheetPreCutValues(const TPreCutValues &aValue) override { fSheetPreCutValues = aValue; }
    void SetItsReel(bool aValue) override { fItsReel = aValue; }
    void SetAutoWasteValues(const TSheetAutoWasteValues &aValue) override { fAutoWasteValues = aValue; }
    void SetUseSheetRegistry(bool aValue) override { fUseSheetRegistry = aValue; }
    void SetSheetStructur(bool aValue) override { fSheetStructur = aValue; }
    void SetUseWasteStorage(bool aValue) override { fUseWasteStorage = aValue; }
    void SetWasteStoragePrecent(double aValue) override { fWasteStoragePrecent = aValue; }

    // A copy of every field.
    IInterfacePtr Clone() const override;

private:
    bool fUseSheetRegistry = false;
    bool fSheetStructur = false;
    bool fUseWasteStorage = false;
    bool fItsReel = false;
    bool fAddCurfWidthToSheetBase = true;
    bool fAddCurfWidthToWasteBase = true;
    double fWasteStoragePrecent = 0;
    // Zero records, not the records' own defaults (which stand for "no pre-cut" and the automat's
    // suggested values): a settings object starts empty and is filled by its creator.
    TPreCutValues fSheetPreCutValues{0, 0, 0, 0};
    TPreCutValues fWastePreCutValues{0, 0, 0, 0};
    int fStripBaseValue = 0;
    TSheetAutoWasteValues fAutoWasteValues{false, false, false, false, 0.0, 0, 0, 0};
};

} // namespace kestrix
