/*
 * Parses the command line of kestrix-cli into a TCliArguments and holds the help text and the two
 * error printers. ParseCliArguments walks the arguments once: help, version and the ini option are
 * taken wherever they stand, and the first word not starting with a dash becomes the command.
 * Every other argument, option or not, is kept in order in CommandArguments for the command to
 * parse. Both error printers write to standard error through TerminalText and return exit code 1.
 */
#include "cli/CliArguments.h"

#include "cli/TextTable.h"

#include <QTextStream>

namespace kestrix::cli {

namespace {

// The only option that ParseCliArguments itself takes a value for; the commands' own options stay
// in CommandArguments.
const QString kIniOption = QStringLiteral("--ini");

} // namespace

// Matches aName at aIndex in either the "--name=value" or the "--name value" form. It returns
// false, touching nothing, when the argument is another one, and true when the option was
// recognised, with aError set if the value is missing or empty, so a caller checks aError before
// using aValue. On success aIndex points past the value: for {"--ini", "a.ini", "list"} from index
// 0 it ends at 2, for {"--ini=a.ini"} at 1.
bool TakeOptionValue(const QStringList &aArguments, qsizetype &aIndex, const QString &aName, QString &aValue,
                     QString &aError)
{
    const QString &argument = aArguments[aIndex];
    // For "--ini=x.ini" the value starts after the name and the '=': mid(6) gives "x.ini". A bare
    // "--ini=" yields an empty value, caught below.
    if (argument.startsWith(aName + u'=')) {
        aValue = argument.mid(aName.size() + 1);
    } else if (argument == aName) {
        // A trailing option with nothing after it returns at once with aIndex unchanged, since the
        // caller stops on the error.
        if (aIndex + 1 >= aArguments.size()) {
            aError = QStringLiteral("the option %1 needs a value").arg(aName);
            return true;
        }
        // The separate form consumes the next argument whatever it is, even one starting with a
        // dash: "--ini --json" takes "--json" as the file.
        aValue = aArguments[++aIndex];
    } else {
        return false;
    }
    // An empty value sets the error, yet aIndex still moves past the option and aValue is left as
    // read.
    if (aValue.isEmpty())
        aError = QStringLiteral("the option %1 needs a value").arg(aName);
    // Leaves aIndex on the first argument after the option, so the caller's loop goes on without
    // its own increment.
    ++aIndex;
    return true;
}

// Returns false only for an ini option without a value; unknown options are no error here and pass
// through in CommandArguments.
bool ParseCliArguments(const QStringList &aArguments, TCliArguments &aResult, QString &aError)
{
    // Reset first, so a reused TCliArguments carries nothing over from an earlier parse.
    aResult = {};
    qsizetype i = 0;
    while (i < aArguments.size()) {
        const QString &argument = aArguments[i];
        // Help and version are flags wherever they stand, even after the command, and never reach
        // CommandArguments; both may be set at once.
        if (argument == u"--help" || argument == u"-h") {
            aResult.Help = true;
            ++i;
            continue;
        }
        if (argument == u"--version") {
            aResult.Version = true;
            ++i;
            continue;
        }
        QString value;
        // The ini option is taken at any position, before or after the command; when it is
        // repeated, the last value wins.
        if (TakeOptionValue(aArguments, i, kIniOption, value, aError)) {
            // TakeOptionValue has already advanced i past the option and its value, so continue
            // skips the increment at the loop's end.
            if (!aError.isEmpty())
                return false;
            aResult.IniFile = value;
            continue;
        }
        // The first argument without a leading dash is the command; later words such as a
        // FILE.sol, and every unrecognised option, go to CommandArguments in their original order.
        // A dash-led argument before the command does not stop this: "--json list" gives the
        // command list with --json kept.
        if (aResult.Command.isEmpty() && !argument.startsWith(u'-'))
            aResult.Command = argument;
        else
            aResult.CommandArguments << argument;
        ++i;
    }
    return true;
}

QString UsageText()
{
    // One string literal joined from the adjacent pieces; besides the options it states the exit
    // codes 0, 1 and 2 and the JSON shapes the commands report.
    return QStringLiteral(
        "Usage:\n"
        "  kestrix-cli list      [--library DIR] [--json]\n"
        "  kestrix-cli optimise  [--library DIR] --sheet NAME --order NAME   [run options] [outputs]\n"
        "  kestrix-cli optimise  --parts FILE.csv --sheet-size LxW [sheet options] [run options] [outputs]\n"
        "  kestrix-cli export    [--library DIR] [--exporter NAME --sheet NAME --order NAME --out FILE]\n"
        "  kestrix-cli import    [--library DIR] --sheet NAME --order NAME FILE.csv [--delimiter D] [--decimal M]\n"
        "  kestrix-cli show      FILE.sol [--library DIR] [--cuts] [--json]\n"
        "  kestrix-cli render    FILE.sol [--library DIR] [--png DIR] [--dxf DIR] [--pdf FILE] [--printer NAME]\n"
        "\n"
        "list: the sheets of the library in the program's order, each with its size in mm, grain, the\n"
        "number of boards in stock, the number of off-cut pieces in stock (the sum of the off-cut counts)\n"
        "and its folder, and each order of the sheet with its number of elements, its number of pieces\n"
        "(the sum of the element counts) and whether it was cut.\n"
        "  --library DIR   the sheet library in DIR (its library of element sets in DIR/Baza/)\n"
        "                  instead of the folders of the settings\n"
        "  --json          one JSON object: {\"sheets\":[{\"name\",\"width_mm\",\"height_mm\",\"grain\",\n"
        "                  "
        "\"stock\",\"offcuts\",\"folder\",\"orders\":[{\"name\",\"elements\",\"pieces\",\"used\"}]}]}\n"
        "\n"
        "optimise: runs the optimiser on an order and reports the best result of each criterion.\n"
        "  --library DIR   as for list\n"
        "  --sheet NAME    the library sheet whose material is NAME\n"
        "  --order NAME    the order NAME of that sheet; sizes beyond the machine precision need --round\n"
        "  --parts FILE    an ad-hoc order: a header line, then name,length,width,count[,grain] per line\n"
        "                  (millimetres with a decimal point; grain 1 or 0; a name may be in double quotes)\n"
        "  --sheet-size LxW  the ad-hoc order's sheet in millimetres\n"
        "sheet options (with --parts only):\n"
        "  --grain         the sheet has grain\n"
        "  --trim MM       pre-cut on all four sides of a board (default none)\n"
        "  --offcut-trim MM  pre-cut on all four sides of an off-cut (default none)\n"
        "  --stock N       N boards in stock (default no limit)\n"
        "  --offcuts FILE  off-cuts in stock: a header line, then name,length,width,count per line\n"
        "  --offcut-percent P  the sheet's off-cut percentage (default 20)\n"
        "  --kerf MM, --max-cut MM, --max-rip MM, --min-cut MM  the saw (default: kerf 4, no limits)\n"
        "  --no-packet, --no-multi-scheme, --strips none|h|v\n"
        "run options:\n"
        "  --passes N      run N passes (default 1000), or\n"
        "  --seconds S     run until S seconds have passed since the command started; a pass still\n"
        "                  under way then is dropped\n"
        "  --seed N        start from the generator state N instead of the clock: the same input, seed\n"
        "                  and passes give the same result\n"
        "  --round up|down|math  round sizes beyond the machine precision\n"
        "  --criterion waste|schemes|cut-length|cuts|packets|current  the chosen result (default waste)\n"
        "  --search classic|deep  the classic passes, or the deep search that spends the run's time on\n"
        "                  using fewer boards (default: SearchMode of the ini, classic when unset)\n"
        "  --threads N|chain  run the passes on N threads (1 to 64), each pass from a seed derived from\n"
        "                  the run's seed and its number: the same seed and passes give the same result\n"
        "                  for any N; chain: one pass after the other on one thread, each going on from\n"
        "                  where the one before left the generator, as runs always did (the deep search\n"
        "                  takes chain as 1) (default: OptimiserThreads of the ini, 0 or unset: every core)\n"
        "outputs:\n"
        "  --json          one JSON object: {\"status\",\"message\",\"valid\",\"passes\",\"seconds\",\n"
        "                  \"passes_per_second\",\"search\",\"threads\",\"criterion\",\"best\":{\"waste\":\n"
        "                  {\"valid\",\"num\",\"schemes\",\"sheets\",\"materials\",\"waste_percent\",\n"
        "                  \"yield_percent\",\"cut_length_mm\",\"cuts\",\"packets\",\"points\",\"seed\"},\n"
        "                  \"schemes\",\"cut-length\",\"cuts\",\"packets\",\"current\"},\"solution\"};\n"
        "                  \"valid\": whether the chosen criterion has a result; \"search\": classic or\n"
        "                  deep; \"threads\": the threads of the run, 0 for the chain\n"
        "  --sol FILE      the chosen result as an enciphered solution file, as the archive keeps it\n"
        "  --xml FILE      the chosen result as a plain solution document (XML)\n"
        "  --png DIR       one image per scheme of the chosen result: DIR/scheme-01.png, ...\n"
        "  --pdf FILE      the chosen result's print job in one PDF: the reports the print settings of\n"
        "                  the ini choose (schemes, tables, labels), each on its printer's paper\n"
        "  --printer NAME  the same print job sent to the printer NAME\n"
        "A FILE of \"-\" is standard output, which then carries that file alone. A file that is there\n"
        "is replaced whole or not at all; a device or a pipe there is written into.\n"
        "Exit codes: 0 done, 1 bad arguments or files, 2 the optimiser refused the order or found no\n"
        "valid result for the chosen criterion (the reason on standard error, \"valid\":false and the\n"
        "reason as \"message\" in the JSON).\n"
        "\n"
        "show: reads a solution file and reports its statistics: the totals and one line per scheme.\n"
        "  --library DIR   the library whose sheets the solution names (default: the settings' folders)\n"
        "  --json          one JSON object: {\"file\",\"order\",\"sheet\",\"solution\"}, \"solution\" as\n"
        "                  optimise --json reports it (percentages as the file keeps them, 4 digits)\n"
        "  --cuts          the cut sequence of each scheme instead, as the saw works through it: each\n"
        "                  cut numbered, its direction, its position from the top or left edge of the\n"
        "                  piece it cuts, its length, trim or not, and what it frees; with --json\n"
        "                  {\"schemes\":[{\"index\",\"material\",\"width_mm\",\"height_mm\",\"count\",\"cuts\":\n"
        "                  [{\"n\",\"direction\",\"position_mm\",\"length_mm\",\"trim\",\"packet\",\"frees\":\n"
        "                  {\"kind\",\"name\",\"width_mm\",\"height_mm\"},\"remainder\"}]}]}\n"
        "\n"
        "render: draws each scheme of a solution file with the screen drawing settings of the ini, or\n"
        "prints its print job.\n"
        "  --png DIR       one image per scheme: DIR/scheme-01.png, ...\n"
        "  --dxf DIR       one drawing per scheme for CAD programs and saw software: DIR/scheme-01.dxf, ...\n"
        "                  (AutoCAD R12 in millimetres, y up from the board's bottom-left corner; layers\n"
        "                  BOARD, PARTS, OFFCUTS, TRIM, WASTE as closed polylines, CUTS along the middle\n"
        "                  of the kerf, TEXT); files there of those names are replaced\n"
        "  --pdf FILE      the print job in one PDF, as for optimise\n"
        "  --printer NAME  the print job sent to the printer NAME\n"
        "\n"
        "export: writes an order through a set exporter (a definition file of the exporters folder), as\n"
        "the order's Save button does; without --exporter the exporters are listed.\n"
        "  --library DIR   as for list; the exporters in DIR/@_SetExporters/ and the veneer list\n"
        "                  DIR/veneer.ini when DIR has them\n"
        "  --exporter NAME the exporter of that name (or of that file name without \".ini\")\n"
        "  --sheet NAME    the library sheet whose material is NAME\n"
        "  --order NAME    the order NAME of that sheet\n"
        "  --out FILE      the file to write (replaced when it exists; \"-\" is standard output), as\n"
        "                  optimise writes its files\n"
        "Exit code 1 also when the exporter wrote its error line instead of data (the line on\n"
        "standard error).\n"
        "\n"
        "import: reads a list of parts from a CSV file into an order of a library sheet: appended to the\n"
        "order, or a new order when the sheet has none of that name; written as the program saves orders.\n"
        "The encoding (UTF-8, else the ANSI code page of the ini), the delimiter, the decimal mark, a header\n"
        "row and the columns are guessed; a header names the columns (name, length, width, count, grain,\n"
        "top, bottom, left, right; any case), without one the first text column is the name and the numeric\n"
        "columns the length, width and count. Sizes in mm, or with a unit: \"60 cm\", \"0.6 m\". Veneers by\n"
        "their name in the veneer list. When any line is rejected, every rejected line is listed on\n"
        "standard error as FILE:LINE: reason, the exit code is 1 and nothing is written.\n"
        "  --library DIR   as for export\n"
        "  --sheet NAME    the library sheet whose material is NAME\n"
        "  --order NAME    the order NAME of that sheet (made when missing)\n"
        "  --delimiter D   comma, semicolon or tab instead of the guess\n"
        "  --decimal M     point or comma instead of the guess\n"
        "\n"
        "General options:\n"
        "  --ini FILE      read the settings from FILE instead of the ini beside the program\n"
        "                  (the settings are never written)\n"
        "  --help          show this text\n"
        "  --version       show the program's version\n");
}

// Prints a bad-argument message with a pointer to --help and returns 1, the exit code the help
// text gives for bad arguments, so a caller can return the result directly as its exit code.
int UsageError(const QString &aReason)
{
    // The stream flushes when it goes out of scope, so the message is written before the function
    // returns.
    QTextStream err(stderr);
    err << "kestrix-cli: " << TerminalText(aReason) << " (see kestrix-cli --help)\n";
    return 1;
}

// As UsageError but without the --help hint, for failures that are not about the arguments, such
// as unreadable files; it also returns 1.
int Failure(const QString &aReason)
{
    QTextStream err(stderr);
    err << "kestrix-cli: " << TerminalText(aReason) << "\n";
    return 1;
}

} // namespace kestrix::cli
