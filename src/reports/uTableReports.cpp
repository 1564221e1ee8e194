/*
 * Builds the printable table reports for cut solutions and for the element, sheet, set and off-cut
 * lists. Each report's buildTables reads the report context, fills the header titles and appends
 * one or more table sections, each made of columns, rows and a summary. Reports based on a
 * solution reach it through the context's cursor. They add up pieces over its schemes, weighting
 * each scheme by its repeat count (GetSchemeValues().Count). Reports based on a list walk that
 * list through its Mapper, so rows follow the display order. The helpers in the anonymous
 * namespace format metres, areas and piece counts, number elements by their place in the task, and
 * resolve veneer IDs through the global veneer list.
 */
#include "reports/uTableReports.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "solution/uSolutionObserver.h"
#include "solution/uVeneerUsage.h"

#include <QHash>

#include <map>
#include <tuple>

namespace kestrix {

namespace {

QString res(TResString aId)
{
    return ResString(aId);
}

// A context without a cursor yields a null solution pointer, which the callers then have to
// handle.
ICutSolutionPtr solutionOf(const TReportContext &aContext)
{
    return aContext.Cursor ? aContext.Cursor->GetCutSolution() : ICutSolutionPtr();
}

// Lengths in reports are printed in metres (duM) whatever unit the user works in, followed by a
// space and the metre symbol.
QString metres(std::int64_t aLength)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    return calc->LengthTextInUnit64(duM, aLength) + QLatin1Char(' ') + calc->UnitSymbol(duM);
}

QString area(double aArea)
{
    return GetDimensionCalc()->AreaTextWithUnit(aArea);
}

// The count comes first, then a space and the localized word for pieces, so 12 becomes "12" plus
// that word.
QString pieces(long long aCount)
{
    return QString::number(aCount) + QLatin1Char(' ') + res(TResString::Pieces);
}

// The order and sheet a solution was cut for.
void solutionTitles(const ICutSolutionPtr &aSolution, const TReportContext &aContext, TTableTitles &aTitles)
{
    // Without a task, the titles keep whatever the caller already put in them, and neither the
    // order nor the sheet is filled in.
    const ICutTaskPtr task = aSolution ? aSolution->GetCutTask() : ICutTaskPtr();
    if (!task)
        return;
    aTitles.Order = task->GetName();
    const IStorageSheetPtr sheet = task->GetStorageSheet();
    const ICutMaterialPtr material = sheet ? sheet->GetMaterial() : ICutMaterialPtr();
    // A task whose sheet or material is missing falls back to the context's ExtraText for the
    // sheet title.
    aTitles.Sheet = material ? material->GetName() : aContext.ExtraText;
}

// The veneer list's identifier of "no veneer" (its first entry).
QUuid noVeneerID()
{
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    const IVeneerPtr first = veneers ? veneers->GetVeneerIdx(0) : IVeneerPtr();
    // If the global list is absent or has no first entry, the constant kNoVeneerID stands in.
    return first ? first->GetID() : kNoVeneerID;
}

// A veneer cell as the list windows show it: the veneer's name, nothing for "no veneer", and a warning
// for a veneer the veneer list no longer has.
QString veneerText(const QUuid &aID)
{
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    // A missing veneer list gives -1, so it leads to the same warning text as an ID that the list
    // does not know.
    const int index = veneers ? veneers->IndexOfVeneerID(aID) : -1;
    if (index == 0)
        return {};
    if (index < 0)
        return res(TResString::TableVeneerError);
    const IVeneerPtr veneer = veneers->GetVeneerIdx(index);
    return veneer ? veneer->GetName() : QString();
}

// aPair selects the edge pair. The callers pass 0 next to the width and 1 next to the height. An
// element without veneer data gets no mark.
QString markOf(const ICutElement &aElement, int aPair)
{
    const IElementVeneerPtr veneer = aElement.GetElementVeneer();
    return veneer ? veneer->GetVeneerSymbol(aPair) : QString();
}

// The element's number in its task's element list, from 1, as the scheme drawing prints it.
class TElementNumbers
{
public:
    // Each number is the list position plus one, looked up by the element object's address. A null
    // entry leaves a gap, so the numbers stay equal to list positions: a null at index 1 makes the
    // next element number 3.
    explicit TElementNumbers(const ICutTaskPtr &aTask)
    {
        const IListOfElementsPtr list = aTask ? aTask->GetElements() : IListOfElementsPtr();
        for (int i = 0; list && i < list->Count(); ++i)
            if (const ICutElementPtr element = list->GetElement(i))
                fNumbers.insert(element.get(), i + 1);
    }
    // 0 means the element object is not in the task's list; numberCell turns 0 into an empty cell.
    int Of(const ICutElementPtr &aElement) const { return fNumbers.value(aElement.get(), 0); }

private:
    // Keys compare by address only, so a separate object with equal values is not found.
    QHash<const ICutElement *, int> fNumbers;
};

// The pieces of aElement a solution cuts, element by element in order of first appearance.
struct TElementLine
{
    // Never null: every builder skips null elements before it adds a line.
    ICutElementPtr Element;
    // The sum of pieces over every occurrence, each occurrence weighted by the repeat count of its
    // scheme.
    std::int64_t Count = 0;
    // In elementsOnMaterials and TElementReport this is the place in the task list from 1, or 0
    // when the element is not there. In elementsOfList it is the row's own position.
    int Number = 0;
};

// The element's number, or nothing for a piece that is not the task's.
TTableCell numberCell(int aNumber)
{
    return aNumber > 0 ? TTableCell(QString::number(aNumber)) : TTableCell();
}

// aSheets true keeps the schemes whose material is a matrix (GetIsMatrix), false keeps the others.
// The result has one line per distinct element object. Example: an element placed twice on a
// scheme cut 3 times and once on a scheme cut 2 times ends with Count 3+3+2 = 8.
std::vector<TElementLine> elementsOnMaterials(const ICutSolution &aSolution, bool aSheets)
{
    std::vector<TElementLine> lines;
    // Maps each element's address to its index in lines, so that repeated occurrences add to the
    // same line.
    QHash<const ICutElement *, std::size_t> where;
    const TElementNumbers numbers(aSolution.GetCutTask());
    for (int s = 0; s < aSolution.GetSchemeCount(); ++s) {
        const ICutSchemePtr scheme = aSolution.GetScheme(s);
        const ICutMaterialPtr material = scheme ? scheme->GetMaterial() : ICutMaterialPtr();
        // Schemes without a material are left out of both the sheet variant and the off-cut
        // variant.
        if (!material || material->GetIsMatrix() != aSheets)
            continue;
        // Every placement on this scheme stands for Count pieces, because the whole scheme is cut
        // that many times.
        const std::int64_t count = scheme->GetSchemeValues().Count;
        for (int e = 0; e < scheme->GetElementCount(); ++e) {
            const ICutElementPtr element = scheme->GetElement(e);
            if (!element)
                continue;
            auto found = where.find(element.get());
            if (found == where.end()) {
                // The index is taken before push_back, so it equals the position of the line about
                // to be added.
                found = where.insert(element.get(), lines.size());
                lines.push_back({element, 0, numbers.Of(element)});
            }
            lines[*found].Count += count;
        }
    }
    // Rows in the order's own order, as its list shows it.
    std::stable_sort(lines.begin(), lines.end(), [](const TElementLine &a, const TElementLine &b) {
        // Unnumbered lines (Number 0) are ranked as INT_MAX, so they sink below numbered ones.
        // stable_sort keeps them in the order of first appearance.
        return (a.Number == 0 ? INT_MAX : a.Number) < (b.Number == 0 ? INT_MAX : b.Number);
    });
    return lines;
}

// Rows follow the list's Mapper when it has one, otherwise the storage order. Each line's Number
// is its position among the non-null rows, not its storage index.
std::vector<TElementLine> elementsOfList(const IListOfElementsPtr &aList)
{
    std::vector<TElementLine> lines;
    if (!aList)
        return lines;
    const IIntegerArrayPtr mapper = aList->Mapper();
    // When a mapper exists, its length, not the list's Count, bounds the loop.
    const int count = mapper ? mapper->Length() : aList->Count();
    lines.reserve(std::size_t(count));
    for (int position = 0; position < count; ++position) {
        const ICutElementPtr element = aList->GetElement(mapper ? mapper->Get(position) : position);
        // Count here is the ordered quantity stored on the element, not what any solution cuts.
        if (element)
            lines.push_back({element, element->GetCount(), int(lines.size()) + 1});
    }
    return lines;
}

// Items that the veneer list lacks come first, then the known ones, and the row numbers run on
// across both groups.
TTableSection veneerSection(const TSearchVeneersInList &aUsage)
{
    TTableSection section;
    section.Title = res(TResString::TableOfVeneers);
    // Both length columns are in metres, so their headers carry the metre symbol in brackets.
    const QString metre = QStringLiteral(" [") + GetDimensionCalc()->UnitSymbol(duM) + QLatin1Char(']');
    section.Columns = {TTableColumn{res(TResString::ColIndex), TTableAlign::Right},
                       TTableColumn{res(TResString::ReportName), TTableAlign::Left, true},
                       TTableColumn{res(TResString::ReportCount), TTableAlign::Right},
                       TTableColumn{res(TResString::ReportVeneer) + metre, TTableAlign::Right},
                       TTableColumn{res(TResString::ReportVeneerWithAdditing) + metre, TTableAlign::Right}};
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const auto add = [&](const TVeneerReportItem &aItem) {
        TTableRow row;
        // The index is computed before push_back, so the first row gets 1. LengthN fills the plain
        // column and LengthB the column with additing, in header order.
        row.Cells = {QString::number(section.Rows.size() + 1), aItem.Name, QString::number(aItem.Count),
                     calc->LengthTextInUnit64(duM, aItem.LengthN), calc->LengthTextInUnit64(duM, aItem.LengthB)};
        section.Rows.push_back(std::move(row));
    };
    for (const TVeneerReportItem &item : aUsage.Missing())
        add(item);
    for (const TVeneerReportItem &item : aUsage.Known())
        add(item);
    // The totals come from the usage object, not from summing the rows. The summary shows the
    // total with additing before the plain total.
    section.Summary = {{res(TResString::TotalVeneerPcs), pieces(aUsage.TotalCount())},
                       {res(TResString::TotalVeneerWithAdditing), metres(aUsage.TotalLengthB())},
                       {res(TResString::TotalVeneer), metres(aUsage.TotalLengthN())}};
    return section;
}

} // namespace

