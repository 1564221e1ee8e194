// "Cut oder" in the element list window over a copy of the sample library: F9 runs the real optimiser
// through a plain runner, the order keeps the seeds of the run on disk and its used flag follows the
// user's choice to cut, a cut saves the sheet's settings and off-cut stock, and an order the optimiser
// refuses, a rounding question left without a choice or a program without a runner change nothing.

#include "SheetWindowsTestSupport.h"

#include "base/uResourceStrings.h"
#include "base/uSeeds.h"
#include "engine/Engine.h"
#include "engine/uOptimisationRunner.h"
#include "model/uCutItem.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetTextFile.h"
#include "storage/uSheetFiles.h"
#include "support/TestSupport.h"
#include "ui/uCutOrderCommand.h"
#include "ui/uItemListForm.h"
#include "ui/uOverPrecisionForm.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

const QString kOak = QStringLiteral("Oak veneered MDF 19 mm");
const QString kKitchen = QStringLiteral("Küche Müller Fronten");        // not cut yet
const QString kBookcases = QStringLiteral("Two bookcases living room"); // marked as cut
constexpr int kPassBudget = 200;

using TFiles = QMap<QString, QByteArray>;

class CutOrderCommandTest : public SheetWindowsFixture
{
protected:
    void SetUp() override
    {
        SheetWindowsFixture::SetUp();
        const IGlobalSettingsPtr global = GetGlobalSettings();
        const IEngineSettingsPtr engine = global->GetEngineSettings();
        const IApplicationSettingsPtr app = global->GetApplicationSettings();
        fSavedPrecision = engine->GetDecimalPlacesPrecisonMachine();
        fSavedAction = engine->GetWhatToDoInOverPrecisionCase();
        fSavedAsk = engine->GetShowAskWindowForMachineOverPrecsion();
        fSavedUnit = app->GetDimensionUnit();
        fSavedMinusCount = app->GetUseMinusSheetCount();
        app->SetDimensionUnit(duMm);
        app->SetUseMinusSheetCount(false);
        engine->SetDecimalPlacesPrecisonMachine(0);
        engine->SetWhatToDoInOverPrecisionCase(opaRoundMath);
        engine->SetShowAskWindowForMachineOverPrecsion(false);
        fOldProvider = SetOptimisationRunnerProvider({});
    }
    void TearDown() override
    {
        fWindow.reset();
        SetOptimisationRunnerProvider(fOldProvider);
        const IGlobalSettingsPtr global = GetGlobalSettings();
        const IEngineSettingsPtr engine = global->GetEngineSettings();
        const IApplicationSettingsPtr app = global->GetApplicationSettings();
        engine->SetDecimalPlacesPrecisonMachine(fSavedPrecision);
        engine->SetWhatToDoInOverPrecisionCase(fSavedAction);
        engine->SetShowAskWindowForMachineOverPrecsion(fSavedAsk);
        app->SetDimensionUnit(fSavedUnit);
        app->SetUseMinusSheetCount(fSavedMinusCount);
        SheetWindowsFixture::TearDown();
    }

    void InstallRunner(bool aCutting)
    {
        fRunner = std::make_unique<TEngineRunner>(kPassBudget, aCutting);
        SetOptimisationRunnerProvider([this]() -> IOptimisationRunner & { return *fRunner; });
    }

    // The order's window as the window manager shows it, current and active.
    TItemListForm &OpenOrder(const QString &aName)
    {
        fSheet = Sheet(kOak);
        fOrder = SetNamed(fSheet->ElementSets(), aName);
        EXPECT_TRUE(fOrder);
        fWindow = std::make_unique<TItemListForm>(sitSheetedElements);
        fWindow->resize(900, 420);
        fWindow->SetStorageSheet(fSheet);
        fWindow->SetCutItems(fOrder);
        fWindow->SetActive(true);
        EXPECT_TRUE(ShowActive(*fWindow));
        return *fWindow;
    }

    static ICutElementPtr Element(const QString &aName, int aLength, int aWidth)
    {
        return New<TCutElement>(aName, aLength, aWidth, 1, false);
    }

    // An order with 600.5 mm, which a saw that cuts whole millimetres cannot cut, changed in memory only;
    // the user is asked how to round it.
    void OpenOrderFinerThanTheSaw()
    {
        GetGlobalSettings()->GetEngineSettings()->SetShowAskWindowForMachineOverPrecsion(true);
        InstallRunner(true);
        OpenOrder(kKitchen);
        fOrder->Add(Element(QStringLiteral("Half a millimetre"), 600500, 300 * 1000));
    }

