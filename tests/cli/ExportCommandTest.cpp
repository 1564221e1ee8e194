// Runs the built kestrix-cli export on a small library written here with the library store's own
// writers, with its veneer list and exporter definitions.

#include "base/uRandom.h"
#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uVeneerListFile.h"
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::RunCli;
using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

const QUuid kAbsID(QStringLiteral("{5e1f0000-0000-4000-8000-000000000001}"));
const QUuid kOakID(QStringLiteral("{5e1f0000-0000-4000-8000-000000000002}"));

// The library: the sheet "Oak 18" with the order "Kitchen" (Door 600 x 400 mm, 2 pieces, grain, top and
// bottom "ABS 2"; Shelf 800 x 300 mm, 3 pieces, left "Oak 0.6"), its veneer list "veneer.ini", and
// two exporters in "@_SetExporters" ("Parts" in parts.ini, "Bands" in bands.ini). The settings name
// another exporters folder (one exporter, "Mine") and a veneer folder without a list.
struct CliExportFixture : kestrix::test::TCliFixture
{
    QString exporters = library + QStringLiteral("/@_SetExporters");
    QString ownExporters = dir.filePath(QStringLiteral("own exporters"));
    QString out = dir.filePath(QStringLiteral("out.csv"));

    void SetUp() override
    {
        TCliFixture::SetUp();
        QDir().mkpath(library);
        QDir().mkpath(dir.filePath(QStringLiteral("no veneers")));
        WriteFile(ini, "[Directories]\r\nVeneerList=" + dir.filePath(QStringLiteral("no veneers")).toUtf8()
                           + "/\r\nSetExportersFolder=" + ownExporters.toUtf8() + "/\r\n");
        WriteFile(ownExporters + QStringLiteral("/mine.ini"), "[General]\r\nName=Mine\r\n[B]\r\nheader=mine\r\n");
        WriteFile(exporters + QStringLiteral("/parts.ini"),
                  "[General]\r\nName=Parts\r\nDecimalSeparator=,\r\n"
                  "[Parts]\r\nheader=%Set_Name% on %Sheet_Name%\r\n"
                  "foreach_element=%Ele_Name%;%Ele_Width%;%Ele_HeightNetto%;%Ele_Count%;%Ele_TopVeneerName%;"
                  "%Ele_LeftVeneerName%\r\n");
        WriteFile(exporters + QStringLiteral("/bands.ini"),
                  "[General]\r\nName=Bands\r\n[Bands]\r\nforeach_veneer=%Veneer_Name%;%Veneer_Count%;%Veneer_Length%\r\n");
        writeLibrary();
    }

    void writeLibrary() const
    {
        // Seeds of 0 are stored as "none".
        RandomGenerator().SetRandSeed(0);
        const bool veneerChanged = GetGlobalSettings()->GetApplicationSettings()->GetVeneerChanged();
        const IListOfVeneerPtr veneers = GlobalVeneerList();
        veneers->AddVeneer(New<TVeneer>(kAbsID, QStringLiteral("ABS 2"), 2000, 30000, 2), false);
        veneers->AddVeneer(New<TVeneer>(kOakID, QStringLiteral("Oak 0.6"), 600, 40000, 3), false);
        ASSERT_TRUE(WriteVeneerListFile(library + QStringLiteral("/veneer.ini"), *veneers));

        const IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
        sheet->GetMaterial()->SetName(QStringLiteral("Oak 18"));
        sheet->GetMaterial()->SetWidth(2800000);
        sheet->GetMaterial()->SetHeight(2070000);
        sheet->GetSettings()->SetSheetPreCutValues({-1000, -1000, -1000, -1000});
        sheet->GetSettings()->SetWastePreCutValues({-1000, -1000, -1000, -1000});
        const ICutToolPtr saw = CreateStandardCutTool();
        GlobalCutTools()->AddCutTool(saw, true);
        sheet->SetCutTool(saw);
        const IListOfElementsPtr kitchen = New<TListOfElements>();
        kitchen->SetName(QStringLiteral("Kitchen"));
        kitchen->Add(element(QStringLiteral("Door"), 600000, 400000, 2, kAbsID, kAbsID, kNoVeneerID));
        kitchen->Add(element(QStringLiteral("Shelf"), 800000, 300000, 3, kNoVeneerID, kNoVeneerID, kOakID));
        sheet->ElementSets()->Add(kitchen);
        ASSERT_TRUE(SaveStorageSheet(library + QStringLiteral("/Oak 18.MAT"), sheet));
        ReleaseGlobalLists();
        GetGlobalSettings()->GetApplicationSettings()->SetVeneerChanged(veneerChanged);
    }

