#include "storage/uLibraryLimits.h"

#include "base/uResourceStrings.h"
#include "settings/uGlobalSettings.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uSetTextFile.h"
#include "storage/uUserMessage.h"

#include <algorithm>
#include <climits>

namespace kestrix {

namespace {

constexpr qint64 kLineEnd = 2; // CR LF
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

QString codePointText(char32_t aCode)
{
    return QStringLiteral("U+%1").arg(quint32(aCode), 4, 16, QLatin1Char('0')).toUpper();
}

// The first character of aName that does not come back from the code page as it went in; 0 for none.
char32_t firstLostCharacter(const QString &aName)
{
    if (NameFromBytes(NameBytes(aName)) == aName)
        return 0;
    for (const char32_t code : QStringView(aName).toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        if (NameFromBytes(NameBytes(one)) != one)
            return code;
    }
    return 0;
}

// Plain ASCII is held by every code page the library is written in, one byte a character; asking the
// code page's converter about each of a few hundred thousand names would cost seconds.
bool isPlainAscii(const QString &aName)
{
    return std::all_of(aName.begin(), aName.end(), [](QChar aChar) { return aChar >= u' ' && aChar < u'\x7F'; });
}

qint64 nameBytes(const QString &aName)
{
    return isPlainAscii(aName) ? aName.size() : NameBytes(aName).size();
}

QString megabytes(qint64 aBytes)
{
    return QString::number(double(aBytes) / kBytesPerMegabyte, 'f', 1);
}

} // namespace

QString NameProblem(const QString &aName)
{
    if (aName.size() > kMaxNameLength)
        return ResString(TResString::NameTooLong).arg(aName.size()).arg(kMaxNameLength);
    if (isPlainAscii(aName))
        return {};
    for (const char32_t code : QStringView(aName).toUcs4())
        // Tabs and line breaks included: the set files hold a name on a line, between blanks.
        if (QChar::category(code) == QChar::Other_Control)
            return ResString(TResString::NameControlCharacter).arg(codePointText(code));
    if (const char32_t lost = firstLostCharacter(aName); lost != 0)
        return ResString(TResString::NameOutsideCodePage)
            .arg(QString::fromUcs4(&lost, 1), codePointText(lost),
                 GetGlobalSettings()->GetApplicationSettings()->GetOemCodePage());
    return {};
}

TSetMeasure::TSetMeasure() : fNameLineSize(SetTextNameLine(QString(), true).size() + kLineEnd) {}

TSetMeasure::TSetMeasure(const IListOfElements &aSet)
    : fNameLineSize(SetTextNameLine(aSet.GetName(), aSet.GetUsed()).size() + kLineEnd)
{
    for (int i = 0; i < aSet.Count(); ++i)
        if (const ICutElementPtr element = aSet.GetElement(i))
            Add(*element);
}

void TSetMeasure::Add(const ICutElement &aElement)
{
    count(aElement.GetName(), aElement.GetWidth(), aElement.GetHeight(), aElement.GetCount(), 1);
}

void TSetMeasure::Add(const QString &aName, int aWidth, int aHeight, std::int64_t aCount)
{
    count(aName, aWidth, aHeight, aCount, 1);
}

void TSetMeasure::Remove(const ICutElement &aElement)
{
    count(aElement.GetName(), aElement.GetWidth(), aElement.GetHeight(), aElement.GetCount(), -1);
}

// The pair counts and the grain flag are one digit each whatever they hold.
void TSetMeasure::count(const QString &aName, int aWidth, int aHeight, std::int64_t aCount, int aSign)
{
    TSetTextLine line;
    line.Width = aWidth;
    line.Height = aHeight;
    line.Count = int(std::clamp<std::int64_t>(aCount, INT_MIN, INT_MAX));
    // The name is the line's last field: the line without it and the name's bytes.
    fElementLinesSize += aSign * (SetTextElementLine(line).size() + nameBytes(aName) + kLineEnd);
    fVeneerSize += aSign * kSetVeneerBlockBytes;
    if (aCount > 0)
        fPieces += aSign * aCount;
}

void TSetMeasure::Join(const TSetMeasure &aOther)
{
    fPieces += aOther.fPieces;
    fElementLinesSize += aOther.fElementLinesSize;
    fVeneerSize += aOther.fVeneerSize;
}

QString TSetMeasure::Excess() const
{
    const qint64 textSize = TextFileSize();
    if (fPieces > kMaxPiecesInSet)
        return ResString(TResString::LimitTooManyPieces).arg(fPieces).arg(kMaxPiecesInSet);
    const qint64 largest = std::max(textSize, fVeneerSize);
    if (largest > kMaxLibraryFileSize)
        return ResString(TResString::LimitFileTooLarge)
            .arg(QLatin1String(textSize >= fVeneerSize ? kSetTextExtension : kSetVeneerExtension), megabytes(largest),
                 QString::number(kMaxLibraryFileSize / (1024 * 1024)));
    return {};
}

bool WithinLimitsOrTell(const QString &aExcess)
{
    if (aExcess.isEmpty())
        return true;
    ShowUserMessage(ResString(TResString::LimitCaption), aExcess);
    return false;
}

QString GrownSetExcess(const IListOfElements &aSet, const std::vector<ICutElementPtr> &aAdded)
{
    TSetMeasure measure(aSet);
    for (const ICutElementPtr &element : aAdded)
        if (element)
            measure.Add(*element);
    return measure.Excess();
}

} // namespace kestrix
