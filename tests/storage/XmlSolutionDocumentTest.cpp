/*
 * Tests the XML solution document and the solution files built on it. The fixture builds either an
 * optimised solution through the engine or a two-scheme tree written by hand. Document tests write
 * it with WriteSolutionXml, parse it back with ParseSolutionXml, and compare the text dump,
 * values, task and the rewritten bytes. Failure tests corrupt one spot and look for the chain of
 * parse levels in the captured log. File tests write enciphered or plain files under changed code
 * page and password settings, or damage them, and expect null, error 47 and a copy set aside.
 */
#include "storage/uXmlSolutionDocument.h"

#include "XmlTestSupport.h"
#include "model/uListOfItems.h"
#include "settings/uCodePages.h"
#include "storage/uSolutionCipher.h"
#include "storage/uSolutionFile.h"
#include "storage/uXmlItems.h"
#include "storage/uXmlSetDocument.h"
#include "support/SolutionTreeBuilder.h"

#include <QFile>

#include <cmath>
#include <sstream>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Shared by every test below. The engine is kept in a member so that it lives as long as the
// fixture and not just as long as one Optimised call.
class XmlSolution : public SolutionFixture
{
protected:
    // Tests read NewLog for the text logged so far and Restart it between cases. They compare
    // BadCopies with the names of the files that failed to read.
    TLogCapture log;

    // A solution the optimiser made: grain, trims, off-cuts in stock and rounding up to 0.1 mm.
    ICutSolutionPtr Optimised()
    {
        TSheetSetup setup;
        setup.Grain = true;
        setup.SheetPreCut = Trim(10 * kMm);
        setup.UseOffCuts = true;
        // The off-cut's name holds quotes, so the round trip has to escape it in the material
        // records.
        setup.OffCuts = {{"Rest \"A\"", 1200 * kMm, 900 * kMm, 2, false}};
        const IStorageSheetPtr sheet = MakeSheet(setup);
        // A fixed seed makes the engine build the same solution on every run, so documents written
        // in different tests can be compared.
        RandomGenerator().SetRandSeed(77);
        // The names hold angle brackets, an ampersand, apostrophes and non-ASCII letters to test
        // the writer's escaping. The 250 added to one length puts it off the whole millimetre, so
        // the round-up precision has work to do.
        const IListOfElementsPtr order = MakeOrder({{"Side <L> & R", 720 * kMm, 560 * kMm, 9, true},
                                                    {"Półka 'oben'", 764 * kMm + 250, 80 * kMm, 14, false},
                                                    {"Back", 1500 * kMm, 700 * kMm, 3, false}});
        // The round-up action and the precision of 1 passed here are what the read task and
        // schemes must report later.
        fEngine = std::make_unique<TEngine>(BuildCutTask(order, sheet, false, opaRoundUp, 1));
        const ICutSolutionPtr solution = fEngine->BuildResult(otSchemeCount, true);
        // The solution is checked before any document is built from it, so a failure in this check
        // points at the engine, not at the XML.
        EXPECT_TRUE(CheckSolution(*fEngine, solution));
        return solution;
    }

    // Two schemes written by hand: packets, a base cut, a turned element, pre-cut and production wastes,
    // a cut with only its first part.
    IPtr<TCutSolution> HandMade()
    {
        // Every length here is in raw units. The layout is called only after both schemes are
        // added, at the end.
        IPtr<TCutSolution> solution = MakeSolution(4000);
        IPtr<TCutScheme> first = MakeScheme(1000000, 800000, 2);
        // Across the 1000000 width, 500000 for A plus 496000 of waste leaves 4000, the value
        // passed to MakeSolution.
        first->SetRootNode(Cut(first.get(), coVertical, 500000,
                               Leaf(first.get(), Element("A", 500000, 800000)),
                               Waste(first.get(), 496000, 800000)));
        solution->AddScheme(ICutSchemePtr(first.get()));
        // The material name carries an ampersand and angle brackets. The test reads it back as a
        // non-matrix material.
        IPtr<TCutScheme> second = MakeScheme(2800000, 2070000, 3, false, "Rest & <co>");
        // The true on the leaf shows up as rotated="1" in the written ELEMENT line.
        TNodeSlot inner = Cut(second.get(), coHorizontal, 300000, Leaf(second.get(), Element("B", 300000, 600000), true),
                              Waste(second.get(), 600000, 1766000, true), false);
        // Packet multipliers of 2 and 3 are written as PacketXQty and PacketYQty on this cut; cuts
        // that keep the default write 1.
        AsCutNode(inner.get())->SetPacketXMul(2);
        AsCutNode(inner.get())->SetPacketYMul(3);
        // The second part is null, so this cut has only its first part in the document.
        TNodeSlot lone = Cut(second.get(), coVertical, 1000000, Leaf(second.get(), Element("C", 1000000, 2070000)),
                             nullptr);
        // The true flag marks the base cut; it is written as isBasingCut="1" on the root.
        second->SetRootNode(Cut(second.get(), coVertical, 600000, std::move(inner), std::move(lone), true));
        TSchemeValues values = second->GetSchemeValues();
        // With more digits than the document keeps, this value reads back as 12.35.
        values.TrashPercent = 12.34567;
        // Five billion is above 2^32, so it only round-trips if the length is kept as a 64-bit
        // value throughout.
        values.CutLenght = 5000000000LL;
        values.MaxCutLevel = 2;
        second->SetSchemeValues(values);
        solution->AddScheme(ICutSchemePtr(second.get()));
        LayoutSolution(solution.get());
        return solution;
    }

