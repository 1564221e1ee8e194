// The archive window over a real archive folder: the solutions it lists, sorting by the column headers
// with the sort kept in the settings, its place and size kept in the settings, Open and Delete; and the
// sheet list's F3, which shows it modally and afterwards tidies the veneer list.

#include "SheetWindowsTestSupport.h"

#include "model/uCutTask.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "solution/uCutSolution.h"
#include "storage/uConfirmSolution.h"
#include "ui/uArchiwumForm.h"
#include "ui/uSheetListForm.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

const QString kOak = QStringLiteral("Oak veneered MDF 19 mm");

class ArchiwumFormTest : public SheetWindowsFixture
{
protected:
    void SetUp() override
    {
        SheetWindowsFixture::SetUp();
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        // Name order ascending is the baseline that the first test's expected row orders rely on.
        // In these tests that order is Bath, Kitchen, Wardrobe.
        settings->SetArchiwumSortKind(ciskName);
        settings->SetArchiwumSortRevers(false);
        // Sets left 230, top 30, width 540, height 420, in the normal state. Tests that need
        // another place or size overwrite this before they build a form.
        settings->SetArchiWindowSettings({230, 30, 540, 420, wsNormal, 0, -1});
    }
    void TearDown() override
    {
        // Clears the opener before the base teardown. The opener lambda captures one test's local
        // vector by reference and must not stay installed for the next test.
        SetArchiwumOpener({});
        SheetWindowsFixture::TearDown();
    }

    // Confirms a solution of aSchemes schemes of the task aName for the Oak sheet into the archive.
    QString Archive(const QString &aName, int aSchemes)
    {
        const ICutSolutionPtr solution = Solution(aSchemes)->GetCutSolution();
        solution->GetCutTask()->SetName(aName);
        solution->GetCutTask()->SetStorageSheet(Sheet(kOak));
        QString path;
        // The returned path lets a test check the file on disk. A failed save is flagged here and
        // still returns the empty path.
        EXPECT_TRUE(SaveSolutionToArchive(solution, ArchiveFolder(), QString(), false, &path));
        return path;
    }
    void ArchiveThree()
    {
        // Name order and scheme order give the same sequence: Bath 1, Kitchen 2, Wardrobe 3. Only
        // the reversed sorts tell the columns apart.
        Archive(QStringLiteral("Kitchen"), 2);
        Archive(QStringLiteral("Bath"), 1);
        Archive(QStringLiteral("Wardrobe"), 3);
    }
    // Reads one column from top to bottom as it is displayed, so comparing the result checks the
    // form's current sort.
    static QStringList column(const TArchiwumForm &aForm, int aColumn)
    {
        QStringList texts;
        for (int row = 0; row < aForm.RowCount(); ++row)
            texts << aForm.CellText(row, aColumn);
        return texts;
    }
    static void clickHeader(TArchiwumForm &aForm, int aColumn)
    {
        QHeaderView *header = aForm.List()->header();
        // The click lands 8 pixels into the section, at half the header's height. That keeps it
        // inside the section and off the resize border at its left edge.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(aColumn) + 8, header->height() / 2));
    }
};

