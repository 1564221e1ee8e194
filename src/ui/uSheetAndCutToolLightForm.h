#pragma once
// The dialog in which a sheet of the library is created and changed: its board, the values of its saw,
// the pre-cuts of full sheets and of off-cuts, and the rule for keeping off-cuts. It refuses values
// that would leave the sheet unusable for the optimiser.

#include "model/Kestrix_TLB.h"
#include "ui/uEasyForm.h"

class QPushButton;

namespace kestrix {

class IValidateUI;
class TCutToolFrame;
class TPreCutValuesFrame;
class TSheetFrame;
class TWasteAutoFrame;

class TSheetAndCutToolLightForm : public TValidatingForm
{
    Q_OBJECT

public:
    explicit TSheetAndCutToolLightForm(QWidget *aParent = nullptr);

    // Fills every frame from aSheet.
    void SetStorageSheet(const IStorageSheetPtr &aSheet);
    // A new sheet with the material and the settings the frames show, on the shown sheet's cut tool
    // (whose values stay as they are: GetCutToolFrame's GetCutTool has the typed ones). Nothing of the
    // shown sheet changes.
    IStorageSheetPtr GetStorageSheet() const;
    // Writes what the frames show into aSheet: its material, its settings and its cut tool (made the
    // sheet's own first when it shares the first listed tool, see OwnCutTool).
    void WriteStorageSheet(IStorageSheet &aSheet) const;

    // Validate-on-exit of every frame.
    void SetDoValidateComponentsOnExit(bool aValue);
    bool GetDoValidateComponentsOnExit() const;

    TSheetFrame *const SheetFrame;
    TCutToolFrame *const CutToolFrame;
    TPreCutValuesFrame *const SheetPreCutFrame;
    TPreCutValuesFrame *const WastePreCutFrame;
    TWasteAutoFrame *const WasteAutoFrame;
    QPushButton *const OKButton;
    QPushButton *const CancelButton;

public Q_SLOTS:
    // Checks every field, then the sheet as a whole; closes with OK only when both pass.
    void OkButtonClick();
    void CancelButtonClick();

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    void buildLayout();
    void copySheetValues();
    ISheetSettingsPtr settingsFromFrames() const;
    void writeSettings(ISheetSettings &aSettings) const;
    bool checkSheet(IValidateUI &aUI) const;
    bool checkWorkArea(const IStorageSheet &aSheet, IValidateUI &aUI) const;

    IStorageSheetPtr fSheet;
    // The reel state of the shown sheet: the reel box of the sheet frame does not change it.
    bool fItsReel = false;
    // A copy into the pre-cut frames is under way; a change meanwhile asks for one more copy.
    bool fCopying = false;
    bool fCopyAgain = false;
};

// Shows the sheet dialog for aSheet, titled aCaption, over aOwner; on OK writes the values into aSheet
// and returns true. The caller saves the sheet's files. A null sheet is not edited.
bool EditStorageSheet(const IStorageSheetPtr &aSheet, const QString &aCaption, QWidget *aOwner);

} // namespace kestrix
