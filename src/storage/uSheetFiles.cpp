#include "storage/uSheetFiles.h"

#include "base/uResourceStrings.h"
#include "model/uCutItem.h"

#include <cmath>

namespace kestrix {

namespace {

constexpr int kStripKindHorizontal = 1;
constexpr int kStripKindVertical = 2;
constexpr int kNoPreCutCm = -10000;  // "-1.0" in the sheet file
constexpr int kNoPreCutMicro = -1;   // the off-cut pre-cuts are whole micrometres
// The widest kerf the sheet dialog takes: 1 m.
constexpr int kMaxKerf = 1000000;
constexpr int kNoMaximum = 0;
constexpr int kMatrixValuesLine = 2;
constexpr int kExactKerfLine = 2;

int stripKindNumber(TCutStripeKind aKind)
{
    switch (aKind) {
    case cskHorizontal:
        return kStripKindHorizontal;
    case cskVertical:
        return kStripKindVertical;
    default:
        return 0;
    }
}

TCutStripeKind stripKindOf(int aNumber)
{
    if (aNumber == kStripKindHorizontal)
        return cskHorizontal;
    if (aNumber == kStripKindVertical)
        return cskVertical;
    return cskNone;
}

// round(kerf / 1 mm) × 1 mm, halves to even as every conversion of lengths does.
int kerfInWholeMillimetres(int aKerf)
{
    return int(std::nearbyint(double(aKerf) / 1000.0)) * 1000;
}

bool readPreCutsCm(TLineFields &aFields, TPreCutValues &aValues)
{
    return aFields.NextCm(aValues.LeftWidth) && aFields.NextCm(aValues.RightWidth) && aFields.NextCm(aValues.TopWidth)
           && aFields.NextCm(aValues.BottomWidth);
}

bool readMatrixValues(TLineFields &f, TSheetMatrixRecord &r)
{
    bool noGrain = false;
    int stripKind = 0;
    const bool ok = f.NextCm(r.Width) && f.NextCm(r.Height) && f.NextCm(r.Kerf) && readPreCutsCm(f, r.SheetPreCut)
                    && f.NextCm(r.MaxDistanceOfCut) && f.NextCm(r.MaxWidthCutDistance)
                    && f.NextCm(r.MinWidthCutDistance) && f.NextBool(noGrain) && f.NextInt(r.Count)
                    && f.NextBool(r.MultiSchemeCutting) && f.NextBool(r.PacketCutting) && f.NextBool(r.UseWasteStorage)
                    && f.NextBool(r.UseSheetRegistry) && f.NextReal(r.WasteStoragePrecent) && f.NextInt(stripKind);
    r.Structure = !noGrain;
    r.CutStripeKind = stripKindOf(stripKind);
    return ok;
}

// One line of the settings file: aIndex 0 .. 7.
bool readSettingsLine(int aIndex, TLineFields &f, TSheetSettingsRecord &r)
{
    switch (aIndex) {
    case 0: {
        TSheetAutoWasteValues &a = r.AutoWaste;
        return f.NextBool(a.UseWasteAutomat) && f.NextBool(a.UseAreaCriterium) && f.NextBool(a.UsePrecentCriterium)
               && f.NextBool(a.UseProportionalCriterium) && f.NextReal(a.SufWasteArea) && f.NextInt(a.SufWastePrecent)
               && f.NextInt(a.NominatorRelation) && f.NextInt(a.DeNominatorRelation);
    }
    case 1:
        return f.NextInt(r.ExactKerf);
    case 2:
        return f.NextBool(r.ItsReel);
    case 3:
        return f.NextInt(r.WastePreCut.LeftWidth) && f.NextInt(r.WastePreCut.RightWidth)
               && f.NextInt(r.WastePreCut.TopWidth) && f.NextInt(r.WastePreCut.BottomWidth);
    case 4:
        return f.NextInt(r.StripBaseValue);
    case 5:
        return f.NextInt(r.SetCount);
    case 6:
        return f.NextBool(r.AddCurfWidthToSheetBase);
    case 7:
        return f.NextBool(r.AddCurfWidthToWasteBase);
    default:
        return true;
    }
}

// Whether the lines from aFirst on are blank: a line the reader does not know holds nothing.
bool blankFrom(const QList<QByteArray> &aLines, qsizetype aFirst)
{
    for (qsizetype i = aFirst; i < aLines.size(); ++i)
        if (!IsBlankLine(aLines[i]))
            return false;
    return true;
}

QString millimetres(int aLength)
{
    return QString::number(aLength / 1000.0, 'g', 10);
}

// A length that the saw or the board must have: 0 or more and, when aMax is above 0, at most aMax. A
// kerf below zero would let parts overlap; a limit or a size below zero means nothing.
std::optional<TReadFault> lengthFault(int aLine, int aField, int aValue, int aMax)
{
    if (aValue < 0)
        return TReadFault{aLine, ResString(TResString::LoadLengthBelowZero).arg(aField).arg(millimetres(aValue))};
    if (aMax > 0 && aValue > aMax)
        return TReadFault{
            aLine, ResString(TResString::LoadLengthTooLarge).arg(aField).arg(millimetres(aValue), millimetres(aMax))};
    return std::nullopt;
}

// The pre-cuts are left alone: any value below zero means "none". So is the stock: it is a count the
// program only ever lowers to 0, and a count below that simply gives no boards.
std::optional<TReadFault> matrixValuesFault(const TSheetMatrixRecord &r)
{
    const struct
    {
        int Field;
        int Value;
        int Max;
    } lengths[] = {
        {1, r.Width, kNoMaximum},
        {2, r.Height, kNoMaximum},
        {3, r.Kerf, kMaxKerf},
        {8, r.MaxDistanceOfCut, kNoMaximum},
        {9, r.MaxWidthCutDistance, kNoMaximum},
        {10, r.MinWidthCutDistance, kNoMaximum},
    };
    for (const auto &length : lengths)
        if (std::optional<TReadFault> fault = lengthFault(kMatrixValuesLine, length.Field, length.Value, length.Max))
            return fault;
    return std::nullopt;
}

template <class T> void setOut(T *aOut, const T &aValue)
{
    if (aOut)
        *aOut = aValue;
}

void zeroToNone(int &aValue, int aNone)
{
    if (aValue == 0)
        aValue = aNone;
}

} // namespace

// ---- Matryca.roz ------------------------------------------------------------------------------------

std::optional<TSheetMatrixRecord> ParseMatrixFile(const QByteArray &aContent, bool *aWhole, TReadFault *aFault)
{
    setOut(aWhole, false);
    const QList<QByteArray> lines = SplitLines(aContent);
    if (lines.size() < 2) {
        setOut(aFault, MissingLineFault(int(lines.size()) + 1));
        return std::nullopt;
    }
    TSheetMatrixRecord record;
    record.Name = NameFromBytes(lines[0]).trimmed();
    TLineFields fields(lines[1]);
    if (!readMatrixValues(fields, record)) {
        setOut(aFault, FieldFault(kMatrixValuesLine, fields.Taken()));
        return std::nullopt;
    }
    if (const std::optional<TReadFault> fault = matrixValuesFault(record)) {
        setOut(aFault, *fault);
        return std::nullopt;
    }
    setOut(aWhole, aContent.endsWith('\n') && IsBlankLine(fields.Rest()) && blankFrom(lines, 2));
    return record;
}

QList<QByteArray> MatrixFileLines(const TSheetMatrixRecord &r)
{
    const QByteArray values = JoinFields({
        CmText(r.Width),
        CmText(r.Height),
        CmText(kerfInWholeMillimetres(r.Kerf)),
        CmText(r.SheetPreCut.LeftWidth),
        CmText(r.SheetPreCut.RightWidth),
        CmText(r.SheetPreCut.TopWidth),
        CmText(r.SheetPreCut.BottomWidth),
        CmText(r.MaxDistanceOfCut),
        CmText(r.MaxWidthCutDistance),
        CmText(r.MinWidthCutDistance),
        BoolText(!r.Structure),
        IntText(r.Count),
        BoolText(r.MultiSchemeCutting),
        BoolText(r.PacketCutting),
        BoolText(r.UseWasteStorage),
        BoolText(r.UseSheetRegistry),
        RealText(r.WasteStoragePrecent, 1),
        IntText(stripKindNumber(r.CutStripeKind)),
    });
    return {NameBytes(r.Name), values};
}

// ---- Matryca.set ------------------------------------------------------------------------------------

std::optional<int> ParseSettingsFile(const QByteArray &aContent, TSheetSettingsRecord &aRecord, bool *aWhole,
                                     TReadFault *aFault)
{
    setOut(aWhole, false);
    QList<QByteArray> lines = SplitLines(aContent);
    while (!lines.isEmpty() && IsBlankLine(lines.last()))
        lines.removeLast();
    const int count = int(std::min<qsizetype>(lines.size(), kSettingsFileLineCount));
    TSheetSettingsRecord record = aRecord;
    bool whole = count > 0 && aContent.endsWith('\n') && blankFrom(lines, count);
    for (int i = 0; i < count; ++i) {
        TLineFields fields(lines[i]);
        if (!readSettingsLine(i, fields, record)) {
            setOut(aFault, FieldFault(i + 1, fields.Taken()));
            return std::nullopt;
        }
        if (i + 1 == kExactKerfLine) {
            if (const std::optional<TReadFault> fault = lengthFault(i + 1, 1, record.ExactKerf, kMaxKerf)) {
                setOut(aFault, *fault);
                return std::nullopt;
            }
        }
        whole = whole && IsBlankLine(fields.Rest());
    }
    aRecord = record;
    setOut(aWhole, whole);
    return count;
}

QList<QByteArray> SettingsFileLines(const TSheetSettingsRecord &r)
{
    const TSheetAutoWasteValues &a = r.AutoWaste;
    const QByteArray autoWaste = JoinFields({
                                     BoolText(a.UseWasteAutomat),
                                     BoolText(a.UseAreaCriterium),
                                     BoolText(a.UsePrecentCriterium),
                                     BoolText(a.UseProportionalCriterium),
                                     RealText(a.SufWasteArea, 3),
                                     IntText(a.SufWastePrecent),
                                     IntText(a.NominatorRelation),
                                     IntText(a.DeNominatorRelation),
                                 })
                                 + "  ";
    const QByteArray wastePreCut = JoinFields({IntText(r.WastePreCut.LeftWidth), IntText(r.WastePreCut.RightWidth),
                                               IntText(r.WastePreCut.TopWidth), IntText(r.WastePreCut.BottomWidth)});
    return {
        autoWaste,
        IntText(r.ExactKerf),
        BoolText(r.ItsReel),
        wastePreCut,
        IntText(r.StripBaseValue),
        IntText(r.SetCount),
        BoolText(r.AddCurfWidthToSheetBase),
        BoolText(r.AddCurfWidthToWasteBase),
    };
}

void ApplySettingsFileCompatibility(int aLinesRead, TPreCutValues &aSheetPreCut, TPreCutValues &aWastePreCut)
{
    if (aLinesRead < 7) {
        zeroToNone(aSheetPreCut.LeftWidth, kNoPreCutCm);
        zeroToNone(aSheetPreCut.RightWidth, kNoPreCutCm);
        zeroToNone(aSheetPreCut.TopWidth, kNoPreCutCm);
        zeroToNone(aSheetPreCut.BottomWidth, kNoPreCutCm);
    }
    if (aLinesRead < 8) {
        zeroToNone(aWastePreCut.LeftWidth, kNoPreCutMicro);
        zeroToNone(aWastePreCut.RightWidth, kNoPreCutMicro);
        zeroToNone(aWastePreCut.TopWidth, kNoPreCutMicro);
        zeroToNone(aWastePreCut.BottomWidth, kNoPreCutMicro);
    }
}

// ---- Material.roz -----------------------------------------------------------------------------------

std::optional<QList<ICutWastePtr>> ParseWastesFile(const QByteArray &aContent, TReadFault *aFault,
                                                   QList<TReadFault> *aSkipped)
{
    QList<ICutWastePtr> wastes;
    const QList<QByteArray> lines = SplitLines(aContent);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const int lineNumber = int(i) + 1;
        if (IsBlankLine(line))
            continue;
        TLineFields fields(line);
        int width = 0;
        int height = 0;
        int count = 0;
        if (!fields.NextCm(width) || !fields.NextCm(height) || !fields.NextInt(count)) {
            setOut(aFault, FieldFault(lineNumber, fields.Taken()));
            return std::nullopt;
        }
        if (width <= 0 || height <= 0) {
            if (aSkipped)
                aSkipped->append({lineNumber, ResString(TResString::LoadSizeNotAboveZero)});
            continue;
        }
        // Off-cuts in a sheet's stock are there to be used in production.
        const QString name = LeftTrimmed(NameFromBytes(fields.Rest()));
        wastes.append(ICutWastePtr(New<TCutWaste>(name, width, height, count, true)));
    }
    return wastes;
}