TEST_F(ArchiwumFormTest, ListsTheArchivedSolutionsAndSortsByTheHeaders)
{
    ArchiveThree();
    TArchiwumForm form(Sheet(kOak));
    EXPECT_TRUE(form.LoadFolder());
    ASSERT_TRUE(ShowActive(form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Archiwum solution files"));
    QStringList captions;
    for (int i = 0; i < form.List()->columnCount(); ++i)
        captions << form.List()->headerItem()->text(i);
    EXPECT_EQ(captions, (QStringList{"Solution", "Sheet", "Date", "Schemes"}));
    EXPECT_EQ(column(form, TArchiwumForm::colSolution), (QStringList{"Bath", "Kitchen", "Wardrobe"}));
    EXPECT_EQ(column(form, TArchiwumForm::colSheet), (QStringList{kOak, kOak, kOak}));
    EXPECT_EQ(column(form, TArchiwumForm::colSchemes), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(form.CellText(0, TArchiwumForm::colDate).isEmpty());
    GrabIfAsked(form, QStringLiteral("archiwum"));

    // Clicking a new column sorts by it ascending and stores its kind, ciskCount for Schemes. The
    // rows stay in the same order because scheme counts rise with the names.
    clickHeader(form, TArchiwumForm::colSchemes);
    EXPECT_EQ(column(form, TArchiwumForm::colSolution), (QStringList{"Bath", "Kitchen", "Wardrobe"}));
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    EXPECT_EQ(settings->GetArchiwumSortKind(), ciskCount);
    EXPECT_FALSE(settings->GetArchiwumSortRevers());
    // A second click on the same column flips the direction and stores the reverse flag.
    clickHeader(form, TArchiwumForm::colSchemes);
    EXPECT_EQ(column(form, TArchiwumForm::colSolution), (QStringList{"Wardrobe", "Kitchen", "Bath"}));
    EXPECT_TRUE(settings->GetArchiwumSortRevers());
    EXPECT_EQ(form.List()->header()->sortIndicatorSection(), int(TArchiwumForm::colSchemes));
    // Moving to another column starts ascending again, so the reverse flag is cleared rather than
    // carried over.
    clickHeader(form, TArchiwumForm::colSolution);
    EXPECT_EQ(column(form, TArchiwumForm::colSolution), (QStringList{"Bath", "Kitchen", "Wardrobe"}));
    EXPECT_EQ(settings->GetArchiwumSortKind(), ciskName);
    EXPECT_FALSE(settings->GetArchiwumSortRevers());

    // The next opening sorts as the settings say.
    clickHeader(form, TArchiwumForm::colSolution);
    // The click above left a reversed name sort in the settings. A freshly built form takes that
    // sort, so Wardrobe comes first.
    TArchiwumForm again(Sheet(kOak));
    again.LoadFolder();
    EXPECT_EQ(column(again, TArchiwumForm::colSolution), (QStringList{"Wardrobe", "Kitchen", "Bath"}));
}

// Opened for the first time, the dialog shows an order's whole name beside the sheet and the date.
TEST_F(ArchiwumFormTest, TheFirstSizeShowsWholeNames)
{
    // Zero place and size make the form choose its own first size instead of a stored one.
    GetGlobalSettings()->GetApplicationSettings()->SetArchiWindowSettings({0, 0, 0, 0, wsNormal, 0, -1});
    Archive(QStringLiteral("Küche Müller Fronten"), 2);
    TArchiwumForm form(Sheet(kOak));
    form.LoadFolder();
    ASSERT_TRUE(ShowActive(form));
    const QString name = form.CellText(0, TArchiwumForm::colSolution);
    ASSERT_EQ(name, QStringLiteral("Küche Müller Fronten"));
    const QTreeWidget *list = form.List();
    // The column must hold the text's advance, plus the focus frame margin on both sides, plus 8
    // more pixels. Otherwise the whole name does not fit.
    EXPECT_GE(list->header()->sectionSize(TArchiwumForm::colSolution),
              list->fontMetrics().horizontalAdvance(name) + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin)
                  + 8);
    GrabIfAsked(form, QStringLiteral("archiwum-first-size"));
}

TEST_F(ArchiwumFormTest, OpenHandsTheSolutionToTheSchemeWindowAndDeleteTrashesItsFile)
{
    ArchiveThree();
    TArchiwumForm plain(Sheet(kOak));
    plain.LoadFolder();
    // Nothing can show a solution yet.
    EXPECT_FALSE(plain.OpenButton()->isEnabled());

    std::vector<std::pair<TArchiwumFilePtr, IStorageSheetPtr>> opened;
    // The opener receives the chosen file, the form's sheet and a parent widget. Only after one is
    // installed does Return open anything.
    SetArchiwumOpener([&](const TArchiwumFilePtr &aFile, const IStorageSheetPtr &aSheet, QWidget *) {
        opened.emplace_back(aFile, aSheet);
    });
    TArchiwumForm form(Sheet(kOak));
    form.LoadFolder();
    ASSERT_TRUE(ShowActive(form));
    form.List()->setFocus();
    // Under the name sort from SetUp, row 1 is Kitchen.
    form.List()->setCurrentItem(form.List()->topLevelItem(1));
    QTest::keyClick(form.List(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first->SolutionName(), QStringLiteral("Kitchen"));
    EXPECT_EQ(opened[0].second, Sheet(kOak));
    // Opening a solution leaves the archive window showing.
    EXPECT_TRUE(form.isVisible());

    const QString path = form.CurrentFile()->FilePath();
    // fAnswer is the reply the fixture gives to the confirmation; each question asked is recorded
    // in fAsked. Cancel must leave the file on disk.
    fAnswer = mrCancel;
    QTest::keyClick(form.List(), Qt::Key_Delete);
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, QStringLiteral("Delete archiwum file?"));
    EXPECT_EQ(fAsked[0].Text, QStringLiteral("Are You really shure delete current archiwum file: Kitchen"));
    EXPECT_TRUE(QFile::exists(path));
    fAnswer = mrOK;
    QTest::keyClick(form.List(), Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(path));
    // After the delete, only the two remaining solutions are listed, still in name order.
    EXPECT_EQ(column(form, TArchiwumForm::colSolution), (QStringList{"Bath", "Wardrobe"}));
}

TEST_F(ArchiwumFormTest, ThePlaceAndSizeComeFromTheSettingsAndGoBackThere)
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    settings->SetArchiWindowSettings({120, 90, 600, 450, wsNormal, 0, -1});
    {
        // The form is built with no sheet. Place and size still come from the settings; the
        // off-screen check below reads pos() straight after construction.
        TArchiwumForm form(nullptr);
        form.LoadFolder();
        EXPECT_EQ(form.size(), QSize(600, 450));
        EXPECT_EQ(form.pos(), QPoint(120, 90));
        form.show();
        form.resize(640, 480);
        form.move(150, 100);
        // Closing with the button writes the current geometry back. The end of the block destroys
        // the form before the settings are read.
        form.CloseButton()->click();
    }
    const TWindowSettings stored = settings->GetArchiWindowSettings();
    EXPECT_EQ(stored.Width, 640);
    EXPECT_EQ(stored.Height, 480);
    EXPECT_EQ(stored.Left, 150);
    EXPECT_EQ(stored.Top, 100);

    // A place on no screen of this desktop is not used.
    settings->SetArchiWindowSettings({-30000, -30000, 600, 450, wsNormal, 0, -1});
    TArchiwumForm form(nullptr);
    EXPECT_NE(form.pos(), QPoint(-30000, -30000));
    // A missing archive folder gives an empty list.
    EXPECT_FALSE(form.LoadFolder(Root() + QStringLiteral("no archive")));
    // An unloaded folder leaves no rows behind, and LoadFolder reports the failure by returning
    // false.
    EXPECT_EQ(form.RowCount(), 0);
}

TEST_F(ArchiwumFormTest, F3InTheSheetListShowsTheArchiveModallyAndThenTidiesTheVeneers)
{
    Archive(QStringLiteral("Kitchen"), 1);
    // The sheet list is shown with Oak as its current sheet, so F3 opens the archive for that
    // sheet.
    TSheetListForm window;
    window.resize(820, 420);
    window.ShowMe();
    ASSERT_TRUE(ShowActive(window));
    window.ListView()->setFocus();
    window.SetCurrentSheet(Sheet(kOak));
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    const int count = veneers->Count();
    // A veneer an archived solution brought along, not one of the list's own.
    const IPtr<TVeneer> archived = New<TVeneer>(QUuid::createUuid(), QStringLiteral("Archived edge"), 500, 0, -1);
    // The veneer is hidden and added, raising the count by one. After the archive closes, it is
    // expected to be gone and the count back where it was.
    archived->SetVisible(false);
    veneers->AddVeneer(archived, false);
    ASSERT_EQ(veneers->Count(), count + 1);

    QString title;
    int rows = -1;
    // WhenModal hands the next modal dialog to this lambda. Any other dialog is closed so the test
    // cannot hang. The archive is read and then dismissed with Escape, because F3 waits until the
    // dialog closes.
    WhenModal([&](QWidget *aDialog) {
        auto *form = qobject_cast<TArchiwumForm *>(aDialog);
        if (!form) {
            aDialog->close();
            return;
        }
        title = form->windowTitle();
        rows = form->RowCount();
        GrabIfAsked(*form, QStringLiteral("archiwum-from-sheet-list"));
        QTest::keyClick(form->List(), Qt::Key_Escape);
    });
    // The expectations below run only after this key press returns, that is, once the modal
    // archive has been closed.
    QTest::keyClick(window.ListView(), Qt::Key_F3);
    EXPECT_EQ(title, QStringLiteral("Archiwum solution files"));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(veneers->Count(), count);
    EXPECT_EQ(veneers->IndexOf(archived.get()), -1);
    // The sheet list keeps its current sheet across the modal archive and the veneer tidy-up.
    EXPECT_EQ(window.CurrentSheet(), Sheet(kOak));
}

} // namespace
} // namespace kestrix::test
