#include "settings/uSolutionPrintSettings.h"

namespace kestrix {

TSolutionPrintSettings::TSolutionPrintSettings(const TPrinterEnvironment &aPrinters)
    : fPrinters(aPrinters)
    , fPrintCutSchemeSettings(New<TPrintDrawingSchemeSettings>())
{
    TIniFile empty;
    TSettingsIO io(empty, TSettingsIO::Reading, QString(), QString());
    Exchange(io);
    fPrintCutSchemeSettings->AddObserver(this);
}

TSolutionPrintSettings::~TSolutionPrintSettings()
{
    fPrintCutSchemeSettings->RemoveObserver(this);
}

TPrintSettings TSolutionPrintSettings::GetPrintSettings() const
{
    TPrintSettings value = fPrintSettings;
    const IDrawingSchemeSettings &drawing = *fPrintCutSchemeSettings;
    value.DrawLineInBlack = drawing.GetDrawLineInBlack();
    value.PrintLineIndex = drawing.GetLineWidthIndex();
    value.PrintVeneerLineIndex = drawing.GetVeneerLineWidthIndex();
    value.ColorPrecentForIndex = drawing.GetColorForIndex();
    value.PrintWasteInScale = drawing.GetScaleDrawing();
    return value;
}

void TSolutionPrintSettings::SetPrintSettings(const TPrintSettings &aValue)
{
    fPrintSettings = aValue;
    putIntoDrawingSettings(aValue);
}

void TSolutionPrintSettings::putIntoDrawingSettings(const TPrintSettings &aValue)
{
    IDrawingSchemeSettings &drawing = *fPrintCutSchemeSettings;
    drawing.BeginUpdate();
    drawing.SetDrawLineInBlack(aValue.DrawLineInBlack);
    drawing.SetLineWidthIndex(aValue.PrintLineIndex);
    drawing.SetVeneerLineWidthIndex(aValue.PrintVeneerLineIndex);
    drawing.SetColorForIndex(aValue.ColorPrecentForIndex);
    drawing.SetScaleDrawing(aValue.PrintWasteInScale);
    drawing.EndUpdate();
}

void TSolutionPrintSettings::Exchange(TSettingsIO &io)
{
    exchangePrint(io);
    exchangeLabels(io);
    exchangePrinterDrivers(io);
}

TPrinterDriverSettings TSolutionPrintSettings::GetPrinterDriver(TKindOfMyPrinters aKind) const
{
    return fPrinterDrivers.at(aKind);
}

void TSolutionPrintSettings::SetPrinterDriver(TKindOfMyPrinters aKind, const TPrinterDriverSettings &aValue)
{
    TPrinterDriverSettings &driver = fPrinterDrivers.at(aKind);
    if (driver == aValue)
        return;
    driver = aValue;
    Changed();
}

void TSolutionPrintSettings::exchangePrinterDrivers(TSettingsIO &io)
{
    const std::pair<const char16_t *, TPrinterOrientation> sections[] = {
        {u"SchemePrinterDriver", poLandscape},
        {u"TablePrinterDriver", poPortrait},
        {u"EtickietsPrinterDriver", poPortrait},
    };
    for (int kind = 0; kind < kKindOfMyPrintersCount; ++kind) {
        const QString section = QString::fromUtf16(sections[kind].first);
        const TPrinterOrientation orientation = sections[kind].second;
        TPrinterDriverSettings &d = fPrinterDrivers.at(std::size_t(kind));
        io.String(section, u"PrinterName"_qs, d.PrinterName, QString());
        io.Integer(section, u"PaperSize"_qs, d.PaperSize, 9);
        io.Integer(section, u"PaperLength"_qs, d.PaperLength, 0);
        io.Integer(section, u"PaperWidth"_qs, d.PaperWidth, 0);
        io.Enumeration(section, u"Orientation"_qs, d.Orientation, kOrientationNames, orientation,
                       QString::fromLatin1(kOrientationNames.at(orientation)));
        io.Integer(section, u"Copies"_qs, d.Copies, 1);
        io.Boolean(section, u"Color"_qs, d.Color, true);
        io.EndSection(section);
    }
}

void TSolutionPrintSettings::exchangePrint(TSettingsIO &io)
{
    const QString section(u"PrintSettings"_qs);
    TPrintSettings &p = fPrintSettings;
    if (!io.IsReading())
        p = GetPrintSettings();
    const std::pair<const char16_t *, bool *> onByDefault[] = {
        {u"PrintScheme", &p.PrintScheme},
        {u"PrintSolutionValues", &p.PrintSolutionValues},
        {u"PrintElementsOnScheme", &p.PrintElementsOnScheme},
        {u"PrintVeneersInfoForElementTables", &p.PrintVeneersInfoForElementTables},
        {u"PrintWaste", &p.PrintWaste},
        {u"PrintSchemeValues", &p.PrintSchemeValues},
        {u"PrintEticketsForSheets", &p.PrintEticketsEleOnSheets},
        {u"PrintEticketsForOffCuts", &p.PrintEticketsEleOnOffCuts},
        {u"PrintEticketsForOffCutsOnly", &p.PrintEticketsOnlyForOffCuts},
        {u"TableColumnHeaderFontBold", &p.TableColumnHeaderFontBold},
        {u"PrintAllScheme", &p.PrintAllScheme},
        {u"PrintSchemeForSheets", &p.PrintSchemeForSheets},
        {u"PrintSchemeForOffCuts", &p.PrintSchemeForOffCuts},
        {u"OptimalizeLastSheet", &p.OptimalizeLastSheet},
        {u"PrintSchemeInBlack", &p.PrintSchemeInBlack},
        {u"PrintWasteInScale", &p.PrintWasteInScale},
    };
    for (const auto &[key, field] : onByDefault)
        io.Boolean(section, QString::fromUtf16(key), *field, true);
    if (io.IsReading())
        fOptimalizeLastSheet = p.OptimalizeLastSheet;

    const std::pair<const char16_t *, bool *> offByDefault[] = {
        {u"PrintTable", &p.PrintTable},
        {u"PrintElementsInList", &p.PrintElementsInList},
        {u"PrintElementsOnOffCuts", &p.PrintElementsOnOffCuts},
        {u"PrintElementsOnSheets", &p.PrintElementsOnSheets},
        {u"PrintVeneersInfoForEleConnectTables", &p.PrintVeneersInfoForEleConnectTables},
        {u"PrintOnlyProductionWaste", &p.PrintOnlyProductionWaste},
        {u"PrintOnlySchemeDimensions", &p.PrintOnlySchemeDimensions},
        {u"PrintEtickets", &p.PrintEtickets},
        {u"TablePrintFrameInBands", &p.TablePrintFrameInBands},
        {u"TableReplaceEmptyNames", &p.TableReplaceEmptyNames},
        {u"PrintFrame", &p.PrintFrame},
        {u"DrawLineInBlack", &p.DrawLineInBlack},
        {u"PrintCutSequence", &p.PrintCutSequence},
    };
    for (const auto &[key, field] : offByDefault)
        io.Boolean(section, QString::fromUtf16(key), *field, false);

    const std::tuple<const char16_t *, int *, int> integers[] = {
        {u"TableFontSize", &p.TableFontSize, 8},
        {u"TableColumnHeaderFontInc", &p.TableColumnHeaderFontInc, 2},
        {u"SchemePrintMargin", &p.SchemePrintMargin, 5},
        {u"SchemeOnSheet", &p.SchemeOnSheet, 1},
        {u"SchemeCountOfCopies", &p.SchemeCountOfCopies, 1},
        {u"TableCountOfCopies", &p.TableCountOfCopies, 1},
        {u"PrintLineIndex", &p.PrintLineIndex, 0},
        {u"PrintVeneerLineIndex", &p.PrintVeneerLineIndex, 0},
        {u"ColorPrecentForIndex", &p.ColorPrecentForIndex, 2},
    };
    for (const auto &[key, field, value] : integers)
        io.Integer(section, QString::fromUtf16(key), *field, value);

    io.String(section, u"TableFontName"_qs, p.TableFontName, u"Arial"_qs);
    io.Enumeration(section, u"SchemePrintOrientation"_qs, p.SchemePrintOrientation, kOrientationNames, poPortrait,
                   u"poLandscape"_qs);
    io.Enumeration(section, u"TablePrintOrientation"_qs, p.TablePrintOrientation, kOrientationNames, poPortrait,
                   u"poPortrait"_qs);
    io.Enumeration(section, u"EticketsPrintOrientation"_qs, p.EticketsPrintOrientation, kOrientationNames, poPortrait,
                   u"poPortrait"_qs);

    p.PrintersCountNotNull = fPrinters.PrinterCount > 0;
    const std::pair<const char16_t *, QString *> printers[] = {
        {u"SchemePrintersName", &p.SchemePrintersName},
        {u"TablePrintersName", &p.TablePrintersName},
        {u"EticketsPrintersName", &p.EticketsPrintersName},
    };
    for (const auto &[key, field] : printers) {
        // Without a printer there is nothing to choose from; the names stay as they are.
        if (io.IsReading() && !p.PrintersCountNotNull)
            continue;
        io.String(section, QString::fromUtf16(key), *field, fPrinters.DefaultPrinterName);
    }
    io.EndSection(section);
    if (io.IsReading())
        putIntoDrawingSettings(p);
}

void TSolutionPrintSettings::exchangeLabels(TSettingsIO &io)
{
    const QString section(u"EtickietsSettings"_qs);
    TEticketsSettings &e = fEticketsSettings;
    const std::tuple<const char16_t *, double *, const char16_t *> reals[] = {
        {u"PapierLength", &e.PapierLength, u"297,0"},
        {u"PapierWidth", &e.PapierWidth, u"210,0"},
        {u"LeftMargin", &e.LeftMargin, u"10"},
        {u"TopMargin", &e.TopMargin, u"10"},
        {u"RightMargin", &e.RightMargin, u"10"},
        {u"BottomMargin", &e.BottomMargin, u"10"},
        {u"RowHeight", &e.HeightRow, u"30"},
    };
    for (const auto &[key, field, value] : reals)
        io.Real(section, QString::fromUtf16(key), *field, QString::fromUtf16(value));

    const std::tuple<const char16_t *, int *, int> integers[] = {
        {u"EtickColumnCount", &e.ColumnCount, 3},
        {u"ColumnSpace", &e.ColumnSpace, 0},
        {u"LeftVeneerPosMulti", &e.LeftVeneerPosMulti, 3},
        {u"TopVeneerPosMulti", &e.TopVeneerPosMulti, 2},
        {u"EtiMaxFontSize", &e.EtiMaxFontSize, 36},
        {u"EtiMinFontSize", &e.EtiMinFontSize, 6},
        {u"VeneerDescriptFontSize", &e.VeneerDescriptFontSize, 6},
    };
    for (const auto &[key, field, value] : integers)
        io.Integer(section, QString::fromUtf16(key), *field, value);

    const std::tuple<const char16_t *, bool *, bool> flags[] = {
        {u"PrintBarCode", &e.PrintBarCode, false},
        {u"SortSchemes", &e.SortSchemesEtick, false},
        {u"EtiShowFrame", &e.EtiShowFrame, false},
        {u"OneEtickOnEndOfJob", &e.OneEtickOnEndOfJob, false},
        {u"ReplacePapierDimensions", &e.ReplacePapierDimensions, false},
        {u"ShowVeneers", &e.ShowVeneers, false},
        {u"ElePrintElementDimNetto", &e.ElePrintElementDimNetto, false},
        {u"ElePrintElementName", &e.ElePrintElementName, true},
        {u"ElePrintElementDimension", &e.ElePrintElementDimension, true},
        {u"ElePrintElementIndex", &e.ElePrintElementIndex, true},
        {u"ElePrintSetName", &e.ElePrintSetName, true},
        {u"ElePrintSheetName", &e.ElePrintSheetName, true},
        {u"EleDimPrintUnit", &e.EleDimPrintUnit, true},
        {u"ElePrintEleNameCaption", &e.ElePrintEleNameCaption, true},
        {u"ElePrintEleDimCaption", &e.ElePrintEleDimCaption, true},
        {u"ElePrintSetNameCaption", &e.ElePrintSetNameCaption, true},
        {u"ElePrintSheetNameCaption", &e.ElePrintSheetNameCaption, true},
        {u"SchPrintTopLine", &e.SchPrintTopLine, true},
        {u"SchPrintBottomLine", &e.SchPrintBottomLine, true},
        {u"SchPrintSchemeName", &e.SchPrintSchemeName, true},
        {u"SchPrintSchemeDimension", &e.SchPrintSchemeDimension, true},
        {u"SchPrintSheetName", &e.SchPrintSheetName, true},
        {u"SchPrintSetName", &e.SchPrintSetName, true},
        {u"SchPrintSchemeNameCaption", &e.SchPrintSchemeNameCaption, true},
        {u"SchPrintSchemeDimCaption", &e.SchPrintSchemeDimCaption, true},
        {u"SchPrintSetNameCaption", &e.SchPrintSetNameCaption, true},
        {u"SchPrintSheetNameCaption", &e.SchPrintSheetNameCaption, true},
    };
    for (const auto &[key, field, value] : flags)
        io.Boolean(section, QString::fromUtf16(key), *field, value);

    const std::tuple<const char16_t *, QString *, const char16_t *> captions[] = {
        {u"ElePrintEleNameText", &e.ElePrintEleNameText, u"Element:"},
        {u"ElePrintEleDimText", &e.ElePrintEleDimText, u"Dim:"},
        {u"ElePrintEleDimNettoText", &e.ElePrintEleDimNettoText, u"Netto"},
        {u"ElePrintSetNameText", &e.ElePrintSetNameText, u"Set:"},
        {u"ElePrintSheetNameText", &e.ElePrintSheetNameText, u"Sheet:"},
        {u"ElePrintElementIndexText", &e.ElePrintElementIndexText, u"Nr:"},
        {u"ElePrintOnSchemeIndexText", &e.ElePrintOnSchemeIndexText, u"on scheme:"},
        {u"SchPrintSchemeNameText", &e.SchPrintSchemeNameText, u"Name:"},
        {u"SchPrintSchemeNrText", &e.SchPrintSchemeNrText, u"Scheme nr "},
        {u"SchPrintSchemeDimText", &e.SchPrintSchemeDimText, u"Dim:"},
        {u"SchPrintSetNameText", &e.SchPrintSetNameText, u"Set:"},
        {u"SchPrintSheetNameText", &e.SchPrintSheetNameText, u"Sheet:"},
    };
    for (const auto &[key, field, value] : captions)
        io.String(section, QString::fromUtf16(key), *field, QString::fromUtf16(value));
    io.EndSection(section);
}

} // namespace kestrix
