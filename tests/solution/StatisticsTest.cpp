// The statistics rows of a solution, the item statistics of element and off-cut lists grouped by name,
// the veneer rows, and the JSON object of a solution.

#include "support/SolutionTreeBuilder.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "model/uVeneer.h"
#include "solution/uItemStatistics.h"
#include "solution/uSolutionJson.h"
#include "solution/uSolutionStatistics.h"
#include "solution/uVeneerUsage.h"

#include <QJsonArray>

using namespace kestrix;
using namespace kestrix::test;

namespace {

class Statistics : public SolutionFixture
{
protected:
    // Lists a veneer kind in the process-wide veneer list and gives back its identifier.
    static QUuid AddVeneer(const char *aName, int aReportAdd)
    {
        const IVeneerPtr veneer = New<TVeneer>(QUuid::createUuid(), QString::fromLatin1(aName), 500, aReportAdd, 2);
        GlobalVeneerList()->AddVeneer(veneer, false);
        return veneer->GetID();
    }

    static ICutElementPtr Veneered(const char *aName, int aWidth, int aHeight, int aCount, const QUuid &aTop,
                                   const QUuid &aLeft)
    {
        IElementVeneerPtr edges = New<TElementVeneer>();
        edges->SetTopVeneerGUID(aTop);
        edges->SetBottomVeneerGUID(aTop);
        edges->SetLeftVeneerGUID(aLeft);
        return New<TCutElement>(QString::fromLatin1(aName), aWidth, aHeight, aCount, false, edges);
    }
};

QString metres(double aValue)
{
    return GetDimensionCalc()->LongLengthText(duM, aValue);
}

} // namespace

TEST_F(Statistics, ItemsGroupByTheirExactName)
{
    IListOfElementsPtr list = New<TListOfElements>();
    list->Add(Element("Door", 600 * kMm, 400 * kMm, 2));
    list->Add(Element("door", 600 * kMm, 400 * kMm, 1));
    list->Add(Element("Shelf", 500 * kMm, 300 * kMm, 3));
    list->Add(Element("Door", 300 * kMm, 200 * kMm, 1));
    IPtr<TListOfCutItemReport> report = New<TListOfCutItemReport>(list);
    ASSERT_EQ(report->Count(), 3);
    const IDimensionCalcPtr calc = GetDimensionCalc();
    EXPECT_EQ(report->Get(0)->GetName(), QStringLiteral("Door"));
    EXPECT_EQ(report->Get(0)->GetCount(), QStringLiteral("3"));
    EXPECT_EQ(report->Get(0)->GetArea(), calc->AreaText(4.8e11 + 0.6e11));
    EXPECT_EQ(report->Get(0)->GetPeriphery(), metres(2 * 2000.0 * kMm + 1000.0 * kMm));
    EXPECT_EQ(report->Get(1)->GetName(), QStringLiteral("door"));
    EXPECT_EQ(report->Get(1)->GetCount(), QStringLiteral("1"));
    EXPECT_EQ(report->Get(2)->GetName(), QStringLiteral("Shelf"));
    EXPECT_FALSE(report->Get(3));
    EXPECT_FALSE(report->Get(-1));
    EXPECT_EQ(report->TotalCount(), 7);
    EXPECT_DOUBLE_EQ(double(report->TotalArea()), list->GlobalArea());
    report->Exchange(0, 2);
    EXPECT_EQ(report->Get(0)->GetName(), QStringLiteral("Shelf"));
}

