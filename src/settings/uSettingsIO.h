#pragma once
// Reads or writes the settings of one group against the initialisation file. Each group describes its
// keys once, in file order, through one function that takes a TSettingsIO; the same description then
// serves reading (with the defaults) and writing, so the two can never drift apart.

#include "settings/uIniFile.h"

#include <QString>

#include <span>
#include <stdexcept>
#include <vector>

namespace kestrix {

// A value in the initialisation file that does not convert. Nothing is repaired: the program stops and
// says which file, section, key and value.
class ESettingsError : public std::runtime_error
{
public:
    ESettingsError(const QString &aFile, const QString &aSection, const QString &aKey, const QString &aValue,
                   const QString &aExpected);
    QString Message() const { return fMessage; }
    QString File() const { return fFile; }
    QString Section() const { return fSection; }
    QString Key() const { return fKey; }
    QString Value() const { return fValue; }

private:
    QString fFile, fSection, fKey, fValue, fMessage;
};

// A value of the initialisation file that the program does not take as written (a name it does not
// know, a number beyond what the setting allows) and goes on with UsedInstead. The reader collects them;
// the program and the command-line tool name each in the error log and on standard error.
struct TSettingsNotice
{
    QString File, Section, Key, Value, UsedInstead;
};

// One line for the user: the file, the key, the value and what is used instead.
QString SettingsNoticeText(const TSettingsNotice &aNotice);

class TSettingsIO
{
public:
    enum TMode { Reading, Writing };

    // aProgramFolder is what "%PROGRAM%\" stands for; aDpi scales the window-size defaults.
    TSettingsIO(TIniFile &aIni, TMode aMode, QString aFileName, QString aProgramFolder, int aDpi = 96);

    bool IsReading() const { return fMode == Reading; }
    const TIniFile &Ini() const { return fIni; }
    int Dpi() const { return fDpi; }
    int DpiScaled(int aValue) const;

    void Integer(const QString &aSection, const QString &aKey, int &aField, int aDefault);
    void Boolean(const QString &aSection, const QString &aKey, bool &aField, bool aDefault);
    // Reals are stored in the general format with 4 significant digits; the default is given as
    // text with a comma, which stands for the system decimal separator.
    void Real(const QString &aSection, const QString &aKey, double &aField, const QString &aDefault);
    void String(const QString &aSection, const QString &aKey, QString &aField, const QString &aDefault);
    // Whole millimetres in the file, micrometres in the field.
    void Millimetres(const QString &aSection, const QString &aKey, int &aField, int aDefaultMm);
    void Folder(const QString &aSection, const QString &aKey, QString &aField, const QString &aDefault);
    // A name that is none of aNames but one of them without its lower-case prefix ("deep" for "smDeep", as
    // the command line spells it) is taken as that one; any other unknown name, except aDefault itself,
    // gives aFallback. Either way a notice names the value.
    template <class E>
    void Enumeration(const QString &aSection, const QString &aKey, E &aField, std::span<const char *const> aNames,
                     E aFallback, const QString &aDefault)
    {
        int ordinal = int(aField);
        enumeration(aSection, aKey, ordinal, aNames, int(aFallback), aDefault);
        aField = E(ordinal);
    }
    // Records that aValue of aKey is not taken as written and aUsedInstead is used; only when reading.
    void Notice(const QString &aSection, const QString &aKey, const QString &aValue, const QString &aUsedInstead);
    const std::vector<TSettingsNotice> &Notices() const { return fNotices; }

    // Closes a section on writing with the separator entry that every section ends with.
    void EndSection(const QString &aSection);

    // Conversions of the folder macro, public for the places that store folders elsewhere.
    QString ExpandFolder(const QString &aStored) const;
    QString CollapseFolder(const QString &aFolder) const;

    static const QString kSeparatorKey;

private:
    void enumeration(const QString &aSection, const QString &aKey, int &aOrdinal, std::span<const char *const> aNames,
                     int aFallback, const QString &aDefault);
    QString read(const QString &aSection, const QString &aKey, const QString &aDefault) const;
    void write(const QString &aSection, const QString &aKey, const QString &aValue);
    [[noreturn]] void fail(const QString &aSection, const QString &aKey, const QString &aValue,
                           const QString &aExpected) const;

    TIniFile &fIni;
    TMode fMode;
    QString fFileName;
    QString fProgramFolder;
    int fDpi;
    std::vector<TSettingsNotice> fNotices;
};

} // namespace kestrix
