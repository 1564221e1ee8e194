#pragma once
// The archive's tests: a sheet library and an archive folder in a temporary folder, a library sheet with
// boards and off-cuts in stock, and solutions of that sheet, made by hand or by the optimiser.

#include "LibraryTestFixture.h"
#include "support/SolutionTestSupport.h"

#include "base/uRandom.h"
#include "engine/Engine.h"
#include "engine/uBestScheme.h"
#include "model/uCutTask.h"
#include "solution/uCutSolution.h"
#include "storage/uConfirmSolution.h"
#include "storage/uSaveSetManager.h"

#include <optional>
#include <vector>

namespace kestrix::test {

struct TStock
{
    const char *Name;
    int Width;
    int Height;
    int Count;
};

// One scheme of a hand-made solution: its board (the sheet's own, or an off-cut from stock), how many
// boards it cuts and, optionally, an off-cut it keeps for production.
struct TSchemeShape
{
    bool Matrix = true;
    const char *Material = "Oak";
    int Width = 2800000;
    int Height = 2070000;
    int Count = 1;
    std::optional<TStock> Produced;
};

// A scheme cut from aCount full sheets, keeping aProduced when given.
inline TSchemeShape Boards(int aCount, std::optional<TStock> aProduced = std::nullopt)
{
    return TSchemeShape{true, "Oak", 2800000, 2070000, aCount, aProduced};
}

// A scheme cut from aCount off-cuts of the stock.
inline TSchemeShape OffCuts(const char *aName, int aWidth, int aHeight, int aCount)
{
    return TSchemeShape{false, aName, aWidth, aHeight, aCount, std::nullopt};
}

class ArchiveFixture : public LibraryFixture
{
protected:
    QString archiveRoot = dir.filePath(QStringLiteral("Archiwum")) + u'/';

    void SetUp() override
    {
        LibraryFixture::SetUp();
        fOldArchive = GetGlobalSettings()->GetDirectories()->GetArchiwumFolder();
        GetGlobalSettings()->GetDirectories()->SetArchiwumFolder(archiveRoot);
    }

    void TearDown() override
    {
        SetPleaseWaitHook({});
        GetGlobalSettings()->GetDirectories()->SetArchiwumFolder(fOldArchive);
        LibraryFixture::TearDown();
    }

    // A sheet of the library, "Oak" 2800 x 2070 mm, counting aBoards boards and keeping aStock, saved into
    // its folder of the temporary library.
    IStorageSheetPtr LibrarySheet(int aBoards, const std::vector<TStock> &aStock = {})
    {
        IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Oak"));
        sheet->GetMaterial()->SetCount(aBoards);
        // No limits of the saw: any order of the tests can be cut.
        sheet->GetCutTool()->SetMaxDistanceOfCut(0);
        sheet->GetCutTool()->SetMaxWidthCutDistance(0);
        sheet->GetCutTool()->SetMinWidthCutDistance(0);
        sheet->GetSettings()->SetUseSheetRegistry(true);
        sheet->GetSettings()->SetUseWasteStorage(true);
        for (const TStock &offCut : aStock)
            sheet->AddWaste(Waste(offCut, false));
        GlobalStorageSheets()->Add(IStorageSheetPtr(sheet.get()));
        EXPECT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
        return IStorageSheetPtr(sheet.get());
    }

    static ICutWastePtr Waste(const TStock &aStock, bool aProduction)
    {
        return New<TCutWaste>(QString::fromLatin1(aStock.Name), aStock.Width, aStock.Height, aStock.Count, aProduction);
    }

    // A solution of aSheet for the task aTaskName: each scheme one element "Part" above a waste strip
    // (the produced off-cut when there is one).
    static ICutSolutionPtr HandMadeSolution(const IStorageSheetPtr &aSheet, const QString &aTaskName,
                                            const std::vector<TSchemeShape> &aSchemes)
    {
        IPtr<TCutTask> task = New<TCutTask>();
        task->SetName(aTaskName);
        task->SetStorageSheet(aSheet);
        task->SetCutTool(aSheet->GetCutTool());
        IPtr<TCutSolution> solution = New<TCutSolution>(ProgramVersionNumber());
        solution->SetCutTask(ICutTaskPtr(task.get()));
        for (const TSchemeShape &shape : aSchemes) {
            IPtr<TCutScheme> scheme = New<TCutScheme>(0, opaDoNothing);
            scheme->SetMaterial(
                New<TCutMaterial>(QString::fromLatin1(shape.Material), shape.Width, shape.Height, 1, shape.Matrix));
            TSchemeValues values;
            values.Count = shape.Count;
            scheme->SetSchemeValues(values);
            const int partHeight = shape.Height / 2;
            const ICutElementPtr part
                = New<TCutElement>(QStringLiteral("Part"), shape.Width, partHeight, shape.Count, false);
            task->AddElement(part);
            const TStock strip
                = shape.Produced.value_or(TStock{"Waste", shape.Width, shape.Height - partHeight - 4000, 1});
            auto root = std::make_unique<TCutSchemeCutNode>(scheme.get());
            root->SetOrientation(coHorizontal);
            root->SetDistance(partHeight);
            root->SetLeftNode(std::make_unique<TCutSchemeElementNode>(scheme.get(), part, false));
            root->SetRightNode(
                std::make_unique<TCutSchemeWasteNode>(scheme.get(), Waste(strip, shape.Produced.has_value())));
            scheme->SetRootNode(std::move(root));
            solution->AddScheme(ICutSchemePtr(scheme.get()));
        }
        LayoutSolution(solution.get());
        return ICutSolutionPtr(solution.get());
    }

    // The optimiser's solution (latest pass) of aParts on aSheet, the order named aOrderName.
    static ICutSolutionPtr Optimised(const IStorageSheetPtr &aSheet, const QString &aOrderName,
                                     const std::vector<TPart> &aParts, std::int32_t aSeed = 7)
    {
        IListOfElementsPtr order = New<TListOfElements>();
        order->SetName(aOrderName);
        for (const TPart &part : aParts)
            order->Add(
                New<TCutElement>(QString::fromLatin1(part.Name), part.Width, part.Height, part.Count, part.Grain));
        RandomGenerator().SetRandSeed(aSeed);
        TEngine engine(BuildCutTask(order, aSheet, false, opaDoNothing, 0));
        return engine.BuildResult(bsCurrent, true);
    }

    // The archive files, by name.
    QStringList ArchiveFiles() const
    {
        return QDir(archiveRoot).entryList({QStringLiteral("*.sol")}, QDir::Files, QDir::Name);
    }

    // The off-cuts of a sheet as "name width x height: count", in list order.
    static QStringList StockText(const IStorageSheetPtr &aSheet)
    {
        QStringList text;
        const IListOfWastesPtr stock = aSheet->ProductionWastes();
        for (int i = 0; i < stock->Count(); ++i) {
            const ICutWastePtr waste = stock->GetWaste(i);
            text << QStringLiteral("%1 %2 x %3: %4")
                        .arg(waste->GetName())
                        .arg(waste->GetWidth() / 1000)
                        .arg(waste->GetHeight() / 1000)
                        .arg(waste->GetCount());
        }
        return text;
    }

private:
    QString fOldArchive;
};

} // namespace kestrix::test
