// Feeds arbitrary bytes to the parts import as the command line and the dialog take a file: the
// encoding and the format are guessed, the text is read into parts and rejected lines, the parts are
// measured against the limits of an order's files and made into elements. The first byte chooses what
// the user forced (a delimiter, a decimal mark), the rest is the file. The reader may refuse any input,
// but must never crash, hang, leak or read out of bounds.

#include "FuzzScratch.h"

#include "model/uCutItem.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uLibraryLimits.h"
#include "storage/uPartsImport.h"

#include <QCoreApplication>
#include <QDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

using namespace kestrix;

namespace {

IListOfVeneerPtr veneers()
{
    static const IListOfVeneerPtr list = [] {
        const IPtr<TListOfVeneer> made = TListOfVeneer::CreateWithBuiltIns();
        made->AddVeneer(IVeneerPtr(New<TVeneer>(QUuid::createUuid(), QStringLiteral("ABS white"), 500, 30000, 0)),
                        false);
        made->AddVeneer(IVeneerPtr(New<TVeneer>(QUuid::createUuid(), QStringLiteral("abs WHITE"), 500, 30000, 0)),
                        false);
        return IListOfVeneerPtr(made.get());
    }();
    return list;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *aArgc, char ***aArgv)
{
    static QCoreApplication app(*aArgc, *aArgv);
    // Logging stays off.
    kestrix::fuzz::UseDefaultSettings(QDir::tempPath() + QLatin1Char('/'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aData, std::size_t aSize)
{
    if (aSize == 0)
        return 0;
    const std::uint8_t options = aData[0];
    const QByteArray bytes(reinterpret_cast<const char *>(aData + 1), qsizetype(aSize - 1));

    const TImportEncoding encoding = (options & 0x10) ? TImportEncoding::Ansi : GuessImportEncoding(bytes);
    const QString text = DecodeImportBytes(bytes, encoding);
    static constexpr std::array<QChar, 3> kDelimiters{u',', u';', u'\t'};
    std::optional<QChar> delimiter;
    if ((options & 0x03) != 0)
        delimiter = kDelimiters[std::size_t(options & 0x03) - 1];
    TPartsImportFormat format = GuessImportFormat(text, encoding, delimiter);
    if (options & 0x04)
        format.Decimal = (options & 0x08) ? TImportDecimal::Comma : TImportDecimal::Point;
    // The ad-hoc lists of the command line read with their older, looser rules.
    TPartsImportRules rules;
    if (options & 0x20) {
        rules.JudgeSizes = false;
        rules.AllowZeroCount = true;
        rules.JudgeNames = false;
        rules.MinFields = 4;
        rules.MaxFields = 5;
        rules.PlainGrain = true;
    }
    const TPartsImportResult result = ReadImportedParts(text, format, veneers().get(), rules);
    if (!result.FormatError.isEmpty() && !result.Parts.empty())
        __builtin_trap(); // a refused text gives no parts
    std::int64_t pieces = 0;
    TSetMeasure measure;
    for (const TImportedPart &part : result.Parts) {
        pieces += part.Count;
        measure.Add(part.Name, part.Length, part.Width, part.Count);
        if (rules.JudgeNames && !NameProblem(part.Name).isEmpty())
            __builtin_trap(); // a name the files cannot hold got through
    }
    if (pieces > kMaxPiecesInSet || measure.Pieces() > pieces)
        __builtin_trap();
    if (result.Parts.size() <= 64)
        MakeImportedElements(result.Parts);
    return 0;
}