// Exposes veneerText outside this file: an empty cell for the first list entry, the warning for an
// unknown ID, otherwise the veneer's name.
QString VeneerCellText(const QUuid &aID)
{
    return veneerText(aID);
}

// ---- List of elements --------------------------------------------------------------------------------

TListOfElementsTableReport::TListOfElementsTableReport(TSource aSource)
    : TCutTableReport(res(aSource == TSource::OnSheets    ? TResString::TableOfElementsOnSheets
                          : aSource == TSource::OnOffCuts ? TResString::TableOfElementsOnOffCuts
                                                          : TResString::TableOfElements)),
      fSource(aSource)
{
}

// There are three sources. List reads the element list in the context; TaskElements reads the
// solution's task list with its ordered quantities. OnSheets and OnOffCuts count what the solution
// actually cuts on sheets or on off-cuts. Each source yields TElementLine rows, and one shared
// loop below builds the rows, the totals and, optionally, the veneer section.
void TListOfElementsTableReport::buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                                             std::vector<TTableSection> &aSections)
{
    std::vector<TElementLine> lines;
    // Whether veneer columns appear depends on one print setting for the list-based sources and on
    // another for the on-material sources, which the switch swaps in.
    bool veneers = aContext.PrintSettings.PrintVeneersInfoForElementTables;
    const ICutSolutionPtr solution = solutionOf(aContext);
    switch (fSource) {
    case TSource::List: {
        // Supports yields null when the context's list is not an element list. elementsOfList then
        // returns no lines and the order title stays empty.
        const IListOfElementsPtr list = Supports<IListOfElements>(aContext.List);
        lines = elementsOfList(list);
        aTitles.Order = list ? list->GetName() : QString();
        aTitles.Sheet = aContext.ExtraText;
        break;
    }
    case TSource::TaskElements:
        if (solution && solution->GetCutTask())
            lines = elementsOfList(solution->GetCutTask()->GetElements());
        solutionTitles(solution, aContext, aTitles);
        break;
    case TSource::OnSheets:
    case TSource::OnOffCuts:
        if (solution)
            lines = elementsOnMaterials(*solution, fSource == TSource::OnSheets);
        solutionTitles(solution, aContext, aTitles);
        veneers = aContext.PrintSettings.PrintVeneersInfoForEleConnectTables;
        break;
    }
    // Makes the same title choice as the constructor, so the header name matches fSource.
    aTitles.TableName = res(fSource == TSource::OnSheets    ? TResString::TableOfElementsOnSheets
                            : fSource == TSource::OnOffCuts ? TResString::TableOfElementsOnOffCuts
                                                            : TResString::TableOfElements);

    TTableSection table;
    table.Columns = {IndexColumn(),
                     NameColumn(res(TResString::ColNameOfElement)),
                     LengthColumn(res(TResString::ColLength)),
                     LengthColumn(res(TResString::ColWidth)),
                     NumberColumn(res(TResString::ColCount)),
                     TextColumn(res(TResString::ColStructure), TTableAlign::Center)};
    // The four veneer columns follow the six fixed ones in top, bottom, left, right order,
    // matching the cells each row appends.
    if (veneers)
        for (const TResString caption :
             {TResString::ColTop, TResString::ColBottom, TResString::ColLeft, TResString::ColRight})
            table.Columns.push_back(TextColumn(res(caption)));
    const QString grain = QStringLiteral("+");
    std::int64_t total = 0;
    std::int64_t veneerLength = 0;
    double totalArea = 0;
    // Clones of the listed elements with their counts set to this report's piece counts, given to
    // TSearchVeneersInList for the veneer section.
    std::vector<ICutElementPtr> counted;
    table.Rows.reserve(lines.size());
    for (const TElementLine &line : lines) {
        const ICutElement &element = *line.Element;
        TTableRow row;
        // The first length column shows GetWidth with mark pair 0, and the second shows GetHeight
        // with pair 1.
        row.Cells = {numberCell(line.Number),
                     TextCell(NameText(element.GetName())),
                     LengthCell(element.GetWidth(), markOf(element, 0)),
                     LengthCell(element.GetHeight(), markOf(element, 1)),
                     NumberCell(line.Count),
                     TextCell(element.GetStructure() ? grain : QString())};
        if (veneers) {
            const IElementVeneerPtr edges = element.GetElementVeneer();
            // An element without edge data shows kNoVeneerID on all four sides.
            for (const QUuid &id :
                 {edges ? edges->GetTopVeneerGUID() : kNoVeneerID, edges ? edges->GetBottomVeneerGUID() : kNoVeneerID,
                  edges ? edges->GetLeftVeneerGUID() : kNoVeneerID, edges ? edges->GetRightVeneerGUID() : kNoVeneerID})
                row.Cells.push_back(TextCell(veneerText(id)));
        }
        table.Rows.push_back(std::move(row));
        total += line.Count;
        // The area is per piece and is multiplied by the count: 0.5 × 12 pieces adds 6.
        totalArea += element.GetArea() * double(line.Count);
        // The per-piece veneer length is widened to 64 bits before the multiplication, so the
        // product is computed in 64 bits.
        veneerLength += std::int64_t(element.GetLenghtOfVeneerN()) * line.Count;
        if (veneers) {
            // The veneer table counts the pieces this report lists, which are not always the order's.
            const ICutElementPtr copy = Supports<ICutElement>(Supports<IMyClone>(line.Element)->Clone());
            // SetCount takes an int, so counts above INT_MAX are clamped: 3 000 000 000 becomes 2
            // 147 483 647.
            copy->SetCount(int(std::min<std::int64_t>(line.Count, INT_MAX)));
            counted.push_back(copy);
        }
    }
    // TotalCount is the number of rows (distinct elements); TotalPcs is the sum of their piece
    // counts.
    table.Summary = {{res(TResString::TotalCount), QString::number(lines.size())},
                     {res(TResString::TotalPcs), pieces(total)},
                     {res(TResString::TotalArea), area(totalArea)}};
    if (veneers)
        table.Summary.push_back({res(TResString::TotalVeneer), metres(veneerLength)});
    aSections.push_back(std::move(table));
    // There is no second section without veneer columns or without any rows.
    if (!veneers || lines.empty())
        return;
    const TSearchVeneersInList usage(counted, true);
    // The veneer section is added only when the search found at least one known or missing veneer.
    if (!usage.Known().empty() || !usage.Missing().empty())
        aSections.push_back(veneerSection(usage));
}

