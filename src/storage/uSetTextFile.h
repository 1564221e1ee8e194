#pragma once
// One element set (an order or a library set) in text form: the set text file (".###") with one line
// per element, the set veneer file (".okl", the edge veneers of those elements, five lines each) and,
// for the orders of a sheet, the set seed file (".naj", the six solution seeds). The three share one
// base name.

#include "model/Kestrix_TLB.h"
#include "storage/uLibraryLimits.h"
#include "storage/uLibraryTextFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kestrix {

inline constexpr char kSetTextExtension[] = ".###";
inline constexpr char kSetVeneerExtension[] = ".okl";
inline constexpr char kSetSeedExtension[] = ".naj";
inline constexpr char kSetXmlExtension[] = ".xet";

// One element line of a set text file, as written; lines with a size or count not above zero are
// still lines (each has its block in the veneer file) but give no element.
struct TSetTextLine
{
    int Width = 0;
    int Height = 0;
    int Count = 0;
    bool Structure = false;
    int TopBottomPairs = 0;
    int LeftRightPairs = 0;
    QString Name;
    // Where the line is in the file, from 1.
    int FileLine = 0;

    bool GivesElement() const { return Width > 0 && Height > 0 && Count > 0; }
};

struct TSetText
{
    QString Name;
    bool Used = false;
    QList<TSetTextLine> Lines;
};

// Empty when the file has no first line, an element line lacks a field or holds a field that is not a
// value of its kind, or the elements hold more than kMaxPiecesInSet pieces in all (aFault, when given,
// then says where and why). Blank lines are not element lines.
std::optional<TSetText> ParseSetText(const QByteArray &aContent, TReadFault *aFault = nullptr);
QList<QByteArray> SetTextLines(const IListOfElements &aSet);
// The first line of a set text file, and one element line, without the line end.
QByteArray SetTextNameLine(const QString &aName, bool aUsed);
QByteArray SetTextElementLine(const TSetTextLine &aLine);
// Each element takes this many bytes of the veneer file: four identifiers and an empty line, each with
// its line end.
inline constexpr qint64 kSetVeneerBlockBytes = 4 * (36 + 2) + 2;
QList<QByteArray> SetVeneerLines(const IListOfElements &aSet);

// Reads the six solution seeds and the optional block of scheme seed pairs. A seed that cannot be
// read gets a fresh random value and the result is false; the rest of the file is still used.
bool ParseSeedFile(const QByteArray &aContent, IAllSeeds &aSeeds);
QList<QByteArray> SeedFileLines(const IAllSeeds &aSeeds);
// Each of the six solution seeds a fresh random value in 0 .. 2147483646.
void SetFreshSolutionSeeds(IAllSeeds &aSeeds);

// A file time as the program's date-time value: days since 30 December 1899, local time.
double DateTimeValue(const QDateTime &aTime);

// Why a set file gave no set.
enum class TSetFileProblem { None, Missing, Damaged };

// What reading the files of one set found.
struct TSetFileReport
{
    TSetFileProblem Problem = TSetFileProblem::None;
    // Why a damaged set file gave no set.
    TReadFault Fault;
    // The seed file did not read whole: the set has fresh seeds for what it lost.
    bool SeedsDamaged = false;
    // The element lines that give no element (a size or count not above zero), with why.
    QList<TReadFault> SkippedLines;
};

// Reads the set text file aPath with the veneer file and the seed file of the same base name. Null
// when the text file is missing, cannot be read or is damaged, or its veneer file cannot be read
// (aReport, when given, tells which and why). A damaged seed file does not stop the set: its seeds
// are made fresh.
IListOfElementsPtr ReadSetTextFiles(const QString &aPath, TSetFileReport *aReport = nullptr);

// Writes aBasePath + ".###" and aBasePath + ".okl" as one unit (uFileTransaction.h): both are
// replaced or neither. Refuses, writing nothing, a set whose files would pass what the readers take
// (uLibraryLimits.h), with aError saying which limit. On failure aFailedPath names the file that
// failed and aError holds why.
bool WriteSetTextFiles(const QString &aBasePath, const IListOfElements &aSet, QString *aFailedPath = nullptr,
                       QString *aError = nullptr);
// Writes the files of one set as one unit: the text and veneer files when aText, the seed file when
// aSeeds. Every file is replaced or none is, also when the program is killed meanwhile.
bool WriteSetFiles(const QString &aBasePath, const IListOfElements &aSet, bool aText, bool aSeeds,
                   QString *aFailedPath = nullptr, QString *aError = nullptr);
bool WriteSeedFile(const QString &aBasePath, const IListOfElements &aSet, QString *aError = nullptr);

} // namespace kestrix