    void PressF9() { QTest::keyClick(fWindow->ListView(), Qt::Key_F9); }

    QString OrderFile(const QString &aExtension) const
    {
        return SheetFolder(kOak) + fOrder->GetFileNameHASH() + aExtension;
    }

    // Every file of the sheet's folder with its bytes.
    TFiles SheetFiles() const
    {
        TFiles files;
        const QDir folder(SheetFolder(kOak));
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
            files.insert(name, ReadFile(folder.filePath(name)));
        return files;
    }

    static QList<QByteArray> SeedLines(const IListOfElements &aOrder) { return SeedFileLines(*aOrder.Seeds()); }

    QList<QByteArray> SeedLinesOnDisk() const
    {
        const IPtr<TAllSeeds> seeds = New<TAllSeeds>();
        EXPECT_TRUE(ParseSeedFile(ReadFile(OrderFile(QString::fromLatin1(kSetSeedExtension))), *seeds));
        return SeedFileLines(*seeds);
    }

    // The stock changes a confirmed cut makes, in memory only: one board less and one off-cut more.
    void ChangeStockInMemory()
    {
        const ICutMaterialPtr material = fSheet->GetMaterial();
        material->SetCount(material->GetCount() - 1);
        fSheet->AddWaste(New<TCutWaste>(QStringLiteral("Left from the run"), 500 * 1000, 400 * 1000, 1, true));
    }

    std::unique_ptr<TEngineRunner> fRunner;
    std::unique_ptr<TItemListForm> fWindow;
    IStorageSheetPtr fSheet;
    IListOfElementsPtr fOrder;

private:
    int fSavedPrecision = 0;
    TOverPrecisionAction fSavedAction = opaDoNothing;
    bool fSavedAsk = false;
    TDimensionUnit fSavedUnit = duMm;
    bool fSavedMinusCount = false;
    TOptimisationRunnerProvider fOldProvider;
};

struct TCutCase
{
    const char *Name;
    QString Order;
    bool Cutting;
};

void PrintTo(const TCutCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name;
}

class CutOrderUsedFlagTest : public CutOrderCommandTest, public ::testing::WithParamInterface<TCutCase>
{
};

// The used flag is the user's choice to cut: a cut marks a fresh order, a run left without cutting
// takes the mark of an earlier cut back. Either way the seeds of the run are on disk; only a cut saves
// the sheet's stock.
TEST_P(CutOrderUsedFlagTest, F9RunsTheOrderAndKeepsItsSeedsAndTheCutChoice)
{
    const TCutCase &c = GetParam();
    InstallRunner(c.Cutting);
    OpenOrder(c.Order);
    ASSERT_NE(fOrder->GetUsed(), c.Cutting);
    const QList<QByteArray> seedsBefore = SeedLines(*fOrder);
    ChangeStockInMemory();
    const TFiles before = SheetFiles();

    PressF9();

    EXPECT_TRUE(fAsked.empty()) << fAsked.front().Text.toStdString();
    EXPECT_EQ(fOrder->GetUsed(), c.Cutting);
    EXPECT_NE(SeedLines(*fOrder), seedsBefore);
    EXPECT_EQ(SeedLinesOnDisk(), SeedLines(*fOrder));
    // The order read back as the next start reads it.
    const IListOfElementsPtr reread = LoadElementSetText(OrderFile(QStringLiteral(".###")));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->GetUsed(), c.Cutting);
    EXPECT_FALSE(fOrder->GetModified());

    const TFiles after = SheetFiles();
    if (c.Cutting) {
        EXPECT_TRUE(after.value(QStringLiteral("Material.roz")).contains("Left from the run"));
        const std::optional<TSheetMatrixRecord> matrix = ParseMatrixFile(after.value(QStringLiteral("Matryca.roz")));
        ASSERT_TRUE(matrix);
        EXPECT_EQ(matrix->Count, fSheet->GetMaterial()->GetCount());
        EXPECT_NE(after.value(QStringLiteral("Matryca.roz")), before.value(QStringLiteral("Matryca.roz")));
    } else {
        for (const char *name : {"Material.roz", "Matryca.roz", "Matryca.set"})
            EXPECT_EQ(after.value(QString::fromLatin1(name)), before.value(QString::fromLatin1(name))) << name;
    }
    // The window shows the list it had, as it was.
    EXPECT_EQ(Supports<IListOfElements>(fWindow->GetCutItems()).get(), fOrder.get());
    EXPECT_EQ(fWindow->GetStorageSheet().get(), fSheet.get());
    GrabIfAsked(*fWindow, QStringLiteral("cut-order-after-") + QString::fromLatin1(c.Name));
}

