// The list report window: the statistics of an order or of a sheet's off-cuts shown, saved as text into
// a temporary folder and read back, printed on the fake printers, its placement kept, and F10 in the
// element list window opening it for the window's list.

#include "ReportFormTestSupport.h"

#include "model/uCutItem.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "model/uVeneer.h"
#include "reports/uListOfPrinters.h"
#include "ui/uItemListForm.h"
#include "ui/uListOfItemsReportForm.h"
#include "ui/uWindowManager.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace kestrix::test {
namespace {

// Gives each test an order named Kitchen with one door edged by two veneers, and an off-cut list
// with one piece, on top of the report fixture that answers the save dialog and collects messages.
class ListOfItemsReportFormTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        // The 20 mm given to oak shows up in the "with additing" column: the four oak edges, 4 ×
        // 0.600 = 2.400 m, become 2.480 m with 4 × 20 mm added, while white, given nothing, stays
        // at 0.800 m.
        oak = AddVeneer(QStringLiteral("Oak ABS 2 mm"), 20 * kMm);
        white = AddVeneer(QStringLiteral("White PVC"));
        order = New<TListOfElements>();
        order->SetName(QStringLiteral("Kitchen"));
        // Two doors of 600 × 400 mm give the saved row: area 2 × 0.24 = 0.480 m2, periphery 2 ×
        // 2.0 = 4.000 m, and edges 2 × (0.6 + 0.6 + 0.4) = 3.200 m for the top, bottom and left
        // sides.
        const ICutElementPtr door = New<TCutElement>(QStringLiteral("Door"), 600 * kMm, 400 * kMm, 2, false);
        door->GetElementVeneer()->SetTopVeneerGUID(oak->GetID());
        door->GetElementVeneer()->SetBottomVeneerGUID(oak->GetID());
        door->GetElementVeneer()->SetLeftVeneerGUID(white->GetID());
        order->Add(door);
        wastes = New<TListOfWastes>();
        // One 900 × 300 mm off-cut gives area 0.270 m2 and periphery 2 × 1.2 = 2.400 m in the
        // saved table.
        wastes->Add(New<TCutWaste>(QStringLiteral("Rest"), 900 * kMm, 300 * kMm, 1, true));
    }

    IVeneerPtr oak;
    IVeneerPtr white;
    IListOfElementsPtr order;
    IListOfWastesPtr wastes;
};

