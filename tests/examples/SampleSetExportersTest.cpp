// The set exporters of the sample library, run on the sample's own orders.

#include "model/uGlobalLists.h"
#include "settings/uCodePages.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetExporter.h"
#include "storage/uVeneerListFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;

namespace {

const QString kCommitted = QStringLiteral(KESTRIX_SOURCE_DIR "/examples/library");

// A copy of the committed sample (loading writes back-up copies beside the sheet files) as the
// program's folder: sheets, library sets, veneer list and exporters all come from it.
struct SampleExportersFixture : ::testing::Test
{
    // `folder` is declared before `root`, so it is constructed first and `root` can be built from
    // its path during member initialisation.
    QTemporaryDir folder;
    QString root = folder.path() + u'/';
    QString savedSheets, savedSets, savedVeneers, savedExporters;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Only non-hidden files are copied, with the committed subfolder layout rebuilt under the
        // temporary folder.
        QDirIterator it(kCommitted, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(kCommitted).relativeFilePath(it.next());
            QDir().mkpath(QFileInfo(folder.filePath(file)).absolutePath());
            // An `ASSERT` failure here ends `SetUp` alone, and the folders are then never
            // redirected or recorded.
            ASSERT_TRUE(QFile::copy(kCommitted + u'/' + file, folder.filePath(file)));
        }
        // The four folders are recorded before being pointed at the copy; `TearDown` restores
        // exactly these four.
        const IDirectoriesPtr dirs = GetGlobalSettings()->GetDirectories();
        savedSheets = dirs->GetSheetsFolder();
        savedSets = dirs->GetElementSetsFolder();
        savedVeneers = dirs->GetVeneerListFolder();
        savedExporters = dirs->GetSetExportersFolder();
        dirs->SetSheetsFolder(root);
        dirs->SetElementSetsFolder(root + QLatin1String("Baza/"));
        dirs->SetVeneerListFolder(root);
        // The exporters are read from the `@_SetExporters` subfolder of the copied sample.
        dirs->SetSetExportersFolder(root + QLatin1String("@_SetExporters/"));
        InstallVeneerListLoader();
        InstallLibraryLoaders();
    }

    void TearDown() override
    {
        // Mirrors `SetUp` in reverse: lists released and loaders cleared before the folders go
        // back.
        ReleaseGlobalLists();
        SetGlobalListLoaders({});
        const IDirectoriesPtr dirs = GetGlobalSettings()->GetDirectories();
        dirs->SetSheetsFolder(savedSheets);
        dirs->SetElementSetsFolder(savedSets);
        dirs->SetVeneerListFolder(savedVeneers);
        dirs->SetSetExportersFolder(savedExporters);
    }

    // Linear search by the sheet material's name; the first match wins and `nullptr` means no
    // sheet has that name.
    static IStorageSheetPtr sheetNamed(const QString &aName)
    {
        const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
        for (int i = 0; i < sheets->Count(); ++i)
            if (sheets->GetSheet(i)->GetMaterial()->GetName() == aName)
                return sheets->GetSheet(i);
        return nullptr;
    }

    // Same search over the sheet's orders by order name, giving `nullptr` when none matches.
    static IListOfElementsPtr orderNamed(const IStorageSheetPtr &aSheet, const QString &aName)
    {
        const IListOfElementSetsPtr orders = aSheet->ElementSets();
        for (int i = 0; i < orders->Count(); ++i)
            if (orders->GetSet(i)->GetName() == aName)
                return orders->GetSet(i);
        return nullptr;
    }

