/*
 * Converts one element set to and from its text files. ParseSetText turns the set text into
 * TSetText lines, and buildSet pairs each line, by its position, with a five-line block of the
 * veneer file, or with the pair counts when there is no veneer file. readSeeds then fills the
 * set's seed store. Writing goes the other way: SetTextLines and SetVeneerLines skip the same null
 * elements, so the nth text line and the nth veneer block stay together. WriteSetFiles writes the
 * seed file, veneer file and text file through one TFileTransaction, with the text file last.
 */
#include "storage/uSetTextFile.h"

#include "base/uRandom.h"
#include "base/uResourceStrings.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uVeneer.h"
#include "storage/uFileTransaction.h"
#include "storage/uLibraryTextFile.h"

#include <QFileInfo>

#include <array>
#include <cstdint>

namespace kestrix {

namespace {

// Four GUID lines and one empty line per element; veneerFromBlock and SetVeneerLines must agree on
// this count.
constexpr int kVeneerBlockLines = 5;
// The largest int, used as the bound for fresh seeds, so a fresh seed falls in 0 .. 2147483646.
constexpr int kFreshSeedRange = 2147483647;

// The pair counts of the text file: "-" one edge of the pair veneered, "=" both.
int pairCount(const QString &aSymbol)
{
    if (aSymbol == QLatin1String("-"))
        return 1;
    if (aSymbol == QLatin1String("="))
        return 2;
    return 0;
}

// Takes the veneer at aIndex of the global list, or aFallback when there is no list or nothing at
// that index; callers use index 0 as "no veneer" and index 1 as the default veneer.
QUuid listedVeneerID(int aIndex, const QUuid &aFallback)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr veneer = list ? list->GetVeneerIdx(aIndex) : nullptr;
    return veneer ? veneer->GetID() : aFallback;
}

QUuid noVeneerID()
{
    return listedVeneerID(0, kNoVeneerID);
}

QUuid defaultVeneerID()
{
    return listedVeneerID(1, kDefaultVeneerID);
}

QByteArray guidText(const QUuid &aID)
{
    return aID.toString(QUuid::WithoutBraces).toUpper().toLatin1();
}

// An empty line, or one that holds no GUID, is "no veneer".
QUuid guidOfLine(const QList<QByteArray> &aLines, qsizetype aIndex)
{
    if (aIndex >= aLines.size())
        return noVeneerID();
    const QByteArray text = aLines[aIndex].trimmed();
    // The file stores GUIDs without braces, so they are added before parsing; text that is no GUID
    // gives a null id and thus "no veneer".
    const QUuid id = QUuid::fromString(QLatin1String('{' + text + '}'));
    return id.isNull() ? noVeneerID() : id;
}

IElementVeneerPtr veneerFromBlock(const QList<QByteArray> &aLines, qsizetype aLineIndex)
{
    const qsizetype first = aLineIndex * kVeneerBlockLines;
    IElementVeneerPtr edges = New<TElementVeneer>();
    edges->BeginUpdateLoop();
    edges->SetTopVeneerGUID(guidOfLine(aLines, first));
    edges->SetBottomVeneerGUID(guidOfLine(aLines, first + 1));
    edges->SetLeftVeneerGUID(guidOfLine(aLines, first + 2));
    edges->SetRightVeneerGUID(guidOfLine(aLines, first + 3));
    edges->EndUpdateLoop();
    return edges;
}

// Files older than the veneer file only say how many edges of each pair are veneered: those get the
// default veneer.
IElementVeneerPtr veneerFromPairs(const TSetTextLine &aLine)
{
    IElementVeneerPtr edges = New<TElementVeneer>();
    const QUuid veneer = defaultVeneerID();
    edges->BeginUpdateLoop();
    // A count of 1 veneers the first edge of the pair, 2 both; any other count of 1 or more (3,
    // say) veneers only the first edge.
    if (aLine.TopBottomPairs >= 1)
        edges->SetTopVeneerGUID(veneer);
    if (aLine.TopBottomPairs == 2)
        edges->SetBottomVeneerGUID(veneer);
    if (aLine.LeftRightPairs >= 1)
        edges->SetLeftVeneerGUID(veneer);
    if (aLine.LeftRightPairs == 2)
        edges->SetRightVeneerGUID(veneer);
    edges->EndUpdateLoop();
    return edges;
}

bool readElementLine(TLineFields &aFields, TSetTextLine &aElement)
{
    bool noGrain = false;
    // Field order is width, height, count, no-grain flag, top-bottom pairs, left-right pairs; the
    // name is the rest. A missing or malformed field fails the whole line.
    if (!aFields.NextCm(aElement.Width) || !aFields.NextCm(aElement.Height) || !aFields.NextInt(aElement.Count)
        || !aFields.NextBool(noGrain) || !aFields.NextInt(aElement.TopBottomPairs)
        || !aFields.NextInt(aElement.LeftRightPairs))
        return false;
    // The file holds "no grain", so Structure is its inverse; SetTextElementLine writes !Structure
    // back.
    aElement.Structure = !noGrain;
    // The name takes the rest of the line, inner spaces included; only the separating spaces in
    // front are dropped.
    aElement.Name = LeftTrimmed(NameFromBytes(aFields.Rest()));
    return true;
}

// Why a line gives no element; empty when it gives one.
QString whyNoElement(const TSetTextLine &aLine)
{
    if (aLine.Width <= 0 || aLine.Height <= 0)
        return ResString(TResString::LoadSizeNotAboveZero);
    if (aLine.Count <= 0)
        return ResString(TResString::LoadCountNotAboveZero);
    return {};
}

bool readSeedInt(const QList<QByteArray> &aLines, qsizetype aIndex, int &aValue)
{
    if (aIndex >= aLines.size())
        return false;
    TLineFields fields(aLines[aIndex]);
    return fields.NextInt(aValue);
}

// The optional block after the six solution seeds: per list a count n and n lines "F G".
bool readSchemeSeeds(const QList<QByteArray> &aLines, IAllSeeds &aSeeds)
{
    // The scheme block begins right after the solution seed lines. The loop ends when the lines
    // run out, so a file holding only the solution seeds reads as whole.
    qsizetype index = kSeedListCount;
    for (int list = 0; list < kSeedListCount && index < aLines.size(); ++list) {
        int count = 0;
        if (!readSeedInt(aLines, index++, count))
            return false;
        // A count larger than the lines that follow is not a count: never grow the store on its word.
        if (count < 0 || count > aLines.size() - index)
            return false;
        const IListOfSeedsPtr seeds = aSeeds.GetSeeds(list);
        for (int j = 0; j < count; ++j) {
            TLineFields fields(aLines[index++]);
            int f = 0;
            int g = 0;
            if (!fields.NextInt(f) || !fields.NextInt(g))
                return false;
            const IDoubleSeedPtr pair = seeds->SchemeSeed(j);
            pair->SetF(f);
            pair->SetG(g);
        }
    }
    return true;
}

QString basePathOf(const QString &aPath)
{
    const QFileInfo info(aPath);
    // completeBaseName drops only the last suffix: "dir/a.b.###" gives "dir/a.b", the base that
    // the veneer and seed names are built on.
    return info.path() + u'/' + info.completeBaseName();
}

QDateTime creationTimeOf(const QFileInfo &aInfo)
{
    const QDateTime birth = aInfo.birthTime();
    // Some file systems report no birth time; the last change time then stands in as the creation
    // time.
    return birth.isValid() ? birth : aInfo.lastModified();
}

IListOfElementsPtr buildSet(const TSetText &aText, const std::optional<QList<QByteArray>> &aVeneerLines)
{
    IPtr<TListOfElements> set = New<TListOfElements>();
    set->SetName(aText.Name);
    set->SetUsed(aText.Used);
    for (qsizetype i = 0; i < aText.Lines.size(); ++i) {
        const TSetTextLine &line = aText.Lines[i];
        if (!line.GivesElement())
            continue;
        const IElementVeneerPtr edges = aVeneerLines ? veneerFromBlock(*aVeneerLines, i) : veneerFromPairs(line);
        set->Add(
            ICutElementPtr(New<TCutElement>(line.Name, line.Width, line.Height, line.Count, line.Structure, edges)));
    }
    return IListOfElementsPtr(set.get());
}

template <class T> void setOut(T *aOut, const T &aValue)
{
    if (aOut)
        *aOut = aValue;
}

// The veneer file's lines into aLines (left empty when there is no veneer file); false when the file
// is there but cannot be read.
bool readVeneerLines(const QString &aPath, std::optional<QList<QByteArray>> &aLines)
{
    // A missing veneer file is no fault: aLines stays empty and buildSet falls back to the pair
    // counts.
    if (!QFileInfo::exists(aPath))
        return true;
    const std::optional<QByteArray> veneers = ReadLibraryFile(aPath);
    if (!veneers)
        return false;
    aLines = SplitLines(*veneers);
    return true;
}

// Reads the seeds into aSet's store; false when the seed file is there but did not read whole.
bool readSeeds(const QString &aPath, IListOfElements &aSet)
{
    const IAllSeedsPtr seeds = aSet.Seeds();
    // A missing seed file is no fault either: the set gets fresh solution seeds and reading counts
    // as whole.
    if (!QFileInfo::exists(aPath)) {
        SetFreshSolutionSeeds(*seeds);
        return true;
    }
    const std::optional<QByteArray> content = ReadLibraryFile(aPath);
    // Parsing runs even when the file could not be read, so every solution seed still gets a value
    // (a fresh one); the result is then false.
    const bool read = ParseSeedFile(content.value_or(QByteArray()), *seeds);
    return content && read;
}

IListOfElementsPtr readSetTextFiles(const QString &aPath, TSetFileReport &aReport)
{
    const QFileInfo info(aPath);
    // Anything but a regular file, a folder included, counts as missing.
    if (!info.isFile()) {
        aReport.Problem = TSetFileProblem::Missing;
        return nullptr;
    }
    const QString basePath = basePathOf(aPath);
    QString unreadable;
    const std::optional<QByteArray> content = ReadLibraryFile(aPath, &unreadable);
    const std::optional<TSetText> text = content ? ParseSetText(*content, &aReport.Fault) : std::nullopt;
    if (!text) {
        if (!content)
            aReport.Fault = {0, unreadable};
        aReport.Problem = TSetFileProblem::Damaged;
        return nullptr;
    }
    std::optional<QList<QByteArray>> veneerLines;
    if (!readVeneerLines(basePath + QLatin1String(kSetVeneerExtension), veneerLines)) {
        aReport.Fault = {0, ResString(TResString::LoadVeneersUnreadable)};
        aReport.Problem = TSetFileProblem::Damaged;
        return nullptr;
    }
    // These lines are only reported; buildSet drops them itself through GivesElement.
    for (const TSetTextLine &line : text->Lines)
        if (const QString why = whyNoElement(line); !why.isEmpty())
            aReport.SkippedLines.append({line.FileLine, why});

    IListOfElementsPtr set = buildSet(*text, veneerLines);
    set->SetFileNameHASH(info.completeBaseName());
    aReport.SeedsDamaged = !readSeeds(basePath + QLatin1String(kSetSeedExtension), *set);
    // Building the set and filling its seeds may mark it modified; clearing the flag keeps
    // SaveSetsToFolder, which writes text files only for modified sets, from rewriting a set that
    // was just read.
    set->SetModified(false);
    set->SetFileLastModificationTime(DateTimeValue(info.lastModified()));
    set->SetFileCreationTime(DateTimeValue(creationTimeOf(info)));
    return set;
}

} // namespace

