#pragma once
// The small line-oriented text files of the sheet library: how they are split into lines and fields,
// how lengths are written as centimetre texts, how names become bytes of the OEM code page, how a
// file is written so that a failed write leaves the old one whole, and how new file and folder names
// are made unique.
//
// Readers here never trust the file: a field that is missing, not a number, or out of range makes the
// caller's parse fail instead of producing a value.

#include "storage/uLibraryLimits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <optional>

namespace kestrix {

// ---- Lengths ----------------------------------------------------------------------------------------

// A length as the library writes it: centimetres in the display precision of sheets and elements
// (with every digit beyond it, so nothing is lost), "." as decimal separator, zero as "0.0".
QByteArray CmText(int aLength);
// A centimetre text back to a length: round(value × 10000). Empty for text that is not a finite number
// or a length beyond the 32-bit range.
std::optional<int> ReadCmText(QByteArrayView aText);
// A real number with aDecimals decimals and "." as separator ("%.1f", "%.3f").
QByteArray RealText(double aValue, int aDecimals);

// ---- Names ------------------------------------------------------------------------------------------

// A name as the bytes of the OEM code page. Characters the code page lacks become "?"; line breaks
// become spaces, so that no name can split its line.
QByteArray NameBytes(const QString &aName);
// Bytes of the OEM code page back to a name, tab characters removed. Not trimmed.
QString NameFromBytes(QByteArrayView aBytes);

// Without the white space at the start, or at the end.
QString LeftTrimmed(const QString &aText);
QString RightTrimmed(const QString &aText);

// aName with each of / \ : * ? " < > | replaced by "_"; aFallback when aName is empty.
QString LibraryFileBaseName(const QString &aName, const QString &aFallback);

// The first free path aBase, aBase_1, aBase_2 ... followed by aExtension. An extension ending in "/"
// names a folder (".MAT/"), anything else a file (".###"). The base is shortened from its end, never
// into its folder, so that the path stays below 256 characters and its last part fits a file name.
// The folder (or, for a file, the folder holding it) is made with its parents; empty when that fails.
QString UniqueLibraryPath(const QString &aBase, const QString &aExtension);

// aFolder with "/" at its end.
QString WithTrailingSlash(const QString &aFolder);

// ---- Faults -----------------------------------------------------------------------------------------

// Why a file, or one line of it, could not be used: the line (from 1; 0 for the file as a whole) and
// the reason as the user reads it.
struct TReadFault
{
    int Line = 0;
    QString Reason;
};

// Line aLine lacks the field after the aTaken it holds, or that field is not a number.
TReadFault FieldFault(int aLine, int aTaken);
// Line aLine is not in the file.
TReadFault MissingLineFault(int aLine);

// ---- Lines and fields -------------------------------------------------------------------------------

// The lines of a file. Lines end in CR LF (a bare LF is accepted); the empty piece after the last line
// end is not a line.
QList<QByteArray> SplitLines(const QByteArray &aContent);

// True for a line that holds nothing but blanks.
bool IsBlankLine(QByteArrayView aLine);

// Takes the blank-separated fields of one line from left to right. Each Next... returns false, taking
// nothing, when the next field is missing or is not a value of its kind.
class TLineFields
{
public:
    explicit TLineFields(QByteArrayView aLine) : fLine(aLine) {}

    bool NextCm(int &aValue);
    bool NextInt(int &aValue);
    // Written "1" or "0"; read as an integer of which the low byte counts.
    bool NextBool(bool &aValue);
    bool NextReal(double &aValue);
    // What is left of the line after the fields taken, blanks included.
    QByteArrayView Rest() const { return fLine.sliced(fPos); }
    // How many fields were taken.
    int Taken() const { return fTaken; }

private:
    QByteArrayView peekToken(qsizetype &aEnd) const;
    void take(qsizetype aEnd)
    {
        fPos = aEnd;
        ++fTaken;
    }

    QByteArrayView fLine;
    qsizetype fPos = 0;
    int fTaken = 0;
};

// The fields of a line, each followed by two spaces except the last.
QByteArray JoinFields(const QList<QByteArray> &aFields);
QByteArray BoolText(bool aValue);
QByteArray IntText(qint64 aValue);

// ---- Files ------------------------------------------------------------------------------------------

// The whole content of a file; empty when it cannot be read or is larger than kMaxLibraryFileSize, and
// aWhy (when given) then says which.
// What is read here, and what the writers below write, is recorded as what this program knows the file
// holds, so that a save can tell whether someone else changed it since (storage/uFileStamp.h).
std::optional<QByteArray> ReadLibraryFile(const QString &aPath, QString *aWhy = nullptr);

// Writes one library file line by line into a temporary file that replaces the old file only when
// Commit succeeds; until then, and whenever a step fails, the old file stays as it was. A link in the
// file's place is removed at Open and replaced by the file: the library's files are never written
// through a link to wherever it points.
class TLibraryFileWriter
{
public:
    explicit TLibraryFileWriter(const QString &aPath) : fFile(aPath) {}

    bool Open();
    // The line and CR LF.
    bool WriteLine(QByteArrayView aLine);
    // The bytes as they are.
    bool Write(QByteArrayView aBytes);
    bool Commit();

    // The failed step's error, as a number and as the system's text.
    int ErrorNumber() const { return int(fFile.error()); }
    QString ErrorString() const { return fFile.errorString(); }

private:
    QSaveFile fFile;
    // What the file will hold: recorded as this program's knowledge of it once it is committed.
    QByteArray fWritten;
};

// The lines as a library file holds them: each followed by CR LF.
QByteArray LibraryFileContent(const QList<QByteArray> &aLines);

// Opens, writes every line and commits; on failure aError (when given) holds the system's text.
bool WriteLibraryFile(const QString &aPath, const QList<QByteArray> &aLines, QString *aError = nullptr);
// Writes aContent as it is, the same way (through the atomic writer, a link replaced by the file).
bool WriteLibraryBytes(const QString &aPath, const QByteArray &aContent, QString *aError = nullptr);

} // namespace kestrix