// ---- Elements per scheme -----------------------------------------------------------------------------

TElementReport::TElementReport() : TCutTableReport(res(TResString::ReportTitleElementReport)) {}

// Writes one group row per non-null scheme, then one row per distinct element on that scheme, with
// pieces multiplied by the scheme's repeat count. All totals run over the whole solution.
void TElementReport::buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                                 std::vector<TTableSection> &aSections)
{
    const ICutSolutionPtr solution = solutionOf(aContext);
    solutionTitles(solution, aContext, aTitles);
    TTableSection table;
    table.Columns = {IndexColumn(), NameColumn(res(TResString::ColNameOfElement)),
                     LengthColumn(res(TResString::ColLength)), LengthColumn(res(TResString::ColWidth)),
                     NumberColumn(res(TResString::ColCount))};
    // Without a solution, the section keeps its columns but has no rows and no summary.
    if (!solution) {
        aSections.push_back(std::move(table));
        return;
    }
    const TElementNumbers numbers(solution->GetCutTask());
    // Edges that hold this ID are left out of the net veneer length below.
    const QUuid none = noVeneerID();
    std::int64_t total = 0;
    std::int64_t veneerPieces = 0;
    std::int64_t veneerNetto = 0;
    std::int64_t veneerGross = 0;
    std::int64_t veneerWithAdditing = 0;
    double totalArea = 0;
    for (int s = 0; s < solution->GetSchemeCount(); ++s) {
        const ICutSchemePtr scheme = solution->GetScheme(s);
        if (!scheme)
            continue;
        const std::int64_t count = scheme->GetSchemeValues().Count;
        const ICutMaterialPtr material = scheme->GetMaterial();
        TTableRow group;
        group.Kind = TTableRowKind::Group;
        // The caption's placeholders are filled in order: the scheme number from 1, the material
        // name, then the repeat count.
        group.Cells = {TextCell(res(TResString::TableSchemeGroup)
                                    .arg(s + 1)
                                    .arg(NameText(material ? material->GetName() : QString()))
                                    .arg(count))};
        table.Rows.push_back(std::move(group));
        // Equal pieces of a scheme make one row.
        std::vector<TElementLine> lines;
        for (int e = 0; e < scheme->GetElementCount(); ++e) {
            const ICutElementPtr element = scheme->GetElement(e);
            if (!element)
                continue;
            // A linear search by element pointer; it only covers the elements of one scheme.
            const auto found = std::find_if(lines.begin(), lines.end(),
                                            [&](const TElementLine &aLine) { return aLine.Element == element; });
            if (found != lines.end())
                found->Count += count;
            else
                lines.push_back({element, count, numbers.Of(element)});
        }
        // Net sizes depend on the scheme's machine precision and its over-precision action, so
        // both are read per scheme.
        const TOverPrecisionAction action = scheme->GetOverMachinePrecisionAction();
        const int precision = scheme->GetMachinePrecisionFromMM();
        for (const TElementLine &line : lines) {
            const ICutElement &element = *line.Element;
            TTableRow row;
            row.Cells = {numberCell(line.Number), TextCell(NameText(element.GetName())),
                         LengthCell(element.GetWidth(), markOf(element, 0)),
                         LengthCell(element.GetHeight(), markOf(element, 1)), NumberCell(line.Count)};
            table.Rows.push_back(std::move(row));
            total += line.Count;
            totalArea += element.GetArea() * double(line.Count);
            // These per-piece veneer values are widened to 64 bits and then multiplied by the
            // piece count.
            veneerPieces += std::int64_t(element.GetVeneerCount()) * line.Count;
            veneerGross += std::int64_t(element.GetLenghtOfVeneerN()) * line.Count;
            veneerWithAdditing += std::int64_t(element.GetLenghtOfVeneerB()) * line.Count;
            // The net length: the veneered edges of the piece as it is before the veneer is glued on.
            if (const IElementVeneerPtr edges = element.GetElementVeneer()) {
                const std::int64_t width = element.GetWidthNetto(action, precision);
                const std::int64_t height = element.GetHeightNetto(action, precision);
                const std::pair<QUuid, std::int64_t> sides[] = {{edges->GetTopVeneerGUID(), width},
                                                                {edges->GetBottomVeneerGUID(), width},
                                                                {edges->GetLeftVeneerGUID(), height},
                                                                {edges->GetRightVeneerGUID(), height}};
                // Top and bottom add the net width, and left and right the net height. Example:
                // net 600×400 with top and left veneered and 5 pieces adds (600+400)×5 = 5000.
                for (const auto &[id, length] : sides)
                    if (id != none)
                        veneerNetto += length * line.Count;
            }
        }
    }
    table.Summary = {{res(TResString::TotalPcs), pieces(total)},
                     {res(TResString::TotalArea), area(totalArea)},
                     {res(TResString::TotalVeneerPcs), pieces(veneerPieces)},
                     {res(TResString::TotalVeneerNetto), metres(veneerNetto)},
                     {res(TResString::TotalVeneer), metres(veneerGross)},
                     {res(TResString::TotalVeneerWithAdditing), metres(veneerWithAdditing)}};
    // A solution without elements has nothing to list.
    if (total == 0)
        table.Rows.clear();
    aSections.push_back(std::move(table));
}