// ---- Set text file ----------------------------------------------------------------------------------

std::optional<TSetText> ParseSetText(const QByteArray &aContent, TReadFault *aFault)
{
    const QList<QByteArray> lines = SplitLines(aContent);
    if (lines.isEmpty()) {
        setOut(aFault, MissingLineFault(1));
        return std::nullopt;
    }
    TSetText text;
    text.Name = RightTrimmed(NameFromBytes(lines[0]));
    // A trailing space on the name line marks the set as used; it is tested on the raw line,
    // before the name is trimmed.
    text.Used = lines[0].endsWith(' ');
    // A 64-bit sum, so that many large int counts cannot overflow before the limit test.
    std::int64_t pieces = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i]))
            continue;
        TSetTextLine element;
        element.FileLine = int(i) + 1;
        TLineFields fields(lines[i]);
        if (!readElementLine(fields, element)) {
            setOut(aFault, FieldFault(element.FileLine, fields.Taken()));
            return std::nullopt;
        }
        // Lines that give no element add no pieces, yet are kept in Lines so that their veneer
        // blocks keep their places.
        if (element.GivesElement())
            pieces += element.Count;
        if (pieces > kMaxPiecesInSet) {
            setOut(aFault, TReadFault{element.FileLine, ResString(TResString::LoadTooManyPieces)});
            return std::nullopt;
        }
        text.Lines.append(element);
    }
    return text;
}

