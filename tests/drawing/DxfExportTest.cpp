// The DXF file of a scheme, read back with ezdxf: an optimised workshop order whose parts lie where the
// solution puts them, a hand-made scheme with every kind of piece at micrometre positions and names
// the file must encode, and files that cannot be written.

#include "SchemeDrawSupport.h"
#include "support/DxfCheck.h"

#include "drawing/uDxfExport.h"
#include "settings/uGlobalSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;
using namespace kestrix::test;

namespace {

class DxfExport : public SchemeDrawTest
{
protected:
    QTemporaryDir fDir;
    QString fCodePage = GetGlobalSettings()->GetApplicationSettings()->GetAnsiCodePage();

    void TearDown() override
    {
        GetGlobalSettings()->GetApplicationSettings()->SetAnsiCodePage(fCodePage);
        SchemeDrawTest::TearDown();
    }

    QString Path(const QString &aName) const { return fDir.filePath(aName); }

    // 1000 x 600 mm, kerf 4 mm: a 10 mm pre-cut strip at the top, then a door at the left whose width
    // has micrometres, a turned shelf at the top right, an off-cut kept for production and a waste.
    ICutSolutionPtr HandMadeSolution(const QString &aDoorName)
    {
        IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 600 * kMm, 3, true, "Birke 18 mm");
        TCutScheme *s = scheme.get();
        const ICutElementPtr door = New<TCutElement>(aDoorName, 400125, 586 * kMm, 1, false);
        const ICutElementPtr shelf = New<TCutElement>(u"Łata"_qs, 300 * kMm, 595875, 1, false);
        const ICutWastePtr offCut = New<TCutWaste>(QStringLiteral("Off-cut"), 500 * kMm, 282 * kMm, 1, true);
        auto offCutLeaf = std::make_unique<TCutSchemeWasteNode>(s, offCut);
        TNodeSlot right = Cut(s, coHorizontal, 300 * kMm, Leaf(s, shelf, true),
                              Cut(s, coVertical, 500 * kMm, std::move(offCutLeaf), Waste(s, 91875, 282 * kMm)));
        TNodeSlot body = Cut(s, coVertical, 400125, Leaf(s, door), std::move(right));
        s->SetRootNode(Cut(s, coHorizontal, 10 * kMm, Waste(s, 1000 * kMm, 10 * kMm), std::move(body), true));
        IPtr<TCutSolution> solution = SolutionWith(scheme, 4 * kMm);
        LayoutSolution(solution.get());
        return ICutSolutionPtr(solution.get());
    }
};

} // namespace

TEST_F(DxfExport, EveryPartOfAnOptimisedOrderLiesWhereTheSolutionPutsIt)
{
    RequireDxfReader();
    if (IsSkipped() || HasFailure())
        return;
    const ICutSolutionPtr solution = WorkshopSolution();
    ASSERT_GE(solution->GetSchemeCount(), 2);
    QJsonArray files;
    for (int i = 0; i < solution->GetSchemeCount(); ++i) {
        const QString path = Path(QStringLiteral("scheme_%1.dxf").arg(i + 1));
        QString error;
        ASSERT_TRUE(WriteSchemeDxf(*solution, i, path, &error)) << error.toStdString();
        files.append(ExpectedSchemeDxf(*solution, i, path));
    }
    CheckDxfFiles(files);
}

TEST_F(DxfExport, EachKindOfPieceIsOnItsLayerAtItsMicrometrePlaceWithItsTexts)
{
    RequireDxfReader();
    if (IsSkipped() || HasFailure())
        return;
    GetGlobalSettings()->GetApplicationSettings()->SetAnsiCodePage(u"windows-1250"_qs);
    const ICutSolutionPtr solution = HandMadeSolution(QStringLiteral("Tür links\nunten 100%"));
    const QString path = Path(QStringLiteral("hand.dxf"));
    QString error;
    ASSERT_TRUE(WriteSchemeDxf(*solution, 0, path, &error)) << error.toStdString();

    // Written out by hand, y up from the board's bottom edge.
    const QJsonObject expected{
        {QStringLiteral("path"), path},
        {QStringLiteral("board"), QJsonArray{1000, 600}},
        {QStringLiteral("parts"), QJsonArray{QJsonArray{0, 0, 400.125, 586}, QJsonArray{404.125, 286, 1000, 586}}},
        {QStringLiteral("offcuts"), QJsonArray{QJsonArray{404.125, 0, 904.125, 282}}},
        {QStringLiteral("waste"), QJsonArray{QJsonArray{908.125, 0, 1000, 282}}},
        {QStringLiteral("trims"), QJsonArray{QJsonArray{0, 590, 1000, 600}}},
        {QStringLiteral("cuts"), QJsonArray{QJsonArray{0, 588, 1000, 588}, QJsonArray{402.125, 0, 402.125, 586},
                                            QJsonArray{404.125, 284, 1000, 284}, QJsonArray{906.125, 0, 906.125, 282}}},
        {QStringLiteral("texts"),
         QJsonArray{u"Tür links unten 100%"_qs, u"400.125 x 586"_qs, u"Łata"_qs, u"595.875 x 300"_qs, u"Off-cut"_qs,
                    u"500 x 282"_qs, u"Scheme 1 of 1: Birke 18 mm (1000 x 600 mm), boards: 3"_qs}},
    };
    CheckDxfFiles({expected});

    // Every value of the file keeps to its own line: a group code, then its value, to the end.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        bool number = false;
        lines[i].trimmed().toInt(&number);
        ASSERT_TRUE(number) << "line " << i + 1 << ": " << lines[i].toStdString();
    }
    EXPECT_EQ(lines[lines.size() - 2].trimmed(), QByteArray("EOF"));
}