    // Splits on '\n'. getline drops the separators, and a final newline adds no empty entry.
    static std::vector<std::string> Lines(const std::string &aText)
    {
        std::vector<std::string> lines;
        std::istringstream stream(aText);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

    // Files go into the log capture's directory, the same place whose bad copies BadCopies
    // reports.
    QString FilePath(const char *aName) const { return log.Dir.filePath(QString::fromLatin1(aName)); }

private:
    std::unique_ptr<TEngine> fEngine;
};

// The tolerance is relative: 0.1 % of the written value, plus 1e-12 so that a written 0 still
// passes. For example, 12.3456 accepts anything within about ±0.0123.
void ExpectNearFourDigits(double aRead, double aWritten)
{
    EXPECT_NEAR(aRead, aWritten, std::abs(aWritten) * 1e-3 + 1e-12);
}

} // namespace

TEST_F(XmlSolution, AnOptimisedSolutionRoundTrips)
{
    const ICutSolutionPtr solution = Optimised();
    ASSERT_TRUE(solution);
    // The bytes are kept so they can be compared with a second write of the read solution at the
    // end.
    const QByteArray written = WriteSolutionXml(*solution);
    const ICutSolutionPtr read = ParseSolutionXml(written);
    ASSERT_TRUE(read) << log.NewLog().constData();
    // A clean round trip must log nothing, not just return a solution.
    EXPECT_TRUE(log.NewLog().isEmpty()) << log.NewLog().constData();

    // The trees, materials and counts of every scheme.
    EXPECT_EQ(SolutionText(read), SolutionText(solution));
    EXPECT_EQ(read->GetOptimalization(), otSchemeCount);
    EXPECT_EQ(read->GetSourceAppVersion(), solution->GetSourceAppVersion());
    EXPECT_EQ(read->GetMaxMaterial(), solution->GetMaxMaterial());
    EXPECT_EQ(read->GetCurfWasAddToBaseS(), solution->GetCurfWasAddToBaseS());
    EXPECT_EQ(read->GetCurfWasAddToBaseW(), solution->GetCurfWasAddToBaseW());
    const TSolutionValues values = read->GetSolutionValues();
    const TSolutionValues expected = solution->GetSolutionValues();
    // Percentages lose digits in the document, so they are compared within tolerance; counts and
    // lengths must match exactly.
    ExpectNearFourDigits(values.SolutionTrashPercent, expected.SolutionTrashPercent);
    ExpectNearFourDigits(values.SolutionYieldPercent, expected.SolutionYieldPercent);
    EXPECT_EQ(values.MaterialCount, expected.MaterialCount);
    EXPECT_EQ(values.SheetCount, expected.SheetCount);
    EXPECT_EQ(values.CutCount, expected.CutCount);
    EXPECT_EQ(values.CutLenght, expected.CutLenght);
    EXPECT_EQ(values.PackageCount, expected.PackageCount);
    ASSERT_EQ(read->GetSchemeCount(), solution->GetSchemeCount());
    for (int i = 0; i < read->GetSchemeCount(); ++i) {
        SCOPED_TRACE(i);
        const ICutSchemePtr scheme = read->GetScheme(i);
        const TSchemeValues got = scheme->GetSchemeValues();
        const TSchemeValues want = solution->GetScheme(i)->GetSchemeValues();
        EXPECT_EQ(got.Count, want.Count);
        EXPECT_EQ(got.CutCount, want.CutCount);
        EXPECT_EQ(got.CutLenght, want.CutLenght);
        EXPECT_EQ(got.PackageCount, want.PackageCount);
        EXPECT_EQ(got.MaxCutLevel, want.MaxCutLevel);
        ExpectNearFourDigits(got.TrashPercent, want.TrashPercent);
        ExpectNearFourDigits(got.FormatsArea, want.FormatsArea);
        // The index in the solution, the precision action and the precision are also stored per
        // scheme, not only on the task.
        EXPECT_EQ(scheme->GetIndexInSolution(), solution->GetScheme(i)->GetIndexInSolution());
        EXPECT_EQ(scheme->GetOverMachinePrecisionAction(), opaRoundUp);
        EXPECT_EQ(scheme->GetMachinePrecisionFromMM(), 1);
    }

    // The task: the library's own sheet and tool, its elements shared by the leaves, its materials by
    // the schemes.
    const ICutTaskPtr task = read->GetCutTask();
    ASSERT_TRUE(task);
    const ICutTaskPtr source = solution->GetCutTask();
    EXPECT_EQ(task->GetName(), source->GetName());
    // These are pointer comparisons: when the GUIDs are still in the library, the reader uses the
    // library's objects.
    EXPECT_EQ(task->GetStorageSheet(), source->GetStorageSheet());
    EXPECT_EQ(task->GetCutTool(), source->GetCutTool());
    EXPECT_EQ(task->GetOverMachinePrecisionAction(), opaRoundUp);
    EXPECT_EQ(task->GetMachinePrecisionFromMM(), 1);
    ASSERT_EQ(task->GetElementCount(), source->GetElementCount());
    // The off-cut given in the setup is the material at index 1.
    ASSERT_EQ(task->GetMaterialCount(), 2);
    EXPECT_EQ(task->GetMaterial(1)->GetName(), QStringLiteral("Rest \"A\""));
    EXPECT_FALSE(task->GetMaterial(1)->GetIsMatrix());
    // The seeds of every seed list must come back unchanged.
    for (int k = 0; k < kSeedListCount; ++k)
        EXPECT_EQ(task->GetSeeds()->GetSeeds(k)->GetSolSeed(), source->GetSeeds()->GetSeeds(k)->GetSolSeed());
    for (int i = 0; i < read->GetSchemeCount(); ++i) {
        const ICutSchemePtr scheme = read->GetScheme(i);
        // Identity is checked, not equal names: each scheme must point at one of the task's own
        // material objects.
        bool listed = false;
        for (int m = 0; m < task->GetMaterialCount(); ++m)
            listed = listed || task->GetMaterial(m) == scheme->GetMaterial();
        EXPECT_TRUE(listed) << i;
        for (TCutSchemeNode *node : Nodes(scheme)) {
            if (TCutSchemeElementNode *leaf = AsElementNode(node)) {
                // A non-negative index means the leaf holds the very element object listed in the
                // task.
                EXPECT_GE(task->GetElements()->IndexOf(leaf->GetElement().get()), 0);
            }
        }
    }
    // Written again, the read solution gives the same document.
    EXPECT_EQ(WriteSolutionXml(*read), written);
}

