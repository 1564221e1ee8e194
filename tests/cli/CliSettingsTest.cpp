// The settings a run of kestrix-cli reads: a value it does not take as written is named on standard
// error with what the run uses instead, and the run goes on with that.

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

struct CliSettingsFixture : kestrix::test::TCliFixture
{
    QString parts = dir.filePath(QStringLiteral("parts.csv"));

    void SetUp() override
    {
        TCliFixture::SetUp();
        WriteFile(parts, "name,length,width,count\r\nShelf,564,300,6\r\nBack,1200,720,1\r\n");
    }

    TRun optimise() const
    {
        return Cli({QStringLiteral("optimise"), QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"),
                    QStringLiteral("2800x2070"), QStringLiteral("--seed"), QStringLiteral("1"),
                    QStringLiteral("--passes"), QStringLiteral("4"), QStringLiteral("--json")});
    }
};

} // namespace

TEST_F(CliSettingsFixture, AValueTheRunDoesNotTakeAsWrittenIsNamedWithWhatItUsesInstead)
{
    const struct
    {
        QByteArray Engine;
        const char *Search;
        int Threads;
        std::vector<QByteArray> Warnings;
    } cases[] = {
        {"SearchMode=smDeep\r\nOptimiserThreads=2\r\n", "deep", 2, {}},
        // The command line's own spelling of the mode.
        {"SearchMode=deep\r\nOptimiserThreads=2\r\n",
         "deep",
         2,
         {"has the value \"deep\" for the key \"SearchMode\" in the section [EngineSettings], which is not one the "
          "program takes as written; it uses \"smDeep\" instead."}},
        {"SearchMode=thorough\r\nOptimiserThreads=500\r\n",
         "classic",
         64,
         {"has the value \"thorough\" for the key \"SearchMode\" in the section [EngineSettings], which is not one "
          "the program takes as written; it uses \"smClassic\" instead.",
          "has the value \"500\" for the key \"OptimiserThreads\" in the section [EngineSettings], which is not one "
          "the program takes as written; it uses \"64\" instead."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Engine.toStdString());
        WriteFile(ini, "[EngineSettings]\r\n" + c.Engine);
        const TRun run = optimise();
        ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();
        const QJsonObject report = Json(run);
        EXPECT_EQ(report.value(QStringLiteral("search")).toString(), QLatin1String(c.Search));
        EXPECT_EQ(report.value(QStringLiteral("threads")).toInt(-1), c.Threads);
        const QList<QByteArray> lines = run.Err.trimmed().split('\n');
        if (c.Warnings.empty()) {
            EXPECT_TRUE(run.Err.isEmpty()) << run.Context().toStdString();
            continue;
        }
        ASSERT_EQ(std::size_t(lines.size()), c.Warnings.size()) << run.Context().toStdString();
        for (std::size_t i = 0; i < c.Warnings.size(); ++i) {
            const QByteArray expected =
                "kestrix-cli: warning: The settings file \"" + ini.toUtf8() + "\" " + c.Warnings[i];
            EXPECT_EQ(lines[qsizetype(i)], expected);
        }
    }
}
