/*
 * One object both reads and writes, so each settings group describes its keys once through
 * Integer, Real, Boolean, Folder and the rest, and the mode picks the direction. When writing,
 * each call turns its field into text and stores it in the TIniFile. When reading, each call reads
 * the text with the given default and converts it; a value that does not convert throws
 * ESettingsError through fail, while an unknown enumeration name is recorded as a TSettingsNotice
 * and replaced by the fallback. EndSection goes after a section's keys so that its separator stays
 * last.
 */
#include "settings/uSettingsIO.h"

#include "base/uResourceStrings.h"
#include "settings/uSystemLocale.h"

#include <QDir>

#include <cmath>

namespace kestrix {

namespace {

const QString kProgramMacro = QStringLiteral("%PROGRAM%");

QString realText(double aValue)
{
    // Four significant digits, so 12.3456 is written as "12.35" (or "12,35" with a comma
    // separator), and 123456 is written in exponent form.
    QString text = QString::number(aValue, 'g', 4);
    return text.replace(QLatin1Char('.'), SystemDecimalSeparator());
}

// The index of the name aText stands for, -1 when none. With aWithoutPrefix the names are compared
// without their lower-case prefix ("Deep" of "smDeep"), and a text two of them share counts as none.
int nameIndex(const QString &aText, std::span<const char *const> aNames, bool aWithoutPrefix)
{
    int found = -1;
    for (std::size_t i = 0; i < aNames.size(); ++i) {
        const char *name = aNames[i];
        // Leading lower-case letters are skipped, so "smDeep" is compared as "Deep". A name
        // written all in lower case becomes empty and never matches in this mode. A text that
        // matches two names gives -1 in either mode.
        while (aWithoutPrefix && *name >= 'a' && *name <= 'z')
            ++name;
        if (*name == '\0' || aText.compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            return -1;
        found = int(i);
    }
    return found;
}

} // namespace

QString SettingsNoticeText(const TSettingsNotice &aNotice)
{
    return ResString(TResString::SettingsValueNotice)
        .arg(aNotice.File, aNotice.Value, aNotice.Key, aNotice.Section, aNotice.UsedInstead);
}

// Written as a key of 39 dashes with an empty value.
const QString TSettingsIO::kSeparatorKey = QString(39, QLatin1Char('-'));

ESettingsError::ESettingsError(const QString &aFile, const QString &aSection, const QString &aKey,
                               const QString &aValue, const QString &aExpected)
    : std::runtime_error("settings conversion error")
    , fFile(aFile)
    , fSection(aSection)
    , fKey(aKey)
    , fValue(aValue)
    , fMessage(QStringLiteral("The settings file \"%1\" has the value \"%2\" for the key \"%3\" in the section "
                              "[%4], which is not %5. Correct or remove that line and start again.")
                   .arg(aFile, aValue, aKey, aSection, aExpected))
{
}

TSettingsIO::TSettingsIO(TIniFile &aIni, TMode aMode, QString aFileName, QString aProgramFolder, int aDpi)
    : fIni(aIni)
    , fMode(aMode)
    , fFileName(std::move(aFileName))
    , fProgramFolder(std::move(aProgramFolder))
    , fDpi(aDpi)
{
    // The trailing slash lets ExpandFolder join paths directly and lets CollapseFolder compare
    // prefixes.
    if (!fProgramFolder.endsWith(QLatin1Char('/')))
        fProgramFolder += QLatin1Char('/');
}

int TSettingsIO::DpiScaled(int aValue) const
{
    // For example, at 144 dpi a default of 800 becomes 1200.
    return int(std::lround(double(aValue) * fDpi / 96.0));
}

void TSettingsIO::Integer(const QString &aSection, const QString &aKey, int &aField, int aDefault)
{
    if (!IsReading())
        return write(aSection, aKey, QString::number(aField));
    // The default goes through the same conversion. On failure fail throws before the assignment,
    // so aField keeps its old value.
    const QString text = read(aSection, aKey, QString::number(aDefault));
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        fail(aSection, aKey, text, QStringLiteral("a whole number"));
    aField = value;
}

void TSettingsIO::Boolean(const QString &aSection, const QString &aKey, bool &aField, bool aDefault)
{
    if (!IsReading())
        return write(aSection, aKey, aField ? QStringLiteral("1") : QStringLiteral("0"));
    // Only the exact text "1" reads as true; "true", "yes" or "2" read as false, and no notice is
    // recorded.
    aField = read(aSection, aKey, aDefault ? QStringLiteral("1") : QStringLiteral("0")) == QLatin1String("1");
}

void TSettingsIO::Real(const QString &aSection, const QString &aKey, double &aField, const QString &aDefault)
{
    if (!IsReading())
        return write(aSection, aKey, realText(aField));
    const QString separator = SystemDecimalSeparator();
    QString defaultText = aDefault;
    // Defaults are given with a comma, which is turned into the system separator so that they pass
    // the check below.
    defaultText.replace(QLatin1Char(','), separator);
    const QString text = read(aSection, aKey, defaultText);
    // Only the system separator is a decimal point; anything else makes the value unreadable.
    QString plain = text;
    bool ok = separator == QLatin1String(".") || !plain.contains(QLatin1Char('.'));
    plain.replace(separator, QStringLiteral("."));
    const double value = ok ? plain.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value))
        fail(aSection, aKey, text, QStringLiteral("a number written with \"%1\" as decimal separator").arg(separator));
    aField = value;
}