TEST_F(ListOfItemsReportFormTest, AnOrderSavesItsTitleTableAndVeneersAsTabSeparatedLines)
{
    TListOfItemsReportForm form;
    form.SetListOfItems(order, QStringLiteral("Oak 19"));
    AnswerSave(form, Path(QStringLiteral("kitchen")));
    form.SaveButton()->click();

    // For an order the proposed file is named after the list, Kitchen, and lies in the program
    // folder; the name typed, kitchen, has no extension and is written as kitchen.txt.
    EXPECT_EQ(Proposed, QDir(ProgramFolder()).filePath(QStringLiteral("Kitchen - elements raport.txt")));
    EXPECT_EQ(Filter, QStringLiteral("CSV File (*.txt);;All files (*.*)"));
    const QByteArray content = ReadAll(Path(QStringLiteral("kitchen.txt")));
    // Every line ends in CR LF, the last one included.
    EXPECT_TRUE(content.endsWith("\r\n"));
    // The veneer block has single-space cells in its second and fourth columns; its summary adds 4
    // + 2 = 6 pieces and 2.400 + 0.800 = 3.200 m.
    const QStringList expected{
        QStringLiteral("Elements"),
        QStringLiteral("Name\tCount pcs\tArea m2\tPeriphery m\tVeneer m\tVeneer with additing m"),
        QStringLiteral("Door\t2\t0.480\t4.000\t3.200\t3.280"),
        QStringLiteral("Summary:\t2\t0.480\t4.000\t3.200\t3.280"),
        QStringLiteral("Veneers"),
        QStringLiteral("Name\t \tCount pcs\t \tVeneer m\tVeneer with additing m"),
        QStringLiteral("Oak ABS 2 mm\t \t4\t \t2.400\t2.480"),
        QStringLiteral("White PVC\t \t2\t \t0.800\t0.800"),
        QStringLiteral("Summary:\t \t6\t \t3.200\t3.280"),
    };
    EXPECT_EQ(ReadLines(Path(QStringLiteral("kitchen.txt"))), expected);
    // An empty message list means the save showed no box.
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ListOfItemsReportFormTest, AnOffCutListSavesItsTableUnderTheSheetsName)
{
    TListOfItemsReportForm form;
    form.SetListOfItems(wastes, QStringLiteral("Oak 19"));
    AnswerSave(form, Path(QStringLiteral("rest.csv")));
    form.SaveButton()->click();

    // An off-cut list is named after the sheet name passed in, not after the list, and is called a
    // wastes report.
    EXPECT_EQ(Proposed, QDir(ProgramFolder()).filePath(QStringLiteral("Oak 19 - wastes raport.txt")));
    // The typed rest.csv keeps its own extension and gets ".txt" after it, so no file named
    // rest.csv appears.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("rest.csv"))));
    const QStringList expected{
        QStringLiteral("Wastes"),
        QStringLiteral("Name\tCount pcs\tArea m2\tPeriphery m"),
        QStringLiteral("Rest\t1\t0.270\t2.400"),
        QStringLiteral("Summary:\t1\t0.270\t2.400"),
    };
    EXPECT_EQ(ReadLines(Path(QStringLiteral("rest.csv.txt"))), expected);
    // Off-cuts carry no veneers, so the veneer table is hidden; isVisibleTo checks this without
    // showing the window.
    EXPECT_FALSE(form.Frame()->VeneerTable()->isVisibleTo(&form));
}

TEST_F(ListOfItemsReportFormTest, TheWindowShowsTheSameRowsItSaves)
{
    TListOfItemsReportForm form;
    // An empty sheet name is enough here, as only the table contents are compared.
    form.SetListOfItems(order, QString());
    const QTableWidget *items = form.Frame()->ItemTable();
    ASSERT_EQ(items->columnCount(), 6);
    ASSERT_EQ(items->rowCount(), 2); // the element and the summary; the header heads the columns
    EXPECT_EQ(items->horizontalHeaderItem(5)->text(), QStringLiteral("Veneer with additing m"));
    EXPECT_EQ(items->item(0, 0)->text(), QStringLiteral("Door"));
    EXPECT_EQ(items->item(1, 5)->text(), QStringLiteral("3.280"));
    // The summary row is bold, and its last cell is the 3.280 m total with additions.
    EXPECT_TRUE(items->item(1, 0)->font().bold());
    const QTableWidget *veneers = form.Frame()->VeneerTable();
    // The two veneers and their summary.
    ASSERT_EQ(veneers->rowCount(), 3);
    EXPECT_EQ(veneers->item(1, 0)->text(), QStringLiteral("White PVC"));
    // Unlike the off-cut report, an order shows its veneer table.
    EXPECT_TRUE(veneers->isVisibleTo(&form));
}

TEST_F(ListOfItemsReportFormTest, TxtIsAppendedToAnyOtherExtension)
{
    // Each pair is the name typed and the name written: ".txt" is kept in either letter case, a
    // ".txt" that is not the last suffix does not count, and a folder ending in ".txt" does not
    // give the file its extension.
    const std::pair<const char *, const char *> cases[] = {
        {"report", "report.txt"},
        {"report.csv", "report.csv.txt"},
        {"report.txt", "report.txt"},
        {"report.TXT", "report.TXT"},
        {"report.txt.bak", "report.txt.bak.txt"},
        {"dir.txt/report", "dir.txt/report.txt"},
    };
    // The typed name labels a failing case.
    for (const auto &[typed, written] : cases)
        EXPECT_EQ(TAppReportForm::WithTxtExtension(QString::fromLatin1(typed)), QString::fromLatin1(written)) << typed;
}