    // The file the exporter makes of the order, as bytes.
    QByteArray exported(const ISetExporterPtr &aExporter, const char *aSheet, const char *aOrder)
    {
        const IStorageSheetPtr sheet = sheetNamed(QString::fromUtf8(aSheet));
        // Failures are recorded with `EXPECT` rather than `ASSERT`, so the helper still returns a
        // byte array and the caller's comparison reports the difference.
        EXPECT_TRUE(sheet) << aSheet;
        const IListOfElementsPtr order = sheet ? orderNamed(sheet, QString::fromUtf8(aOrder)) : nullptr;
        EXPECT_TRUE(order) << aOrder;
        // Every export in a test goes to the same file in the temporary folder.
        const QString out = folder.filePath(QStringLiteral("export.csv"));
        QString error;
        QString problem;
        // `error` explains a failed export, while `problem` must stay empty even when the export
        // succeeds.
        EXPECT_TRUE(aExporter->ExportSet(out, order, sheet, &error, &problem)) << error.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        QFile file(out);
        // Returns the raw bytes, still in the exporter's encoding; an unreadable file gives an
        // empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(SampleExportersFixture, TheSampleBringsTwoExportersInTheExportersFolder)
{
    // The list is built from the exporters the sample places in the folder `SetUp` set.
    const TListOfSetsExporters exporters;
    ASSERT_EQ(exporters.Count(), 2);
    EXPECT_EQ(exporters.Get(0)->GetName().toStdString(), "CSV part list");
    EXPECT_EQ(exporters.Get(1)->GetName().toStdString(), "Edge banding list");
    for (const ISetExporterPtr &exporter : exporters.Exporters()) {
        SCOPED_TRACE(exporter->GetName().toStdString());
        EXPECT_EQ(exporter->GetFileExtension().toStdString(), ".csv");
        EXPECT_TRUE(exporter->GetDoShowExportFileDialog());
        // The hint must begin with the exporter's own name followed by a `|`.
        EXPECT_TRUE(exporter->GetButtonHint().startsWith(exporter->GetName() + u'|'));
    }
    // The default file name is built from the order name, here "Kitchen"; the sheet name "Oak"
    // does not appear in it.
    EXPECT_EQ(exporters.Get(1)->DefaultOutputFileName(QStringLiteral("Oak"), QStringLiteral("Kitchen")).toStdString(),
              "Kitchen - edge banding");
}

// Names quoted, ";" between fields, "," in numbers, the text in the ANSI code page (the umlauts of
// windows-1250), every edge named, "<no veneer>" included.
TEST_F(SampleExportersFixture, CsvPartListOfAnOrder)
{
    // Header and rows end in CRLF, and the grain column is 1 for every part. Rows 6 and 7 have
    // edges without a band, written as `<no veneer>`.
    const QString expected = QString::fromUtf8(
        "No;Name;Length;Width;Count;Grain;Edge top;Edge bottom;Edge left;Edge right\r\n"
        "1;\"Tür 713x596\";713;596;6;1;\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\"\r\n"
        "2;\"Tür 713x396\";713;396;4;1;\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\"\r\n"
        "3;\"Schubkastenblende\";596;176;8;1;\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\"\r\n"
        "4;\"Hängeschrank Tür\";713;496;6;1;\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\"\r\n"
        "5;\"Blende Kühlschrank\";1240;596;1;1;\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"ABS 2 mm oak\"\r\n"
        "6;\"Sockelblende\";2400;100;2;1;\"ABS 2 mm oak\";\"<no veneer>\";\"<no veneer>\";\"<no veneer>\"\r\n"
        "7;\"Passleiste\";713;50;2;1;\"ABS 2 mm oak\";\"ABS 2 mm oak\";\"<no veneer>\";\"<no veneer>\"\r\n");
    const TListOfSetsExporters exporters;
    ASSERT_GE(exporters.Count(), 1);
    // The expected text is encoded to windows-1250 so it can be compared with the exporter's raw
    // bytes.
    EXPECT_EQ(exported(exporters.Get(0), "Oak veneered MDF 19 mm", "Küche Müller Fronten"),
              EncodeIn(QStringLiteral("windows-1250"), expected));
}

// A name holding quotes and the separator stays one field, and names that a spreadsheet would run as
// formulas are kept as text, in both sample exporters.
TEST_F(SampleExportersFixture, NamesCannotBreakTheLinesOrBecomeFormulas)
{
    const IStorageSheetPtr sheet = sheetNamed(QStringLiteral("Birch plywood 18 mm"));
    ASSERT_TRUE(sheet);
    const IListOfElementsPtr order = orderNamed(sheet, QStringLiteral("Shoe rack hallway"));
    ASSERT_TRUE(order);
    // The order is renamed in memory, so the later lookups must use the new name.
    order->SetName(QStringLiteral("=cmd|' /C calc'!A0"));
    order->GetElement(0)->SetName(QStringLiteral("Side \"L\"; left"));
    order->GetElement(1)->SetName(QStringLiteral("@SUM(1+1)"));
    const TListOfSetsExporters exporters;
    ASSERT_EQ(exporters.Count(), 2);

    // `FromAnsi` decodes the bytes before splitting on CRLF. `value()` returns an empty string for
    // a missing line instead of reading past the end, so a short export fails the `startsWith`
    // checks.
    const QStringList parts = FromAnsi(exported(exporters.Get(0), "Birch plywood 18 mm", "=cmd|' /C calc'!A0"))
                                  .split(QStringLiteral("\r\n"));
    const QString first = parts.value(1);
    const QString second = parts.value(2);
    // Quotes inside a name are doubled, so the `;` stays inside one quoted field.
    EXPECT_TRUE(first.startsWith(QStringLiteral("1;\"Side \"\"L\"\"; left\";"))) << first.toStdString();
    // A leading `@` is kept as text by an apostrophe inside the quotes.
    EXPECT_TRUE(second.startsWith(QStringLiteral("2;\"'@SUM(1+1)\";"))) << second.toStdString();
    const QString bands = FromAnsi(exported(exporters.Get(1), "Birch plywood 18 mm", "=cmd|' /C calc'!A0"));
    // The order name in the edge banding header line gets the same apostrophe.
    EXPECT_TRUE(bands.startsWith(QStringLiteral("Edge banding list;\"'=cmd|' /C calc'!A0\";\"Birch plywood 18 mm\"\r\n")))
        << bands.toStdString();
}

// One band: 32 edges (Side 3 x 4, Top 3 x 2, Bottom, Shelf and Plinth one each, 2 + 10 + 2),
// 34008 mm of edge, 40 mm more for each edge.
TEST_F(SampleExportersFixture, EdgeBandingListOfAnOrder)
{
    const TListOfSetsExporters exporters;
    ASSERT_EQ(exporters.Count(), 2);
    // Worked numbers: 35288 − 34008 = 1280 = 32 × 40. The thickness is written with a decimal
    // comma.
    EXPECT_EQ(exported(exporters.Get(1), "Oak veneered MDF 19 mm", "Two bookcases living room").toStdString(),
              "Edge banding list;\"Two bookcases living room\";\"Oak veneered MDF 19 mm\"\r\n"
              "\r\n"
              "Edge band;Thickness;Edges;Length;Length with allowance\r\n"
              "\"Oak veneer band 0.6 mm\";0,6;32;34008;35288\r\n"
              "Total;;32;34008;35288\r\n");
}

// Two bands in the veneer list's order, and an order without any band gives the totals alone.
TEST_F(SampleExportersFixture, EdgeBandingListWithSeveralBandsAndWithNone)
{
    const TListOfSetsExporters exporters;
    ASSERT_EQ(exporters.Count(), 2);
    // The bytes are decoded with `FromAnsi` before comparing, unlike the all-ASCII exports.
    const QByteArray wardrobe = exported(exporters.Get(1), "White melamine chipboard 18 mm", "Szafa przesuwna Kowalski");
    // ABS 0.5: Bok 2 x 1 (600), Drazek 2 x 2 (962), Cokol 2 x 1 (1964), Szuflada bok 8 x 1 (500):
    //   16 edges, 1200 + 3848 + 3928 + 4000 = 12976 mm, +30 mm each.
    // ABS 2: Bok 2 x 2 (2400), Przegroda, Wieniec x 2, Polka 8, Czolo 4 x 4 (900, 900, 180, 180):
    //   4 + 1 + 2 + 8 + 16 = 31 edges,
    //   9600 + 2300 + 3928 + 7696 + 8640 = 32164 mm, +30 mm each.
    EXPECT_EQ(FromAnsi(wardrobe).toStdString(),
              "Edge banding list;\"Szafa przesuwna Kowalski\";\"White melamine chipboard 18 mm\"\r\n"
              "\r\n"
              "Edge band;Thickness;Edges;Length;Length with allowance\r\n"
              "\"ABS 0.5 mm white\";0,5;16;12976;13456\r\n"
              "\"ABS 2 mm white\";2;31;32164;33094\r\n"
              "Total;;47;45140;46550\r\n");
    // With no banded edge, only the header lines and an all-zero total row are written.
    EXPECT_EQ(exported(exporters.Get(1), "Birch plywood 18 mm", "Shoe rack hallway").toStdString(),
              "Edge banding list;\"Shoe rack hallway\";\"Birch plywood 18 mm\"\r\n"
              "\r\n"
              "Edge band;Thickness;Edges;Length;Length with allowance\r\n"
              "Total;;0;0;0\r\n");
}