TEST_F(Statistics, TheListTableHasAHeaderSortedRowsAndASummary)
{
    IListOfElementsPtr single = New<TListOfElements>();
    single->Add(Element("Top", 800 * kMm, 500 * kMm, 2));
    const IListOfCutItemReportItemsPtr one = MakeItemStatistics(single);
    ASSERT_TRUE(one);
    const IListOfCutItemReportPtr rows = one->GetList();
    ASSERT_EQ(rows->Count(), 3);
    const ICutItemReportItemPtr header = rows->Get(0);
    EXPECT_EQ(header->GetName(), QStringLiteral("Name"));
    EXPECT_EQ(header->GetCount(), QStringLiteral("Count pcs"));
    EXPECT_EQ(header->GetArea(), QStringLiteral("Area ") + GetDimensionCalc()->AreaUnitText());
    EXPECT_EQ(header->GetPeriphery(), QStringLiteral("Periphery m"));
    EXPECT_EQ(header->GetVeneerLengthN(), QStringLiteral("Veneer m"));
    EXPECT_EQ(header->GetVeneerLengthB(), QStringLiteral("Veneer with additing m"));
    EXPECT_EQ(rows->Get(1)->GetName(), QStringLiteral("Top"));
    EXPECT_EQ(rows->Get(2)->GetName(), QStringLiteral("Summary:"));
    EXPECT_EQ(rows->Get(2)->GetCount(), QStringLiteral("2"));
    EXPECT_EQ(rows->Get(2)->GetArea(), GetDimensionCalc()->AreaText(8e11));

    IListOfWastesPtr wastes = New<TListOfWastes>();
    for (const char *name : {"b", "C", "a"})
        wastes->Add(New<TCutWaste>(QString::fromLatin1(name), 100 * kMm, 100 * kMm, 1, false));
    const IListOfCutItemReportItemsPtr table = MakeWasteStatistics(wastes);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetList()->Count(), 5);
    EXPECT_EQ(table->GetList()->Get(1)->GetName(), QStringLiteral("a"));
    EXPECT_EQ(table->GetList()->Get(2)->GetName(), QStringLiteral("b"));
    EXPECT_EQ(table->GetList()->Get(3)->GetName(), QStringLiteral("C"));
    EXPECT_EQ(table->GetList()->Get(4)->GetCount(), QStringLiteral("3"));

    // Each maker answers for its own kind of list only.
    EXPECT_FALSE(MakeWasteStatistics(single));
    EXPECT_FALSE(MakeElementStatistics(wastes));
    EXPECT_TRUE(MakeItemStatistics(wastes));
    EXPECT_FALSE(MakeItemStatistics(IListOfItemsPtr(GlobalVeneerList().get())));
    EXPECT_FALSE(MakeItemStatistics(nullptr));
}

TEST_F(Statistics, VeneerRowsListMissingVeneersFirstThenTheKnownOnesInDisplayOrder)
{
    const QUuid abs = AddVeneer("ABS", 20 * kMm);
    const QUuid oak = AddVeneer("Oak", 0);
    const QUuid gone = QUuid::createUuid();
    IListOfElementsPtr list = New<TListOfElements>();
    list->Add(Veneered("Front", 600 * kMm, 400 * kMm, 2, oak, abs));
    list->Add(Veneered("Side", 500 * kMm, 300 * kMm, 1, gone, QUuid()));

    const TSearchVeneersInList usage(list, true);
    ASSERT_EQ(usage.Known().size(), 2u);
    EXPECT_EQ(usage.Known()[0].Name, QStringLiteral("ABS"));
    EXPECT_EQ(usage.Known()[0].Count, 2);
    EXPECT_EQ(usage.Known()[0].LengthN, 2 * 400 * kMm);
    EXPECT_EQ(usage.Known()[0].LengthB, 2 * 420 * kMm);
    EXPECT_EQ(usage.Known()[1].Name, QStringLiteral("Oak"));
    EXPECT_EQ(usage.Known()[1].Count, 4);
    ASSERT_EQ(usage.Missing().size(), 1u);
    EXPECT_EQ(usage.Missing()[0].Name, QStringLiteral("veneer no exist 1"));
    EXPECT_EQ(usage.Missing()[0].LengthN, 1000 * kMm);

    const IElementsVeneerReportItemsPtr rows = MakeVeneerStatistics(list, true, true);
    ASSERT_EQ(rows->Count(), 5);
    EXPECT_EQ(rows->Get(0)->GetCount(), QStringLiteral("Count pcs"));
    EXPECT_EQ(rows->Get(0)->GetVeneerLengthB(), QStringLiteral("Veneer with additing m"));
    EXPECT_EQ(rows->Get(1)->GetName(), QStringLiteral("veneer no exist 1"));
    EXPECT_EQ(rows->Get(2)->GetName(), QStringLiteral("ABS"));
    EXPECT_EQ(rows->Get(2)->GetVeneerLengthB(), metres(840.0 * kMm));
    EXPECT_EQ(rows->Get(3)->GetName(), QStringLiteral("Oak"));
    EXPECT_EQ(rows->Get(4)->GetName(), QStringLiteral("Summary:"));
    EXPECT_EQ(rows->Get(4)->GetCount(), QStringLiteral("8"));
    EXPECT_EQ(rows->Get(4)->GetVeneerLengthN(), metres((800.0 + 2400.0 + 1000.0) * kMm));
    EXPECT_FALSE(rows->Get(5));
    EXPECT_EQ(MakeVeneerStatistics(list, true, false)->Get(0)->GetCount(), QStringLiteral("Count"));
    EXPECT_EQ(MakeVeneerStatistics(list, false, false)->Count(), 4);
    EXPECT_FALSE(MakeVeneerStatistics(nullptr, true, true));
}

