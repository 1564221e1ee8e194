#include "model/uSheetSettings.h"

namespace kestrix {

IInterfacePtr TSheetSettings::Clone() const
{
    IPtr<TSheetSettings> copy = New<TSheetSettings>();
    copy->fUseSheetRegistry = fUseSheetRegistry;
    copy->fSheetStructur = fSheetStructur;
    copy->fUseWasteStorage = fUseWasteStorage;
    copy->fItsReel = fItsReel;
    copy->fAddCurfWidthToSheetBase = fAddCurfWidthToSheetBase;
    copy->fAddCurfWidthToWasteBase = fAddCurfWidthToWasteBase;
    copy->fWasteStoragePrecent = fWasteStoragePrecent;
    copy->fSheetPreCutValues = fSheetPreCutValues;
    copy->fWastePreCutValues = fWastePreCutValues;
    copy->fStripBaseValue = fStripBaseValue;
    copy->fAutoWasteValues = fAutoWasteValues;
    return IInterfacePtr(static_cast<ISheetSettings *>(copy.get()));
}

} // namespace kestrix