QByteArray SetTextNameLine(const QString &aName, bool aUsed)
{
    // The name is right-trimmed so that only aUsed adds the trailing space the reader takes as
    // "used".
    return NameBytes(RightTrimmed(aName)) + (aUsed ? " " : "");
}

QByteArray SetTextElementLine(const TSetTextLine &aLine)
{
    return JoinFields({
        CmText(aLine.Width),
        CmText(aLine.Height),
        IntText(aLine.Count),
        BoolText(!aLine.Structure),
        IntText(aLine.TopBottomPairs),
        IntText(aLine.LeftRightPairs),
        NameBytes(aLine.Name),
    });
}

QList<QByteArray> SetTextLines(const IListOfElements &aSet)
{
    QList<QByteArray> lines;
    lines.append(SetTextNameLine(aSet.GetName(), aSet.GetUsed()));
    for (int i = 0; i < aSet.Count(); ++i) {
        const ICutElementPtr element = aSet.GetElement(i);
        // Null elements are skipped here and in SetVeneerLines alike, keeping text lines and
        // veneer blocks in step.
        if (!element)
            continue;
        const IElementVeneerPtr edges = element->GetElementVeneer();
        TSetTextLine line;
        line.Width = element->GetWidth();
        line.Height = element->GetHeight();
        line.Count = element->GetCount();
        line.Structure = element->GetStructure();
        // Symbol 0 gives the top-bottom count and symbol 1 the left-right count, the way
        // veneerFromPairs reads them back for readers without a veneer file.
        line.TopBottomPairs = edges ? pairCount(edges->GetVeneerSymbol(0)) : 0;
        line.LeftRightPairs = edges ? pairCount(edges->GetVeneerSymbol(1)) : 0;
        line.Name = element->GetName();
        lines.append(SetTextElementLine(line));
    }
    return lines;
}

