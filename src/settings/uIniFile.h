#pragma once
// An initialisation file with the semantics of the classic profile functions: sections and keys are
// looked up without regard to letter case, section names are kept verbatim (a leading space included),
// one key=value per line, written with CR LF. Content that is not ours (other sections, comments, keys
// we do not know) is kept as it stands, so several parts of the program can share one file.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kestrix {

class TIniFile
{
public:
    TIniFile() = default;

    // Reads aPath. A missing file gives an empty document and true; an unreadable one false with
    // aError set. UTF-8 is expected; a file that is not valid UTF-8 is read in the ANSI code page.
    bool Load(const QString &aPath, QString *aError = nullptr);
    // Writes the whole document to aPath through a temporary file, so a failed write leaves the old
    // file as it was. Returns false with aError set on failure.
    bool Save(const QString &aPath, QString *aError = nullptr) const;

    static TIniFile FromText(const QByteArray &aText);
    QByteArray ToText() const;

    bool HasSection(const QString &aSection) const;
    bool HasKey(const QString &aSection, const QString &aKey) const;
    std::optional<QString> Value(const QString &aSection, const QString &aKey) const;
    QString ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const;

    // Replaces the value in place, or appends the key to its section (and the section to the file).
    void WriteString(const QString &aSection, const QString &aKey, const QString &aValue);
    void DeleteKey(const QString &aSection, const QString &aKey);

    QStringList Sections() const;
    QStringList Keys(const QString &aSection) const;

private:
    // A line is kept as read; key lines also carry their parsed key and value.
    struct TLine
    {
        QString text;
        QString key; // empty for lines that are not key=value
        QString value;
    };
    struct TSection
    {
        QString header; // the line before the first section has none
        QString name;
        std::vector<TLine> lines;
    };

    TSection *findSection(const QString &aName);
    const TSection *findSection(const QString &aName) const;
    static const TLine *findKey(const TSection &aSection, const QString &aKey);
    void appendSection(TSection aSection);

    std::vector<TSection> fSections;
    // The first section of each name, by its case-folded name: a file of many sections (the veneer
    // list holds one per kind) must not be searched from the top for every key read.
    QHash<QString, std::size_t> fSectionIndex;
};

} // namespace kestrix
