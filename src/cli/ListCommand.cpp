/*
 * Gathers the library's storage sheets and their orders into plain summaries, then prints them as
 * an aligned table or as compact JSON. SummariseSheets and summariseOrders first sort the shared
 * lists with the program's sort settings and then walk them through their display mapping, so the
 * output follows the order the program shows. The summaries keep lengths in the stored unit: JSON
 * turns them into millimetre numbers and the table into millimetre text. RunListCommand switches
 * the library folder when one is given and installs the loaders before it reads the global sheet
 * list.
 */
#include "cli/ListCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliSettings.h"
#include "cli/TextTable.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uVeneerListFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <cstdlib>

namespace kestrix::cli {

namespace {

// Turns a stored length into a millimetre number for JSON: 2800500 gives 2800.5.
double millimetres(int aLength)
{
    return aLength / 1000.0;
}

// The storage indexes of a list in display order.
std::vector<int> displayOrder(const IListOfItems &aList)
{
    std::vector<int> indexes;
    // Each position of the mapper gives the storage index shown there. Callers sort the list
    // first, so this order follows the sort settings.
    const IIntegerArrayPtr mapper = aList.Mapper();
    for (int position = 0; position < mapper->Length(); ++position)
        indexes.push_back(mapper->Get(position));
    return indexes;
}

TOrderSummary summariseOrder(const IListOfElements &aOrder)
{
    TOrderSummary order;
    order.Name = aOrder.GetName();
    order.Elements = aOrder.Count();
    order.Used = aOrder.GetUsed();
    // Elements counts every slot, empty ones included, while Pieces adds only the counts of
    // elements that exist. Two elements with counts 3 and 5 give Elements 2 and Pieces 8.
    for (int i = 0; i < aOrder.Count(); ++i)
        if (const ICutElementPtr element = aOrder.GetElement(i))
            order.Pieces += element->GetCount();
    return order;
}

std::vector<TOrderSummary> summariseOrders(IStorageSheet &aSheet)
{
    std::vector<TOrderSummary> orders;
    const IListOfElementSetsPtr sets = aSheet.ElementSets();
    // A sheet without a set list has no orders rather than an error.
    if (!sets)
        return orders;
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    // Sorts the sheet's own set list in place with the application's set sort settings, so the new
    // order stays on the list after this call.
    SortElementSets(sets.get(), settings->GetSetsSortKind(), settings->GetSetsGrupenCuted(), true,
                    settings->GetSetsSortRevers());
    // Sets that come back null are skipped, so there can be fewer summaries than the list's count.
    for (const int index : displayOrder(*sets))
        if (const IListOfElementsPtr order = sets->GetSet(index))
            orders.push_back(summariseOrder(*order));
    return orders;
}

qint64 offcutPieces(IStorageSheet &aSheet)
{
    qint64 pieces = 0;
    const IListOfWastesPtr wastes = aSheet.ProductionWastes();
    // The null check sits in the loop condition, so a sheet without an off-cut list sums to 0.
    for (int i = 0; wastes && i < wastes->Count(); ++i)
        if (const ICutWastePtr waste = wastes->GetWaste(i))
            pieces += waste->GetCount();
    return pieces;
}

TSheetSummary summariseSheet(IStorageSheet &aSheet)
{
    TSheetSummary sheet;
    // Without a material the name stays empty and the sizes and stock stay 0.
    if (const ICutMaterialPtr material = aSheet.GetMaterial()) {
        sheet.Name = material->GetName();
        sheet.Width = material->GetWidth();
        sheet.Height = material->GetHeight();
        sheet.Stock = material->GetCount();
    }
    // Grain stays false when the sheet has no settings.
    if (const ISheetSettingsPtr settings = aSheet.GetSettings())
        sheet.Grain = settings->GetSheetStructur();
    sheet.Folder = aSheet.GetFolder();
    sheet.Orders = summariseOrders(aSheet);
    sheet.Offcuts = offcutPieces(aSheet);
    return sheet;
}

QJsonObject orderJson(const TOrderSummary &aOrder)
{
    return QJsonObject{{QStringLiteral("name"), aOrder.Name},
                       {QStringLiteral("elements"), aOrder.Elements},
                       {QStringLiteral("pieces"), aOrder.Pieces},
                       {QStringLiteral("used"), aOrder.Used}};
}

QJsonObject sheetJson(const TSheetSummary &aSheet)
{
    QJsonArray orders;
    for (const TOrderSummary &order : aSheet.Orders)
        orders.append(orderJson(order));
    // Lengths go out as millimetre numbers, so 2800500 becomes 2800.5, while grain, stock and
    // off-cuts go out as stored.
    return QJsonObject{{QStringLiteral("name"), aSheet.Name},
                       {QStringLiteral("width_mm"), millimetres(aSheet.Width)},
                       {QStringLiteral("height_mm"), millimetres(aSheet.Height)},
                       {QStringLiteral("grain"), aSheet.Grain},
                       {QStringLiteral("stock"), aSheet.Stock},
                       {QStringLiteral("offcuts"), aSheet.Offcuts},
                       {QStringLiteral("folder"), aSheet.Folder},
                       {QStringLiteral("orders"), orders}};
}

QString yesNo(bool aValue)
{
    return aValue ? QStringLiteral("yes") : QStringLiteral("no");
}

QString sheetsOverview(const std::vector<TSheetSummary> &aSheets)
{
    TTextTable table({{QStringLiteral("Sheet")},
                      {QStringLiteral("Size (mm)")},
                      {QStringLiteral("Grain")},
                      {QStringLiteral("Stock"), true},
                      {QStringLiteral("Off-cuts"), true},
                      {QStringLiteral("Orders"), true},
                      {QStringLiteral("Folder")}});
    for (const TSheetSummary &sheet : aSheets)
        table.AddRow({sheet.Name, MillimetreText(sheet.Width) + QStringLiteral(" x ") + MillimetreText(sheet.Height),
                      yesNo(sheet.Grain), QString::number(sheet.Stock), QString::number(sheet.Offcuts),
                      QString::number(sheet.Orders.size()), sheet.Folder});
    return table.Text();
}

QString ordersOf(const TSheetSummary &aSheet)
{
    TTextTable table({{QStringLiteral("Order")},
                      {QStringLiteral("Elements"), true},
                      {QStringLiteral("Pieces"), true},
                      {QStringLiteral("Cut")}});
    for (const TOrderSummary &order : aSheet.Orders)
        table.AddRow({order.Name, QString::number(order.Elements), QString::number(order.Pieces), yesNo(order.Used)});
    // Each order table gets its own heading with a blank line before it, and the sheet name passes
    // through TerminalText there.
    return QStringLiteral("\nOrders of %1:\n").arg(TerminalText(aSheet.Name)) + table.Text(2);
}

} // namespace

bool ParseListOptions(const QStringList &aArguments, TListOptions &aOptions, QString &aError)
{
    // Starts from defaults, so a reused options object keeps nothing from an earlier parse.
    aOptions = {};
    qsizetype i = 0;
    while (i < aArguments.size()) {
        if (aArguments[i] == u"--json") {
            aOptions.Json = true;
            ++i;
            continue;
        }
        QString value;
        // TakeOptionValue answers true for a matching option and sets aError when its value is
        // missing. The loop relies on it to move i past what it took, since no increment follows.
        if (TakeOptionValue(aArguments, i, QStringLiteral("--library"), value, aError)) {
            if (!aError.isEmpty())
                return false;
            aOptions.Library = value;
            continue;
        }
        // Anything starting with a dash is reported as an unknown option and anything else as a
        // stray argument. The first such argument ends the parse.
        aError = aArguments[i].startsWith(u'-')
                     ? QStringLiteral("unknown option \"%1\" for list").arg(aArguments[i])
                     : QStringLiteral("unexpected argument \"%1\" for list").arg(aArguments[i]);
        return false;
    }
    return true;
}

std::vector<TSheetSummary> SummariseSheets(IListOfStorageSheets &aSheets)
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    // Sorts the shared list in place with the sheet sort settings before reading its display
    // mapping.
    SortStorageSheets(&aSheets, settings->GetSheetSortKind(), settings->GetSheetSortRevers());
    std::vector<TSheetSummary> sheets;
    for (const int index : displayOrder(aSheets))
        if (const IStorageSheetPtr sheet = aSheets.GetSheet(index))
            sheets.push_back(summariseSheet(*sheet));
    return sheets;
}