QList<QByteArray> SetVeneerLines(const IListOfElements &aSet)
{
    QList<QByteArray> lines;
    const QUuid none = noVeneerID();
    for (int i = 0; i < aSet.Count(); ++i) {
        const ICutElementPtr element = aSet.GetElement(i);
        if (!element)
            continue;
        const IElementVeneerPtr edges = element->GetElementVeneer();
        lines.append(guidText(edges ? edges->GetTopVeneerGUID() : none));
        lines.append(guidText(edges ? edges->GetBottomVeneerGUID() : none));
        lines.append(guidText(edges ? edges->GetLeftVeneerGUID() : none));
        lines.append(guidText(edges ? edges->GetRightVeneerGUID() : none));
        // The empty fifth line closes the block of kVeneerBlockLines lines.
        lines.append(QByteArray());
    }
    return lines;
}

// ---- Seed file --------------------------------------------------------------------------------------

bool ParseSeedFile(const QByteArray &aContent, IAllSeeds &aSeeds)
{
    const QList<QByteArray> lines = SplitLines(aContent);
    bool whole = true;
    // A seed that cannot be read does not stop the loop: it gets a fresh value, and the later
    // seeds are still read.
    for (int i = 0; i < kSeedListCount; ++i) {
        int seed = 0;
        if (!readSeedInt(lines, i, seed)) {
            seed = RandomGenerator().Random(kFreshSeedRange);
            whole = false;
        }
        aSeeds.GetSeeds(i)->SetSolSeed(seed);
    }
    // The scheme pairs are read first, so they are applied even when a solution seed was missing.
    return readSchemeSeeds(lines, aSeeds) && whole;
}

namespace {

// The pairs of a list that hold something: an empty pair reads as the generator state twice.
int storedPairs(IListOfSeeds &aList)
{
    // A single pair with F equal to G makes the whole list count as holding no pairs, not just
    // that pair.
    for (int j = 0; j < aList.SchemeSeedsCount(); ++j) {
        const IDoubleSeedPtr pair = aList.SchemeSeed(j);
        if (pair->GetF() == pair->GetG())
            return 0;
    }
    return aList.SchemeSeedsCount();
}

} // namespace

