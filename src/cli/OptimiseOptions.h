#pragma once
// The command line of `kestrix-cli optimise`: which order on which sheet (a library order, or an
// ad-hoc order from a parts file with a sheet described by options), how long the optimiser runs and
// from which seed, and what it reports.

#include "base/uCutTypes.h"
#include "settings/uSettingsTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kestrix::cli {

// The sheet and cut tool of an ad-hoc order. Lengths are micrometres; an empty value keeps what the
// new sheet or the standard cut tool has.
struct TAdHocSheetOptions
{
    std::int32_t Length = 0; // the material's width
    std::int32_t Width = 0;  // the material's height
    bool Grain = false;
    std::optional<std::int32_t> Trim;
    std::optional<std::int32_t> OffcutTrim;
    std::optional<std::int32_t> Stock;
    QString OffcutsFile;
    double OffcutPercent = 20;
    std::optional<std::int32_t> Kerf;
    std::optional<std::int32_t> MaxCut;
    std::optional<std::int32_t> MaxRip;
    std::optional<std::int32_t> MinCut;
    bool NoPacket = false;
    bool NoMultiScheme = false;
    std::optional<TCutStripeKind> Strips;
};

struct TOptimiseOptions
{
    // A library order: Library (empty: the folders of the settings), Sheet and Order.
    QString Library;
    QString Sheet;
    QString Order;
    // An ad-hoc order: the parts file and its sheet.
    QString PartsFile;
    TAdHocSheetOptions AdHoc;

    // Run options: a pass budget, or a time counted from the start of the command after which the run
    // stops (a pass still under way is dropped).
    int Passes = 1000;
    std::optional<double> Seconds;
    std::optional<std::int32_t> Seed;
    // The rounding of sizes beyond the machine precision; empty when none is given.
    std::optional<TOverPrecisionAction> Round;
    // Which best result is the chosen one (a TBestCriteria ordinal).
    int Criterion = 0;
    // The search mode and the optimiser's threads (0: the classic single chain); empty takes the ini's.
    std::optional<TSearchMode> Search;
    std::optional<int> Threads;

    bool Json = false;
    // Files written from the chosen result: the enciphered solution file as the archive writes it,
    // the plain solution document, and a folder of one image per scheme.
    QString SolFile;
    QString XmlFile;
    QString PngDir;
    QString PdfFile;
    QString Printer;

    bool IsAdHoc() const { return !PartsFile.isEmpty(); }
    // Whether --sol or --xml sends its file to standard output, which then carries nothing else.
    bool FileToStandardOutput() const;
};

// The names of the criteria on the command line and in the JSON, in TBestCriteria order.
QString CriterionName(int aCriterion);
// The name of a search mode on the command line and in the reports: "classic" or "deep".
QString SearchModeName(TSearchMode aMode);

// False with aError set to a one-line reason for an unknown, malformed, missing or conflicting option,
// and for an output that this build cannot make yet.
bool ParseOptimiseOptions(const QStringList &aArguments, TOptimiseOptions &aOptions, QString &aError);

} // namespace kestrix::cli
