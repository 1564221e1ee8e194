/*
 * Edits a storage sheet's material, settings and cut tool in one dialog. SetStorageSheet fills the
 * five frames from a sheet, and copySheetValues keeps both pre-cut frames fed with the typed board
 * size and kerf. OkButtonClick validates the frames, then checkSheet runs cross-field checks on a
 * sheet built by GetStorageSheet. WriteStorageSheet writes the frames back into the given sheet,
 * and EditStorageSheet runs these steps in that order.
 */
#include "ui/uSheetAndCutToolLightForm.h"

#include "base/uMyClone.h"
#include "base/uResourceStrings.h"
#include "model/uCutItem.h"
#include "model/uSheetSettings.h"
#include "model/uStorageSheet.h"
#include "ui/uCutToolFrame.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uPreCutValuesFrame.h"
#include "ui/uSheetFrame.h"
#include "ui/uValidate.h"
#include "ui/uWasteAutoFrame.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

TSheetAndCutToolLightForm::TSheetAndCutToolLightForm(QWidget *aParent)
    : TValidatingForm(aParent),
      // Made in the order their fields are checked.
      SheetFrame(new TSheetFrame(this)),
      CutToolFrame(new TCutToolFrame(this)),
      SheetPreCutFrame(new TPreCutValuesFrame(pcvtSheet, this)),
      WastePreCutFrame(new TPreCutValuesFrame(pcvtOffCuts, this)),
      WasteAutoFrame(new TWasteAutoFrame(this)),
      OKButton(new QPushButton(ResString(TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this))
{
    setObjectName(QStringLiteral("SheetAndCutToolLightForm"));
    setWindowTitle(ResString(TResString::SheetPropertiesCaption));
    SheetFrame->setObjectName(QStringLiteral("SheetFrame"));
    CutToolFrame->setObjectName(QStringLiteral("CutToolFrame"));
    SheetPreCutFrame->setObjectName(QStringLiteral("SheetPreCutFrame"));
    WastePreCutFrame->setObjectName(QStringLiteral("WastePreCutFrame"));
    WasteAutoFrame->setObjectName(QStringLiteral("WasteAutoFrame"));
    // The sheet's saw has no name of its own here.
    CutToolFrame->SetShowName(false);
    CutToolFrame->SetCaption(ResString(TResString::CutToolGroup));
    buildLayout();

    // Both signals feed the pre-cut frames, so a typed length, width or kerf reaches them at once.
    connect(SheetFrame, &TSheetFrame::SheetChanged, this, &TSheetAndCutToolLightForm::copySheetValues);
    connect(CutToolFrame, &TCutToolFrame::CutToolChanged, this, &TSheetAndCutToolLightForm::copySheetValues);
    connect(OKButton, &QPushButton::clicked, this, &TSheetAndCutToolLightForm::OkButtonClick);
}

void TSheetAndCutToolLightForm::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *frames = new QGridLayout;
    frames->addWidget(SheetFrame, 0, 0);
    // The cut tool frame spans rows 1 and 2 of the left column, beside the two lower frames of the
    // right column; both columns stretch equally.
    frames->addWidget(CutToolFrame, 1, 0, 2, 1);
    frames->addWidget(SheetPreCutFrame, 0, 1);
    frames->addWidget(WastePreCutFrame, 1, 1);
    frames->addWidget(WasteAutoFrame, 2, 1);
    frames->setColumnStretch(0, 1);
    frames->setColumnStretch(1, 1);
    layout->addLayout(frames);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
}

void TSheetAndCutToolLightForm::SetStorageSheet(const IStorageSheetPtr &aSheet)
{
    fSheet = aSheet;
    const ICutMaterialPtr material = aSheet ? aSheet->GetMaterial() : nullptr;
    const ISheetSettingsPtr settings = aSheet ? aSheet->GetSettings() : nullptr;
    const ICutToolPtr tool = aSheet ? aSheet->GetCutTool() : nullptr;
    // A sheet without settings counts as not a reel.
    fItsReel = settings && settings->GetItsReel();

    // The reel flag goes to the cut tool frame before its tool does.
    CutToolFrame->SetItsReel(fItsReel);
    CutToolFrame->SetCutTool(tool);
    SheetFrame->SetSheet(material, settings);
    // Without settings, the pre-cut frames get default values with kerf adding turned on.
    SheetPreCutFrame->SetPreCutValues(settings ? settings->GetSheetPreCutValues() : TPreCutValues(),
                                      !settings || settings->GetAddCurfWidthToSheetBase());
    WastePreCutFrame->SetPreCutValues(settings ? settings->GetWastePreCutValues() : TPreCutValues(),
                                      !settings || settings->GetAddCurfWidthToWasteBase());
    // Runs the copy even when filling the frames emitted no change signal, and before the
    // auto-waste values are set.
    copySheetValues();
    WasteAutoFrame->SetAutoWasteValues(settings ? settings->GetAutoWasteValues() : TSheetAutoWasteValues());
}