TEST_F(ListOfItemsReportFormTest, CancelWritesNothing)
{
    TListOfItemsReportForm form;
    form.SetListOfItems(order, QString());
    // An empty answer stands for a cancelled dialog.
    AnswerSave(form, QString());
    form.SaveButton()->click();
    // The dialog was still asked, with a proposed name.
    EXPECT_FALSE(Proposed.isEmpty());
    // Nothing was written into the temporary folder.
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files).size(), 0);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ListOfItemsReportFormTest, AFailedWriteIsToldAndLeavesWhatStoodThereWhole)
{
    // A folder where the report should go cannot be replaced, whoever runs the test.
    const QString target = Path(QStringLiteral("kitchen.txt"));
    // A folder named kitchen.txt takes the report's place, with a file inside holding the content
    // that must survive the failed save.
    ASSERT_TRUE(QDir().mkpath(target));
    QFile inside(QDir(target).filePath(QStringLiteral("old.txt")));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("old report\r\n");
    inside.close();

    TListOfItemsReportForm form;
    form.SetListOfItems(order, QString());
    AnswerSave(form, Path(QStringLiteral("kitchen")));
    form.SaveButton()->click();

    // One error box is shown, naming the path that could not be written.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Caption, QStringLiteral("Report not saved"));
    EXPECT_TRUE(Messages[0].Text.startsWith(QStringLiteral("The report could not be written:\n")));
    EXPECT_TRUE(Messages[0].Text.contains(target)) << Messages[0].Text.toStdString();
    EXPECT_EQ(Messages[0].Icon, miError);
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(ReadAll(inside.fileName()), QByteArray("old report\r\n"));
    // Hidden is included so a hidden temporary file would be counted too; the kitchen.txt folder
    // is not a file and is not counted.
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0); // no temporary left
}

// The "PDF file" printer stays when the machine has none, so a report can still be previewed and
// printed into a PDF.
TEST_F(ListOfItemsReportFormTest, WithoutSystemPrintersPrintGoesToThePdfPrinterAndSaveStillWorks)
{
    // The fake system's installed printers are emptied and the program's printer list is rebuilt
    // from that before the form is made.
    fSystem->Installed.clear();
    TListOfMyPrinters::Instance().Refresh();
    TListOfItemsReportForm form;
    form.SetListOfItems(order, QString());
    ASSERT_TRUE(ShowActive(form));
    EXPECT_TRUE(form.PrintButton()->isEnabled());
    EXPECT_TRUE(form.PreviewButton()->isEnabled());
    EXPECT_TRUE(form.SaveButton()->isEnabled());
    AnswerSave(form, Path(QStringLiteral("kitchen.txt")));
    form.SaveButton()->click();
    // Saving needs no printer.
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("kitchen.txt"))));
}

TEST_F(ListOfItemsReportFormTest, CtrlPPrintsTheListsTableWithTheSheetsName)
{
    TListOfItemsReportForm form;
    form.SetListOfItems(order, QStringLiteral("Oak 19"));
    ASSERT_TRUE(ShowActive(form));
    EXPECT_TRUE(form.PrintButton()->isEnabled());
    EXPECT_TRUE(form.PreviewButton()->isEnabled());
    // Ctrl+P sends one job to the fake system, and the text read from its PDF carries the list
    // name, the sheet name and the element.
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(fSystem->Printed.size(), 1u);
    const QString text = PdfText(fSystem->Printed[0].File);
    EXPECT_TRUE(text.contains(QStringLiteral("Kitchen"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Oak 19"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Door"))) << text.toStdString();
}