TEST_F(XmlSolution, AHandMadeTreeRoundTripsAndOneSchemeCanBeWrittenAlone)
{
    const IPtr<TCutSolution> solution = HandMade();
    const ICutSolutionPtr all = ParseSolutionXml(WriteSolutionXml(*solution));
    ASSERT_TRUE(all);
    // The hand-made tree uses packets, rotation, a base cut and a one-part cut, none of which
    // Optimised is sure to produce.
    EXPECT_EQ(SolutionText(all), SolutionText(ICutSolutionPtr(solution.get())));
    const ICutSchemePtr second = all->GetScheme(1);
    EXPECT_EQ(second->GetSchemeValues().CutLenght, 5000000000LL);
    EXPECT_DOUBLE_EQ(second->GetSchemeValues().TrashPercent, 12.35);
    // The second scheme (index 1 in GetScheme) has index 2 in the solution; the single-scheme
    // write shows the same value as scheme_index="2".
    EXPECT_EQ(second->GetIndexInSolution(), 2);
    EXPECT_EQ(second->GetMaterial()->GetName(), QStringLiteral("Rest & <co>"));
    EXPECT_FALSE(second->GetMaterial()->GetIsMatrix());
    // The one waste in the second scheme counts as a waste, not as a production waste.
    EXPECT_EQ(second->GetProductionWasteCount(), 0);
    EXPECT_EQ(second->GetWasteCount(), 1);

    // The second argument picks the scheme at zero-based index 1, so only the second scheme is
    // written.
    const QByteArray alone = WriteSolutionXml(*solution, 1);
    EXPECT_TRUE(alone.contains("<SCHEME scheme_index=\"2\">"));
    EXPECT_FALSE(alone.contains("scheme_index=\"1\""));
    // Attributes must appear in exactly this order. The root cut has no CutNode_Case, while the
    // inner cut, as the left part, has cutCase_Left.
    EXPECT_TRUE(alone.contains("<CUT distance=\"600000\" orientation=\"Vertical\" isBasingCut=\"1\" PacketXQty=\"1\" "
                               "PacketYQty=\"1\">"));
    EXPECT_TRUE(alone.contains("<CUT distance=\"300000\" orientation=\"Horizontal\" isBasingCut=\"0\" "
                               "CutNode_Case=\"cutCase_Left\" PacketXQty=\"2\" PacketYQty=\"3\">"));
    EXPECT_TRUE(alone.contains("<ELEMENT index=\"0\" rotated=\"1\" CutNode_Case=\"cutCase_Left\">"));
    const ICutSolutionPtr one = ParseSolutionXml(alone);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->GetSchemeCount(), 1);
    EXPECT_EQ(Lines(SolutionText(one)), std::vector<std::string>{Lines(SolutionText(ICutSolutionPtr(solution.get())))[1]});
}