    static ICutElementPtr element(const QString &aName, int aWidth, int aHeight, int aCount, const QUuid &aTop,
                                  const QUuid &aBottom, const QUuid &aLeft)
    {
        const ICutElementPtr element = New<TCutElement>(aName, aWidth, aHeight, aCount, true, nullptr);
        const IElementVeneerPtr edges = element->GetElementVeneer();
        edges->BeginUpdateLoop();
        edges->SetTopVeneerGUID(aTop);
        edges->SetBottomVeneerGUID(aBottom);
        edges->SetLeftVeneerGUID(aLeft);
        edges->EndUpdateLoop();
        return element;
    }

    TRun exportWith(const QStringList &aArguments) const
    {
        return Cli(QStringList{QStringLiteral("export")} + aArguments);
    }

    TRun exportKitchen(const QString &aExporter) const
    {
        return exportWith({QStringLiteral("--library"), library, QStringLiteral("--exporter"), aExporter,
                           QStringLiteral("--sheet"), QStringLiteral("Oak 18"), QStringLiteral("--order"),
                           QStringLiteral("Kitchen"), QStringLiteral("--out"), out});
    }
};

} // namespace

TEST_F(CliExportFixture, TheOrderIsWrittenWithTheLibrarysVeneerList)
{
    const TRun result = exportKitchen(QStringLiteral("Parts"));
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    EXPECT_EQ(ReadFile(out), QByteArray("Kitchen on Oak 18\r\n"
                                        "Door;600;396;2;ABS 2;<no veneer>\r\n"
                                        "Shelf;800;300;3;<no veneer>;Oak 0.6\r\n"));
    EXPECT_EQ(result.Out.toStdString(),
              "Exported \"Kitchen\" of \"Oak 18\" with \"Parts\" to " + QDir::toNativeSeparators(out).toStdString() + "\n");
    EXPECT_TRUE(result.Err.isEmpty()) << result.Err.toStdString();
}

TEST_F(CliExportFixture, AnExporterMayBeNamedByItsFile)
{
    const TRun result = exportKitchen(QStringLiteral("bands"));
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    EXPECT_EQ(ReadFile(out), QByteArray("ABS 2;4;2400\r\nOak 0.6;3;900\r\n"));
}

