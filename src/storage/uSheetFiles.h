#pragma once
// The files of one sheet folder: "Matryca.roz" (the material and the main cutting settings),
// "Matryca.set" (the other sheet settings) and "Material.roz" (the off-cuts in stock). Each is parsed
// from, and formatted to, the lines of the file; reading and writing the files is the library store's.

#include "model/Kestrix_TLB.h"
#include "storage/uLibraryTextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kestrix {

inline constexpr char kMatrixFileName[] = "Matryca.roz";
inline constexpr char kSettingsFileName[] = "Matryca.set";
inline constexpr char kMatrixBackupFileName[] = "Matryca.~roz";
inline constexpr char kSettingsBackupFileName[] = "Matryca.~set";
inline constexpr char kWastesFileName[] = "Material.roz";

// What "Matryca.roz" holds: line 1 the material name, line 2 eighteen fields.
struct TSheetMatrixRecord
{
    QString Name;
    int Width = 0;
    int Height = 0;
    // The tool's kerf rounded to whole millimetres.
    int Kerf = 0;
    TPreCutValues SheetPreCut{0, 0, 0, 0};
    int MaxDistanceOfCut = 0;
    int MaxWidthCutDistance = 0;
    int MinWidthCutDistance = 0;
    bool Structure = false;
    int Count = 0;
    bool MultiSchemeCutting = false;
    bool PacketCutting = false;
    bool UseWasteStorage = false;
    bool UseSheetRegistry = false;
    double WasteStoragePrecent = 0;
    TCutStripeKind CutStripeKind = cskNone;
};

// What "Matryca.set" holds, eight lines. Older files have fewer lines; what they lack keeps the value
// the record had before reading.
struct TSheetSettingsRecord
{
    TSheetAutoWasteValues AutoWaste;
    int ExactKerf = 0;
    bool ItsReel = false;
    TPreCutValues WastePreCut{0, 0, 0, 0};
    int StripBaseValue = 0;
    // -1 when the file does not say: the sets are then read at once.
    int SetCount = -1;
    bool AddCurfWidthToSheetBase = true;
    bool AddCurfWidthToWasteBase = true;
};

inline constexpr int kSettingsFileLineCount = 8;

// Empty when a line is missing or a field is missing or not a value of its kind, or when a length of the
// saw or the board is outside its sense: a size or limit below 0, a kerf below 0 or above 1 m (aFault,
// when given, then says where and why). The name is trimmed. aWhole (when given) tells whether the file read to
// its end: its last line ends in a line end and it holds nothing the reader left unread. Only such a
// file is a copy worth keeping.
std::optional<TSheetMatrixRecord> ParseMatrixFile(const QByteArray &aContent, bool *aWhole = nullptr,
                                                  TReadFault *aFault = nullptr);
QList<QByteArray> MatrixFileLines(const TSheetMatrixRecord &aRecord);

// Reads the lines the file has over aRecord (which holds the defaults) and returns how many it read
// (0 .. 8; an empty file has none); empty when a line that is there is damaged or the exact kerf is
// below 0 or above 1 m. Blank lines at the end of the file do not count as lines. aWhole and aFault as
// above; an empty file is not whole.
std::optional<int> ParseSettingsFile(const QByteArray &aContent, TSheetSettingsRecord &aRecord, bool *aWhole = nullptr,
                                     TReadFault *aFault = nullptr);
QList<QByteArray> SettingsFileLines(const TSheetSettingsRecord &aRecord);

// The older files knew no "no pre-cut" value and wrote 0 for it: a file that ends before line 7 has
// each zero sheet pre-cut made -1 cm, one that ends before line 8 each zero off-cut pre-cut made -1.
void ApplySettingsFileCompatibility(int aLinesRead, TPreCutValues &aSheetPreCut, TPreCutValues &aWastePreCut);

// The off-cuts of "Material.roz", one line each: width, height, count, name. Lines with a width or a
// height not above zero are left out (each named in aSkipped, when given), and blank lines. Empty when
// a line is damaged (aFault, when given, then says where and why).
std::optional<QList<ICutWastePtr>> ParseWastesFile(const QByteArray &aContent, TReadFault *aFault = nullptr,
                                                   QList<TReadFault> *aSkipped = nullptr);
QList<QByteArray> WastesFileLines(const IListOfWastes &aWastes);

// The records of a sheet as it stands; the tool may be null (its values then stay zero).
TSheetMatrixRecord MatrixRecordOf(const IStorageSheet &aSheet);
TSheetSettingsRecord SettingsRecordOf(const IStorageSheet &aSheet);

} // namespace kestrix