// ---- Off-cuts of a solution --------------------------------------------------------------------------

TWasteReport::TWasteReport() : TCutTableReport(res(TResString::ReportTitleWasteList)) {}

// Merges off-cuts across all schemes by name, width, height and production flag. Each occurrence
// is weighted by its scheme's repeat count, and each row shows the first waste object met for its
// key.
void TWasteReport::buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                               std::vector<TTableSection> &aSections)
{
    const ICutSolutionPtr solution = solutionOf(aContext);
    solutionTitles(solution, aContext, aTitles);
    TTableSection table;
    table.Columns = {IndexColumn(),
                     NameColumn(res(TResString::ColNameOfWaste)),
                     LengthColumn(res(TResString::ColLength)),
                     LengthColumn(res(TResString::ColWidth)),
                     NumberColumn(res(TResString::ColCount)),
                     TextColumn(res(TResString::ColUseInProduction), TTableAlign::Center)};
    // The last column is drawn as a check mark, filled by CheckCell.
    table.Columns.back().Check = true;
    struct TLine
    {
        ICutWastePtr Waste;
        std::int64_t Count = 0;
    };
    std::vector<TLine> lines;
    // Off-cuts that are equal in all four key values share one row; the mapped value is that row's
    // index in lines.
    std::map<std::tuple<QString, int, int, bool>, std::size_t> where;
    // With this setting, off-cuts not marked for production are skipped entirely, in the rows and
    // in the totals.
    const bool onlyProduction = aContext.PrintSettings.PrintOnlyProductionWaste;
    for (int s = 0; solution && s < solution->GetSchemeCount(); ++s) {
        const ICutSchemePtr scheme = solution->GetScheme(s);
        if (!scheme)
            continue;
        const std::int64_t count = scheme->GetSchemeValues().Count;
        for (int w = 0; w < scheme->GetWasteCount(); ++w) {
            const ICutWastePtr waste = scheme->GetWaste(w);
            if (!waste || (onlyProduction && !waste->GetUseInProduction()))
                continue;
            const auto key =
                std::make_tuple(waste->GetName(), waste->GetWidth(), waste->GetHeight(), waste->GetUseInProduction());
            // emplace leaves an existing key untouched and returns its entry, so found->second
            // always names the row first made for that key.
            const auto [found, added] = where.emplace(key, lines.size());
            if (added)
                lines.push_back({waste, 0});
            lines[found->second].Count += count;
        }
    }
    std::int64_t total = 0;
    std::int64_t production = 0;
    double totalArea = 0;
    for (const TLine &line : lines) {
        const ICutWaste &waste = *line.Waste;
        TTableRow row;
        // The number is taken before push_back, so rows are numbered from 1 with no gaps.
        row.Cells = {NumberCell(long(table.Rows.size()) + 1),
                     TextCell(NameText(waste.GetName())),
                     LengthCell(waste.GetWidth()),
                     LengthCell(waste.GetHeight()),
                     NumberCell(line.Count),
                     CheckCell(waste.GetUseInProduction())};
        table.Rows.push_back(std::move(row));
        total += line.Count;
        totalArea += waste.GetArea() * double(line.Count);
        // Counts the pieces usable in production, shown separately in the summary.
        if (waste.GetUseInProduction())
            production += line.Count;
    }
    table.Summary = {{res(TResString::TotalPcs), pieces(total)},
                     {res(TResString::TotalArea), area(totalArea)},
                     {res(TResString::TotalCutOffsPcs), pieces(production)}};
    aSections.push_back(std::move(table));
}

