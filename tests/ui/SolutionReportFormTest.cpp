// The solution report window: a solution's statistics shown, saved as text into a temporary folder and
// read back, and printed as the values table alone on the fake printers.

#include "ReportFormTestSupport.h"

#include "model/uCutTask.h"
#include "storage/uUserMessage.h"
#include "ui/uSolutionReportForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace kestrix::test {
namespace {

// Report window tests built on the shared report fixture, which answers the save dialog, records
// the proposed name and user messages, and collects the fake printers' output.
class SolutionReportFormTest : public ReportFormTest
{
protected:
    // The task is named "Kitchen" because the form builds the proposed file name from it.
    ICutSolutionPtr kitchen()
    {
        const ICutSolutionPtr solution = Solution(2, 1)->GetCutSolution();
        solution->GetCutTask()->SetName(QStringLiteral("Kitchen"));
        return solution;
    }
};

TEST_F(SolutionReportFormTest, SaveWritesCaptionValueAndUnitOfEveryRow)
{
    TSolutionReportForm form;
    form.SetCutSolution(kitchen());
    // The dialog answers with "kitchen.csv", yet the file read back is "kitchen.csv.txt": ".txt"
    // is added to a name that lacks it.
    AnswerSave(form, Path(QStringLiteral("kitchen.csv")));
    form.SaveButton()->click();

    // The proposed name is the task name plus a fixed suffix, placed in the program folder.
    EXPECT_EQ(Proposed, QDir(ProgramFolder()).filePath(QStringLiteral("Kitchen - solution raport.txt")));
    const QStringList lines = ReadLines(Path(QStringLiteral("kitchen.csv.txt")));
    // One line per report row, with no header and no trailer.
    ASSERT_EQ(lines.size(), form.Rows().size());
    for (int i = 0; i < lines.size(); ++i) {
        const TReportValueItem &row = form.Rows()[i];
        // Each line is caption, value and unit, joined by tabs.
        EXPECT_EQ(lines[i], row.rviRecordCaption + u'\t' + row.rviRecordValue + u'\t' + row.rviRecordUnit) << i;
    }
    // A successful save reports nothing to the user.
    EXPECT_TRUE(Messages.empty());
}

// Two full sheets and an off-cut, each half element and half waste; the order itself has no elements.
TEST_F(SolutionReportFormTest, TheSavedFileOfAKnownSolution)
{
    TSolutionReportForm form;
    form.SetCutSolution(kitchen());
    AnswerSave(form, Path(QStringLiteral("kitchen.txt")));
    form.SaveButton()->click();
    // The bytes must match exactly: every line ends in CRLF, a section title or blank row still
    // carries two tabs, and a row without a unit ends with a tab.
    const QByteArray expected = "\t\t\r\n"
                                "     Solution:\t\t\r\n"
                                "\t\t\r\n"
                                "Count od scheme\t3\t\r\n"
                                "Count of materials\t0\tpcs\r\n"
                                "Count of sheets\t0\tpcs\r\n"
                                "Area of used materials\t12.552\tm2\r\n"
                                "Yield\t0.00\t%\r\n"
                                "Precent of trash\t0.00\t%\r\n"
                                "Precent of trash (curf)\t0.00\t%\r\n"
                                "Count of cuts\t0\tpcs\r\n"
                                "Length of cuts\t0.000\tm\r\n"
                                "Count of package\t0\tpcs\r\n"
                                "\t\t\r\n"
                                "      Parts:\t\t\r\n"
                                "\t\t\r\n"
                                "Count\t0\tpcs\r\n"
                                "Area brutto\t0\tm2\r\n"
                                "Area netto\t0\tm2\r\n"
                                "\t\t\r\n"
                                "      Veneers (with additing):\t\t\r\n"
                                "\t\t\r\n"
                                "Summary:\t0.000\tm\r\n"
                                "\t\t\r\n"
                                "      Waste:\t\t\r\n"
                                "\t\t\r\n"
                                "Count\t3\tpcs\r\n"
                                "Area\t6.256\tm2\r\n"
                                "Count of off-cuts\t0\tpcs\r\n"
                                "Area of off-cuts\t0\tm2\r\n";
    EXPECT_EQ(ReadAll(Path(QStringLiteral("kitchen.txt"))), expected);
}

// With no solution, save proposes no name and writes no file, print sends nothing, and the view
// stays empty.
TEST_F(SolutionReportFormTest, WithoutASolutionNothingIsAskedOrWritten)
{
    TSolutionReportForm form;
    form.SetCutSolution(nullptr);
    AnswerSave(form, Path(QStringLiteral("none.txt")));
    form.SaveButton()->click();
    form.PrintButton()->click();
    EXPECT_TRUE(Proposed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("none.txt"))));
    EXPECT_TRUE(fSystem->Printed.empty());
    EXPECT_EQ(form.ValueView()->topLevelItemCount(), 0);
}

// The settings switch on scheme, table and waste and switch off solution values, yet printing
// still gives one job of one page holding the values table.
TEST_F(SolutionReportFormTest, PrintPrintsTheValuesTableAloneWhateverTheSettingsSwitchOn)
{
    TPrintSettings settings = Settings();
    settings.PrintScheme = true;
    settings.PrintTable = true;
    settings.PrintSolutionValues = false;
    settings.PrintWaste = true;
    SetSettings(settings);
    TSolutionReportForm form;
    form.SetCutSolution(kitchen());
    ASSERT_TRUE(ShowActive(form));
    // Ctrl+P reaches the form only when it is the active window, hence the ShowActive assertion.
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(fSystem->Printed.size(), 1u);
    EXPECT_EQ(PdfPageCount(fSystem->Printed[0].File), 1);
    const QString text = PdfText(fSystem->Printed[0].File);
    EXPECT_TRUE(text.contains(form.Rows().front().rviRecordCaption)) << text.toStdString();
}

TEST_F(SolutionReportFormTest, TheWindowListsTheRowsAndKeepsItsOwnPlacement)
{
    TSolutionReportForm form;
    form.SetCutSolution(kitchen());
    // The tree shows one top-level item per report row.
    ASSERT_EQ(form.ValueView()->topLevelItemCount(), form.Rows().size());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Raport"));
    ASSERT_TRUE(ShowActive(form));
    GrabIfAsked(form, QStringLiteral("solution-report"));
    // The window's new size and position must be stored in the application settings when it closes
    // through its Close button.
    form.resize(500, 610);
    form.move(20, 30);
    form.CloseButton()->click();
    const TWindowSettings stored = GetGlobalSettings()->GetApplicationSettings()->GetSolutionReportWindowSettings();
    EXPECT_EQ(QRect(stored.Left, stored.Top, stored.Width, stored.Height), QRect(20, 30, 500, 610));
}

} // namespace
} // namespace kestrix::test
