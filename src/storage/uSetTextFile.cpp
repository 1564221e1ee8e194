#include "storage/uSetTextFile.h"

#include "base/uRandom.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uVeneer.h"
#include "storage/uLibraryTextFile.h"

#include <QFileInfo>

#include <cstdint>

namespace kestrix {

namespace {

constexpr int kVeneerBlockLines = 5;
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

bool readElementLine(const QByteArray &aLine, TSetTextLine &aElement)
{
    TLineFields fields(aLine);
    bool noGrain = false;
    if (!fields.NextCm(aElement.Width) || !fields.NextCm(aElement.Height) || !fields.NextInt(aElement.Count)
        || !fields.NextBool(noGrain) || !fields.NextInt(aElement.TopBottomPairs)
        || !fields.NextInt(aElement.LeftRightPairs))
        return false;
    aElement.Structure = !noGrain;
    aElement.Name = LeftTrimmed(NameFromBytes(fields.Rest()));
    return true;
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
    return info.path() + u'/' + info.completeBaseName();
}

QDateTime creationTimeOf(const QFileInfo &aInfo)
{
    const QDateTime birth = aInfo.birthTime();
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
        set->Add(ICutElementPtr(New<TCutElement>(line.Name, line.Width, line.Height, line.Count, line.Structure, edges)));
    }
    return IListOfElementsPtr(set.get());
}

void setProblem(TSetFileProblem *aProblem, TSetFileProblem aValue)
{
    if (aProblem)
        *aProblem = aValue;
}

} // namespace

// ---- Set text file ----------------------------------------------------------------------------------

std::optional<TSetText> ParseSetText(const QByteArray &aContent)
{
    const QList<QByteArray> lines = SplitLines(aContent);
    if (lines.isEmpty())
        return std::nullopt;
    TSetText text;
    text.Name = RightTrimmed(NameFromBytes(lines[0]));
    text.Used = lines[0].endsWith(' ');
    std::int64_t pieces = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i]))
            continue;
        TSetTextLine element;
        if (!readElementLine(lines[i], element))
            return std::nullopt;
        if (element.GivesElement())
            pieces += element.Count;
        if (pieces > kMaxPiecesInSet)
            return std::nullopt;
        text.Lines.append(element);
    }
    return text;
}

QList<QByteArray> SetTextLines(const IListOfElements &aSet)
{
    QList<QByteArray> lines;
    lines.append(NameBytes(RightTrimmed(aSet.GetName())) + (aSet.GetUsed() ? " " : ""));
    for (int i = 0; i < aSet.Count(); ++i) {
        const ICutElementPtr element = aSet.GetElement(i);
        if (!element)
            continue;
        const IElementVeneerPtr edges = element->GetElementVeneer();
        lines.append(JoinFields({
            CmText(element->GetWidth()),
            CmText(element->GetHeight()),
            IntText(element->GetCount()),
            BoolText(!element->GetStructure()),
            IntText(edges ? pairCount(edges->GetVeneerSymbol(0)) : 0),
            IntText(edges ? pairCount(edges->GetVeneerSymbol(1)) : 0),
            NameBytes(element->GetName()),
        }));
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
        lines.append(QByteArray());
    }
    return lines;
}

// ---- Seed file --------------------------------------------------------------------------------------

bool ParseSeedFile(const QByteArray &aContent, IAllSeeds &aSeeds)
{
    const QList<QByteArray> lines = SplitLines(aContent);
    bool whole = true;
    for (int i = 0; i < kSeedListCount; ++i) {
        int seed = 0;
        if (!readSeedInt(lines, i, seed)) {
            seed = RandomGenerator().Random(kFreshSeedRange);
            whole = false;
        }
        aSeeds.GetSeeds(i)->SetSolSeed(seed);
    }
    return readSchemeSeeds(lines, aSeeds) && whole;
}

QList<QByteArray> SeedFileLines(const IAllSeeds &aSeeds)
{
    QList<QByteArray> lines;
    for (int i = 0; i < kSeedListCount; ++i)
        lines.append(IntText(aSeeds.GetSeeds(i)->GetSolSeed()));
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
    return double(QDate(1899, 12, 30).daysTo(local.date())) + local.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
}

// ---- Reading and writing the files of one set -------------------------------------------------------

IListOfElementsPtr ReadSetTextFiles(const QString &aPath, TSetFileProblem *aProblem, bool *aSeedsDamaged)
{
    setProblem(aProblem, TSetFileProblem::None);
    if (aSeedsDamaged)
        *aSeedsDamaged = false;
    const QFileInfo info(aPath);
    if (!info.isFile()) {
        setProblem(aProblem, TSetFileProblem::Missing);
        return nullptr;
    }
    const QString basePath = basePathOf(aPath);
    const std::optional<QByteArray> content = ReadLibraryFile(aPath);
    const std::optional<TSetText> text = content ? ParseSetText(*content) : std::nullopt;
    const QString veneerPath = basePath + QLatin1String(kSetVeneerExtension);
    std::optional<QList<QByteArray>> veneerLines;
    bool veneersUnreadable = false;
    if (QFileInfo::exists(veneerPath)) {
        if (const std::optional<QByteArray> veneers = ReadLibraryFile(veneerPath))
            veneerLines = SplitLines(*veneers);
        else
            veneersUnreadable = true;
    }
    if (!text || veneersUnreadable) {
        setProblem(aProblem, TSetFileProblem::Damaged);
        return nullptr;
    }

    IListOfElementsPtr set = buildSet(*text, veneerLines);
    set->SetFileNameHASH(info.completeBaseName());

    const QString seedPath = basePath + QLatin1String(kSetSeedExtension);
    const IAllSeedsPtr seeds = set->Seeds();
    if (!QFileInfo::exists(seedPath)) {
        SetFreshSolutionSeeds(*seeds);
    } else {
        const std::optional<QByteArray> seedContent = ReadLibraryFile(seedPath);
        const bool seedsRead = ParseSeedFile(seedContent.value_or(QByteArray()), *seeds);
        if (aSeedsDamaged)
            *aSeedsDamaged = !seedContent || !seedsRead;
    }

    set->SetModified(false);
    set->SetFileLastModificationTime(DateTimeValue(info.lastModified()));
    set->SetFileCreationTime(DateTimeValue(creationTimeOf(info)));
    return set;
}

bool WriteSetTextFiles(const QString &aBasePath, const IListOfElements &aSet, QString *aFailedPath, QString *aError)
{
    const QString textPath = aBasePath + QLatin1String(kSetTextExtension);
    const QString veneerPath = aBasePath + QLatin1String(kSetVeneerExtension);
    if (!WriteLibraryFile(textPath, SetTextLines(aSet), aError)) {
        if (aFailedPath)
            *aFailedPath = textPath;
        return false;
    }
    if (!WriteLibraryFile(veneerPath, SetVeneerLines(aSet), aError)) {
        if (aFailedPath)
            *aFailedPath = veneerPath;
        return false;
    }
    return true;
}

bool WriteSeedFile(const QString &aBasePath, const IListOfElements &aSet, QString *aError)
{
    const IAllSeedsPtr seeds = aSet.Seeds();
    if (!seeds)
        return false;
    return WriteLibraryFile(aBasePath + QLatin1String(kSetSeedExtension), SeedFileLines(*seeds), aError);
}

} // namespace kestrix
