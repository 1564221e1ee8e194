#pragma once
// The print and label options.

#include "settings/uSettingsTypes.h"

#include <QString>

namespace kestrix {

struct TPrintSettings
{
    bool PrintScheme = true;
    bool PrintSolutionValues = true;
    bool PrintElementsOnScheme = true;
    bool PrintVeneersInfoForElementTables = true;
    bool PrintWaste = true;
    bool PrintSchemeValues = true;
    bool PrintEticketsEleOnSheets = true;
    bool PrintEticketsEleOnOffCuts = true;
    bool PrintEticketsOnlyForOffCuts = true;
    bool TableColumnHeaderFontBold = true;
    bool PrintAllScheme = true;
    bool PrintSchemeForSheets = true;
    bool PrintSchemeForOffCuts = true;
    bool OptimalizeLastSheet = true;
    bool PrintSchemeInBlack = true;
    bool PrintWasteInScale = true;

    bool PrintTable = false;
    bool PrintElementsInList = false;
    bool PrintElementsOnOffCuts = false;
    bool PrintElementsOnSheets = false;
    bool PrintVeneersInfoForEleConnectTables = false;
    bool PrintOnlyProductionWaste = false;
    bool PrintOnlySchemeDimensions = false;
    bool PrintEtickets = false;
    bool TablePrintFrameInBands = false;
    bool TableReplaceEmptyNames = false;
    bool PrintFrame = false;
    bool DrawLineInBlack = false;
    // A table of each printed scheme's cuts, in the order the saw makes them, after the scheme's page.
    bool PrintCutSequence = false;

    int TableFontSize = 8;
    int TableColumnHeaderFontInc = 2;
    int SchemePrintMargin = 5;
    int SchemeOnSheet = 1;
    int SchemeCountOfCopies = 1;
    int TableCountOfCopies = 1;
    int PrintLineIndex = 0;
    int PrintVeneerLineIndex = 0;
    int ColorPrecentForIndex = 2;
    QString TableFontName;
    TPrinterOrientation SchemePrintOrientation = poLandscape;
    TPrinterOrientation TablePrintOrientation = poPortrait;
    TPrinterOrientation EticketsPrintOrientation = poPortrait;
    QString SchemePrintersName;
    QString TablePrintersName;
    QString EticketsPrintersName;

    // Run-time state of the printers, never stored.
    bool PrintersCountNotNull = false;
    int SchemeIndexTable = -1;
    int SchemePrintersIndex = -1;
    int TablePrintersIndex = -1;
    int EticketsPrintersIndex = -1;
};

// The three kinds of printout, each with its own printer and driver settings.
enum TKindOfMyPrinters : std::uint8_t { kmpScheme, kmpTable, kmpEtickiets };
inline constexpr int kKindOfMyPrintersCount = 3;

// Our own driver record of the printer chosen for one kind of printout. The paper is a Windows paper
// code (9 is A4) so that the numbers mean what they always meant; a code without a standard size takes
// its size from PaperLength and PaperWidth (tenths of a millimetre, the length along the portrait height;
// 0 when not given).
struct TPrinterDriverSettings
{
    QString PrinterName;
    int PaperSize = 9;
    int PaperLength = 0;
    int PaperWidth = 0;
    TPrinterOrientation Orientation = poPortrait;
    int Copies = 1;
    bool Color = true;

    friend bool operator==(const TPrinterDriverSettings &, const TPrinterDriverSettings &) = default;
};

// Labels: paper and margins in millimetres.
struct TEticketsSettings
{
    double PapierLength = 297.0;
    double PapierWidth = 210.0;
    double LeftMargin = 10;
    double TopMargin = 10;
    double RightMargin = 10;
    double BottomMargin = 10;
    double HeightRow = 30;
    int ColumnCount = 3;
    int ColumnSpace = 0;
    int LeftVeneerPosMulti = 3;
    int TopVeneerPosMulti = 2;
    int EtiMaxFontSize = 36;
    int EtiMinFontSize = 6;
    int VeneerDescriptFontSize = 6;

    bool PrintBarCode = false;
    bool SortSchemesEtick = false;
    bool EtiShowFrame = false;
    bool OneEtickOnEndOfJob = false;
    bool ReplacePapierDimensions = false;
    bool ShowVeneers = false;
    bool ElePrintElementDimNetto = false;

    bool ElePrintElementName = true;
    bool ElePrintElementDimension = true;
    bool ElePrintElementIndex = true;
    bool ElePrintSetName = true;
    bool ElePrintSheetName = true;
    bool EleDimPrintUnit = true;
    bool ElePrintEleNameCaption = true;
    bool ElePrintEleDimCaption = true;
    bool ElePrintSetNameCaption = true;
    bool ElePrintSheetNameCaption = true;
    bool SchPrintTopLine = true;
    bool SchPrintBottomLine = true;
    bool SchPrintSchemeName = true;
    bool SchPrintSchemeDimension = true;
    bool SchPrintSheetName = true;
    bool SchPrintSetName = true;
    bool SchPrintSchemeNameCaption = true;
    bool SchPrintSchemeDimCaption = true;
    bool SchPrintSetNameCaption = true;
    bool SchPrintSheetNameCaption = true;

    QString ElePrintEleNameText;
    QString ElePrintEleDimText;
    QString ElePrintEleDimNettoText;
    QString ElePrintSetNameText;
    QString ElePrintSheetNameText;
    QString ElePrintElementIndexText;
    QString ElePrintOnSchemeIndexText;
    QString SchPrintSchemeNameText;
    QString SchPrintSchemeNrText;
    QString SchPrintSchemeDimText;
    QString SchPrintSetNameText;
    QString SchPrintSheetNameText;

    friend bool operator==(const TEticketsSettings &, const TEticketsSettings &) = default;
};

} // namespace kestrix