TEST_F(DxfExport, TextsGoInTheAnsiCodePageOfTheSettingsAndWhatItLacksAsAnEscape)
{
    const ICutSolutionPtr solution = HandMadeSolution(QStringLiteral("Tür"));
    const struct
    {
        const char *Setting;
        QByteArray CodePage;
        QByteArray Door;
        QByteArray Shelf;
    } cases[] = {
        {"windows-1250", "ANSI_1250", "T\xFCr",
         "\xA3"
         "ata"},
        {"CP1252", "ANSI_1252", "T\xFCr", "\\U+0141ata"},
        {"windows-1251", "ANSI_1251", "T\\U+00FCr", "\\U+0141ata"},
        // Not one that DXF names: the file says what it is written in.
        {"iso-8859-2", "ANSI_1252", "T\xFCr", "\\U+0141ata"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Setting);
        GetGlobalSettings()->GetApplicationSettings()->SetAnsiCodePage(QString::fromLatin1(c.Setting));
        const QByteArray content = SchemeDxf(*solution, 0);
        EXPECT_TRUE(content.contains(QByteArray("$DWGCODEPAGE\r\n  3\r\n" + c.CodePage + "\r\n")));
        EXPECT_TRUE(content.contains(QByteArray("\r\n" + c.Door + "\r\n")));
        EXPECT_TRUE(content.contains(QByteArray("\r\n" + c.Shelf + "\r\n")));
    }
}

// A workshop's names hold what a CAD program would read as codes ("%%u" underlines, "%%d" is a degree
// sign, "\U+0041" an "A") or characters no ANSI code page has: each comes back as it was named.
TEST_F(DxfExport, NamesComeBackAsTheyWereNamedNotAsCadCodes)
{
    RequireDxfReader();
    if (IsSkipped() || HasFailure())
        return;
    GetGlobalSettings()->GetApplicationSettings()->SetAnsiCodePage(u"windows-1250"_qs);
    const QString names[] = {
        u"Front %%u oben"_qs, u"Winkel 45%%d, %%p0,5 %%c8 %%065"_qs, u"%%%"_qs,
        u"100% %"_qs,         u"Tür \U0001F600 \U00020BB7"_qs,       u"C:\\U+0041\\m+1234\\x"_qs,
        u"a^Jb ^ c"_qs,
    };
    QJsonArray files;
    int index = 0;
    for (const QString &name : names) {
        const ICutSolutionPtr solution = HandMadeSolution(name);
        const QString path = Path(QStringLiteral("names_%1.dxf").arg(++index));
        QString error;
        ASSERT_TRUE(WriteSchemeDxf(*solution, 0, path, &error)) << error.toStdString();
        files.append(QJsonObject{
            {QStringLiteral("path"), path},
            {QStringLiteral("board"), QJsonArray{1000, 600}},
            {QStringLiteral("parts"), QJsonArray{QJsonArray{0, 0, 400.125, 586}, QJsonArray{404.125, 286, 1000, 586}}},
            {QStringLiteral("texts"), QJsonArray{name, u"Łata"_qs}}});
    }
    CheckDxfFiles(files);

    // Beyond U+FFFF each character is its UTF-16 pair, never a question mark.
    const QByteArray content = SchemeDxf(*HandMadeSolution(u"Tür \U0001F600"_qs), 0);
    EXPECT_TRUE(content.contains("\r\nT\xFCr \\U+D83D\\U+DE00\r\n"));
}

TEST_F(DxfExport, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing)
{
    const ICutSolutionPtr solution = HandMadeSolution(QStringLiteral("Door"));
    QFile plain(Path(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("gone"))));
    ASSERT_TRUE(QDir(Path(QStringLiteral("gone"))).removeRecursively());

    const struct
    {
        const char *Label;
        QString File;
    } cases[] = {
        {"folder is a file", Path(QStringLiteral("plain.txt/scheme_1.dxf"))},
        {"folder vanished", Path(QStringLiteral("gone/scheme_1.dxf"))},
        {"a full device", QStringLiteral("/dev/full")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        QString error;
        EXPECT_FALSE(WriteSchemeDxf(*solution, 0, c.File, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("gone"))));
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("plain.txt"))).size(), 0);
}

TEST_F(DxfExport, ASchemeOutsideTheSolutionOrWithoutABoardGivesNothing)
{
    const ICutSolutionPtr solution = HandMadeSolution(QStringLiteral("Door"));
    EXPECT_TRUE(SchemeDxf(*solution, 1).isEmpty());
    EXPECT_TRUE(SchemeDxf(*solution, -1).isEmpty());
    const ICutSolutionPtr empty = SolutionWith(MakeScheme(0, 600 * kMm), 4 * kMm);
    EXPECT_TRUE(SchemeDxf(*empty, 0).isEmpty());
    QString error;
    EXPECT_FALSE(WriteSchemeDxf(*empty, 0, Path(QStringLiteral("empty.dxf")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("empty.dxf"))));
}
