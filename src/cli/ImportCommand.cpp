/*
 * Imports a delimited parts file into an order of a library sheet, making the order when the sheet
 * has none of that name, and saves it into the sheet's folder. RunImportCommand applies --library,
 * checks the order name, then reads the file and guesses its encoding and format, letting
 * --delimiter and --decimal override the guess. After the library loads and the sheet is found,
 * the parts are read against the veneer list. A file with rejected lines, or an order grown past
 * the library's limits, leaves the order untouched. Parts the board cannot give are only warned
 * about. A new order joins the sheet's list only after it is saved.
 */
#include "cli/ImportCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliSettings.h"
#include "cli/OptimiseOrder.h"
#include "cli/TextTable.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "storage/uLibraryLimits.h"
#include "storage/uPartsImport.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "storage/uSetTextFile.h"
#include "storage/uVeneerListFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <utility>

namespace kestrix::cli {

namespace {

double now()
{
    // The creation time stored on a new order.
    return DateTimeValue(QDateTime::currentDateTime());
}

// A "tab" delimiter is the tab character; any other given delimiter is its first character (the
// parse lets only "," and ";" through); none lets GuessImportFormat choose. A given decimal mark
// replaces the guessed one. The result is always true.
bool readFormat(const TImportOptions &aOptions, const QByteArray &aBytes, QString &aText, TPartsImportFormat &aFormat)
{
    const TImportEncoding encoding = GuessImportEncoding(aBytes);
    aText = DecodeImportBytes(aBytes, encoding);
    std::optional<QChar> delimiter;
    if (aOptions.Delimiter == u"tab")
        delimiter = u'\t';
    else if (!aOptions.Delimiter.isEmpty())
        delimiter = aOptions.Delimiter.front();
    aFormat = GuessImportFormat(aText, encoding, delimiter);
    if (aOptions.Decimal == u"point")
        aFormat.Decimal = TImportDecimal::Point;
    else if (aOptions.Decimal == u"comma")
        aFormat.Decimal = TImportDecimal::Comma;
    return true;
}

int refuse(const QString &aPath, const TPartsImportResult &aRead)
{
    QTextStream err(stderr);
    if (!aRead.FormatError.isEmpty())
        err << "kestrix-cli: " << TerminalText(aPath) << ": " << TerminalText(aRead.FormatError) << "\n";
    for (const TRejectedLine &line : aRead.Rejected)
        err << "kestrix-cli: " << TerminalText(aPath) << ':' << line.Line << ": " << TerminalText(line.Reason) << "\n";
    if (aRead.MoreRejected > 0)
        err << "kestrix-cli: " << TerminalText(aPath) << ": " << aRead.MoreRejected << " more lines rejected\n";
    err << "kestrix-cli: nothing imported\n";
    return 1;
}

// Parts the board cannot give are imported (the list shows them as wrong, and the planner may change the
// board), but named now rather than when the optimiser fails on them.
void warnLargerThanBoard(const QString &aPath, const std::vector<TImportedPart> &aParts, const IStorageSheet &aSheet)
{
    QTextStream err(stderr);
    for (const TRejectedLine &line : PartsLargerThanBoard(aParts, aSheet))
        err << "kestrix-cli: warning: " << TerminalText(aPath) << ':' << line.Line << ": " << TerminalText(line.Reason)
            << "\n";
}

// Empty when the order with the parts joined stays within what the library reads back.
QString grownOrderExcess(const IListOfElements &aOrder, const std::vector<TImportedPart> &aParts)
{
    // The measure starts from the order's existing parts and adds the imported ones, so the limit
    // is judged on the joined order, not on the file alone.
    TSetMeasure measure(aOrder);
    for (const TImportedPart &part : aParts)
        measure.Add(part.Name, part.Length, part.Width, part.Count);
    return measure.Excess();
}

// The order named aOptions.Order, or a new one on the sheet; null with aError set when the name is not
// unique.
IListOfElementsPtr targetOrder(IStorageSheet &aSheet, const TImportOptions &aOptions, bool &aCreated, QString &aError)
{
    const std::vector<IListOfElementsPtr> orders = SheetOrdersNamed(aSheet, aOptions.Order);
    // aCreated is true only when the sheet has no order of that name; a new order is not added to
    // the sheet here.
    aCreated = orders.empty();
    if (orders.size() == 1)
        return orders.front();
    if (orders.size() > 1) {
        aError =
            QStringLiteral("the sheet \"%1\" has more than one order named \"%2\"").arg(aOptions.Sheet, aOptions.Order);
        return nullptr;
    }
    const IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(aOptions.Order);
    order->SetFileCreationTime(now());
    return order;
}

} // namespace

bool ParseImportOptions(const QStringList &aArguments, TImportOptions &aOptions, QString &aError)
{
    // The options are reset, so nothing from an earlier parse stays.
    aOptions = {};
    const std::pair<const char *, QString TImportOptions::*> options[] = {
        {"--library", &TImportOptions::Library}, {"--sheet", &TImportOptions::Sheet},
        {"--order", &TImportOptions::Order},     {"--delimiter", &TImportOptions::Delimiter},
        {"--decimal", &TImportOptions::Decimal},
    };
    qsizetype i = 0;
    while (i < aArguments.size()) {
        if (TakeTextOption(aArguments, i, options, aOptions, aError))
            continue;
        if (!aError.isEmpty())
            return false;
        // A lone "-" is not an option, so it is taken as the parts file name; only one file is
        // accepted.
        if (aArguments[i].startsWith(u'-') && aArguments[i] != u"-") {
            aError = QStringLiteral("unknown option \"%1\" for import").arg(aArguments[i]);
            return false;
        }
        if (!aOptions.File.isEmpty()) {
            aError = QStringLiteral("unexpected argument \"%1\" for import").arg(aArguments[i]);
            return false;
        }
        aOptions.File = aArguments[i++];
    }
    // The order file keeps its name without trailing blanks: "Kitchen " would read back as a second
    // "Kitchen".
    aOptions.Order = aOptions.Order.trimmed();
    // Trimming comes first, so an order name of blanks alone counts as missing.
    if (aOptions.Sheet.isEmpty() || aOptions.Order.isEmpty() || aOptions.File.isEmpty()) {
        aError = QStringLiteral("import needs --sheet, --order and a parts file");
        return false;
    }
    // The words "comma" and "semicolon" become the characters, so "comma" and "," are the same;
    // then only ",", ";" and "tab" pass, and "|" is refused.
    if (aOptions.Delimiter == u"comma")
        aOptions.Delimiter = QStringLiteral(",");
    else if (aOptions.Delimiter == u"semicolon")
        aOptions.Delimiter = QStringLiteral(";");
    if (!aOptions.Delimiter.isEmpty()
        && !QStringList{QStringLiteral(","), QStringLiteral(";"), QStringLiteral("tab")}.contains(aOptions.Delimiter)) {
        aError = QStringLiteral("the delimiter \"%1\" is none of \",\", \";\" and tab").arg(aOptions.Delimiter);
        return false;
    }
    if (!aOptions.Decimal.isEmpty() && aOptions.Decimal != u"point" && aOptions.Decimal != u"comma") {
        aError = QStringLiteral("the decimal mark \"%1\" is neither point nor comma").arg(aOptions.Decimal);
        return false;
    }
    return true;
}

int RunImportCommand(const TImportOptions &aOptions)
{
    QString error;
    if (!aOptions.Library.isEmpty() && !UseLibraryFolder(aOptions.Library, error))
        return Failure(error);
    // Judged in the library's code page, which the settings name.
    if (const QString problem = NameProblem(aOptions.Order); !problem.isEmpty())
        return Failure(QStringLiteral("the order name \"%1\" cannot be stored: %2").arg(aOptions.Order, problem));
    QString text;
    TPartsImportFormat format;
    {
        // The bytes go once they are text: a large file is not held twice while it is read.
        QString why;
        const std::optional<QByteArray> bytes = ReadPartsFile(aOptions.File, why);
        if (!bytes)
            return Failure(QStringLiteral("cannot read the parts file \"%1\": %2").arg(aOptions.File, why));
        readFormat(aOptions, *bytes, text, format);
    }

    // The library loads only after the file has been read and decoded, so an unreadable file fails
    // without the load.
    InstallLibraryLoaders();
    InstallVeneerListLoader();
    IStorageSheetPtr sheet;
    if (!FindLibrarySheet(aOptions.Sheet, sheet, error))
        return Failure(error);
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    const TPartsImportResult read = ReadImportedParts(text, format, veneers.get());
    // When the read is not clean, the whole file is refused; no part of it is added.
    if (!read.Clean())
        return refuse(aOptions.File, read);

    bool created = false;
    const IListOfElementsPtr order = targetOrder(*sheet, aOptions, created, error);
    if (!order)
        return Failure(error);
    // Checked before the order changes, so a refusal leaves it as it was.
    if (const QString excess = grownOrderExcess(*order, read.Parts); !excess.isEmpty())
        return Failure(QStringLiteral("%1 Nothing imported into the order \"%2\".").arg(excess, aOptions.Order));
    // Warnings only; the import goes on.
    warnLargerThanBoard(aOptions.File, read.Parts, *sheet);
    std::int64_t pieces = 0;
    // Pieces add up the counts of the parts: two parts with counts 2 and 3 give "2 parts (5
    // pieces)".
    for (const ICutElementPtr &element : MakeImportedElements(read.Parts)) {
        pieces += element->GetCount();
        order->Add(element);
    }
    order->SetModified(true);
    const QString folder = SheetFolder(*sheet);
    // A sheet without a folder fails as a failed write does; a new order is then never added to
    // the sheet.
    if (folder.isEmpty() || !SaveSetToFolder(*order, folder, true))
        return Failure(QStringLiteral("cannot write the order \"%1\" into %2")
                           .arg(aOptions.Order, QDir::toNativeSeparators(folder)));
    // A new order joins the sheet's list only after its file has been written.
    if (created)
        sheet->ElementSets()->Add(order);
    QTextStream(stdout) << QStringLiteral("Imported %1 parts (%2 pieces) into the %3 order \"%4\" of \"%5\"\n")
                               .arg(read.Parts.size())
                               .arg(pieces)
                               .arg(created ? QStringLiteral("new") : QStringLiteral("existing"),
                                    TerminalText(aOptions.Order), TerminalText(aOptions.Sheet));
    return 0;
}

} // namespace kestrix::cli