// ---- Schemes -----------------------------------------------------------------------------------------

TSchemeReport::TSchemeReport() : TCutTableReport(res(TResString::ReportTitleSchemeList)) {}

// Writes one row per non-null scheme. Its totals weight the cut count and cut length by each
// scheme's repeat count.
void TSchemeReport::buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                                std::vector<TTableSection> &aSections)
{
    const ICutSolutionPtr solution = solutionOf(aContext);
    solutionTitles(solution, aContext, aTitles);
    aTitles.ShowsDimensions = false;
    TTableSection table;
    const QString percent = QStringLiteral("%");
    table.Columns = {IndexColumn(),
                     NameColumn(res(TResString::ColNameOfScheme)),
                     NumberColumn(res(TResString::ColCountOfScheme)),
                     NumberColumn(res(TResString::ColCountOfCuts)),
                     NumberColumn(res(TResString::ColLenghtOfCuts)),
                     NumberColumn(res(TResString::ColPrecentOfWaste))};
    std::int64_t total = 0;
    std::int64_t cuts = 0;
    std::int64_t length = 0;
    for (int s = 0; solution && s < solution->GetSchemeCount(); ++s) {
        const ICutSchemePtr scheme = solution->GetScheme(s);
        if (!scheme)
            continue;
        const TSchemeValues values = scheme->GetSchemeValues();
        const ICutMaterialPtr material = scheme->GetMaterial();
        TTableRow row;
        // The index is the scheme's position s + 1, so a skipped null scheme leaves a gap in the
        // numbering.
        row.Cells = {NumberCell(s + 1),
                     TextCell(NameText(material ? material->GetName() : QString())),
                     NumberCell(values.Count),
                     NumberCell(values.CutCount),
                     TextCell(metres(values.CutLenght)),
                     TextCell(PercentText(scheme->GetTrashPercent()) + QLatin1Char(' ') + percent)};
        table.Rows.push_back(std::move(row));
        // total counts scheme repetitions, while cuts and length multiply per-scheme values by
        // them: 3 repetitions of 7 cuts add 21.
        total += values.Count;
        cuts += std::int64_t(values.Count) * values.CutCount;
        length += std::int64_t(values.Count) * values.CutLenght;
    }
    // The summary appears only with a solution. Its waste percent comes from the solution itself,
    // not from averaging the rows.
    if (solution)
        table.Summary = {{res(TResString::TotalPcs), pieces(total)},
                         {res(TResString::TotalCountOfCuts), pieces(cuts)},
                         {res(TResString::TotalLenghtOfCuts), metres(length)},
                         {res(TResString::TotalSolutionPrecent),
                          PercentText(solution->GetSolutionTrashPercent()) + QLatin1Char(' ') + percent}};
    aSections.push_back(std::move(table));
}