QJsonDocument SheetsJson(const std::vector<TSheetSummary> &aSheets)
{
    QJsonArray sheets;
    for (const TSheetSummary &sheet : aSheets)
        sheets.append(sheetJson(sheet));
    // An empty vector gives {"sheets":[]}, so the key is present even when there are no sheets.
    return QJsonDocument(QJsonObject{{QStringLiteral("sheets"), sheets}});
}

QString SheetsTable(const std::vector<TSheetSummary> &aSheets)
{
    // Only the table output has a text message for an empty library. JSON gives the empty array
    // instead.
    if (aSheets.empty())
        return QStringLiteral("No sheets in the library.\n");
    QString text = sheetsOverview(aSheets);
    // Sheets without orders get no order section.
    for (const TSheetSummary &sheet : aSheets)
        if (!sheet.Orders.empty())
            text += ordersOf(sheet);
    return text;
}

QString MillimetreText(int aLength)
{
    // Widened to 64 bits first, so llabs also works for the most negative int.
    const qint64 length = aLength;
    const qint64 whole = std::llabs(length) / 1000;
    const qint64 fraction = std::llabs(length) % 1000;
    QString text = (length < 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (fraction == 0)
        return text;
    // The fraction is padded to three digits and its trailing zeros are dropped. 2800500 gives
    // whole 2800 and fraction "500", then "5", so "2800.5". 2800050 gives "050", so "2800.05".
    // -1500 gives "-1.5".
    QString digits = QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return text + u'.' + digits;
}

int RunListCommand(const TListOptions &aOptions)
{
    QString error;
    // The library folder is switched before the loaders are installed and the list is read, so the
    // summaries come from that folder.
    if (!aOptions.Library.isEmpty() && !UseLibraryFolder(aOptions.Library, error))
        return Failure(error);

    InstallLibraryLoaders();
    InstallVeneerListLoader();
    const IListOfStorageSheetsPtr list = GlobalStorageSheets();
    // A null global list is treated as an empty library, which still prints and exits with 0.
    const std::vector<TSheetSummary> sheets = list ? SummariseSheets(*list) : std::vector<TSheetSummary>();

    QTextStream out(stdout);
    // JSON goes out compact, on a single line that ends in a newline.
    if (aOptions.Json)
        out << SheetsJson(sheets).toJson(QJsonDocument::Compact) << "\n";
    else
        out << SheetsTable(sheets);
    return 0;
}

} // namespace kestrix::cli