INSTANTIATE_TEST_SUITE_P(Cases, CutOrderUsedFlagTest,
                         ::testing::Values(TCutCase{"cut", kKitchen, true}, TCutCase{"not-cut", kBookcases, false}),
                         [](const ::testing::TestParamInfo<TCutCase> &aInfo) {
                             return std::string(aInfo.param.Name) == "cut" ? "Cut" : "NotCut";
                         });

// A board larger than the sheet: the optimiser refuses the task. The user is told why, and nothing of
// the order or the sheet changes, in memory or on disk.
TEST_F(CutOrderCommandTest, AnOrderTheOptimiserRefusesIsToldAndChangesNothing)
{
    InstallRunner(true);
    OpenOrder(kBookcases);
    fOrder->Add(Element(QStringLiteral("Too big"), 3000 * 1000, 2500 * 1000));
    fWindow->DoActionBeforeHide(); // the order as typed is on disk, as leaving the window leaves it
    ASSERT_FALSE(fOrder->GetModified());
    const QList<QByteArray> seedsBefore = SeedLines(*fOrder);
    const bool usedBefore = fOrder->GetUsed();
    const TFiles before = SheetFiles();

    PressF9();

    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, ResString(TResString::ApplicationTitle));
    EXPECT_EQ(fAsked[0].Text, EngineStatusText(esElementTooBig));
    EXPECT_EQ(fOrder->GetUsed(), usedBefore);
    EXPECT_EQ(SeedLines(*fOrder), seedsBefore);
    EXPECT_EQ(SheetFiles(), before);
}

// Nothing is saved or run before the user chose how to round an order finer than the saw, and a run
// without a runner is refused with a message; either way the order and the sheet stay as they were.
TEST_F(CutOrderCommandTest, NoRoundingChoiceOrNoRunnerChangesNothing)
{
    OpenOrderFinerThanTheSaw();
    const QList<QByteArray> seedsBefore = SeedLines(*fOrder);
    const TFiles before = SheetFiles();

    bool asked = false;
    WhenModal([&asked](QWidget *aDialog) {
        auto *form = qobject_cast<TOverPrecisionForm *>(aDialog);
        asked = form != nullptr;
        if (form)
            QTest::mouseClick(form->CancelButton, Qt::LeftButton);
        else
            QTest::keyClick(aDialog, Qt::Key_Escape);
    });
    PressF9();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(fAsked.empty());
    EXPECT_FALSE(fOrder->GetUsed());
    EXPECT_EQ(SeedLines(*fOrder), seedsBefore);
    EXPECT_EQ(SheetFiles(), before);

    // Without a runner the rounding question is not even asked (a dialog that came is closed again).
    SetOptimisationRunnerProvider({});
    ASSERT_TRUE(ShowActive(*fWindow));
    asked = false;
    WhenModal(
        [&asked](QWidget *aDialog) {
            asked = true;
            QTest::keyClick(aDialog, Qt::Key_Escape);
        },
        20);
    PressF9();
    QTest::qWait(300);
    EXPECT_FALSE(asked);
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Text, ResString(TResString::CutOrderNoRunner));
    EXPECT_FALSE(fOrder->GetUsed());
    EXPECT_EQ(SeedLines(*fOrder), seedsBefore);
    EXPECT_EQ(SheetFiles(), before);
}

// After the user's rounding choice the order is cut with it: the run happens and its seeds are saved.
TEST_F(CutOrderCommandTest, ARoundingChoiceLetsTheOrderBeCut)
{
    OpenOrderFinerThanTheSaw();

    WhenModal([](QWidget *aDialog) {
        auto *form = qobject_cast<TOverPrecisionForm *>(aDialog);
        ASSERT_TRUE(form);
        form->RoundDownButton->setChecked(true);
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
    });
    PressF9();

    EXPECT_TRUE(fAsked.empty());
    EXPECT_TRUE(fOrder->GetUsed());
    EXPECT_EQ(SeedLinesOnDisk(), SeedLines(*fOrder));
    // The order keeps what was typed: the rounding is the task's, not the order's.
    const IListOfElementsPtr reread = LoadElementSetText(OrderFile(QStringLiteral(".###")));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Count(), fOrder->Count());
    EXPECT_TRUE(reread->GetUsed());
}