// The six solution seeds; then, only when some list holds scheme pairs (results that are rebuilt
// scheme by scheme), the block of pairs that the reader takes after them.
QList<QByteArray> SeedFileLines(const IAllSeeds &aSeeds)
{
    QList<QByteArray> lines;
    for (int i = 0; i < kSeedListCount; ++i)
        lines.append(IntText(aSeeds.GetSeeds(i)->GetSolSeed()));
    std::array<int, kSeedListCount> pairs{};
    bool any = false;
    for (int i = 0; i < kSeedListCount; ++i) {
        pairs[std::size_t(i)] = storedPairs(*aSeeds.GetSeeds(i));
        any = any || pairs[std::size_t(i)] > 0;
    }
    // Without any pairs the file is just the solution seeds, which readSchemeSeeds reads as whole.
    if (!any)
        return lines;
    for (int i = 0; i < kSeedListCount; ++i) {
        const IListOfSeedsPtr list = aSeeds.GetSeeds(i);
        lines.append(IntText(pairs[std::size_t(i)]));
        for (int j = 0; j < pairs[std::size_t(i)]; ++j) {
            const IDoubleSeedPtr pair = list->SchemeSeed(j);
            lines.append(IntText(pair->GetF()) + ' ' + IntText(pair->GetG()));
        }
    }
    return lines;
}

void SetFreshSolutionSeeds(IAllSeeds &aSeeds)
{
    for (int i = 0; i < kSeedListCount; ++i)
        aSeeds.GetSeeds(i)->SetSolSeed(RandomGenerator().Random(kFreshSeedRange));
}

double DateTimeValue(const QDateTime &aTime)
{
    const QDateTime local = aTime.toLocalTime();
    constexpr double kMillisecondsPerDay = 86400000.0;
    // Whole days since 30 December 1899 plus the fraction of the day: noon on 31 December 1899
    // local time gives 1 + 43200000 / 86400000 = 1.5.
    return double(QDate(1899, 12, 30).daysTo(local.date())) + local.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
}

// ---- Reading and writing the files of one set -------------------------------------------------------

IListOfElementsPtr ReadSetTextFiles(const QString &aPath, TSetFileReport *aReport)
{
    TSetFileReport report;
    // The report is filled locally and copied out only when the caller asked for it.
    const IListOfElementsPtr set = readSetTextFiles(aPath, report);
    setOut(aReport, report);
    return set;
}

bool WriteSetTextFiles(const QString &aBasePath, const IListOfElements &aSet, QString *aFailedPath, QString *aError)
{
    // Text and veneer files only; the seed file is left as it is.
    return WriteSetFiles(aBasePath, aSet, true, false, aFailedPath, aError);
}

bool WriteSetFiles(const QString &aBasePath, const IListOfElements &aSet, bool aText, bool aSeeds, QString *aFailedPath,
                   QString *aError)
{
    if (aText) {
        // The limits are tested before anything is written, so a set that is too large leaves
        // every file untouched, and the text file is named as the failure.
        if (const QString excess = TSetMeasure(aSet).Excess(); !excess.isEmpty()) {
            setOut(aFailedPath, QString(aBasePath + QLatin1String(kSetTextExtension)));
            setOut(aError, excess);
            return false;
        }
    }
    const QFileInfo base(aBasePath);
    const QString name = base.fileName();
    TFileTransaction unit(base.path());
    const IAllSeedsPtr seeds = aSet.Seeds();
    // A set without a seed store writes no seed file, and this is no failure.
    if (aSeeds && seeds)
        unit.Write(name + QLatin1String(kSetSeedExtension), LibraryFileContent(SeedFileLines(*seeds)));
    // The text file last: it is the one a reader looks for, and it is found only with the others beside it.
    if (aText) {
        unit.Write(name + QLatin1String(kSetVeneerExtension), LibraryFileContent(SetVeneerLines(aSet)));
        unit.Write(name + QLatin1String(kSetTextExtension), LibraryFileContent(SetTextLines(aSet)));
    }
    if (unit.Commit())
        return true;
    // The failed path is the folder plus the name the transaction reports, so it is a full path
    // like the one given for a limit failure.
    setOut(aFailedPath, QString(base.path() + u'/' + unit.FailedName()));
    setOut(aError, unit.Error());
    return false;
}

bool WriteSeedFile(const QString &aBasePath, const IListOfElements &aSet, QString *aError)
{
    const IAllSeedsPtr seeds = aSet.Seeds();
    // Without a seed store this returns false and leaves aError unset.
    if (!seeds)
        return false;
    return WriteLibraryFile(aBasePath + QLatin1String(kSetSeedExtension), SeedFileLines(*seeds), aError);
}

} // namespace kestrix
