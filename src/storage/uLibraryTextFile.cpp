/*
 * Reads and writes the library's line-based text files. Lengths are integers counting
 * ten-thousandths of a centimetre: CmText writes one and checks it reads back exactly, and
 * ReadCmText rounds it back. TLineFields moves a cursor through one line: each Next method peeks
 * at the next blank-separated token and advances only when the token parses. Names go through the
 * OEM code page, and UniqueLibraryPath picks and creates a free name. ReadLibraryFile and every
 * writer report the exact bytes through NoteFileContent, so a later save can detect outside
 * changes.
 */
#include "storage/uLibraryTextFile.h"

#include "settings/uSafeFile.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "settings/uCodePages.h"
#include "storage/uFileStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace kestrix {

namespace {

constexpr char kFileNameReplacement = '_';
constexpr qsizetype kMaxPathLength = 256;
constexpr qsizetype kMaxFileNameBytes = 255;
// This caps the search for a free name; once every counter is taken, the result is empty.
constexpr int kMaxUniqueAttempts = 1000000;

bool isBlank(char aChar)
{
    return aChar == ' ' || aChar == '\t';
}

std::optional<int> lengthOfCm(double aCentimetres)
{
    if (!std::isfinite(aCentimetres))
        return std::nullopt;
    // For example, 1.23456 cm gives 12345.6, which rounds to 12346. A result beyond int's range
    // gives no length rather than a wrapped one.
    const double micrometres = std::nearbyint(aCentimetres * 10000.0);
    if (micrometres < double(std::numeric_limits<int>::min()) || micrometres > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(micrometres);
}

std::optional<double> realOf(QByteArrayView aText)
{
    bool ok = false;
    const double value = aText.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The exact centimetre text of a length, for the rare locale whose formatted text does not read back.
QByteArray plainCmText(int aLength)
{
    // The value is widened to 64 bits before taking the magnitude, so the smallest int does not
    // overflow. For example, 10000 gives "1.0000", trimmed to "1.0"; 5 gives "0.0005"; -12345
    // gives "-1.2345".
    const qint64 magnitude = std::abs(qint64(aLength));
    QByteArray text = QByteArray::number(magnitude / 10000) + '.'
                      + QByteArray::number(magnitude % 10000).rightJustified(4, '0');
    // Trailing zeros are cut back, but never past the ".0" after the point.
    while (text.endsWith('0') && !text.endsWith(".0"))
        text.chop(1);
    return aLength < 0 ? '-' + text : text;
}

// A library holds its own files. A link in the place of one may point anywhere (a shell's start-up
// file, say), so it is removed before the file is written and the write makes a file of the library's
// own: the atomic writer would otherwise put the new file where the link points. False when the link
// could not be removed.
bool removeLink(const QString &aPath)
{
    // When the path is not a link there is nothing to remove.
    if (!QFileInfo(aPath).isSymLink())
        return true;
    return QFile::remove(aPath);
}

} // namespace

// ---- Lengths ----------------------------------------------------------------------------------------

QByteArray CmText(int aLength)
{
    // A zero length is written as "0.0".
    if (aLength == 0)
        return QByteArrayLiteral("0.0");
    const IDimensionCalcPtr calc = GetDimensionCalc();
    QString text = calc->LengthTextInUnit(aLength, duCm);
    // Both the locale's separator and any comma become ".". A text still shaped by the locale in
    // other ways fails the read-back below, and plainCmText is used instead.
    text.replace(calc->DecimalSeparator(), QStringLiteral("."));
    text.replace(u',', u'.');
    const QByteArray bytes = text.toLatin1();
    // The reader must get the very same length back, whatever the locale made of the text.
    if (ReadCmText(bytes) != aLength)
        return plainCmText(aLength);
    return bytes;
}

std::optional<int> ReadCmText(QByteArrayView aText)
{
    const std::optional<double> value = realOf(aText);
    if (!value)
        return std::nullopt;
    return lengthOfCm(*value);
}

QByteArray RealText(double aValue, int aDecimals)
{
    QByteArray text = QByteArray::number(aValue, 'f', aDecimals);
    text.replace(',', '.');
    return text;
}

// ---- Names ------------------------------------------------------------------------------------------

QByteArray NameBytes(const QString &aName)
{
    // Line breaks become spaces before the code page conversion, because the writer ends each line
    // with CR LF and a break inside a name would split it.
    QString name = aName;
    name.replace(u'\r', u' ');
    name.replace(u'\n', u' ');
    return ToOem(name);
}

QString NameFromBytes(QByteArrayView aBytes)
{
    QByteArray bytes = aBytes.toByteArray();
    // Tabs are removed from the bytes before decoding.
    bytes.replace('\t', QByteArray());
    return FromOem(bytes);
}

QString LeftTrimmed(const QString &aText)
{
    qsizetype start = 0;
    // isSpace covers all Unicode white space, not only blanks and tabs.
    while (start < aText.size() && aText[start].isSpace())
        ++start;
    return aText.mid(start);
}

QString RightTrimmed(const QString &aText)
{
    qsizetype end = aText.size();
    while (end > 0 && aText[end - 1].isSpace())
        --end;
    return aText.left(end);
}

QString LibraryFileBaseName(const QString &aName, const QString &aFallback)
{
    if (aName.isEmpty())
        return aFallback;
    QString name = aName;
    // Each forbidden character is replaced wherever it occurs; everything else is kept.
    for (const QChar forbidden : QStringView(u"/\\:*?\"<>|"))
        name.replace(forbidden, QLatin1Char(kFileNameReplacement));
    return name;
}

QString WithTrailingSlash(const QString &aFolder)
{
    // An empty folder stays empty, so anything appended to it stays a bare relative name.
    if (aFolder.isEmpty() || aFolder.endsWith(u'/'))
        return aFolder;
    return aFolder + u'/';
}

QString UniqueLibraryPath(const QString &aBase, const QString &aExtension)
{
    // For example, base "/lib/Oak" with ".MAT/" tries "/lib/Oak.MAT/", then "/lib/Oak_1.MAT/". The
    // existence check uses the name without the final slash.
    const bool isFolder = aExtension.endsWith(u'/');
    const qsizetype slash = aBase.lastIndexOf(u'/');
    const QString parent = aBase.left(slash + 1);
    QString name = aBase.mid(slash + 1);
    const QString extensionInName = isFolder ? aExtension.chopped(1) : aExtension;

    for (int i = 0; i < kMaxUniqueAttempts; ++i) {
        const QString counter = u'_' + QString::number(i);
        const QString suffix = i > 0 ? counter : QString();
        auto tooLong = [&] {
            // The path test always counts the counter text, even on the first attempt, which has
            // no suffix. The name test counts UTF-8 bytes of the name, suffix and extension. Cuts
            // to the name persist into later attempts, and the name is never cut below one
            // character.
            return parent.size() + name.size() + counter.size() >= kMaxPathLength
                   || (name + suffix + extensionInName).toUtf8().size() > kMaxFileNameBytes;
        };
        while (name.size() > 1 && tooLong())
            name.chop(1);
        const QString candidate = parent + name + suffix + aExtension;
        if (QFileInfo::exists(isFolder ? candidate.chopped(1) : candidate))
            continue;
        const QString folder = isFolder ? candidate : parent;
        // For a folder, the candidate itself is created; for a file, its parent is. A base with no
        // "/" has an empty parent, and nothing is created.
        if (!folder.isEmpty() && !QDir().mkpath(folder))
            return {};
        return candidate;
    }
    return {};
}

// ---- Faults -----------------------------------------------------------------------------------------

TReadFault FieldFault(int aLine, int aTaken)
{
    // aTaken + 1 is the number, counting from 1, of the field that is missing or damaged.
    return {aLine, ResString(TResString::LoadFieldDamaged).arg(aTaken + 1)};
}

TReadFault MissingLineFault(int aLine)
{
    return {aLine, ResString(TResString::LoadLineMissing)};
}

// ---- Lines and fields -------------------------------------------------------------------------------

QList<QByteArray> SplitLines(const QByteArray &aContent)
{
    // For example, "a\r\nb\r\n" splits into "a", "b" and an empty piece; the empty piece is
    // dropped. Empty content gives no lines at all.
    QList<QByteArray> lines = aContent.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool IsBlankLine(QByteArrayView aLine)
{
    // An empty line also counts as blank.
    for (const char c : aLine)
        if (!isBlank(c))
            return false;
    return true;
}

QByteArrayView TLineFields::peekToken(qsizetype &aEnd) const
{
    // Peeking leaves fPos where it was; only take moves it, to aEnd. With no token left, the
    // result is empty and the parse fails.
    qsizetype start = fPos;
    while (start < fLine.size() && isBlank(fLine[start]))
        ++start;
    aEnd = start;
    while (aEnd < fLine.size() && !isBlank(fLine[aEnd]))
        ++aEnd;
    return fLine.sliced(start, aEnd - start);
}

bool TLineFields::NextCm(int &aValue)
{
    qsizetype end = 0;
    const std::optional<int> value = ReadCmText(peekToken(end));
    if (!value)
        return false;
    aValue = *value;
    take(end);
    return true;
}

bool TLineFields::NextInt(int &aValue)
{
    qsizetype end = 0;
    const QByteArrayView token = peekToken(end);
    bool ok = false;
    // Base 10 only. A value outside int's range is refused rather than cut down.
    const qlonglong value = token.toByteArray().toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    aValue = int(value);
    take(end);
    return true;
}

bool TLineFields::NextBool(bool &aValue)
{
    int value = 0;
    if (!NextInt(value))
        return false;
    // Only the low byte counts: 1 reads as true, 256 as false.
    aValue = (value & 0xFF) != 0;
    return true;
}

bool TLineFields::NextReal(double &aValue)
{
    qsizetype end = 0;
    const std::optional<double> value = realOf(peekToken(end));
    if (!value)
        return false;
    aValue = *value;
    take(end);
    return true;
}

QByteArray JoinFields(const QList<QByteArray> &aFields)
{
    return aFields.join(QByteArrayLiteral("  "));
}

QByteArray BoolText(bool aValue)
{
    return aValue ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

QByteArray IntText(qint64 aValue)
{
    return QByteArray::number(aValue);
}

// ---- Files ------------------------------------------------------------------------------------------

std::optional<QByteArray> ReadLibraryFile(const QString &aPath, QString *aWhy)
{
    // This stores the reason when the caller asked for one, and always returns empty.
    const auto refuse = [aWhy](const QString &aReason) -> std::optional<QByteArray> {
        if (aWhy)
            *aWhy = aReason;
        return std::nullopt;
    };
    const QString unreadable = ResString(TResString::LoadFileUnreadable);
    const QString tooLarge = ResString(TResString::LoadFileTooLarge).arg(kMaxLibraryFileSize / (1024 * 1024));
    // Folders and missing paths are refused before any open is tried.
    if (!QFileInfo(aPath).isFile())
        return refuse(unreadable);
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(unreadable);
    if (file.size() > kMaxLibraryFileSize)
        return refuse(tooLarge);
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refuse(unreadable);
    // The size is checked both before and after reading, because the file can grow between the
    // two.
    if (content.size() > kMaxLibraryFileSize)
        return refuse(tooLarge);
    // The content is recorded only after every check has passed.
    NoteFileContent(aPath, content);
    return content;
}

// Unbuffered: Qt's buffered QSaveFile learns of a write that fails while the buffer is flushed on
// commit too late, and puts the cut-off file in place of the old one. Written straight through, every
// short write shows in write()'s count and the file is never committed.
bool TLibraryFileWriter::Open()
{
    RemoveLeftTemporaries(fFile.fileName());
    // If a link in the file's place cannot be removed, Open fails without opening anything.
    return removeLink(fFile.fileName()) && fFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TLibraryFileWriter::WriteLine(QByteArrayView aLine)
{
    const QByteArray line = aLine.toByteArray() + QByteArrayLiteral("\r\n");
    return Write(line);
}

bool TLibraryFileWriter::Write(QByteArrayView aBytes)
{
    // The bytes are recorded even when the write fails; fWritten is used only after a successful
    // commit.
    fWritten.append(aBytes);
    return fFile.write(aBytes.data(), aBytes.size()) == aBytes.size();
}

bool TLibraryFileWriter::Commit()
{
    // An earlier failed write leaves an error behind. Cancelling makes sure the old file stays in
    // place.
    if (fFile.error() != QFileDevice::NoError) {
        fFile.cancelWriting();
        return false;
    }
    if (!fFile.commit())
        return false;
    // What was written is recorded only once the new file has replaced the old one.
    NoteFileContent(fFile.fileName(), fWritten);
    return true;
}

QByteArray LibraryFileContent(const QList<QByteArray> &aLines)
{
    QByteArray content;
    for (const QByteArray &line : aLines)
        content += line + QByteArrayLiteral("\r\n");
    return content;
}

bool WriteLibraryFile(const QString &aPath, const QList<QByteArray> &aLines, QString *aError)
{
    TLibraryFileWriter writer(aPath);
    bool ok = writer.Open();
    // Writing stops at the first failed line, and Commit is then skipped.
    for (qsizetype i = 0; ok && i < aLines.size(); ++i)
        ok = writer.WriteLine(aLines[i]);
    ok = ok && writer.Commit();
    if (!ok && aError)
        *aError = writer.ErrorString();
    return ok;
}

bool WriteLibraryBytes(const QString &aPath, const QByteArray &aContent, QString *aError)
{
    RemoveLeftTemporaries(aPath);
    // The link is removed before the atomic write, so the write cannot follow the link elsewhere.
    if (!removeLink(aPath)) {
        if (aError)
            *aError = aPath + QStringLiteral(": a link that cannot be replaced");
        return false;
    }
    if (!WriteFileAtomically(aPath, aContent, aError))
        return false;
    NoteFileContent(aPath, aContent);
    return true;
}

} // namespace kestrix
