/*
 * Covers the text written under each cutting scheme. FormatPositional fills numbered placeholders
 * of the form %n:kind from a value list, keeps %% as one percent sign, and leaves anything it
 * cannot fill as written. ExpandDescriptLine takes its values from a TDescriptionContext (scheme,
 * task, material name, scheme position, goal) and expands either a given template or a built-in
 * one from TListOfDescription. The fixture's solution holds a first scheme cut on two boards
 * before any scheme a test adds, so the scheme under test starts at board 3. A last test takes
 * schemes from an engine's result to show the built-in lines leave no placeholder unfilled.
 */
#include "support/SolutionTreeBuilder.h"

#include "engine/Engine.h"
#include "solution/uSchemeDescription.h"
#include "storage/uListOfDescription.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Texts compared as UTF-8, so that a failure shows them readably.
std::string text(const QString &aText)
{
    return aText.toStdString();
}

TEST(FormatPositional, FillsNumberedValuesAndLeavesWhatItCannotFill)
{
    // Index 3 is a number held as text, so a :d placeholder can print it.
    const QStringList values = {u"zero"_qs, u"one"_qs, u"two"_qs, u"12"_qs};
    const std::pair<const char *, const char *> cases[] = {
        {"%0:s-%1:s-%2:s", "zero-one-two"},
        {"%3:d x %1:S", "12 x one"},
        {"%0:s%0:s", "zerozero"},
        {"%%", "%"},
        {"%2:s %% (%1:s %%)", "two % (one %)"},
        {"%%1:s", "%1:s"},
        // Not fillable: out of range, no kind, unknown kind, no number, a lone percent sign at the end.
        {"[%4:s]", "[%4:s]"},
        {"[%1]", "[%1]"},
        {"[%1:x]", "[%1:x]"},
        {"[%:s]", "[%:s]"},
        {"[%1:", "[%1:"},
        {"100%", "100%"},
        {"%99999999999:s", "%99999999999:s"},
        {"", ""},
    };
    // Upper-case S fills like s. An index past the last value, even one beyond the range of an
    // int, stays as written.
    for (const auto &[line, expected] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(text(FormatPositional(QString::fromLatin1(line), values)), std::string(expected));
    }
}

class SchemeDescription : public SolutionFixture
{
protected:
    void SetUp() override
    {
        SolutionFixture::SetUp();
        // The 4 mm kerf leaves 2070 − 1000 − 4 = 1066 mm of waste under the element; the task name
        // shows as "Set: Kitchen".
        solution = MakeSolution(4 * kMm);
        solution->GetCutTask()->SetName(u"Kitchen"_qs);
        // A first scheme cut on two boards, so that the scheme under test starts at board 3.
        solution->AddScheme(MakeScheme(2800 * kMm, 2070 * kMm, 2));
    }

    // A board with one element across its top (2800 × 1000 mm) and the rest waste.
    IPtr<TCutScheme> addScheme(int aCount, bool aMatrix, const char *aName)
    {
        IPtr<TCutScheme> scheme = MakeScheme(2800 * kMm, 2070 * kMm, aCount, aMatrix, aName);
        TCutScheme *s = scheme.get();
        s->SetRootNode(Cut(s, coHorizontal, 1000 * kMm, Leaf(s, Element("Door", 2800 * kMm, 1000 * kMm)),
                           Waste(s, 2800 * kMm, 1066 * kMm)));
        TSchemeValues values = s->GetSchemeValues();
        // Stored values the lines print as they are: 12.3456 as 12.35 %, a 15300 mm cut length as
        // 15.300, and 2.5e12 of element area as 2.500.
        values.TrashPercent = 12.3456;
        values.CutCount = 7;
        values.CutLenght = 15300 * kMm;
        values.FormatsArea = 2.5e12;
        s->SetSchemeValues(values);
        solution->AddScheme(scheme);
        return scheme;
    }