void TSettingsIO::String(const QString &aSection, const QString &aKey, QString &aField, const QString &aDefault)
{
    if (!IsReading())
        return write(aSection, aKey, aField);
    aField = read(aSection, aKey, aDefault);
}

void TSettingsIO::Millimetres(const QString &aSection, const QString &aKey, int &aField, int aDefaultMm)
{
    // aField holds thousandths of a millimetre, and only whole millimetres are stored, so 12345 is
    // written as 12. When reading, Integer overwrites this start value.
    int millimetres = aField / 1000;
    Integer(aSection, aKey, millimetres, aDefaultMm);
    if (IsReading()) {
        // The bound, 2147483 millimetres, keeps the multiplication by 1000 inside int.
        if (millimetres > INT32_MAX / 1000 || millimetres < INT32_MIN / 1000)
            fail(aSection, aKey, QString::number(millimetres), QStringLiteral("a length in millimetres"));
        aField = millimetres * 1000;
    }
}

void TSettingsIO::Folder(const QString &aSection, const QString &aKey, QString &aField, const QString &aDefault)
{
    if (!IsReading())
        return write(aSection, aKey, CollapseFolder(aField));
    aField = ExpandFolder(read(aSection, aKey, aDefault));
}

void TSettingsIO::EndSection(const QString &aSection)
{
    if (IsReading())
        return;
    // The separator closes the section even when keys were added after it by an older write.
    fIni.DeleteKey(aSection, kSeparatorKey);
    fIni.WriteString(aSection, kSeparatorKey, QString());
}

QString TSettingsIO::ExpandFolder(const QString &aStored) const
{
    QString folder = aStored;
    for (const QChar slash : {QLatin1Char('\\'), QLatin1Char('/')}) {
        const QString macro = kProgramMacro + slash;
        // Only a leading macro followed by either slash is expanded, matched without regard to
        // case; a bare "%PROGRAM%" stays as it is.
        if (folder.startsWith(macro, Qt::CaseInsensitive)) {
            folder = fProgramFolder + folder.mid(macro.size());
            break;
        }
    }
    // Folders written on Windows use backslashes; here the platform separator is the slash.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString TSettingsIO::CollapseFolder(const QString &aFolder) const
{
    // Folders outside the program folder are stored unchanged. Inside it, the macro is always
    // followed by a backslash, and the rest keeps its own separators.
    if (aFolder.startsWith(fProgramFolder, Qt::CaseInsensitive))
        return kProgramMacro + QLatin1Char('\\') + aFolder.mid(fProgramFolder.size());
    return aFolder;
}

void TSettingsIO::enumeration(const QString &aSection, const QString &aKey, int &aOrdinal,
                              std::span<const char *const> aNames, int aFallback, const QString &aDefault)
{
    if (!IsReading()) {
        const bool known = aOrdinal >= 0 && std::size_t(aOrdinal) < aNames.size();
        // An ordinal outside the names is written as the fallback's name.
        return write(aSection, aKey, QLatin1String(aNames[std::size_t(known ? aOrdinal : aFallback)]));
    }
    const QString text = read(aSection, aKey, aDefault);
    // The order of tries is: an exact name, then the shipped default text, then a name without its
    // prefix, then the fallback. Only the first two record no notice. With the names "smDeep" and
    // "smFlat", "Deep" gives 0 and a notice naming "smDeep", while "Wide" gives the fallback and a
    // notice.
    aOrdinal = aFallback;
    if (const int exact = nameIndex(text, aNames, false); exact >= 0) {
        aOrdinal = exact;
        return;
    }
    // A shipped default that is no name ("0") means the fallback, as it always has.
    if (text.compare(aDefault, Qt::CaseInsensitive) == 0)
        return;
    if (const int meant = nameIndex(text, aNames, true); meant >= 0)
        aOrdinal = meant;
    Notice(aSection, aKey, text, QLatin1String(aNames[std::size_t(aOrdinal)]));
}

void TSettingsIO::Notice(const QString &aSection, const QString &aKey, const QString &aValue,
                         const QString &aUsedInstead)
{
    // Notices are recorded only while reading; when writing, the call does nothing.
    if (IsReading())
        fNotices.push_back({fFileName, aSection, aKey, aValue, aUsedInstead});
}

QString TSettingsIO::read(const QString &aSection, const QString &aKey, const QString &aDefault) const
{
    return fIni.ReadString(aSection, aKey, aDefault);
}

void TSettingsIO::write(const QString &aSection, const QString &aKey, const QString &aValue)
{
    fIni.WriteString(aSection, aKey, aValue);
}

void TSettingsIO::fail(const QString &aSection, const QString &aKey, const QString &aValue,
                       const QString &aExpected) const
{
    // This always throws, so no code after a call to fail in the converters runs for that value.
    throw ESettingsError(fFileName, aSection, aKey, aValue, aExpected);
}

} // namespace kestrix
