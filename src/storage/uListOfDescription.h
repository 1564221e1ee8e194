#pragma once
// The templates of the description band under a drawn scheme: one record per description format, each
// with two lines of numbered placeholders. They live in "descript.ini" beside the program (a copy in its
// "Backup" folder); without either file four built-in cases serve.

#include "base/uSafeInterfacedObject.h"
#include "settings/uSettingsTypes.h"

#include <QString>

#include <vector>

namespace kestrix {

class TIniFile;

struct TDescriptCase
{
    TDescriptFormatCase DescriptCase = dfcMaximum;
    QString DescriptCaseName;
    QString DescriptLine1;
    QString DescriptLine2;
    bool operator==(const TDescriptCase &) const = default;
};

class IListOfDescription : public virtual IInterface
{
public:
    virtual int DescriptionListCount() const = 0;
    // Throws std::out_of_range outside 0 .. DescriptionListCount() − 1.
    virtual TDescriptCase GetDescriptionFromIndex(int aIndex) const = 0;
    // The first record of aCase; false (and aResult untouched) when the list has none.
    virtual bool GetDescriptionFromCase(TDescriptFormatCase aCase, TDescriptCase &aResult) const = 0;
    // Appends aRecord and sets the application's description-changed flag, so that the list is written
    // back at program end.
    virtual void AddDescriptCase(const TDescriptCase &aRecord) = 0;
};

using IListOfDescriptionPtr = IPtr<IListOfDescription>;

class TListOfDescription : public TSafeInterfacedObject, public virtual IListOfDescription
{
public:
    // Reads aProgramFolder/"descript.ini", else aProgramFolder/"Backup/descript.ini"; an unreadable or
    // missing file counts as absent, and with neither the built-in cases are used. A successful read
    // clears the application's description-changed flag.
    explicit TListOfDescription(const QString &aProgramFolder);

    int DescriptionListCount() const override { return int(fCases.size()); }
    TDescriptCase GetDescriptionFromIndex(int aIndex) const override;
    bool GetDescriptionFromCase(TDescriptFormatCase aCase, TDescriptCase &aResult) const override;
    void AddDescriptCase(const TDescriptCase &aRecord) override;

    // Writes the list to both files (the old file of each first copied to "descript.~bak", the folder
    // made when missing; each written atomically). Returns false when either write failed; failures are
    // logged. Written by the release at program end when the description-changed flag is set.
    bool Save() const;

    // The four cases used when no file can be read.
    static std::vector<TDescriptCase> BuiltInCases();
    // The file's case names: "Minima", "Minimum", "Maximum", "DescriptOrv"; any other reads as Maximum.
    static TDescriptFormatCase CaseFromSectionName(const QString &aName);
    static QString SectionNameOfCase(TDescriptFormatCase aCase);

    // A stored value to its text: "\\" is a backslash, "\n" a line break, "\'" and "\"" the quote.
    static QString Unescape(const QString &aValue);
    static QString Escape(const QString &aText);

    // The two files: aProgramFolder/"descript.ini" and aProgramFolder/"Backup/descript.ini".
    static QString MainFile(const QString &aProgramFolder);
    static QString BackupFile(const QString &aProgramFolder);

private:
    bool readFile(const QString &aFileName);
    static bool writeFile(const QString &aFileName, const QByteArray &aContent);
    QByteArray content() const;

    QString fProgramFolder;
    std::vector<TDescriptCase> fCases;
};

using TListOfDescriptionPtr = IPtr<TListOfDescription>;

// The process-wide list, made on first use from the settings root's program folder.
IListOfDescriptionPtr GetListOfDescription();
// Ends the process-wide list at program end, writing it when aWrite and the description-changed flag
// are set. Returns false when that write failed (the failure is logged). Without a list it does nothing.
bool ReleaseListOfDescription(bool aWrite = true);

} // namespace kestrix