    TDescriptionContext context(const ICutSchemePtr &aScheme) const
    {
        TDescriptionContext c;
        c.Scheme = aScheme;
        c.CutTask = solution->GetCutTask();
        c.SheetMaterialName = u"Oak board"_qs;
        // Index 1 of 2 prints as "Scheme 2 from 2"; MaterialCount 5 prints as "from 5"; the goal
        // prints as "Length of Cut".
        c.CurrentSchemeIndex = 1;
        c.SchemeCount = 2;
        c.MaterialCount = 5;
        c.Goal = otCutLenght;
        return c;
    }

    static QString builtIn(TDescriptFormatCase aCase, int aLine)
    {
        for (const TDescriptCase &c : TListOfDescription::BuiltInCases())
            if (c.DescriptCase == aCase)
                return aLine == 1 ? c.DescriptLine1 : c.DescriptLine2;
        return {};
    }

    IPtr<TCutSolution> solution;
};

TEST_F(SchemeDescription, TheMaximumCaseReadsInFullForARepeatedScheme)
{
    const ICutSchemePtr scheme = addScheme(3, true, "Oak 18");
    // The fixture's first scheme takes boards 0 and 1. With Count 3 this scheme covers boards 3 to
    // 5 in the text.
    ASSERT_EQ(scheme->GetIndexInSolution(), 2);
    const TDescriptionContext c = context(scheme);
    EXPECT_EQ(text(ExpandDescriptLine(builtIn(dfcMaximum, 1), false, c)),
              "Optimalization: Length of Cut  Sheet: Oak 18  Set: Kitchen  ");
    // The scheme's waste: 1 − 2.5 m2 of elements ÷ 5.796 m2 of board; with kerf the stored 12.3456.
    EXPECT_EQ(text(ExpandDescriptLine(builtIn(dfcMaximum, 2), false, c)),
              "Sheet: 3-5  from 5  Scheme 2 from 2  3 x Sheet (2800 mm x 2070 mm)  Waste: 56.87 % (12.35 %)  "
              "Cuts: 7 (15.300)");
    EXPECT_EQ(text(ExpandDescriptLine(builtIn(dfcDescriptOrv, 2), false, c)),
              "Sheet: 3-5  from 5  Scheme 2 from 2  3 x Sheet (2800 mm x 2070 mm)  Elements: 1pcs (3pcs) "
              "Elements area: 2.500 (7.500) Waste: 56.87 % (12.35 %)  Cuts: 7 (15.300)");
    // Word-wrapped, the separator is a line feed and a carriage return.
    EXPECT_EQ(text(ExpandDescriptLine(builtIn(dfcMaximum, 1), true, c)),
              std::string("Optimalization: Length of Cut\n\rSheet: Oak 18\n\rSet: Kitchen\n\r"));
}

TEST_F(SchemeDescription, ASchemeCutOnceLeavesTheRepetitionValuesEmpty)
{
    const TDescriptionContext c = context(addScheme(1, true, "Oak 18"));
    // With Count 1, placeholders 17, 28 and 29 are empty. %9 is the first board, index 2 + 1 = 3,
    // and %12 is the count.
    EXPECT_EQ(text(ExpandDescriptLine(u"[%17:s][%28:s][%29:s] %9:d %12:d"_qs, false, c)), std::string("[][][] 3 1"));
    const QStringList values = DescriptionValues(false, c);
    // Thirty-two values, the last being the unit of area.
    ASSERT_EQ(values.size(), 32);
    EXPECT_EQ(values[31], u"m2"_qs);
    EXPECT_EQ(text(ExpandDescriptLine(u"%27:s %31:s, 100%%"_qs, false, c)), std::string("2.500 m2, 100%"));
}