// An archived solution outlives the sheet and the tool it was cut with; it stays readable and drawable
// with the ones its own document describes, which do not join the library.
TEST_F(XmlSolution, ASheetAndToolTheLibraryNoLongerHoldsAreRebuiltFromTheDocument)
{
    const ICutSolutionPtr solution = Optimised();
    const QByteArray written = WriteSolutionXml(*solution);
    const IStorageSheetPtr sheet = solution->GetCutTask()->GetStorageSheet();
    const ICutToolPtr tool = solution->GetCutTask()->GetCutTool();
    // Removing both from the global lists makes their GUIDs unknown to the reader.
    GlobalStorageSheets()->Remove(sheet);
    GlobalCutTools()->RemoveCutTool(tool);

    const ICutSolutionPtr read = ParseSolutionXml(written);
    ASSERT_TRUE(read);
    // A missing sheet or tool is logged with its GUID, yet the parse still returns a solution.
    const QByteArray logged = log.NewLog();
    EXPECT_TRUE(logged.contains(QByteArray(QByteArray("Error: 31:  Blad parsowania XML w funkcji o nazwie: _ ParseCutSolutionBody plus no exist Sheet ")
                                + XmlGuid(sheet->GetSheetGUID()).toLatin1() + " _")))
        << logged.constData();
    EXPECT_TRUE(logged.contains(QByteArray(QByteArray("ParseCutSolutionBody plus no exist CutTool ") + XmlGuid(tool->GetGUID()).toLatin1())));
    const IStorageSheetPtr rebuilt = read->GetCutTask()->GetStorageSheet();
    ASSERT_TRUE(rebuilt);
    // A new sheet object with the old GUID, built from the document's material, pre-cut and
    // settings records.
    EXPECT_NE(rebuilt, sheet);
    EXPECT_EQ(rebuilt->GetSheetGUID(), sheet->GetSheetGUID());
    EXPECT_EQ(rebuilt->GetMaterial()->GetName(), QStringLiteral("Board"));
    EXPECT_EQ(rebuilt->GetMaterial()->GetWidth(), 2800 * kMm);
    EXPECT_EQ(rebuilt->GetSettings()->GetSheetPreCutValues(), Trim(10 * kMm));
    EXPECT_TRUE(rebuilt->GetSettings()->GetSheetStructur());
    EXPECT_TRUE(rebuilt->GetSettings()->GetUseWasteStorage());
    EXPECT_EQ(rebuilt->GetSettings()->GetAutoWasteValues(), sheet->GetSettings()->GetAutoWasteValues());
    const ICutToolPtr rebuiltTool = read->GetCutTask()->GetCutTool();
    ASSERT_TRUE(rebuiltTool);
    EXPECT_EQ(rebuiltTool->GetGUID(), tool->GetGUID());
    EXPECT_EQ(rebuiltTool->GetCurfWidth(), 4 * kMm);
    EXPECT_EQ(rebuiltTool->GetPacketCutting(), tool->GetPacketCutting());
    // The kerf the solution reports comes from the rebuilt tool's curf width.
    EXPECT_EQ(SolutionKerf(read.get()), 4 * kMm);
    EXPECT_EQ(SolutionText(read), SolutionText(solution));
    // The rebuilt objects are not added back to the library.
    EXPECT_FALSE(GlobalStorageSheets()->StorageSheet(sheet->GetSheetGUID()));
    EXPECT_FALSE(GlobalCutTools()->CutToolGUIDExists(tool->GetGUID()));
    // The rebuilt sheet and tool must write the same bytes as the originals.
    EXPECT_EQ(WriteSolutionXml(*read), written);
}