TEST_F(ListOfItemsReportFormTest, EscapeClosesAndThePlacementGoesBackToTheSettings)
{
    // The stored placement is written into the settings before the form is made.
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    TWindowSettings stored;
    stored.Left = 30;
    stored.Top = 40;
    stored.Width = 610;
    stored.Height = 430;
    settings->SetSetsReportWindowSettings(stored);

    TListOfItemsReportForm form;
    form.SetListOfItems(order, QString());
    // The stored placement is applied when the list is set, before the window is shown.
    EXPECT_EQ(form.size(), QSize(610, 430));
    EXPECT_EQ(form.pos(), QPoint(30, 40));
    ASSERT_TRUE(ShowActive(form));
    form.resize(640, 450);
    form.move(50, 60);
    // Escape hides the window and writes the moved and resized bounds back into the same settings
    // entry.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    const TWindowSettings after = settings->GetSetsReportWindowSettings();
    EXPECT_EQ(QRect(after.Left, after.Top, after.Width, after.Height), QRect(50, 60, 640, 450));
    // The solution report keeps a placement of its own.
    EXPECT_EQ(settings->GetSolutionReportWindowSettings(), TWindowSettings());
}

TEST_F(ListOfItemsReportFormTest, ThePicturesOfBothLists)
{
    // Both lists are shown with the same sheet name, one after the other; the first window is
    // closed before the second is shown.
    TListOfItemsReportForm elements;
    elements.SetListOfItems(order, QStringLiteral("Oak 19"));
    ASSERT_TRUE(ShowActive(elements));
    GrabIfAsked(elements, QStringLiteral("list-report-elements"));
    elements.close();
    TListOfItemsReportForm offCuts;
    offCuts.SetListOfItems(wastes, QStringLiteral("Oak 19"));
    ASSERT_TRUE(ShowActive(offCuts));
    GrabIfAsked(offCuts, QStringLiteral("list-report-wastes"));
}

// ---- F10 in the element list window ---------------------------------------------------------------

// Tells whether the list is held while a command runs.
class TReportingItemListForm : public TItemListForm
{
public:
    using TItemListForm::TItemListForm;
    // Exposes the protected flag the element list window keeps while it holds its list.
    bool ReferenceLocked() const { return fClearReferanceLock; }
};

TEST_F(ListOfItemsReportFormTest, F10InTheElementListOpensTheReportOfItsListModally)
{
    const IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
    sheet->GetMaterial()->SetName(QStringLiteral("Oak 19"));
    TReportingItemListForm window(sitSheetedElements);
    window.resize(900, 420);
    window.SetStorageSheet(sheet);
    window.SetCutItems(order);
    window.SetActive(true);
    ASSERT_TRUE(ShowActive(window));

    IListOfItemsPtr shownList;
    QString shownSheet;
    bool modal = false;
    bool locked = false;
    // The report opens modally, so the F10 click below does not return until it closes; this timer
    // polls every 10 ms, at most 200 times, for the report to be the active modal widget, reads
    // what it shows, then closes it with Escape.
    int tries = 200;
    // The lambda reschedules itself through the captured reference to answer, which lives until
    // the key click returns.
    std::function<void()> answer = [&] {
        auto *report = qobject_cast<TListOfItemsReportForm *>(QApplication::activeModalWidget());
        if (!report || !report->isVisible()) {
            if (--tries > 0)
                QTimer::singleShot(10, answer);
            return;
        }
        shownList = report->GetListOfItems();
        shownSheet = report->GetSheetName();
        modal = report->isModal();
        // Read while the report is open: the list window must be holding its list at that moment.
        locked = window.ReferenceLocked();
        QTest::keyClick(report, Qt::Key_Escape);
    };
    QTimer::singleShot(10, answer);
    QTest::keyClick(window.ListView(), Qt::Key_F10);

    // The report was given the very list object shown in the window, and the sheet's material
    // name.
    EXPECT_EQ(shownList.get(), static_cast<IListOfItems *>(order.get()));
    EXPECT_EQ(shownSheet, QStringLiteral("Oak 19"));
    EXPECT_TRUE(modal);
    EXPECT_TRUE(locked);
    // The hold ends once the report has closed.
    EXPECT_FALSE(window.ReferenceLocked());
}

} // namespace
} // namespace kestrix::test