// ---- Values ------------------------------------------------------------------------------------------

TValuesReport::TValuesReport() : TCutTableReport(res(TResString::ReportTitleSolutionValues)) {}

// A solution source gets statistics built from the solution. Other sources read prepared values
// from a value list in the context. If neither applies, the table is empty.
void TValuesReport::buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                                std::vector<TTableSection> &aSections)
{
    TReportValueItems values;
    const ICutSolutionPtr solution = solutionOf(aContext);
    if (aContext.SourceKind == TPrintSourceKind::Solution) {
        values = BuildSolutionStatistics(solution);
        solutionTitles(solution, aContext, aTitles);
    } else if (const IReportValueListPtr list = Supports<IReportValueList>(aContext.List)) {
        values = list->Values();
        aTitles.Sheet = aContext.ExtraText;
    }
    aTitles.ShowsDimensions = false;
    TTableSection table;
    table.ShowColumnHeader = false;
    // Three unlabelled columns hold the caption, the right-aligned value and the unit.
    table.Columns = {TextColumn(QString()), TextColumn(QString(), TTableAlign::Right), TextColumn(QString())};
    for (const TReportValueItem &item : values) {
        TTableRow row;
        // Heading items become heading rows; all others are detail rows.
        const bool heading = IsReportValueHeading(item);
        row.Kind = heading ? TTableRowKind::Heading : TTableRowKind::Detail;
        row.Cells = {TextCell(item.rviRecordCaption), TextCell(item.rviRecordValue), TextCell(item.rviRecordUnit)};
        table.Rows.push_back(std::move(row));
    }
    aSections.push_back(std::move(table));
}

