/*
 * Produces the sample library through the generator and reads its files back as raw bytes, grouped
 * by kind, for the library readers' fuzz target and its corpus writer. For each sheet-folder kind,
 * MakeLibrarySample collects the chosen sheet's file first and the same kind from the other sheet
 * folders after it. It then collects the veneer list and the exporter definitions. LibraryFileName
 * gives the name each kind is written under.
 */
#include "LibrarySample.h"

#include "SampleLibraryWriter.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace kestrix::fuzz {

namespace {

// The sample sheet with off-cuts and an order with edge bands.
const char *const kSheetFolder = "Oak veneered MDF 19 mm.MAT";
const char *const kOrder = "Küche Müller Fronten";

// Returns an empty optional only when the file cannot be opened, so an empty file still counts.
std::optional<QByteArray> readAll(const QString &aPath)
{
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Adds the files of aFolder matching aPattern to the kind, aFirst (when given) in front.
bool collect(const QString &aFolder, const QString &aPattern, const QString &aFirst, QList<QByteArray> &aFiles)
{
    QStringList names = QDir(aFolder).entryList({aPattern}, QDir::Files, QDir::Name);
    if (!aFirst.isEmpty()) {
        // aFirst must be among the matches or the kind fails; when found, it is moved to the
        // front.
        if (!names.removeOne(aFirst))
            return false;
        names.prepend(aFirst);
    }
    for (const QString &name : names) {
        const std::optional<QByteArray> content = readAll(aFolder + name);
        if (!content)
            return false;
        aFiles.append(*content);
    }
    // True whenever aFiles holds anything, including entries from earlier calls on the same list.
    return !aFiles.isEmpty();
}

} // namespace

QString LibraryFileName(TLibraryFile aKind)
{
    switch (aKind) {
    case lfMatrix:
        return QStringLiteral("Matryca.roz");
    case lfSettings:
        return QStringLiteral("Matryca.set");
    case lfWastes:
        return QStringLiteral("Material.roz");
    case lfSetText:
        return QStringLiteral("Order.###");
    case lfSetVeneers:
        return QStringLiteral("Order.okl");
    case lfSetSeeds:
        return QStringLiteral("Order.naj");
    case lfVeneerList:
        return QStringLiteral("veneer.ini");
    case lfExporter:
    case lfCount:
        break;
    }
    // lfExporter, lfCount and any out-of-range value all end here.
    return QStringLiteral("exporter.ini");
}

bool MakeLibrarySample(const QString &aProgramFolder, TLibrarySample &aSample, QString *aError)
{
    if (!sample::WriteSampleLibrary(aProgramFolder, aError))
        return false;
    // Built the same way as the writer's root, so these paths match what it wrote.
    const QString root = QDir(aProgramFolder).absolutePath() + QLatin1Char('/');
    aSample.SheetFolder = root + QString::fromUtf8(kSheetFolder) + QLatin1Char('/');
    const QString order = QString::fromUtf8(kOrder);
    const struct
    {
        TLibraryFile Kind;
        QString Pattern;
        QString First;
    } kinds[] = {
        {lfMatrix, QStringLiteral("Matryca.roz"), QStringLiteral("Matryca.roz")},
        {lfSettings, QStringLiteral("Matryca.set"), QStringLiteral("Matryca.set")},
        {lfWastes, QStringLiteral("Material.roz"), QStringLiteral("Material.roz")},
        {lfSetText, QStringLiteral("*.###"), order + QStringLiteral(".###")},
        {lfSetVeneers, QStringLiteral("*.okl"), order + QStringLiteral(".okl")},
        {lfSetSeeds, QStringLiteral("*.naj"), order + QStringLiteral(".naj")},
    };
    for (const auto &kind : kinds) {
        // The chosen sheet's file first, then those of the other sheets.
        QList<QByteArray> &files = aSample.Files[kind.Kind];
        // Only the chosen sheet's result decides; the other sheets' files are optional and their
        // results ignored.
        bool ok = collect(aSample.SheetFolder, kind.Pattern, kind.First, files);
        // Sheet folders are taken in name order, skipping the chosen one, whose file is already
        // first.
        for (const QString &sheet : QDir(root).entryList({QStringLiteral("*.MAT")}, QDir::Dirs, QDir::Name))
            if (sheet != QString::fromUtf8(kSheetFolder))
                collect(root + sheet + QLatin1Char('/'), kind.Pattern, {}, files);
        if (!ok) {
            *aError = QStringLiteral("the sample has no %1").arg(kind.First);
            return false;
        }
    }
    // The veneer list is read from root and the exporters from "@_SetExporters/", where the writer
    // puts them.
    if (!collect(root, QStringLiteral("veneer.ini"), {}, aSample.Files[lfVeneerList])
        || !collect(root + QStringLiteral("@_SetExporters/"), QStringLiteral("*.ini"), {}, aSample.Files[lfExporter])) {
        *aError = QStringLiteral("the sample has no veneer list or no exporter");
        return false;
    }
    return true;
}

} // namespace kestrix::fuzz
