// What kestrix-cli prints for the terminal shows names as text: a control character in a name (an escape
// sequence that clears the screen, renames the window or hides what follows) is shown as "\xNN", in the
// tables, the lines around them and the error messages.

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

// Whether aText holds a character a terminal acts upon: a C0 control other than the line break, DEL,
// or a C1 control.
bool hasControls(const QByteArray &aText)
{
    for (const QChar c : QString::fromUtf8(aText))
        if (c != u'\n' && c.category() == QChar::Other_Control)
            return true;
    return false;
}

// A library with the sheet "Oak <ESC>[2J18" (which would clear the screen), its order
// "Kitchen<ESC>]0;owned<BEL>" (which would rename the window) and the exporter "Parts<ESC>[8m" (which
// would hide the rest of the line).
struct CliTerminalTextFixture : kestrix::test::TCliFixture
{
    QString sheet = QStringLiteral("Oak \x1b[2J18");
    QString order = QStringLiteral("Kitchen\x1b]0;owned\x07");

    void SetUp() override
    {
        TCliFixture::SetUp();
        MakeLibrary();
        const QString folder = library + QStringLiteral("/Oak 18.MAT");
        WriteFile(folder + QStringLiteral("/Matryca.roz"),
                  sheet.toLatin1()
                      + "\r\n280.0  207.0  0.4  1.0  1.0  1.0  1.0  0.0  0.0  0.0  1  5  1  1  1  1  20.0  1\r\n");
        WriteFile(folder + QStringLiteral("/Matryca.set"),
                  "0  1  1  1  0.090  10  10  1  \r\n4000\r\n0\r\n-1000  -1000  -1000  -1000\r\n0\r\n2\r\n1\r\n1\r\n");
        WriteFile(folder + QStringLiteral("/Kitchen.###"), order.toLatin1() + "\r\n60.0  40.0  4  0  0  0  Door\r\n");
        WriteFile(library + QStringLiteral("/@_SetExporters/parts.ini"),
                  "[General]\r\nName=Parts\x1b[8m\r\n[B]\r\nforeach_element=%Ele_Name%\r\n");
    }

    QStringList libraryOrder() const
    {
        return {QStringLiteral("--library"), library, QStringLiteral("--sheet"), sheet, QStringLiteral("--order"),
                order};
    }
};

} // namespace

TEST_F(CliTerminalTextFixture, ControlCharactersInNamesAreShownEscaped)
{
    const QString sol = dir.filePath(QStringLiteral("kitchen.sol"));
    // An order from a parts file takes the file's name, here with a C1 control (CSI) in it.
    const QString parts = dir.filePath(QString::fromUtf8("parts\u009b2J.csv"));
    WriteFile(parts, "name,length,width,count\nDoor,600,400,4\n");

    const struct
    {
        const char *Name;
        QStringList Arguments;
        const char *Shown;
    } cases[] = {
        {"list", {QStringLiteral("list"), QStringLiteral("--library"), library}, "Oak \\x1b[2J18"},
        {"exporters", {QStringLiteral("export"), QStringLiteral("--library"), library}, "Parts\\x1b[8m"},
        {"optimise", QStringList{QStringLiteral("optimise")} + libraryOrder(), "Kitchen\\x1b]0;owned\\x07"},
        {"ad-hoc",
         {QStringLiteral("optimise"), QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"),
          QStringLiteral("2800x2070"), QStringLiteral("--sol"), sol},
         "parts\\x9b2J"},
        // A solution document keeps C1 controls (XML has room for them, not for C0 ones).
        {"show", {QStringLiteral("show"), sol}, "parts\\x9b2J"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun result = Cli(c.Arguments);
        ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
        EXPECT_FALSE(hasControls(result.Out)) << result.Out.toStdString();
        EXPECT_TRUE(result.Out.contains(c.Shown)) << result.Out.toStdString();
    }

    const TRun missing = Cli({QStringLiteral("optimise"), QStringLiteral("--library"), library, QStringLiteral("--sheet"),
                              QStringLiteral("Pine\x1b[2J"), QStringLiteral("--order"), order});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_FALSE(hasControls(missing.Err)) << missing.Err.toStdString();
    EXPECT_TRUE(missing.Err.contains("Pine\\x1b[2J")) << missing.Err.toStdString();
    EXPECT_EQ(missing.Err.count('\n'), 1);
}
