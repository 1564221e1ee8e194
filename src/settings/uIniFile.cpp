/*
 * Parses an initialisation file into sections of lines kept verbatim, looks sections and keys up
 * without regard to case, and writes the lines back as they stood, with edits applied. FromText
 * builds the document: a headerless first section holds what comes before the first header, each
 * header line opens a new section, and every other line is stored with its key and value split out
 * when it has an "=". fSectionIndex maps case-folded names to positions in fSections, so every
 * section must be added through appendSection. Lookups go through findSection and then findKey.
 */
#include "settings/uIniFile.h"

#include "settings/uSafeFile.h"

#include <QFile>
#include <QStringDecoder>

namespace kestrix {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The whole buffer is decoded before hasError is checked, so a single bad byte anywhere sends the
// entire file to the fallback; when that codec is unavailable, Latin-1 is used.
QString decode(const QByteArray &aBytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(aBytes);
    if (!utf8.hasError())
        return text;
    // Files made by older tools are in the Windows ANSI code page of Central Europe.
    QStringDecoder ansi("windows-1250");
    return ansi.isValid() ? ansi.decode(aBytes) : QString::fromLatin1(aBytes);
}

} // namespace

bool TIniFile::Load(const QString &aPath, QString *aError)
{
    // Clearing first means a missing file leaves an empty document, with no sections at all,
    // rather than the previous content.
    fSections.clear();
    fSectionIndex.clear();
    QFile file(aPath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (aError)
            *aError = file.errorString();
        return false;
    }
    *this = FromText(file.readAll());
    return true;
}

bool TIniFile::Save(const QString &aPath, QString *aError) const
{
    return WriteFileAtomically(aPath, ToText(), aError);
}

TIniFile TIniFile::FromText(const QByteArray &aText)
{
    TIniFile ini;
    // The leading section has a null header, so ToText writes no header line for it and Sections
    // does not list it.
    ini.fSections.push_back({});
    QString text = decode(aText);
    // A byte-order mark is dropped here, and ToText never writes one back.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A file that ends in a newline splits into an empty last element; dropping it stops a
        // load and save from adding a line. For example, "a=1\r\n" gives the single line "a=1".
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            // The name is cut from the raw line between the first "[" and the next "]", so "[
            // Veneer ]" keeps its spaces, and text after the "]" is ignored.
            const QString start = line.mid(line.indexOf(QLatin1Char('[')) + 1);
            ini.appendSection({line, start.left(start.indexOf(QLatin1Char(']'))), {}});
            continue;
        }
        TLine entry{line, {}, {}};
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // With eq > 0, a line that starts with "=" is not a key. A ";" comment line stays a plain
        // line even if it contains an "=". Only the key and value are trimmed; the text is written
        // back unchanged.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            entry.key = line.left(eq).trimmed();
            entry.value = line.mid(eq + 1).trimmed();
        }
        ini.fSections.back().lines.push_back(entry);
    }
    return ini;
}

QByteArray TIniFile::ToText() const
{
    QString text;
    for (const TSection &section : fSections) {
        if (!section.header.isNull())
            text += section.header + QLatin1String("\r\n");
        for (const TLine &line : section.lines)
            text += line.text + QLatin1String("\r\n");
    }
    return text.toUtf8();
}

bool TIniFile::HasSection(const QString &aSection) const
{
    return findSection(aSection) != nullptr;
}

bool TIniFile::HasKey(const QString &aSection, const QString &aKey) const
{
    return Value(aSection, aKey).has_value();
}

std::optional<QString> TIniFile::Value(const QString &aSection, const QString &aKey) const
{
    const TSection *section = findSection(aSection);
    // Only the first section of a name is searched, so keys in a later section of the same name
    // are never read.
    const TLine *line = section ? findKey(*section, aKey) : nullptr;
    if (!line)
        return std::nullopt;
    return line->value;
}

QString TIniFile::ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const
{
    const std::optional<QString> value = Value(aSection, aKey);
    if (!value)
        return aDefault;
    // As with the classic profile functions, one pair of enclosing double quotes is not part of the value.
    if (value->size() >= 2 && value->startsWith(QLatin1Char('"')) && value->endsWith(QLatin1Char('"')))
        return value->mid(1, value->size() - 2);
    return *value;
}

void TIniFile::WriteString(const QString &aSection, const QString &aKey, const QString &aValue)
{
    TSection *section = findSection(aSection);
    if (!section) {
        // This keeps the shape FromText gives, with a headerless section first.
        if (fSections.empty())
            fSections.push_back({});
        appendSection({QLatin1Char('[') + aSection + QLatin1Char(']'), aSection, {}});
        section = &fSections.back();
    }
    // Quotes keep spaces at either end of a value, which reading would otherwise trim away.
    const bool quote =
        aValue != aValue.trimmed()
        || (aValue.startsWith(QLatin1Char('"')) && aValue.endsWith(QLatin1Char('"')) && aValue.size() >= 2);
    const QString stored = quote ? QLatin1Char('"') + aValue + QLatin1Char('"') : aValue;
    const QString text = aKey + QLatin1Char('=') + stored;
    for (TLine &line : section->lines) {
        // Only the first matching line is replaced, and it takes the caller's spelling of the key;
        // a later duplicate stays in the file.
        if (!line.key.isEmpty() && sameName(line.key, aKey)) {
            line = {text, aKey, stored};
            return;
        }
    }
    // New keys go after the last key of the section, before any blank lines that separate it from
    // the next one.
    auto insertAt = section->lines.end();
    // For example, with the lines "a=1", "" and "", the new key goes in at position 1.
    while (insertAt != section->lines.begin() && std::prev(insertAt)->text.trimmed().isEmpty())
        --insertAt;
    section->lines.insert(insertAt, {text, aKey, stored});
}

void TIniFile::DeleteKey(const QString &aSection, const QString &aKey)
{
    TSection *section = findSection(aSection);
    if (!section)
        return;
    // Every matching key is removed, but only in the first section of that name.
    std::erase_if(section->lines, [&](const TLine &l) { return !l.key.isEmpty() && sameName(l.key, aKey); });
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const TSection &section : fSections)
        if (!section.header.isNull())
            names << section.name;
    return names;
}

QStringList TIniFile::Keys(const QString &aSection) const
{
    QStringList keys;
    if (const TSection *section = findSection(aSection))
        for (const TLine &line : section->lines)
            if (!line.key.isEmpty())
                keys << line.key;
    return keys;
}

TIniFile::TSection *TIniFile::findSection(const QString &aName)
{
    return const_cast<TSection *>(std::as_const(*this).findSection(aName));
}

const TIniFile::TSection *TIniFile::findSection(const QString &aName) const
{
    const auto found = fSectionIndex.constFind(aName.toCaseFolded());
    // The pointer goes into fSections and is no longer valid once appendSection makes the vector
    // grow.
    return found == fSectionIndex.constEnd() ? nullptr : &fSections[*found];
}

void TIniFile::appendSection(TSection aSection)
{
    // A name that comes twice is found at its first section, as the classic profile functions find it.
    const QString key = aSection.name.toCaseFolded();
    // The position is taken before push_back, so it is the new section's own index.
    if (!fSectionIndex.contains(key))
        fSectionIndex.insert(key, fSections.size());
    fSections.push_back(std::move(aSection));
}

const TIniFile::TLine *TIniFile::findKey(const TSection &aSection, const QString &aKey)
{
    for (const TLine &line : aSection.lines)
        if (!line.key.isEmpty() && sameName(line.key, aKey))
            return &line;
    return nullptr;
}

} // namespace kestrix