TEST_F(XmlSolution, AFailingLevelOfTheSolutionLogsItsChainAndGivesNone)
{
    const QByteArray good = WriteSolutionXml(*HandMade());
    ASSERT_TRUE(ParseSolutionXml(good));
    // Each case replaces the first occurrence of From in a valid document with To. Chain lists the
    // expected log entries from the innermost level outwards; each entry names a function and an
    // item number. For example, an unknown orientation fails in the root cut and is reported up
    // through the scheme, the scheme list and the body.
    const struct
    {
        const char *Label;
        QByteArray From;
        QByteArray To;
        std::vector<QByteArray> Chain;
    } cases[] = {
        {"unknown orientation", "orientation=\"Vertical\" isBasingCut=\"1\"", "orientation=\"Diagonal\" isBasingCut=\"1\"",
         {"ParseCutNode nr 0", "ParseCutScheme nr 7", "ParseSolutionCutSchemeList nr 1", "ParseCutSolutionBody nr 6",
          "ParseCutSolutionRootNode2"}},
        {"two first parts", "CutNode_Case=\"cutCase_Right\" PacketXQty=\"1\"", "CutNode_Case=\"cutCase_Left\" PacketXQty=\"1\"",
         {"ParseCutNode nr 1", "ParseCutNode nr 0", "ParseCutScheme nr 7"}},
        {"text between values", "<Scheme_Count>3</Scheme_Count>", "<Scheme_Count>3</Scheme_Count>?",
         {"ParseSchemeValues nr 1", "ParseCutScheme nr 6", "ParseSolutionCutSchemeList nr 1"}},
        {"unknown goal", "<Optimalization_Type>% Waste</Optimalization_Type>",
         "<Optimalization_Type>Least</Optimalization_Type>", {"ParseSolutionValues nr 0", "ParseCutSolutionBody nr 0"}},
        {"bad kerf", "<Tool_Cruf_Width>4000</Tool_Cruf_Width>", "<Tool_Cruf_Width>4,5</Tool_Cruf_Width>",
         {"ParseSolutionCutTool nr 1", "ParseCutSolutionBody nr 4"}},
        {"bad pre-cut", "<Left_precut>-1000</Left_precut>", "<Left_precut>none</Left_precut>",
         {"Parse preCut values nr 0", "Parse sheet settings nr 4", "ParseSolutionSheet nr 1"}},
        {"bad sheet material", "<IsMatrix>1</IsMatrix>\r\n      </MATERIAL>\r\n      <SHEET_SETTINGS>",
         "<IsMatrix>1</IsMatrix><Count>many</Count>\r\n      </MATERIAL>\r\n      <SHEET_SETTINGS>",
         {"Parse material nr 5", "ParseSolutionSheet nr 0"}},
        {"an element leaf's bad index", "<ELEMENT index=\"0\" rotated=\"1\"", "<ELEMENT index=\"first\" rotated=\"1\"",
         {"ParseCutNode nr 0", "ParseCutNode nr 0", "ParseCutScheme nr 7"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Label);
        QByteArray document = good;
        // The original text must be present; otherwise a change in the writer would leave the
        // document unchanged and the case would test nothing.
        const qsizetype at = document.indexOf(test.From);
        ASSERT_GE(at, 0);
        document.replace(at, test.From.size(), test.To);
        // A restart keeps the previous case's entries out of this case's search.
        log.Restart();
        EXPECT_FALSE(ParseSolutionXml(document));
        const QByteArray logged = log.NewLog();
        // Each entry is searched for only after the previous match, so the chain must appear in
        // order. If an entry matched at 120, the next search starts at 121. A missing entry gives
        // -1, which fails the greater-than check.
        qsizetype previous = -1;
        for (const QByteArray &entry : test.Chain) {
            const qsizetype found = logged.indexOf(QByteArray(QByteArray("_ ") + entry + " _"), previous + 1);
            EXPECT_GT(found, previous) << entry.constData() << "\n" << logged.constData();
            previous = found;
        }
    }
}

// ---- Solution files -----------------------------------------------------------------------------------

// The key is the password as the default code page writes it, whatever code page the settings name:
// archives written with the default settings keep their key, and a change of the code page changes none.
TEST_F(XmlSolution, TheSolutionFileKeyIsThePasswordInTheDefaultCodePageWhateverTheSetting)
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    const QString oldPassword = settings->GetSolutionFilePassword();
    const QString oldCodePage = settings->GetAnsiCodePage();
    // The key bytes must be the same under each of these four code pages.
    for (const QString &codePage : {u"windows-1250"_qs, u"windows-1251"_qs, u"windows-1252"_qs, u"IBM852"_qs}) {
        SCOPED_TRACE(codePage.toStdString());
        // The password is set again after the code page change, so it is taken with that code page
        // in force.
        settings->SetAnsiCodePage(codePage);
        settings->SetSolutionFilePassword(oldPassword);
        EXPECT_EQ(SolutionFilePassword(), QByteArray("TSurifomekavobitunx\xe9w"));
        settings->SetSolutionFilePassword(QStringLiteral("Zażółć"));
        // The same six bytes come out under every code page in the loop.
        EXPECT_EQ(SolutionFilePassword(), QByteArray("Za\xbf\xf3\xb3\xe6"));
    }
    // The old settings are put back so that later tests see the defaults.
    settings->SetSolutionFilePassword(oldPassword);
    settings->SetAnsiCodePage(oldCodePage);
}

