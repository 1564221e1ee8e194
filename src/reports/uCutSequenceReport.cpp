/*
 * Turns each scheme chosen for printing into a table of its cuts for the table report. The schemes
 * come from SchemesToPrint with the same settings, current scheme and selection as the scheme
 * printout, so both printouts cover the same schemes. The title band names the order and the sheet
 * material; each cut becomes one row.
 */
#include "reports/uCutSequenceReport.h"

#include "base/uResourceStrings.h"
#include "model/uCutTask.h"
#include "reports/uCutSchemeReport.h"
#include "solution/uCutSequence.h"

namespace kestrix {

namespace {

QString schemeTitle(const ICutSolution &aSolution, int aIndex)
{
    const ICutSchemePtr scheme = aSolution.GetScheme(aIndex);
    const ICutMaterialPtr material = scheme->GetMaterial();
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // Placeholders are filled in this order: the scheme's number from 1, the scheme count, then
    // the material's name, width and height with unit in one call, then the Count of its scheme
    // values. Without a material those three are empty.
    return ResString(TResString::CutSeqReportScheme)
        .arg(aIndex + 1)
        .arg(aSolution.GetSchemeCount())
        .arg(material ? material->GetName() : QString(), material ? calc->LengthText(material->GetWidth()) : QString(),
             material ? calc->LengthTextWithUnit(material->GetHeight()) : QString())
        .arg(scheme->GetSchemeValues().Count);
}

} // namespace

TCutSequenceReport::TCutSequenceReport() : TCutTableReport(ResString(TResString::CutSeqReportTitle)) {}

void TCutSequenceReport::buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                                     std::vector<TTableSection> &aSections)
{
    const ICutSolutionPtr solution = aContext.Cursor ? aContext.Cursor->GetCutSolution() : ICutSolutionPtr();
    if (!solution)
        return;
    const ICutTaskPtr task = solution->GetCutTask();
    const IStorageSheetPtr sheet = task ? task->GetStorageSheet() : IStorageSheetPtr();
    const ICutMaterialPtr sheetMaterial = sheet ? sheet->GetMaterial() : ICutMaterialPtr();
    aTitles.Order = task ? task->GetName() : QString();
    // The sheet name comes from the task's storage sheet material, and falls back to the context's
    // ExtraText when any link of that chain is missing.
    aTitles.Sheet = sheetMaterial ? sheetMaterial->GetName() : aContext.ExtraText;
    aTitles.TableName = ResString(TResString::CutSeqReportTitle);

    // The kerf is read once and used for the sequence of every scheme.
    const std::int32_t kerf = SolutionKerf(solution.get());
    const int current = aContext.Cursor->GetCurrentCutSchemeIndex();
    for (const int index : SchemesToPrint(*solution, aContext.PrintSettings, current, aContext.SelectedSchemes)) {
        TTableSection table;
        table.Title = schemeTitle(*solution, index);
        table.Columns = {IndexColumn(),
                         TextColumn(ResString(TResString::CutSeqColDirection)),
                         LengthColumn(ResString(TResString::CutSeqColPosition)),
                         LengthColumn(ResString(TResString::CutSeqColLength)),
                         NameColumn(ResString(TResString::CutSeqColFrees)),
                         TextColumn(ResString(TResString::CutSeqColRemainder)),
                         TextColumn(ResString(TResString::CutSeqColStrip), TTableAlign::Right),
                         TextColumn(ResString(TResString::CutSeqColNote))};
        const TCutSequence cuts = CutSequence(solution->GetScheme(index).get(), kerf);
        for (const TSequenceCut &cut : cuts) {
            TTableRow row;
            // Cells follow the column order above. The strip is shown counted from 1, and is blank
            // when negative. The remainder is blank when it is itself a strip.
            row.Cells = {NumberCell(cut.Number),
                         TextCell(CutDirectionText(cut.Orientation)),
                         LengthCell(cut.Position),
                         LengthCell(cut.Length),
                         TextCell(CutPieceText(cut.Frees)),
                         TextCell(cut.Remainder.Kind == cpkStrip ? QString() : CutPieceText(cut.Remainder)),
                         TextCell(cut.Strip >= 0 ? QString::number(cut.Strip + 1) : QString()),
                         TextCell(CutNoteText(cut))};
            table.Rows.push_back(std::move(row));
        }
        // paginate skips sections without rows, so without this line a scheme with no cuts would
        // vanish from the printout.
        if (cuts.empty()) {
            TTableRow row;
            // The first cell stays empty so that the message falls into the direction column.
            row.Cells = {TextCell(QString()), TextCell(ResString(TResString::CutSeqNoCuts))};
            table.Rows.push_back(std::move(row));
        }
        aSections.push_back(std::move(table));
    }
}

} // namespace kestrix
