#pragma once
// What a printout of a solution holds, on which printers, and how labels are laid out.

#include "settings/uDrawingSchemeSettings.h"
#include "settings/uPrintSettingsTypes.h"
#include "settings/uSettingsIO.h"
#include "settings/uTSettingsUnit.h"

#include <array>

namespace kestrix {

// What the machine offers to print on. The core knows no printers: the program fills this in.
struct TPrinterEnvironment
{
    int PrinterCount = 0;
    QString DefaultPrinterName;
};

class TSolutionPrintSettings : public TSettings, public virtual ISettingsObserver
{
public:
    explicit TSolutionPrintSettings(const TPrinterEnvironment &aPrinters = {});
    ~TSolutionPrintSettings() override;

    // Reads or writes "PrintSettings" and "EtickietsSettings". The keys "DrawLineInBlack", "PrintLineIndex",
    // "PrintVeneerLineIndex", "ColorPrecentForIndex" and "PrintWasteInScale" belong to the printout's
    // drawing settings (draw-in-black, line width index, veneer line width index, index lightness, scale
    // drawing): reading puts them there, writing takes them from there.
    void Exchange(TSettingsIO &aIO);

    // The printout's drawing settings report their changes here; they pass on to our observers.
    void SettingsChanged() override { Changed(); }

    // The drawing settings of the printout.
    IDrawingSchemeSettingsPtr GetPrintDrawingSettings() const { return fPrintCutSchemeSettings; }

    // The record's fields that belong to the printout's drawing settings are those settings' values;
    // setting the record sets them there.
    TPrintSettings GetPrintSettings() const;
    void SetPrintSettings(const TPrintSettings &aValue);

    // Our driver record of each kind's printer: sections "SchemePrinterDriver", "TablePrinterDriver" and
    // "EtickietsPrinterDriver". Setting one tells the observers only when it differs.
    TPrinterDriverSettings GetPrinterDriver(TKindOfMyPrinters aKind) const;
    void SetPrinterDriver(TKindOfMyPrinters aKind, const TPrinterDriverSettings &aValue);

    KESTRIX_SETTING(bool, OptimalizeLastSheet);
    KESTRIX_SETTING(TEticketsSettings, EticketsSettings);

private:
    void exchangePrint(TSettingsIO &aIO);
    void exchangeLabels(TSettingsIO &aIO);
    void exchangePrinterDrivers(TSettingsIO &aIO);

    void putIntoDrawingSettings(const TPrintSettings &aValue);

    TPrinterEnvironment fPrinters;
    TPrintDrawingSchemeSettingsPtr fPrintCutSchemeSettings;
    TPrintSettings fPrintSettings;
    std::array<TPrinterDriverSettings, kKindOfMyPrintersCount> fPrinterDrivers;
};

using ISolutionPrintSettings = TSolutionPrintSettings;
using ISolutionPrintSettingsPtr = IPtr<TSolutionPrintSettings>;

} // namespace kestrix