// ---- Sheets ------------------------------------------------------------------------------------------

TListOfSheetsTableReport::TListOfSheetsTableReport() : TCutTableReport(res(TResString::TableOfSheets)) {}

// Walks the sheet list in mapper order and skips sheets without a material, so row numbers run on
// without gaps.
void TListOfSheetsTableReport::buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                                           std::vector<TTableSection> &aSections)
{
    aTitles.Sheet = aContext.ExtraText;
    TTableSection table;
    table.Columns = {IndexColumn(),
                     NameColumn(res(TResString::ColNameOfSheet)),
                     LengthColumn(res(TResString::ColLength)),
                     LengthColumn(res(TResString::ColWidth)),
                     NumberColumn(res(TResString::ColCount)),
                     TextColumn(res(TResString::ColStructure), TTableAlign::Center),
                     NumberColumn(res(TResString::ColCountOfSets))};
    const IListOfStorageSheetsPtr sheets = Supports<IListOfStorageSheets>(aContext.List);
    const IIntegerArrayPtr mapper = sheets ? sheets->Mapper() : IIntegerArrayPtr();
    std::int64_t total = 0;
    std::int64_t sets = 0;
    // Hidden sheets have no place in the display order and are not listed.
    for (int position = 0; mapper && position < mapper->Length(); ++position) {
        const IStorageSheetPtr sheet = sheets->GetSheet(mapper->Get(position));
        const ICutMaterialPtr material = sheet ? sheet->GetMaterial() : ICutMaterialPtr();
        if (!material)
            continue;
        const ISheetSettingsPtr settings = sheet->GetSettings();
        TTableRow row;
        row.Cells = {NumberCell(long(table.Rows.size()) + 1),
                     TextCell(NameText(material->GetName())),
                     LengthCell(material->GetWidth()),
                     LengthCell(material->GetHeight()),
                     NumberCell(material->GetCount()),
                     TextCell(settings && settings->GetSheetStructur() ? QStringLiteral("+") : QString()),
                     NumberCell(sheet->ElementSetCount())};
        table.Rows.push_back(std::move(row));
        // total sums the material's piece count; sets sums the number of element sets per sheet.
        total += material->GetCount();
        sets += sheet->ElementSetCount();
    }
    // The count of sheets is the count of rows listed, not the size of the list.
    table.Summary = {{res(TResString::TotalCountOfSheets), QString::number(table.Rows.size())},
                     {res(TResString::TotalPcs), pieces(total)},
                     {res(TResString::TotalCountOfSets), QString::number(sets)}};
    aSections.push_back(std::move(table));
}