TEST_F(Statistics, SolutionRowsFollowTheirOrderWithTotalsOverEveryBoard)
{
    IListOfElementsPtr unused = New<TListOfElements>();
    const QUuid abs = AddVeneer("ABS", 0);
    TSheetSetup setup;
    setup.Kerf = 4000;
    IPtr<TCutSolution> solution = New<TCutSolution>(1);
    solution->SetCutTask(MakeTask(setup, {{"Door", 600 * kMm, 400 * kMm, 3, false}}, 1));
    solution->GetCutTask()->GetElements()->GetElement(0)->SetElementVeneer([&] {
        IElementVeneerPtr edges = New<TElementVeneer>();
        edges->SetTopVeneerGUID(abs);
        return edges;
    }());
    const auto add = [&](int aCount, int aWidth, int aHeight, bool aKeepWaste) {
        IPtr<TCutScheme> scheme = MakeScheme(aWidth, aHeight, aCount);
        TCutScheme *s = scheme.get();
        const ICutWastePtr waste = New<TCutWaste>(QStringLiteral("Waste"), 100 * kMm, 200 * kMm, 1, aKeepWaste);
        scheme->SetRootNode(Cut(s, coVertical, 100 * kMm, std::make_unique<TCutSchemeWasteNode>(s, waste),
                                Waste(s, aWidth - 104 * kMm, aHeight)));
        TSchemeValues values = scheme->GetSchemeValues();
        values.TrashCurfPercent = 1.0;
        scheme->SetSchemeValues(values);
        solution->AddScheme(ICutSchemePtr(scheme.get()));
    };
    add(2, 2500 * kMm, 2000 * kMm, true);
    add(3, 2000 * kMm, 2000 * kMm, false);
    TSolutionValues values;
    values.MaterialCount = 5;
    values.SheetCount = 5;
    values.CutCount = 12;
    values.CutLenght = 12345678;
    values.PackageCount = 4;
    values.SolutionYieldPercent = 42.126;
    values.SolutionTrashPercent = 57.875;
    solution->SetSolutionValues(values);

    const TReportValueItems rows = BuildSolutionStatistics(ICutSolutionPtr(solution.get()));
    const std::vector<TReportValue> kinds = {rvaEmptyLine,
                                             rvaSolution,
                                             rvaEmptyLine,
                                             rvaSchemeCount,
                                             rvaMaterialCount,
                                             rvaSheetCount,
                                             rvaMaterialArea,
                                             rvaPerformance,
                                             rvaTrashPrecent,
                                             rvaCurfTrashPrecent,
                                             rvaCutCount,
                                             rvaCutLength,
                                             rvaPackageCount,
                                             rvaEmptyLine,
                                             rvaParts,
                                             rvaEmptyLine,
                                             rvaPartsCount,
                                             rvaPartsArea,
                                             rvaPartsAreaNetto,
                                             rvaEmptyLine,
                                             rvaVeneers,
                                             rvaEmptyLine,
                                             rvaVeneersItem,
                                             rvaEmptyLine,
                                             rvaVeneersItem,
                                             rvaEmptyLine,
                                             rvaWaste,
                                             rvaEmptyLine,
                                             rvaWasteCount,
                                             rvaWasteArea,
                                             rvaWasteProductionCount,
                                             rvaWasteProductionArea};
    ASSERT_EQ(std::size_t(rows.size()), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(rows[qsizetype(i)].rviRecordKind, kinds[i]) << i;
    const auto row = [&](TReportValue aKind) {
        return *std::find_if(rows.begin(), rows.end(),
                             [&](const TReportValueItem &r) { return r.rviRecordKind == aKind; });
    };
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const QString separator = calc->DecimalSeparator();
    EXPECT_EQ(rows[0], (TReportValueItem{rvaEmptyLine, {}, {}, {}}));
    EXPECT_EQ(row(rvaSolution).rviRecordCaption, QStringLiteral("     Solution:"));
    EXPECT_EQ(row(rvaSchemeCount).rviRecordValue, QStringLiteral("2"));
    EXPECT_EQ(row(rvaMaterialArea).rviRecordValue, QStringLiteral("22") + separator + QStringLiteral("000"));
    EXPECT_EQ(row(rvaMaterialArea).rviRecordUnit, QStringLiteral("m2"));
    EXPECT_EQ(row(rvaPerformance).rviRecordValue, QStringLiteral("42") + separator + QStringLiteral("13"));
    EXPECT_EQ(row(rvaCurfTrashPrecent).rviRecordValue, QStringLiteral("1") + separator + QStringLiteral("00"));
    EXPECT_EQ(row(rvaCutLength).rviRecordValue, calc->LengthTextInUnit64(duM, 12345678));
    EXPECT_EQ(row(rvaCutLength).rviRecordUnit, QStringLiteral("m"));
    EXPECT_EQ(row(rvaPartsCount).rviRecordValue, QStringLiteral("3"));
    EXPECT_EQ(row(rvaPartsCount).rviRecordCaption, QStringLiteral("Count"));
    EXPECT_EQ(row(rvaVeneersItem).rviRecordCaption, QStringLiteral("ABS"));
    EXPECT_EQ(row(rvaVeneersItem).rviRecordValue, metres(1800.0 * kMm));
    EXPECT_EQ(rows[24].rviRecordCaption, QStringLiteral("Summary:"));
    // Every board's waste counts: two wastes on each of five boards.
    EXPECT_EQ(row(rvaWasteCount).rviRecordValue, QStringLiteral("10"));
    EXPECT_EQ(row(rvaWasteProductionCount).rviRecordValue, QStringLiteral("2"));
    EXPECT_EQ(row(rvaWasteProductionArea).rviRecordValue, calc->AreaText(2 * 2e10));
    EXPECT_EQ(row(rvaWaste).rviRecordCaption, QStringLiteral("      Waste:"));
    EXPECT_TRUE(BuildSolutionStatistics(nullptr).isEmpty());
}

TEST_F(Statistics, TheJsonOfASolutionHoldsItsTotalsAndSchemes)
{
    TSheetSetup setup;
    setup.SheetPreCut = Trim(10 * kMm);
    TEngine engine(
        MakeTask(setup, {{"Side", 720 * kMm, 560 * kMm, 9, true}, {"Rail", 764 * kMm, 80 * kMm, 14, false}}, 77));
    const ICutSolutionPtr solution = engine.BuildResult(bsCurrent, true);
    ASSERT_TRUE(CheckSolution(engine, solution));
    const QJsonObject json = SolutionToJson(solution.get());
    const TSolutionValues values = solution->GetSolutionValues();
    EXPECT_EQ(json.value(QStringLiteral("materials")).toInt(), values.MaterialCount);
    EXPECT_EQ(json.value(QStringLiteral("sheets")).toInt(), values.SheetCount);
    EXPECT_EQ(json.value(QStringLiteral("cuts")).toInt(), values.CutCount);
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("cut_length_mm")).toDouble(), values.CutLenght / 1000.0);
    EXPECT_EQ(json.value(QStringLiteral("packets")).toInt(), values.PackageCount);
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("yield_percent")).toDouble(), solution->GetYieldPercent());
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("waste_percent")).toDouble(), values.SolutionTrashPercent);
    const QJsonArray schemes = json.value(QStringLiteral("schemes")).toArray();
    ASSERT_EQ(schemes.size(), solution->GetSchemeCount());
    int elements = 0;
    for (int i = 0; i < schemes.size(); ++i) {
        const QJsonObject scheme = schemes[i].toObject();
        const ICutSchemePtr source = solution->GetScheme(i);
        EXPECT_EQ(scheme.value(QStringLiteral("count")).toInt(), source->GetSchemeValues().Count);
        EXPECT_EQ(scheme.value(QStringLiteral("material")).toString(), QStringLiteral("Board"));
        EXPECT_DOUBLE_EQ(scheme.value(QStringLiteral("width_mm")).toDouble(), 2800.0);
        EXPECT_DOUBLE_EQ(scheme.value(QStringLiteral("height_mm")).toDouble(), 2070.0);
        EXPECT_DOUBLE_EQ(scheme.value(QStringLiteral("waste_percent")).toDouble(),
                         source->GetSchemeValues().TrashPercent);
        EXPECT_EQ(scheme.value(QStringLiteral("cuts")).toInt(), source->GetSchemeValues().CutCount);
        elements += scheme.value(QStringLiteral("elements")).toInt() * source->GetSchemeValues().Count;
    }
    EXPECT_EQ(elements, 23);
    EXPECT_TRUE(SolutionToJson(nullptr).isEmpty());
}