TEST_F(CliExportFixture, WithoutAnExporterTheExportersAreListed)
{
    const TRun inLibrary = exportWith({QStringLiteral("--library"), library});
    ASSERT_EQ(inLibrary.ExitCode, 0) << inLibrary.Context().toStdString();
    EXPECT_EQ(inLibrary.Out.toStdString(), "Exporter  File       Output\n"
                                           "--------  ---------  ------\n"
                                           "Bands     bands.ini  .txt\n"
                                           "Parts     parts.ini  .txt\n");

    // A library without exporters of its own, and no library: the folder of the settings.
    QDir(exporters).removeRecursively();
    for (const QStringList &arguments : {QStringList{QStringLiteral("--library"), library}, QStringList{}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const TRun result = exportWith(arguments);
        ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
        EXPECT_TRUE(result.Out.contains("\nMine      mine.ini  .txt\n")) << result.Out.toStdString();
    }

    QDir(ownExporters).removeRecursively();
    const TRun none = exportWith({});
    ASSERT_EQ(none.ExitCode, 0) << none.Context().toStdString();
    EXPECT_EQ(none.Out.toStdString(), "No exporters in " + QDir::toNativeSeparators(ownExporters).toStdString() + "/.\n");
}

// The file holds the exporter's error line, as the program writes it, but a script learns of it.
TEST_F(CliExportFixture, AnExporterWithoutFormatBlocksFailsAfterWritingItsErrorLine)
{
    WriteFile(exporters + QStringLiteral("/empty.ini"), "[General]\r\nName=Empty\r\n");
    const TRun result = exportKitchen(QStringLiteral("Empty"));
    EXPECT_EQ(result.ExitCode, 1);
    const QByteArray line = "Procedure TSetExporter.ExportSet Error: sxections with exporeter fromat lines not found "
                            "in file: "
                            + QDir(exporters).filePath(QStringLiteral("empty.ini")).toUtf8();
    EXPECT_EQ(ReadFile(out), line + "\r\n");
    EXPECT_TRUE(result.Err.contains(line)) << result.Err.toStdString();
    EXPECT_EQ(result.Err.count('\n'), 1) << result.Err.toStdString();
}

TEST_F(CliExportFixture, BadArgumentsExitWithOneLineOfReasonAndWriteNothing)
{
    const QString sheet = QStringLiteral("Oak 18");
    const QString order = QStringLiteral("Kitchen");
    const auto full = [&](const QString &aExporter, const QString &aSheet, const QString &aOrder, const QString &aOut) {
        return QStringList{QStringLiteral("--library"), library, QStringLiteral("--exporter"), aExporter,
                           QStringLiteral("--sheet"), aSheet, QStringLiteral("--order"), aOrder, QStringLiteral("--out"),
                           aOut};
    };
    const struct
    {
        QStringList Arguments;
        const char *Reason;
    } cases[] = {
        {full(QStringLiteral("Nope"), sheet, order, out), "no exporter named \"Nope\""},
        {full(QStringLiteral("Parts"), QStringLiteral("Pine"), order, out), "no sheet named \"Pine\""},
        {full(QStringLiteral("Parts"), sheet, QStringLiteral("Bath"), out), "has no order named \"Bath\""},
        {full(QStringLiteral("Parts"), sheet, order, dir.filePath(QStringLiteral("missing/out.csv"))), "cannot write"},
        {{QStringLiteral("--exporter"), QStringLiteral("Parts"), QStringLiteral("--sheet"), sheet,
          QStringLiteral("--order"), order},
         "export needs --out with --exporter"},
        {{QStringLiteral("--out"), out}, "export needs --exporter with --out"},
        {{QStringLiteral("--sheet"), sheet}, "export needs --exporter with --sheet"},
        {{QStringLiteral("--bogus")}, "unknown option \"--bogus\" for export"},
        {{QStringLiteral("extra")}, "unexpected argument \"extra\" for export"},
        {{QStringLiteral("--exporter")}, "needs a value"},
        {{QStringLiteral("--library"), dir.filePath(QStringLiteral("none"))}, "does not exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TRun result = exportWith(c.Arguments);
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_TRUE(result.Out.isEmpty()) << result.Out.toStdString();
        EXPECT_TRUE(result.Err.startsWith("kestrix-cli: ")) << result.Err.toStdString();
        EXPECT_TRUE(result.Err.contains(c.Reason)) << result.Err.toStdString();
        EXPECT_EQ(result.Err.count('\n'), 1) << result.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// "-" is standard output, with the export alone on it; a device in the output's place is written into
// and stays, and a full one fails the export with the file and the reason.
TEST_F(CliExportFixture, TheExportGoesToStandardOutputOrIntoADevice)
{
    const QByteArray expected = "Kitchen on Oak 18\r\n"
                                "Door;600;396;2;ABS 2;<no veneer>\r\n"
                                "Shelf;800;300;3;<no veneer>;Oak 0.6\r\n";
    const auto exportTo = [&](const QString &aOut) {
        return exportWith({QStringLiteral("--library"), library, QStringLiteral("--exporter"), QStringLiteral("Parts"),
                           QStringLiteral("--sheet"), QStringLiteral("Oak 18"), QStringLiteral("--order"),
                           QStringLiteral("Kitchen"), QStringLiteral("--out"), aOut});
    };
    const TRun toOutput = exportTo(QStringLiteral("-"));
    ASSERT_EQ(toOutput.ExitCode, 0) << toOutput.Context().toStdString();
    EXPECT_EQ(toOutput.Out, expected);
    EXPECT_TRUE(toOutput.Err.isEmpty()) << toOutput.Context().toStdString();

    const QString null = dir.filePath(QStringLiteral("null"));
    const QString full = dir.filePath(QStringLiteral("full"));
    if (!kestrix::test::MakeDeviceNode(null, 1, 3) || !kestrix::test::MakeDeviceNode(full, 1, 7))
        GTEST_SKIP() << "this process may not make device nodes";
    const TRun toNull = exportTo(null);
    EXPECT_EQ(toNull.ExitCode, 0) << toNull.Context().toStdString();
    const TRun toFull = exportTo(full);
    EXPECT_EQ(toFull.ExitCode, 1);
    EXPECT_TRUE(toFull.Err.contains(QByteArray(QDir::toNativeSeparators(full).toUtf8() + ": disk full")))
        << toFull.Context().toStdString();
    EXPECT_TRUE(toFull.Out.isEmpty()) << toFull.Context().toStdString();
    EXPECT_TRUE(kestrix::test::IsCharacterDevice(null));
    EXPECT_TRUE(kestrix::test::IsCharacterDevice(full));
}