QList<QByteArray> WastesFileLines(const IListOfWastes &aWastes)
{
    QList<QByteArray> lines;
    for (int i = 0; i < aWastes.Count(); ++i) {
        const ICutWastePtr waste = aWastes.GetWaste(i);
        if (!waste)
            continue;
        lines.append(JoinFields({CmText(waste->GetWidth()), CmText(waste->GetHeight()), IntText(waste->GetCount()),
                                 NameBytes(waste->GetName())}));
    }
    return lines;
}

// ---- Records of a sheet -----------------------------------------------------------------------------

TSheetMatrixRecord MatrixRecordOf(const IStorageSheet &aSheet)
{
    TSheetMatrixRecord r;
    if (const ICutMaterialPtr material = aSheet.GetMaterial()) {
        r.Name = material->GetName();
        r.Width = material->GetWidth();
        r.Height = material->GetHeight();
        r.Count = material->GetCount();
    }
    if (const ICutToolPtr tool = aSheet.GetCutTool()) {
        r.Kerf = tool->GetCurfWidth();
        r.MaxDistanceOfCut = tool->GetMaxDistanceOfCut();
        r.MaxWidthCutDistance = tool->GetMaxWidthCutDistance();
        r.MinWidthCutDistance = tool->GetMinWidthCutDistance();
        r.MultiSchemeCutting = tool->GetMultiSchemeCutting();
        r.PacketCutting = tool->GetPacketCutting();
        r.CutStripeKind = tool->GetCutStripeKind();
    }
    if (const ISheetSettingsPtr settings = aSheet.GetSettings()) {
        r.SheetPreCut = settings->GetSheetPreCutValues();
        r.Structure = settings->GetSheetStructur();
        r.UseWasteStorage = settings->GetUseWasteStorage();
        r.UseSheetRegistry = settings->GetUseSheetRegistry();
        r.WasteStoragePrecent = settings->GetWasteStoragePrecent();
    }
    return r;
}

TSheetSettingsRecord SettingsRecordOf(const IStorageSheet &aSheet)
{
    TSheetSettingsRecord r;
    if (const ICutToolPtr tool = aSheet.GetCutTool())
        r.ExactKerf = tool->GetCurfWidth();
    if (const ISheetSettingsPtr settings = aSheet.GetSettings()) {
        r.AutoWaste = settings->GetAutoWasteValues();
        r.ItsReel = settings->GetItsReel();
        r.WastePreCut = settings->GetWastePreCutValues();
        r.StripBaseValue = settings->GetStripBaseValue();
        r.AddCurfWidthToSheetBase = settings->GetAddCurfWidthToSheetBase();
        r.AddCurfWidthToWasteBase = settings->GetAddCurfWidthToWasteBase();
    }
    r.SetCount = aSheet.ElementSetCount();
    return r;
}

} // namespace kestrix