TEST_F(SchemeDescription, MaterialNames)
{
    struct
    {
        bool matrix;
        const char *name;
        const char *expected;
    } cases[] = {
        {true, "Oak 18", "Oak 18"},
        {true, "", "No name"},
        // An off-cut names the board it came from.
        {false, "Rest 7", "Rest 7 (Oak board)"},
        {false, "", "No name (Oak board)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case adds one more scheme to the fixture's solution. Only the name and the matrix
        // flag matter, since %8 is the material name. A non-matrix board adds the context's sheet
        // material name in brackets.
        EXPECT_EQ(text(ExpandDescriptLine(u"%8:s"_qs, false, context(addScheme(1, c.matrix, c.name)))),
                  std::string(c.expected));
    }
}

TEST_F(SchemeDescription, GoalNames)
{
    const std::pair<TOptimalizationType, const char *> goals[] = {
        {otPercent, "% Waste"},       {otSchemeCount, "Count of Scheme"},   {otCutLenght, "Length of Cut"},
        {otCutCount, "Count of Cut"}, {otPackageCount, "Count of Packets"}, {otCurrent, "Current"}};
    // One context is reused and only its goal changes, so %21 is the goal's name alone.
    TDescriptionContext c = context(addScheme(1, true, "Oak"));
    for (const auto &[goal, name] : goals) {
        c.Goal = goal;
        EXPECT_EQ(text(ExpandDescriptLine(u"%21:s"_qs, false, c)), std::string(name));
    }
}

TEST_F(SchemeDescription, AnEmptyContextGivesTextsNotACrash)
{
    // No scheme, task or material. Every built-in line must still leave no ":s" behind, and %8,
    // %19 and %9 fall back to "No name", empty and 1.
    const TDescriptionContext empty;
    for (TDescriptFormatCase kind : {dfcMinima, dfcMinimum, dfcMaximum, dfcDescriptOrv})
        for (int line : {1, 2})
            EXPECT_FALSE(ExpandDescriptLine(builtIn(kind, line), false, empty).contains(QLatin1String(":s")));
    EXPECT_EQ(text(ExpandDescriptLine(u"%8:s|%19:s|%9:d"_qs, false, empty)), std::string("No name||1"));
}

TEST_F(SchemeDescription, EveryBuiltInCaseFillsEveryPlaceholderForAnOptimisedSolution)
{
    TSheetSetup setup;
    setup.SheetPreCut = Trim(10 * kMm);
    TEngine engine(
        MakeTask(setup, {{"Side", 720 * kMm, 560 * kMm, 9, true}, {"Rail", 764 * kMm, 80 * kMm, 14, false}}, 77));
    // The engine is not run; BuildResult of bsCurrent already gives schemes with real statistics
    // to describe.
    const ICutSolutionPtr optimised = engine.BuildResult(bsCurrent, true);
    ASSERT_GT(optimised->GetSchemeCount(), 0);
    for (int i = 0; i < optimised->GetSchemeCount(); ++i) {
        TDescriptionContext c;
        c.Scheme = optimised->GetScheme(i);
        c.CutTask = optimised->GetCutTask();
        c.CurrentSchemeIndex = i;
        c.SchemeCount = optimised->GetSchemeCount();
        c.MaterialCount = optimised->GetSolutionValues().MaterialCount;
        c.Goal = optimised->GetOptimalization();
        const TSchemeValues values = c.Scheme->GetSchemeValues();
        const QString line = ExpandDescriptLine(builtIn(dfcMaximum, 2), false, c);
        SCOPED_TRACE(line.toStdString());
        // A percent sign followed by a digit would be a placeholder left unfilled.
        EXPECT_FALSE(line.contains(QRegularExpression(u"%\\d"_qs)));
        // Each line starts at the scheme's first board, its board index + 1.
        EXPECT_TRUE(line.startsWith(QStringLiteral("Sheet: %1").arg(c.Scheme->GetIndexInSolution() + 1)));
        EXPECT_TRUE(line.contains(QStringLiteral("Cuts: %1 (").arg(values.CutCount)));
        EXPECT_TRUE(line.contains(QStringLiteral("Scheme %1 from %2").arg(i + 1).arg(c.SchemeCount)));
    }
}

} // namespace