// The pre-cut frames measure against the board as typed and the kerf as typed. A change that comes
// while a copy is under way (a frame reacting to the copy) is copied once the running copy is done,
// so that both frames always end with the latest values.
void TSheetAndCutToolLightForm::copySheetValues()
{
    if (fCopying) {
        fCopyAgain = true;
        return;
    }
    fCopying = true;
    // The loop ends only after a pass during which no new change came in.
    do {
        fCopyAgain = false;
        const std::int32_t length = SheetFrame->TypedSheetLength();
        const std::int32_t width = SheetFrame->TypedSheetWidth();
        const std::int32_t kerf = CutToolFrame->TypedCurfWidth();
        SheetPreCutFrame->SetSheetValues(length, width, kerf, fItsReel);
        WastePreCutFrame->SetSheetValues(length, width, kerf, fItsReel);
    } while (fCopyAgain);
    fCopying = false;
}

void TSheetAndCutToolLightForm::writeSettings(ISheetSettings &aSettings) const
{
    // Writes settings only; the cut tool frame writes nothing here.
    SheetFrame->WriteSettings(aSettings);
    aSettings.SetSheetPreCutValues(SheetPreCutFrame->GetPreCutValues());
    aSettings.SetAddCurfWidthToSheetBase(SheetPreCutFrame->GetAddCurf());
    aSettings.SetWastePreCutValues(WastePreCutFrame->GetPreCutValues());
    aSettings.SetAddCurfWidthToWasteBase(WastePreCutFrame->GetAddCurf());
    aSettings.SetAutoWasteValues(WasteAutoFrame->GetAutoWasteValues());
}

ISheetSettingsPtr TSheetAndCutToolLightForm::settingsFromFrames() const
{
    // A copy of the shown settings keeps what the dialog does not show (the strip base value).
    const ISheetSettingsPtr shown = fSheet ? fSheet->GetSettings() : nullptr;
    // Without a loaded sheet or its settings, fresh default settings are filled instead.
    ISheetSettingsPtr settings = shown ? CloneAs<ISheetSettings>(shown) : ISheetSettingsPtr(New<TSheetSettings>());
    writeSettings(*settings);
    return settings;
}

IStorageSheetPtr TSheetAndCutToolLightForm::GetStorageSheet() const
{
    // A new sheet object is built on each call; its visibility comes from the loaded sheet, or
    // true without one.
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, fSheet ? fSheet->GetVisible() : true);
    sheet->SetMaterial(SheetFrame->GetMaterial());
    sheet->SetSettings(settingsFromFrames());
    // The loaded sheet's cut tool object is attached as it is; the checks read the typed cut tool
    // values from CutToolFrame instead.
    if (const ICutToolPtr tool = fSheet ? fSheet->GetCutTool() : nullptr)
        sheet->SetCutTool(tool);
    return IStorageSheetPtr(sheet.get());
}

void TSheetAndCutToolLightForm::WriteStorageSheet(IStorageSheet &aSheet) const
{
    // Existing material and settings objects are written in place, so anything holding them sees
    // the change; only missing ones are replaced with new objects.
    if (const ICutMaterialPtr material = aSheet.GetMaterial())
        SheetFrame->WriteMaterial(*material);
    else
        aSheet.SetMaterial(SheetFrame->GetMaterial());
    if (const ISheetSettingsPtr settings = aSheet.GetSettings())
        writeSettings(*settings);
    else
        aSheet.SetSettings(settingsFromFrames());
    // The cut tool is written only when OwnCutTool gives one for this sheet.
    if (const ICutToolPtr tool = OwnCutTool(aSheet))
        CutToolFrame->WriteCutTool(*tool);
}

void TSheetAndCutToolLightForm::SetDoValidateComponentsOnExit(bool aValue)
{
    SheetFrame->SetDoValidateComponentsOnExit(aValue);
    CutToolFrame->SetDoValidateComponentsOnExit(aValue);
    SheetPreCutFrame->SetDoValidateComponentsOnExit(aValue);
    WastePreCutFrame->SetDoValidateComponentsOnExit(aValue);
    WasteAutoFrame->SetDoValidateComponentsOnExit(aValue);
}

bool TSheetAndCutToolLightForm::GetDoValidateComponentsOnExit() const
{
    return SheetFrame->GetDoValidateComponentsOnExit() && CutToolFrame->GetDoValidateComponentsOnExit()
           && SheetPreCutFrame->GetDoValidateComponentsOnExit() && WastePreCutFrame->GetDoValidateComponentsOnExit();
}

void TSheetAndCutToolLightForm::showEvent(QShowEvent *aEvent)
{
    TValidatingForm::showEvent(aEvent);
    // Checks on leaving a field stay off while the user types, so no balloon appears mid-edit.
    SetDoValidateComponentsOnExit(false);
    SheetFrame->SheetNameEdit->setFocus(Qt::OtherFocusReason);
    SheetFrame->SheetNameEdit->selectAll();
}