// A file written under one code page and password setting, read under another: the key does not follow
// the code page, and a reader falls back on the default password and on the keys earlier versions
// derived in the configured code page. A file whose password is nowhere in the settings stays unreadable,
// logged and copied aside as any damaged file.
TEST_F(XmlSolution, ASolutionFileReadsAfterTheCodePageOrPasswordSettingChanged)
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    const QString defaultPassword = settings->GetSolutionFilePassword();
    const QString defaultCodePage = settings->GetAnsiCodePage();
    const QString other = QStringLiteral("Zażółć");
    const ICutSolutionPtr solution = Optimised();
    const QByteArray document = WriteSolutionXml(*solution);
    struct TSetting
    {
        QString CodePage, Password;
    };
    // Three settings: defaults, the default password under windows-1251, and the other password
    // under either code page.
    const TSetting defaults{defaultCodePage, defaultPassword};
    const TSetting cyrillic{u"windows-1251"_qs, defaultPassword};
    const struct
    {
        const char *Name;
        TSetting Writer;
        // Empty: the file is written by this version with the writer's settings; else enciphered with
        // these bytes, as an earlier version derived the key.
        QByteArray OldKey;
        TSetting Reader;
        bool Readable;
    } cases[] = {
        {"WrittenUnder1251.sol", cyrillic, {}, defaults, true},
        {"ReadUnder1251.sol", defaults, {}, cyrillic, true},
        {"PasswordChanged.sol", defaults, {}, {defaultCodePage, other}, true},
        {"OwnPasswordUnder1251.sol", {u"windows-1251"_qs, other}, {}, {defaultCodePage, other}, true},
        {"OldUnder1251.sol", cyrillic, EncodeIn(u"windows-1251"_qs, defaultPassword), cyrillic, true},
        {"OldOwnUnder1251.sol", cyrillic, EncodeIn(u"windows-1251"_qs, other), {u"windows-1251"_qs, other}, true},
        {"OwnPasswordGone.sol", {defaultCodePage, other}, {}, defaults, false},
    };
    QStringList badCopies;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = FilePath(c.Name);
        settings->SetAnsiCodePage(c.Writer.CodePage);
        settings->SetSolutionFilePassword(c.Writer.Password);
        // An empty OldKey means the file is written the normal way. Otherwise the XML is
        // enciphered directly with the old key bytes.
        if (c.OldKey.isEmpty())
            ASSERT_TRUE(WriteSolutionFile(*solution, path, true, SolutionFilePassword()));
        else
            WriteFile(path, EncipherSolutionText(document, c.OldKey));
        settings->SetAnsiCodePage(c.Reader.CodePage);
        settings->SetSolutionFilePassword(c.Reader.Password);
        const ICutSolutionPtr read = ReadSolutionFile(path, SolutionFilePassword());
        // The defaults are put back before any assertion can end the test, so a failed case leaves
        // no changed setting behind.
        settings->SetAnsiCodePage(defaultCodePage);
        settings->SetSolutionFilePassword(defaultPassword);
        // An unreadable file must log error 47 with its path and be copied aside. The restart
        // keeps that entry out of the next case's empty-log check.
        if (!c.Readable) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(log.NewLog().contains("Error: 47:") && log.NewLog().contains(path.toUtf8()))
                << log.NewLog().constData();
            badCopies << QString::fromLatin1(c.Name);
            log.Restart();
            continue;
        }
        ASSERT_TRUE(read) << log.NewLog().constData();
        EXPECT_EQ(SolutionText(read), SolutionText(solution));
        EXPECT_TRUE(log.NewLog().isEmpty()) << log.NewLog().constData();
    }
    // Only the file with the unknown password is copied aside.
    EXPECT_EQ(log.BadCopies(), badCopies);
}