// ---- Sets of a sheet ---------------------------------------------------------------------------------

TListOfElementSetsTableReport::TListOfElementSetsTableReport() : TCutTableReport(res(TResString::TableOfElementSets)) {}

// Each row's count sums GetCount over the set's non-null elements. The set's GlobalArea is used
// both for the cell and for the total.
void TListOfElementSetsTableReport::buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                                                std::vector<TTableSection> &aSections)
{
    aTitles.Sheet = aContext.ExtraText;
    aTitles.ShowsDimensions = false;
    TTableSection table;
    table.Columns = {IndexColumn(), NameColumn(res(TResString::ColNameOfElementsSet)),
                     NumberColumn(res(TResString::ColCount)), NumberColumn(res(TResString::ColArea))};
    const IListOfElementSetsPtr sets = Supports<IListOfElementSets>(aContext.List);
    const IIntegerArrayPtr mapper = sets ? sets->Mapper() : IIntegerArrayPtr();
    std::int64_t total = 0;
    double totalArea = 0;
    for (int position = 0; mapper && position < mapper->Length(); ++position) {
        const IListOfElementsPtr set = sets->GetSet(mapper->Get(position));
        if (!set)
            continue;
        std::int64_t count = 0;
        // Elements are read in storage order; this order does not matter for the sum.
        for (int e = 0; e < set->Count(); ++e)
            if (const ICutElementPtr element = set->GetElement(e))
                count += element->GetCount();
        TTableRow row;
        row.Cells = {NumberCell(long(table.Rows.size()) + 1), TextCell(NameText(set->GetName())), NumberCell(count),
                     TextCell(area(set->GlobalArea()))};
        table.Rows.push_back(std::move(row));
        total += count;
        totalArea += set->GlobalArea();
    }
    table.Summary = {{res(TResString::TotalCountOfElementSets), QString::number(table.Rows.size())},
                     {res(TResString::TotalPcs), pieces(total)},
                     {res(TResString::TotalArea), area(totalArea)}};
    aSections.push_back(std::move(table));
}

// ---- Off-cut list ------------------------------------------------------------------------------------

TListOfWastesTableReport::TListOfWastesTableReport() : TCutTableReport(res(TResString::ReportTitleWasteList)) {}

// Like the sheet list: mapper order, null entries skipped, consecutive numbering from 1.
void TListOfWastesTableReport::buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                                           std::vector<TTableSection> &aSections)
{
    aTitles.Sheet = aContext.ExtraText;
    TTableSection table;
    table.Columns = {IndexColumn(), NameColumn(res(TResString::ColNameOfWaste)),
                     LengthColumn(res(TResString::ColLength)), LengthColumn(res(TResString::ColWidth)),
                     NumberColumn(res(TResString::ColCount))};
    const IListOfWastesPtr wastes = Supports<IListOfWastes>(aContext.List);
    const IIntegerArrayPtr mapper = wastes ? wastes->Mapper() : IIntegerArrayPtr();
    std::int64_t total = 0;
    double totalArea = 0;
    for (int position = 0; mapper && position < mapper->Length(); ++position) {
        const ICutWastePtr waste = wastes->GetWaste(mapper->Get(position));
        if (!waste)
            continue;
        TTableRow row;
        row.Cells = {NumberCell(long(table.Rows.size()) + 1), TextCell(NameText(waste->GetName())),
                     LengthCell(waste->GetWidth()), LengthCell(waste->GetHeight()), NumberCell(waste->GetCount())};
        table.Rows.push_back(std::move(row));
        total += waste->GetCount();
        // The area is per piece and is multiplied by the count: 0.3 × 4 pieces adds 1.2.
        totalArea += waste->GetArea() * waste->GetCount();
    }
    // TotalCount is the number of rows; TotalPcs is the sum of the off-cut piece counts.
    table.Summary = {{res(TResString::TotalCount), QString::number(table.Rows.size())},
                     {res(TResString::TotalPcs), pieces(total)},
                     {res(TResString::TotalArea), area(totalArea)}};
    aSections.push_back(std::move(table));
}

} // namespace kestrix