void TSheetAndCutToolLightForm::OkButtonClick()
{
    // Turned on so that IsFormDataValid checks every frame. After a failed check it stays on, so
    // later field exits are checked too.
    SetDoValidateComponentsOnExit(true);
    if (!IsFormDataValid())
        return;
    // The cross-field checks run only after each frame's own fields have passed.
    TBalloonValidateUI ui(true);
    if (!checkSheet(ui))
        return;
    // Turned off again before the dialog closes.
    SetDoValidateComponentsOnExit(false);
    accept();
}

void TSheetAndCutToolLightForm::CancelButtonClick()
{
    reject();
}

// The board less its pre-cuts (as the sheet will take them, with the kerf where it is added) must
// leave at least the smallest piece along each side; a reel has no length to run out of.
bool TSheetAndCutToolLightForm::checkWorkArea(const IStorageSheet &aSheet, IValidateUI &aUI) const
{
    const ICutMaterialPtr material = aSheet.GetMaterial();
    const ISheetSettingsPtr settings = aSheet.GetSettings();
    const TPreCutValues preCuts = settings->GetSheetPreCutValues();
    const bool addCurf = settings->GetAddCurfWidthToSheetBase();
    const std::int32_t kerf = CutToolFrame->TypedCurfWidth();
    const auto cut = [&](int aPreCut) { return EffectivePreCut(aPreCut, addCurf, kerf); };
    QWidget *preview = SheetPreCutFrame->PaintBox;
    const QString title = ResString(TResString::IncorrectWorkArea);
    const QString text = ResString(TResString::WorkAreaNotAboveZero);
    // The material's width is the length from which the left and right pre-cuts are taken; the
    // 64-bit arithmetic keeps large pre-cuts from overflowing.
    const std::int64_t length = std::int64_t(material->GetWidth()) - cut(preCuts.LeftWidth) - cut(preCuts.RightWidth);
    if (!fItsReel && length < kMinimumItemDimension) {
        // Each balloon points into the pre-cut preview at mid-height: the length message a third
        // of the way across, the width message three quarters across.
        aUI.ShowMessageAt(preview, QPoint(preview->width() / 3, preview->height() / 2), title, text);
        return false;
    }
    const std::int64_t width = std::int64_t(material->GetHeight()) - cut(preCuts.TopWidth) - cut(preCuts.BottomWidth);
    if (width < kMinimumItemDimension) {
        aUI.ShowMessageAt(preview, QPoint(preview->width() * 3 / 4, preview->height() / 2), title, text);
        return false;
    }
    return true;
}

bool TSheetAndCutToolLightForm::checkSheet(IValidateUI &aUI) const
{
    // The checks read the sheet as the frames now stand, not the loaded sheet.
    const IStorageSheetPtr sheet = GetStorageSheet();
    if (!checkWorkArea(*sheet, aUI))
        return false;
    const ICutMaterialPtr material = sheet->GetMaterial();
    // Example: a 2800 x 2070 board gives 2070. A minimum cut width of 2100 is refused, and so is a
    // maximum cut distance of 2000, while a distance of 0 skips that check.
    const std::int32_t shorter = std::min(material->GetWidth(), material->GetHeight());
    const QString title = ResString(TResString::IncorrectValue);
    if (CutToolFrame->TypedMinCutWidth() > shorter) {
        aUI.ShowMessage(CutToolFrame->MinCutSpinEdit, title, ResString(TResString::MinCutWidthTooBig));
        return false;
    }
    const std::int32_t longest = CutToolFrame->TypedMaxDistanceOfCut();
    if (longest > 0 && longest < shorter) {
        aUI.ShowMessage(CutToolFrame->MaxDistanceSpinEdit, title, ResString(TResString::MaxDistanceBelowSheet));
        return false;
    }
    const TSheetAutoWasteValues rule = sheet->GetSettings()->GetAutoWasteValues();
    // The auto-waste area is checked only when the automat is on.
    if (rule.UseWasteAutomat && rule.SufWasteArea > material->GetArea()) {
        aUI.ShowMessage(WasteAutoFrame->AreaSpinEdit, title, ResString(TResString::AutoWasteAreaTooBig));
        return false;
    }
    return true;
}

bool EditStorageSheet(const IStorageSheetPtr &aSheet, const QString &aCaption, QWidget *aOwner)
{
    // A null sheet returns false without showing the dialog.
    if (!aSheet)
        return false;
    TSheetAndCutToolLightForm form(aOwner);
    form.setWindowTitle(aCaption);
    form.SetStorageSheet(aSheet);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The sheet is changed only after OK, and in place.
    form.WriteStorageSheet(*aSheet);
    return true;
}

} // namespace kestrix