TEST_F(XmlSolution, AnEncipheredSolutionFileRoundTripsAndAPlainOneDoesNotReadAsEnciphered)
{
    const ICutSolutionPtr solution = Optimised();
    const QString path = FilePath("Order.sol");
    QString error;
    ASSERT_TRUE(WriteSolutionFile(*solution, path, true, SolutionFilePassword(), &error)) << error.toStdString();
    const QByteArray bytes = ReadFile(path);
    // The enciphered file has the same size as the plain XML, so the cipher adds no padding or
    // header.
    EXPECT_EQ(bytes.size(), WriteSolutionXml(*solution).size());
    // The root tag must not show in plain text.
    EXPECT_FALSE(bytes.contains("BODY"));
    const ICutSolutionPtr read = ReadSolutionFile(path, SolutionFilePassword());
    ASSERT_TRUE(read);
    EXPECT_EQ(SolutionText(read), SolutionText(solution));
    EXPECT_TRUE(log.NewLog().isEmpty()) << log.NewLog().constData();

    const QString plain = FilePath("Plain.sol");
    ASSERT_TRUE(WriteSolutionFile(*solution, plain, false, SolutionFilePassword()));
    EXPECT_TRUE(ReadFile(plain).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<BODY>"));
    // A plain file read as enciphered fails at the document load stage, with the file's path in
    // the message.
    EXPECT_FALSE(ReadSolutionFile(plain, SolutionFilePassword()));
    EXPECT_TRUE(log.NewLog().contains(QByteArray(QByteArray("Error: 47:  Blad parsowania pliku archiwum na poziomie CoDOMDocument.load dla "
                                                            "pliku: _ ") + plain.toUtf8() + " _")))
        << log.NewLog().constData();
    EXPECT_EQ(log.BadCopies(), QStringList{QStringLiteral("Plain.sol")});
    // With false as the last argument, the same plain file reads as unenciphered XML.
    const ICutSolutionPtr asPlain = ReadSolutionFile(plain, SolutionFilePassword(), false);
    ASSERT_TRUE(asPlain);
    EXPECT_EQ(SolutionText(asPlain), SolutionText(solution));
}

TEST_F(XmlSolution, ADamagedEncipheredFileGivesNoneLoggedWithACopyKept)
{
    const ICutSolutionPtr solution = Optimised();
    const QString path = FilePath("Good.sol");
    ASSERT_TRUE(WriteSolutionFile(*solution, path, true, SolutionFilePassword()));
    const QByteArray good = ReadFile(path);
    QByteArray flipped = good;
    // Flipping bit 0x20 of the fourth byte changes a single character and keeps the size.
    flipped[3] = char(flipped[3] ^ 0x20);
    const struct
    {
        const char *Name;
        QByteArray Content;
        QByteArray Password;
    } cases[] = {
        {"Short.sol", good.left(good.size() - 1), SolutionFilePassword()},
        {"Half.sol", good.left(good.size() / 2), SolutionFilePassword()},
        {"Block.sol", good.left(7), SolutionFilePassword()},
        {"Empty.sol", QByteArray(), SolutionFilePassword()},
        {"Flipped.sol", flipped, SolutionFilePassword()},
        // Written with a password that neither the settings nor the default give: no key the reader
        // tries fits.
        {"Wrong.sol", EncipherSolutionText(WriteSolutionXml(*solution), QByteArray("TSurifomekavobitunxew")),
         SolutionFilePassword()},
    };
    QStringList expectedCopies;
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Name);
        const QString damaged = FilePath(test.Name);
        // Every case must fail, log error 47 with its own path and leave a bad copy.
        WriteFile(damaged, test.Content);
        EXPECT_FALSE(ReadSolutionFile(damaged, test.Password));
        EXPECT_TRUE(log.NewLog().contains("Error: 47:") && log.NewLog().contains(damaged.toUtf8()))
            << log.NewLog().constData();
        expectedCopies << QString::fromLatin1(test.Name);
    }
    // Sorted because BadCopies is expected in name order, not in the order the cases ran.
    expectedCopies.sort();
    EXPECT_EQ(log.BadCopies(), expectedCopies);
    // A missing file gives null as well; it is not one of the expected copies.
    EXPECT_FALSE(ReadSolutionFile(FilePath("Missing.sol"), SolutionFilePassword()));
}