// A cut whose stock cannot be written is told, not lost: the order is still marked and saved, and the
// sheet keeps its changes in memory for the next save.
TEST_F(CutOrderCommandTest, AStockThatCannotBeWrittenAfterACutIsTold)
{
    InstallRunner(true);
    OpenOrder(kKitchen);
    ChangeStockInMemory();
    // A folder where the off-cut file belongs: the folder itself stays writable, the file cannot be.
    const QString stock = SheetFolder(kOak) + QStringLiteral("Material.roz");
    ASSERT_TRUE(QFile::remove(stock));
    ASSERT_TRUE(QDir().mkdir(stock));

    PressF9();

    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, ResString(TResString::WriteErrorCaption));
    EXPECT_TRUE(fAsked[0].Text.startsWith(QStringLiteral("The sheet \"") + kOak)) << fAsked[0].Text.toStdString();
    EXPECT_TRUE(fOrder->GetUsed());
    EXPECT_EQ(SeedLinesOnDisk(), SeedLines(*fOrder));
    EXPECT_TRUE(fSheet->IsModified());
}

// An order whose sheet has no folder that can be made is run all the same, and both of its saves, before
// and after the run, say that they failed instead of passing silently.
TEST_F(CutOrderCommandTest, AnOrderThatCannotBeSavedIsToldBeforeAndAfterTheRun)
{
    InstallRunner(false);
    OpenOrder(kKitchen);
    const QList<QByteArray> seedsBefore = SeedLines(*fOrder);
    // The library root lies below a plain file: no new sheet folder can be made there.
    const QString blocker = Root() + QStringLiteral("not a folder");
    WriteFile(blocker, "x");
    GetGlobalSettings()->GetDirectories()->SetSheetsFolder(blocker + QStringLiteral("/Sheets/"));
    fSheet->SetFolder(QString());

    PressF9();

    ASSERT_EQ(fAsked.size(), 2u);
    for (const TUserMessage &message : fAsked) {
        EXPECT_EQ(message.Caption, ResString(TResString::WriteErrorCaption));
        EXPECT_TRUE(message.Text.startsWith(QLatin1Char('"') + kKitchen + QLatin1Char('"')))
            << message.Text.toStdString();
    }
    EXPECT_FALSE(fOrder->GetUsed());
    EXPECT_NE(SeedLines(*fOrder), seedsBefore);
}

// A runner that fails half-way through the run, after the user chose to cut.
class TFailingRunner : public IOptimisationRunner
{
public:
    int InitEngineAndTestTask(const ICutTaskPtr &) override { return 0; }
    void RunEngine() override { throw std::runtime_error("the engine lost its task"); }
    int GetStatus() const override { return 0; }
    bool IsCutting() const override { return true; }
    void DisposeEngine() override { ++Disposed; }
    int Disposed = 0;
};

// A run that breaks off with an error is told with its reason and counts as failed: the order keeps
// its seeds and mark; what the user cut is still saved with the sheet.
TEST_F(CutOrderCommandTest, ARunThatBreaksOffIsToldAndLeavesTheOrderAsItWas)
{
    TFailingRunner runner;
    SetOptimisationRunnerProvider([&runner]() -> IOptimisationRunner & { return runner; });
    OpenOrder(kKitchen);
    const QList<QByteArray> seedsBefore = SeedLines(*fOrder);
    ChangeStockInMemory();

    PressF9();

    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, ResString(TResString::ApplicationTitle));
    EXPECT_EQ(fAsked[0].Text, ResString(TResString::CutOrderFailed).arg(QStringLiteral("the engine lost its task")));
    EXPECT_EQ(runner.Disposed, 1);
    EXPECT_FALSE(fOrder->GetUsed());
    EXPECT_EQ(SeedLines(*fOrder), seedsBefore);
    EXPECT_EQ(SeedLinesOnDisk(), seedsBefore);
    EXPECT_TRUE(SheetFiles().value(QStringLiteral("Material.roz")).contains("Left from the run"));
    SetOptimisationRunnerProvider({});
}

} // namespace
} // namespace kestrix::test