// The DOM parser slows with the square of the nesting depth and frees its tree by recursion: a file
// nested a few hundred thousand levels deep must be refused at once, a deep cut tree still read.
TEST_F(XmlSolution, ADocumentNestedDeeperThanAnyCutTreeIsRefusedAndADeepTreeStillReads)
{
    const QByteArray good = WriteSolutionXml(*HandMade());
    // Adding 6, the length of "<CUTS>", makes the range cover only what lies between the tags.
    const qsizetype treeStart = good.indexOf("<CUTS>") + 6;
    const qsizetype treeEnd = good.indexOf("</CUTS>");
    ASSERT_GT(treeEnd, treeStart);
    // Returns a copy of the good document with the cut tree swapped for aTree.
    const auto withTree = [&](const QByteArray &aTree) {
        QByteArray document = good;
        return document.replace(treeStart, treeEnd - treeStart, aTree);
    };
    // A strip cut off at every level, as a long reel gives.
    const int strips = 5000;
    QByteArray chain;
    for (int i = 0; i < strips; ++i)
        chain += QByteArray("<CUT distance=\"1000\" orientation=\"Horizontal\"")
                 + (i == 0 ? "" : " CutNode_Case=\"cutCase_Right\"")
                 + "><WASTE CutNode_Case=\"cutCase_Left\"><Width>1000</Width></WASTE>";
    chain += "<WASTE CutNode_Case=\"cutCase_Right\"><Width>1000</Width></WASTE>";
    for (int i = 0; i < strips; ++i)
        chain += "</CUT>";
    // A cut tree 5000 levels deep must still parse.
    EXPECT_TRUE(ParseSolutionXml(withTree(chain)));

    const int levels = 300000;
    const QByteArray nested = QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
    bool notLoaded = false;
    // Three hundred thousand nested elements are refused. notLoaded reports that the document was
    // never loaded, not a failure while reading the tree.
    EXPECT_FALSE(ParseSolutionXml(withTree(nested), &notLoaded));
    EXPECT_TRUE(notLoaded);
    // The set document's reader applies the same depth refusal to the same nesting.
    QByteArray set = WriteSetXml(*New<TListOfElements>(), false, false);
    set.replace("<ELEMENTS>", QByteArray("<ELEMENTS>").append(nested));
    EXPECT_FALSE(ParseSetXml(set));
}

TEST_F(XmlSolution, AFailedWriteLeavesTheOldFileAsItWas)
{
    const IPtr<TCutSolution> solution = HandMade();
    const QString path = FilePath("Kept.sol");
    WriteFile(path, "old content");
    QString error;
    {
        // The limit lasts only for this block, so the later write to a missing folder fails for
        // its own reason.
        TFileSizeLimit limit(512);
        EXPECT_FALSE(WriteSolutionFile(*solution, path, true, SolutionFilePassword(), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    // The failed write left the old file untouched.
    EXPECT_EQ(ReadFile(path), QByteArray("old content"));
    // A path in a folder that does not exist also fails.
    EXPECT_FALSE(WriteSolutionFile(*solution, FilePath("no/such/folder/x.sol"), true, SolutionFilePassword(), &error));
}
