// The scheme window over hand-made solutions: every view follows one cursor, the element and off-cut
// tables sort by their headers and keep the sort in the settings, off-cuts are sent to production from
// the table (not when an archived solution is only looked at), the check marks of the drawing commands
// follow the settings both ways, closing asks only after a print or preview of a candidate, the
// precision warning, and the panel states kept in the settings.

#include "WindowTestSupport.h"

#include "model/uCutTask.h"
#include "settings/uGlobalSettings.h"
#include "ui/uMasterForm.h"
#include "ui/uSchemeDrawForm.h"
#include "ui/uSolutionDrawSchemeFrame.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

class SchemeDrawFormTest : public WindowFixture
{
protected:
    // Saves every setting the tests change so that TearDown can put it back. It then sets both
    // item tables to sort by scheme index, ascending, so each test starts from the same row order.
    // Last, it swaps in a message box handler that records each message and answers mrOK, so no
    // box waits for a user.
    void SetUp() override
    {
        WindowFixture::SetUp();
        const IPtr<TGlobalSettings> root = GetGlobalSettings();
        fSavedDrawing = New<TDrawingSchemeSettings>();
        TCopyDrawSettings::CopyDrawSettings(*root->GetDrawingSettings(), *fSavedDrawing);
        const IApplicationSettingsPtr app = root->GetApplicationSettings();
        fSavedUnit = app->GetDimensionUnit();
        fSavedCollapsed = app->GetValuesPanelCollapsed();
        fSavedLeftWidth = app->GetLeftPanelWidthOnSolutionForm();
        fSavedPrecision = root->GetEngineSettings()->GetDecimalPlacesPrecisonMachine();
        app->SetElementsSolutionItemsFrameSortKind(ciskSchemeIndex);
        app->SetElementsSolutionItemsFrameSortRevers(false);
        app->SetWastesSolutionItemsFrameSortKind(ciskSchemeIndex);
        app->SetWastesSolutionItemsFrameSortRevers(false);
        // The previous handler is kept in fOldBox and restored first thing in TearDown.
        fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            fBoxes.push_back(aMessage);
            return mrOK;
        });
    }
    // Restores the handler and the settings saved in SetUp, then lets the base fixture finish.
    void TearDown() override
    {
        SetMessageBoxHandler(fOldBox);
        const IPtr<TGlobalSettings> root = GetGlobalSettings();
        TCopyDrawSettings::CopyDrawSettings(*fSavedDrawing, *root->GetDrawingSettings());
        const IApplicationSettingsPtr app = root->GetApplicationSettings();
        app->SetDimensionUnit(fSavedUnit);
        app->SetValuesPanelCollapsed(fSavedCollapsed);
        app->SetLeftPanelWidthOnSolutionForm(fSavedLeftWidth);
        root->GetEngineSettings()->SetDecimalPlacesPrecisonMachine(fSavedPrecision);
        WindowFixture::TearDown();
    }

    // aSchemes boards; board i (from 0) holds the elements "Door i+1" (600 + 100 (i mod 6) mm long) and
    // "Shelf i+1" (900 − 100 (i mod 6) mm long) one above the other, and an off-cut (not for production)
    // beside them.
    ICutSolutionPtr Kitchen(int aSchemes)
    {
        // The 4 mm given here shows up in the tree test: the waste next to the first cut is listed
        // as 2800 − 1400 − 4 = 1396 wide.
        IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
        for (int i = 0; i < aSchemes; ++i) {
            IPtr<TCutScheme> scheme = MakeScheme(2800 * kMm, 2070 * kMm);
            TCutScheme *s = scheme.get();
            const QByteArray door = "Door " + QByteArray::number(i + 1);
            const QByteArray shelf = "Shelf " + QByteArray::number(i + 1);
            // A vertical cut at 1400 splits the board, and a horizontal cut at 1000 splits the
            // left strip into the door and the shelf. The right side is an off-cut that is 10 mm
            // narrower on each board. For example, i = 2 gives a door 800 long, a shelf 700 long
            // and an off-cut 1376 wide.
            s->SetRootNode(
                Cut(s, coVertical, 1400 * kMm,
                    Cut(s, coHorizontal, 1000 * kMm, Leaf(s, Element(door, (600 + 100 * (i % 6)) * kMm, 1000 * kMm)),
                        Leaf(s, Element(shelf, (900 - 100 * (i % 6)) * kMm, 300 * kMm))),
                    Waste(s, (1396 - 10 * i) * kMm, 2070 * kMm)));
            solution->AddScheme(ICutSchemePtr(s));
        }
        solution->SetMaxMaterial({2800 * kMm, 2070 * kMm});
        // Keeps a pointer to each solution in the fixture until the test ends, besides the one
        // returned.
        fKept.push_back(ICutSolutionPtr(solution.get()));
        return ICutSolutionPtr(solution.get());
    }

    // Builds the form with its Preview, Print and AskOnClose hooks replaced, so nothing is printed
    // and no question is shown. The hooks count their calls and keep the last request, and the
    // close question answers with fAnswer. The solution is set before ShowMe. Mouse and key clicks
    // need a window on screen, so the call waits until the window is exposed. aPreviewOnly set to
    // true gives the archived, look-only window.
    std::unique_ptr<TSchemeDrawForm> Window(const ICutSolutionPtr &aSolution, bool aPreviewOnly = false)
    {
        auto form = std::make_unique<TSchemeDrawForm>(nullptr, aPreviewOnly);
        form->Preview = [this](QWidget *, const TPrintRequest &aRequest) {
            ++fPreviews;
            fRequest = aRequest;
        };
        form->Print = [this](const TPrintRequest &aRequest) {
            ++fPrints;
            fRequest = aRequest;
            return true;
        };
        form->AskOnClose = [this](const ICutSolutionPtr &, QWidget *) {
            ++fQuestions;
            return fAnswer;
        };
        form->resize(1100, 760);
        form->SetSolution(aSolution);
        form->ShowMe();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // Names in the frame's current row order, which is how the sort tests compare orders.
    static QStringList Names(const TSolutionItemViewFrame &aFrame)
    {
        QStringList names;
        for (const TSolutionItemRow &row : aFrame.Rows())
            names << row.Item->GetName();
        return names;
    }

    // Clicks the middle of a column's header section: its viewport position plus half its width,
    // at half the header's height.
    static void ClickHeader(QTreeWidget *aView, int aColumn)
    {
        QHeaderView *header = aView->header();
        const QPoint at(header->sectionViewportPosition(aColumn) + header->sectionSize(aColumn) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    static void ClickRow(QTreeWidget *aView, int aRow)
    {
        // In the name column, which holds the check box of an off-cut.
        const QRect rect = aView->visualItemRect(aView->topLevelItem(aRow));
        QHeaderView *header = aView->header();
        // x is the middle of column 0 and y is the centre of the row's rect, so the click lands on
        // the row even when other columns are narrow.
        const QPoint at(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, rect.center().y());
        QTest::mouseClick(aView->viewport(), Qt::LeftButton, {}, at);
    }

    // Every message box the form raised, in order, as recorded by the handler from SetUp.
    std::vector<TUserMessage> fBoxes;
    // The request from the most recent Preview or Print call.
    TPrintRequest fRequest;
    // These counters are not reset between the cases of one test, so the totals add up over the
    // whole test.
    int fPreviews = 0;
    int fPrints = 0;
    int fQuestions = 0;
    // What AskOnClose returns; Stay keeps the window open.
    TCloseChoice fAnswer = TCloseChoice::Close;

private:
    // Each solution built by Kitchen, held until the fixture is destroyed.
    std::vector<ICutSolutionPtr> fKept;
    // Copies of the settings taken in SetUp and written back in TearDown.
    IPtr<TDrawingSchemeSettings> fSavedDrawing;
    TDimensionUnit fSavedUnit = duMm;
    TValuesPanelCollapsed fSavedCollapsed;
    int fSavedLeftWidth = -1;
    int fSavedPrecision = 0;
    TMessageBoxHandler fOldBox;
};

// One cursor drives the thumbnails, the report list, the element table and the value panels, so a
// choice in any view must show in all the others.
TEST_F(SchemeDrawFormTest, EveryViewFollowsTheSchemeChosenInAnother)
{
    const auto form = Window(Kitchen(4));
    TSolutionViewFrame &views = *form->SolutionFrame;
    // A newly shown window starts in the thumbnail style.
    EXPECT_EQ(views.ViewStyle(), svThumbnails);
    EXPECT_TRUE(views.StyleButton(svThumbnails)->isChecked());
    EXPECT_TRUE(views.StyleButton(svTree)->isVisible());

    QListWidget *thumbnails = views.MiniatureSchemesFrame->View();
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {},
                      thumbnails->visualItemRect(thumbnails->item(2)).center());
    // Thumbnail rows count from 0, so row 2 is the third board and the status bar reads "3 from
    // 4".
    EXPECT_EQ(form->SolutionCursor()->GetCurrentCutSchemeIndex(), 2);
    EXPECT_EQ(views.SchemesListFrame->View()->currentIndex().row(), 2);
    // The scheme panel is compared with the rows built for scheme 2 directly, so it must have been
    // refilled for the new current scheme.
    EXPECT_EQ(form->SchemeValuesFrame->Rows(), SchemePanelRows(form->GetSolution()->GetScheme(2).get()));
    EXPECT_TRUE(form->StatusScheme->text().contains(QStringLiteral("3 from 4")));

    QTest::mouseClick(views.StyleButton(svReport), Qt::LeftButton);
    ASSERT_EQ(views.CurrentView(), views.SchemesListFrame);
    ClickRow(views.SchemesListFrame->View(), 1);
    EXPECT_EQ(form->SolutionCursor()->GetCurrentCutSchemeIndex(), 1);
    EXPECT_EQ(thumbnails->currentRow(), 1);
    // Report rows number the boards from 1.
    EXPECT_EQ(views.SchemesListFrame->View()->topLevelItem(3)->text(0), QStringLiteral("4. Board"));

    // Looking at the off-cuts moves nothing, even when their table takes the focus.
    QTest::mouseClick(views.StyleButton(svWastes), Qt::LeftButton);
    views.WastesSolutionItemViewFrame->View()->setFocus();
    QApplication::processEvents();
    // Neither the current scheme nor the current node changes, even though the off-cut table took
    // the focus.
    EXPECT_EQ(form->SolutionCursor()->GetCurrentCutSchemeIndex(), 1);
    EXPECT_EQ(form->SolutionCursor()->CurrentNode().get(), nullptr);

    // An element of the last board: its scheme and its node become current everywhere.
    QTest::mouseClick(views.StyleButton(svElements), Qt::LeftButton);
    TSolutionItemViewFrame &elements = *views.ElementsSolutionItemViewFrame;
    // With the sort by scheme index from SetUp, each board adds two rows, Door then Shelf. Rows 6
    // and 7 are therefore board 4, and row 7 is "Shelf 4".
    ASSERT_EQ(Names(elements).at(7), QStringLiteral("Shelf 4"));
    ClickRow(elements.View(), 7);
    // Choosing an element sets the cursor's node and also its scheme: index 3, the element's
    // board.
    EXPECT_EQ(form->SolutionCursor()->CurrentNode().get(), elements.Rows()[7].Node.get());
    EXPECT_EQ(form->SolutionCursor()->GetCurrentCutSchemeIndex(), 3);
    EXPECT_EQ(thumbnails->currentRow(), 3);
    EXPECT_EQ(views.SchemesListFrame->View()->currentIndex().row(), 3);
    // The node panel is built from the chosen element's node, and the next check makes sure the
    // comparison is not between two empty lists.
    EXPECT_EQ(form->CutNodeValuesFrame->Rows(), NodePanelRows(elements.Rows()[7].Node.get(), false));
    EXPECT_FALSE(form->CutNodeValuesFrame->Rows().empty());

    // Showing the window again starts with the thumbnails.
    form->ShowMe();
    EXPECT_EQ(views.ViewStyle(), svThumbnails);
}

TEST_F(SchemeDrawFormTest, HeaderClicksSortAndReverseAndTheSortIsKept)
{
    // Each case is a header column, the sort kind that column gives, and the expected ascending
    // order of the six elements.
    struct TCase
    {
        int Column;
        TCutItemSortKind Kind;
        QStringList Ascending; // of the elements of three boards
    };
    // Equal keys keep board order. By width, Door 2 and Shelf 3 are both 700, and Shelf 2 and Door
    // 3 are both 800, so the lower board comes first in each pair. By height, all shelves are 300
    // and all doors 1000.
    const std::vector<TCase> cases{
        {0, ciskName, {"Door 1", "Door 2", "Door 3", "Shelf 1", "Shelf 2", "Shelf 3"}},
        {2, ciskWidth, {"Door 1", "Door 2", "Shelf 3", "Shelf 2", "Door 3", "Shelf 1"}},
        {3, ciskHeight, {"Shelf 1", "Shelf 2", "Shelf 3", "Door 1", "Door 2", "Door 3"}},
        {1, ciskSchemeIndex, {"Door 1", "Shelf 1", "Door 2", "Shelf 2", "Door 3", "Shelf 3"}},
    };
    const auto form = Window(Kitchen(3));
    TSolutionItemViewFrame &elements = *form->SolutionFrame->ElementsSolutionItemViewFrame;
    form->SolutionFrame->SetViewStyle(svElements);
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    // Each case leaves the table sorted in reverse, and the next case first resets to another
    // kind, so the cases do not depend on each other.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Column);
        // From another kind first, so that the first click sorts ascending.
        elements.Sort(c.Kind == ciskName ? ciskArea : ciskName, false);
        ClickHeader(elements.View(), c.Column);
        EXPECT_EQ(elements.SortKind(), c.Kind);
        EXPECT_EQ(Names(elements), c.Ascending);
        // A second click on the same header reverses the sort.
        ClickHeader(elements.View(), c.Column);
        QStringList descending = c.Ascending;
        std::reverse(descending.begin(), descending.end());
        if (c.Kind != ciskSchemeIndex) { // pieces of one board keep their order on it
            EXPECT_EQ(Names(elements), descending);
        }
        // Both the kind and the reverse flag are written to the application settings as soon as
        // the header is clicked.
        EXPECT_TRUE(elements.SortReverse());
        EXPECT_EQ(settings->GetElementsSolutionItemsFrameSortKind(), c.Kind);
        EXPECT_TRUE(settings->GetElementsSolutionItemsFrameSortRevers());
    }

    // The focused row keeps its piece through a sort, and the next window sorts as this one was left.
    ClickRow(elements.View(), 0);
    const QString focused = elements.View()->currentItem()->text(0);
    // After the loop the table sorts by scheme index, reversed, so clicking the name header
    // switches to the name sort. The current item must still show the same piece after the rows
    // move.
    ClickHeader(elements.View(), 0);
    EXPECT_EQ(elements.View()->currentItem()->text(0), focused);
    const auto second = Window(Kitchen(3));
    // The second window reads the name sort left by that last header click.
    EXPECT_EQ(second->SolutionFrame->ElementsSolutionItemViewFrame->SortKind(), ciskName);
    // Sorting the element table leaves the off-cut table's stored sort at the value from SetUp.
    EXPECT_EQ(settings->GetWastesSolutionItemsFrameSortKind(), ciskSchemeIndex);
}

TEST_F(SchemeDrawFormTest, OffCutsGoToProductionByCheckBoxAndMenu)
{
    const auto form = Window(Kitchen(2));
    form->SolutionFrame->SetViewStyle(svWastes);
    TSolutionItemViewFrame &wastes = *form->SolutionFrame->WastesSolutionItemViewFrame;
    // Two boards give one off-cut each, and none of them is marked for production at the start.
    ASSERT_EQ(wastes.Rows().size(), 2u);
    const IPtr<ICutWaste> second = Supports<ICutWaste>(wastes.Rows()[1].Item);
    EXPECT_EQ(wastes.View()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(wastes.View()->columnCount(), 5);

    ClickRow(wastes.View(), 1);
    // Space toggles the check box of the clicked row. That sets the off-cut's production flag and
    // makes its node the cursor's current node.
    QTest::keyClick(wastes.View(), Qt::Key_Space);
    EXPECT_TRUE(second->GetUseInProduction());
    EXPECT_EQ(form->SolutionCursor()->CurrentNode().get(), wastes.Rows()[1].Node.get());

    // The menu has two commands; only the one that changes the current state is enabled.
    QMenu *menu = wastes.PrepareContextMenu(1);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    QAction *toProduction = menu->actions()[0];
    QAction *toWaste = menu->actions()[1];
    EXPECT_EQ(toProduction->text(), QStringLiteral("To production"));
    EXPECT_FALSE(toProduction->isEnabled());
    EXPECT_TRUE(toWaste->isEnabled());
    toWaste->trigger();
    EXPECT_FALSE(second->GetUseInProduction());
    EXPECT_EQ(wastes.View()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // A second call refreshes the enabled state of the commands fetched from the first call. Once
    // the off-cut is back to waste, "To production" is enabled again.
    wastes.PrepareContextMenu(1);
    EXPECT_TRUE(toProduction->isEnabled());
    toProduction->trigger();
    EXPECT_TRUE(second->GetUseInProduction());
    EXPECT_EQ(wastes.View()->topLevelItem(1)->checkState(0), Qt::Checked);
    // Switching the second off-cut leaves the first one's flag untouched.
    EXPECT_FALSE(Supports<ICutWaste>(wastes.Rows()[0].Item)->GetUseInProduction());
}

// Alt+click in the drawing switches the same flag as the check box, and the list shows it at once,
// also when the off-cut was already the current piece.
TEST_F(SchemeDrawFormTest, AltClickInTheDrawingTicksTheOffCutsCheckBox)
{
    const auto form = Window(Kitchen(2));
    form->SolutionFrame->SetViewStyle(svWastes);
    TSolutionItemViewFrame &wastes = *form->SolutionFrame->WastesSolutionItemViewFrame;
    ASSERT_EQ(wastes.Rows().size(), 2u);
    const IPtr<ICutWaste> first = Supports<ICutWaste>(wastes.Rows()[0].Item);
    ClickRow(wastes.View(), 0);
    // Clicking the row first makes the off-cut the current piece, as the comment above the test
    // requires.
    ASSERT_EQ(form->SolutionCursor()->CurrentNode().get(), wastes.Rows()[0].Node.get());
    TSolutionDrawSchemeFrame &drawing = *form->DrawSchemeFrame;
    drawing.repaint();
    // After each repaint the test waits 60 ms longer than the frame's click guard before clicking.
    // The loop repeats this wait, so the second Alt+click also comes after a fresh paint and the
    // full guard time.
    QTest::qWait(TSolutionDrawSchemeFrame::kClickGuardMs + 60);
    // The hover table finds the off-cut's drawn item by its node GUID. Its rect, mapped into
    // widget coordinates, gives the point to click.
    const ICutSchemeDrawHoverTableItemPtr piece =
        drawing.HoverTable()->ItemOfNode(wastes.Rows()[0].Node->GetCutSchemeNode_GUID());
    ASSERT_TRUE(piece);
    const QPoint centre = drawing.WidgetRectOf(piece->GetRect()).center();

    // The first Alt+click turns the flag on and the second turns it off. After each one the list's
    // check box must already match.
    for (const bool expected : {true, false}) {
        // The pointer is moved onto the piece before clicking.
        QTest::mouseMove(&drawing, centre);
        QTest::mouseClick(&drawing, Qt::LeftButton, Qt::AltModifier, centre);
        ASSERT_EQ(first->GetUseInProduction(), expected);
        EXPECT_EQ(wastes.View()->topLevelItem(0)->checkState(0), expected ? Qt::Checked : Qt::Unchecked);
        drawing.repaint();
        QTest::qWait(TSolutionDrawSchemeFrame::kClickGuardMs + 60);
    }
}

TEST_F(SchemeDrawFormTest, AnArchivedSolutionOffersNoProductionSwitch)
{
    // true opens the window look-only, as for an archived solution.
    const auto form = Window(Kitchen(2), true);
    form->SolutionFrame->SetViewStyle(svWastes);
    TSolutionItemViewFrame &wastes = *form->SolutionFrame->WastesSolutionItemViewFrame;
    const IPtr<ICutWaste> first = Supports<ICutWaste>(wastes.Rows()[0].Item);
    // A look-only row has no check state at all, so no check box is drawn.
    EXPECT_EQ(wastes.View()->topLevelItem(0)->data(0, Qt::CheckStateRole), QVariant());
    ClickRow(wastes.View(), 0);
    // Space on the row changes nothing here, and the context menu is not built at all.
    QTest::keyClick(wastes.View(), Qt::Key_Space);
    EXPECT_EQ(wastes.PrepareContextMenu(0), nullptr);
    // Even a direct call through the frame leaves the off-cut's flag false.
    wastes.SetUseInProduction(0, true);
    EXPECT_FALSE(first->GetUseInProduction());
    // Only looked at: the node panel says whether the off-cut goes to production.
    EXPECT_EQ(form->CutNodeValuesFrame->Rows(), NodePanelRows(wastes.Rows()[0].Node.get(), true));
}

TEST_F(SchemeDrawFormTest, SwitchMarksFollowTheSettingsBothWays)
{
    using S = IDrawingSchemeSettings;
    // Each case pairs a menu action, held as a member pointer into the form, with the getter and
    // setter of the drawing setting behind it.
    struct TCase
    {
        QAction *TSchemeDrawForm::*Action;
        bool (S::*Get)() const;
        void (S::*Set)(bool);
    };
    const std::vector<TCase> cases{
        {&TSchemeDrawForm::ShowCut, &S::GetShowCut, &S::SetShowCut},
        {&TSchemeDrawForm::ShowElements, &S::GetShowElements, &S::SetShowElements},
        {&TSchemeDrawForm::ShowWaste, &S::GetShowWaste, &S::SetShowWaste},
        {&TSchemeDrawForm::ShowNames, &S::GetShowNames, &S::SetShowNames},
        {&TSchemeDrawForm::ShowDimension, &S::GetShowDimension, &S::SetShowDimension},
        {&TSchemeDrawForm::ShowColors, &S::GetShowColors, &S::SetShowColors},
        {&TSchemeDrawForm::ShowVeneer, &S::GetShowVeneer, &S::SetShowVeneer},
        {&TSchemeDrawForm::ScaleDrawing, &S::GetScaleDrawing, &S::SetScaleDrawing},
        {&TSchemeDrawForm::ShowElementIndex, &S::GetShowElementIndex, &S::SetShowElementIndex},
        {&TSchemeDrawForm::ShowBaseDescriptAction, &S::GetShowBaseDescript, &S::SetShowBaseDescript},
        {&TSchemeDrawForm::DescriptionShow, &S::GetShowDescript, &S::SetShowDescript},
        {&TSchemeDrawForm::ShowSchemeQuantityAction, &S::GetShowSchemeQty, &S::SetShowSchemeQty},
    };
    const auto form = Window(Kitchen(1));
    const IDrawingSchemeSettingsPtr settings = GetGlobalSettings()->GetDrawingSettings();
    // Each case ends with its setting back at the value it started with, so later cases and tests
    // see the original settings.
    for (const TCase &c : cases) {
        // Reads the action through the member pointer of this case.
        QAction *action = (*form).*c.Action;
        SCOPED_TRACE(action->text().toStdString());
        const bool before = ((*settings).*c.Get)();
        EXPECT_EQ(action->isChecked(), before);
        // Changed elsewhere (the options dialog): the mark follows.
        ((*settings).*c.Set)(!before);
        EXPECT_EQ(action->isChecked(), !before);
        // The command flips the setting back.
        action->trigger();
        EXPECT_EQ(((*settings).*c.Get)(), before);
        EXPECT_EQ(action->isChecked(), before);
    }

    // The trim commands act as one group: setting tkRight checks TrimRight and unchecks TrimNone,
    // and TrimLeft then takes the check from TrimRight.
    settings->SetTrimNameKind(tkRight);
    EXPECT_TRUE(form->TrimRight->isChecked());
    EXPECT_FALSE(form->TrimNone->isChecked());
    form->TrimLeft->trigger();
    EXPECT_EQ(settings->GetTrimNameKind(), tkLeft);
    EXPECT_TRUE(form->TrimLeft->isChecked());
    EXPECT_FALSE(form->TrimRight->isChecked());

    // DecreseFont is flipped first, so the check after the trigger shows that choosing the maximum
    // description format changes only DescriptFormat and keeps the other field.
    TDescriptSettings descript = settings->GetDescriptSettings();
    descript.DecreseFont = !descript.DecreseFont;
    settings->SetDescriptSettings(descript);
    form->DescriptionCaseMax->trigger();
    EXPECT_EQ(settings->GetDescriptSettings().DescriptFormat, dfcMaximum);
    EXPECT_EQ(settings->GetDescriptSettings().DecreseFont, descript.DecreseFont);
    EXPECT_TRUE(form->DescriptionCaseMax->isChecked());
    EXPECT_FALSE(form->DescriptionCaseMin->isChecked());

    // The unit also changes what the tables and panels show.
    const IApplicationSettingsPtr app = GetGlobalSettings()->GetApplicationSettings();
    // Column 3 of the report list is read in millimetres and kept, to compare after the unit
    // changes back and forth.
    app->SetDimensionUnit(duMm);
    QTreeWidget *schemes = form->SolutionFrame->SchemesListFrame->View();
    const QString inMm = schemes->topLevelItem(0)->text(3);
    app->SetDimensionUnit(duCm);
    EXPECT_TRUE(form->CMUnitAction->isChecked());
    EXPECT_FALSE(form->MMUnitAction->isChecked());
    EXPECT_NE(schemes->topLevelItem(0)->text(3), inMm);
    // The solution panel is rebuilt in the new unit, so its rows match a fresh build.
    EXPECT_EQ(form->SolutionValuesFrame->Rows(), SolutionPanelRows(form->GetSolution().get()));
    form->MMUnitAction->trigger();
    EXPECT_EQ(app->GetDimensionUnit(), duMm);
    EXPECT_TRUE(form->MMUnitAction->isChecked());
    EXPECT_EQ(schemes->topLevelItem(0)->text(3), inMm);

    // The thumbnails follow their own settings.
    TSolutionListFrame &thumbnails = *form->SolutionFrame->MiniatureSchemesFrame;
    // Drawing thumbnail 0 makes sure at least one rendered image is held.
    thumbnails.Thumbnail(0);
    ASSERT_GT(thumbnails.RenderedCount(), 0);
    const IDrawingSchemeSettingsPtr list = GetGlobalSettings()->GetListViewDrawingSettings();
    // Changing a list-view drawing setting drops every rendered thumbnail; the next line puts the
    // setting back.
    list->SetShowNames(!list->GetShowNames());
    EXPECT_EQ(thumbnails.RenderedCount(), 0);
    list->SetShowNames(!list->GetShowNames());
}

TEST_F(SchemeDrawFormTest, ClosingAsksOnlyAfterACandidateWasPrintedOrPreviewed)
{
    // Each case is a name for the trace, whether the window is look-only, the action triggered
    // before closing (null means none), and how many close questions are expected.
    struct TCase
    {
        const char *Name;
        bool PreviewOnly;
        QAction *TSchemeDrawForm::*Before; // null: nothing done before closing
        int Questions;
    };
    const std::vector<TCase> cases{
        {"nothing printed", false, nullptr, 0},
        {"previewed", false, &TSchemeDrawForm::PrintPreviewAction, 1},
        {"printed", false, &TSchemeDrawForm::PrintCutSolution, 1},
        {"archived, previewed", true, &TSchemeDrawForm::PrintPreviewAction, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        fQuestions = 0;
        // fQuestions is reset before each window, but fPreviews and fPrints keep adding up over
        // all four cases.
        const auto form = Window(Kitchen(2), c.PreviewOnly);
        if (c.Before) {
            ((*form).*c.Before)->trigger();
            // The whole solution of this window, proposed under the order's name.
            EXPECT_EQ(fRequest.Cursor, form->SolutionCursor());
            EXPECT_EQ(fRequest.SourceKind, TPrintSourceKind::Solution);
            EXPECT_EQ(fRequest.ExportName, form->GetSolution()->GetCutTask()->GetName());
            EXPECT_FALSE(fRequest.SelectedSchemes.has_value());
        }
        // Escape in the thumbnail view closes the window. The question is asked only when a
        // printable window has been printed or previewed.
        QTest::keyClick(form->SolutionFrame->MiniatureSchemesFrame->View(), Qt::Key_Escape);
        EXPECT_EQ(fQuestions, c.Questions);
        EXPECT_FALSE(form->isVisible());
    }
    // Two previews, one of them in the archived case, and one print. So the archived preview still
    // reached the Preview hook, yet asked nothing on close.
    EXPECT_EQ(fPreviews, 2);
    EXPECT_EQ(fPrints, 1);
}

TEST_F(SchemeDrawFormTest, StayKeepsTheWindowOpenAndTheTitleBarCloseAsksToo)
{
    const auto form = Window(Kitchen(2));
    // The preview makes closing ask the question.
    form->PrintPreviewAction->trigger();
    fAnswer = TCloseChoice::Stay;
    // close() stands for the title bar button, and with the answer Stay the window stays visible.
    form->close();
    EXPECT_EQ(fQuestions, 1);
    EXPECT_TRUE(form->isVisible());
    fAnswer = TCloseChoice::Close;
    // The preview still counts, so the Close command asks again, and the answer Close hides the
    // window.
    form->CloseForm->trigger();
    EXPECT_EQ(fQuestions, 2);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SchemeDrawFormTest, ShowSchemeWindowRunsModallyUntilBack)
{
    const ICutSolutionPtr solution = Kitchen(3);
    bool sawWindow = false;
    // ShowSchemeWindow does not return until its window is gone. A zero-time timer fires inside
    // that wait, checks that the visible form is look-only and has a solution, and closes it.
    QTimer::singleShot(0, [&sawWindow] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TSchemeDrawForm *>(widget);
            if (!form || !form->isVisible())
                continue;
            sawWindow = form->PreviewOnly() && form->GetSolution();
            form->CloseForm->trigger();
        }
    });
    // When this returns, the solution's GetItsCutting is false and no TSchemeDrawForm is left
    // among the top-level widgets.
    ShowSchemeWindow(solution, true, nullptr);
    EXPECT_TRUE(sawWindow);
    EXPECT_FALSE(solution->GetItsCutting());
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TSchemeDrawForm *>(widget), nullptr);
}

// The archive list is a modal dialog over the master window: a solution opened from it must come up
// as a window of its own above the dialog, not inside the master window that the dialog blocks.
TEST_F(SchemeDrawFormTest, OverAModalDialogTheWindowStandsOnItsOwn)
{
    const ICutSolutionPtr solution = Kitchen(2);
    TMasterForm master;
    master.resize(1000, 700);
    master.show();
    QDialog archive(&master);
    archive.resize(300, 400);
    bool ownWindow = false;
    bool inMaster = true;
    QSize size;
    // The outer timer runs inside archive.exec() and opens the scheme window over the dialog. The
    // inner timer runs inside the wait of ShowSchemeWindow, checks the form and closes it. Only
    // after that does accept() end the dialog's loop.
    QTimer::singleShot(0, &archive, [&] {
        QTimer::singleShot(0, &archive, [&] {
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *form = qobject_cast<TSchemeDrawForm *>(widget);
                if (!form || !form->isVisible())
                    continue;
                ownWindow = form->isWindow();
                // The form counts as being inside the master window if the master is its ancestor
                // or the master's Current() is the form.
                inMaster = master.isAncestorOf(form) || master.Current() == form;
                size = form->size();
                form->CloseForm->trigger();
            }
        });
        ShowSchemeWindow(solution, true, &archive);
        archive.accept();
    });
    archive.exec();
    EXPECT_TRUE(ownWindow);
    EXPECT_FALSE(inMaster);
    // As large as the master window, not as the small dialog it was opened from.
    EXPECT_EQ(size, master.size());
    // Nothing is left shown in the master window after the scheme window closes.
    EXPECT_EQ(master.Current(), nullptr);
}

TEST_F(SchemeDrawFormTest, AFinerTaskPrecisionIsWarnedAbout)
{
    // The configuration allows 1 decimal place. A task set to 1 passes quietly, and a task set to
    // 2 is finer than the configuration, so it is warned about.
    GetGlobalSettings()->GetEngineSettings()->SetDecimalPlacesPrecisonMachine(1);
    for (const int taskPrecision : {1, 2}) {
        SCOPED_TRACE(taskPrecision);
        fBoxes.clear();
        const ICutSolutionPtr solution = Kitchen(1);
        solution->GetCutTask()->SetMachinePrecisionFromMM(taskPrecision);
        const auto form = Window(solution);
        EXPECT_TRUE(fBoxes.empty()); // not before the timer
        // The warning comes from a timer, so nothing shows right after the window opens. The 700
        // ms wait lets that timer run.
        QTest::qWait(700);
        if (taskPrecision == 1) {
            EXPECT_TRUE(fBoxes.empty());
            continue;
        }
        ASSERT_EQ(fBoxes.size(), 1u);
        EXPECT_EQ(fBoxes[0].Caption, QStringLiteral("To deep precision warning"));
        EXPECT_EQ(fBoxes[0].Text, QStringLiteral("This solution has been prepared for the construction of more "
                                                 "precise cutting than set in the current configuration. \r\n"
                                                 "Some of the cuts may be impossible to achieve because of the very "
                                                 "accurate dimensions."));
        // After the warning the window still holds the same solution.
        EXPECT_EQ(form->GetSolution(), solution);
    }
}

TEST_F(SchemeDrawFormTest, PanelStatesAndLeftWidthAreKept)
{
    const IApplicationSettingsPtr app = GetGlobalSettings()->GetApplicationSettings();
    // In order: node panel open, scheme panel collapsed, solution panel open. The left panel is
    // 380 wide.
    app->SetValuesPanelCollapsed({false, true, false});
    app->SetLeftPanelWidthOnSolutionForm(380);
    {
        const auto form = Window(Kitchen(2));
        EXPECT_FALSE(form->CutNodeValuesPanel->IsCollapsed());
        EXPECT_TRUE(form->SchemeValuesPanel->IsCollapsed());
        EXPECT_FALSE(form->SchemeValuesFrame->isVisible());
        EXPECT_EQ(form->SolutionPanel->width(), 380);
        QTest::mouseClick(form->SolutionValuesPanel->CaptionButton(), Qt::LeftButton);
        EXPECT_TRUE(form->SolutionValuesPanel->IsCollapsed());
        // The left pane gets 420, and that value is read back as the stored width.
        form->Splitter->setSizes({420, 600});
    }
    const TValuesPanelCollapsed stored = app->GetValuesPanelCollapsed();
    EXPECT_FALSE(stored.CutNodeValuesPanelCollapsed);
    EXPECT_TRUE(stored.SchemeValuesPanelCollapsed);
    EXPECT_TRUE(stored.SolutionValuesPanelCollapsed);
    EXPECT_EQ(app->GetLeftPanelWidthOnSolutionForm(), 420);
}

// Before the user has set a width, the navigator's lists show a board's whole name.
TEST_F(SchemeDrawFormTest, TheFirstNavigatorWidthShowsWholeBoardNames)
{
    // -1 stands for a width the user never set.
    GetGlobalSettings()->GetApplicationSettings()->SetLeftPanelWidthOnSolutionForm(-1);
    IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
    IPtr<TCutScheme> scheme = MakeScheme(2800 * kMm, 2070 * kMm, 1, true, "Oak veneered MDF 19 mm");
    scheme->SetRootNode(Leaf(scheme.get(), Element("Door", 700 * kMm, 500 * kMm)));
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    solution->SetMaxMaterial({2800 * kMm, 2070 * kMm});
    const auto form = Window(ICutSolutionPtr(solution.get()));
    QTest::mouseClick(form->SolutionFrame->StyleButton(svReport), Qt::LeftButton);
    QTreeWidget *list = form->SolutionFrame->SchemesListFrame->View();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const QString name = list->topLevelItem(0)->text(0);
    ASSERT_TRUE(name.endsWith(QStringLiteral("Oak veneered MDF 19 mm")));
    // The first column must fit the full board name measured in the list's own font, with 8 pixels
    // to spare.
    EXPECT_GE(list->header()->sectionSize(0), list->fontMetrics().horizontalAdvance(name) + 8);
    // Widening the navigator still leaves the drawing the larger part of the window.
    EXPECT_GT(form->DrawSchemeFrame->width(), form->SolutionPanel->width());
    GrabIfAsked(*form, QStringLiteral("SchemeDrawForm-first-width"));
}

TEST_F(SchemeDrawFormTest, OnlyVisibleThumbnailsAreDrawn)
{
    const auto form = Window(Kitchen(100));
    TSolutionListFrame &thumbnails = *form->SolutionFrame->MiniatureSchemesFrame;
    QTest::qWait(50);
    // Of 100 boards only those in view are drawn, fewer than 20 with this window size.
    EXPECT_GT(thumbnails.RenderedCount(), 0);
    EXPECT_LT(thumbnails.RenderedCount(), 20);
    // A thumbnail is kept: showing it again draws nothing new.
    const int drawn = thumbnails.RenderedCount();
    // A repaint reuses the images already drawn, so the count does not change.
    thumbnails.View()->viewport()->repaint();
    EXPECT_EQ(thumbnails.RenderedCount(), drawn);
    // Moving to the end draws the entries that come into view.
    thumbnails.View()->setCurrentRow(99);
    QTest::qWait(50);
    EXPECT_EQ(form->SolutionCursor()->GetCurrentCutSchemeIndex(), 99);
    EXPECT_GT(thumbnails.RenderedCount(), drawn);
    const QImage shown = thumbnails.View()->viewport()->grab().toImage();
    // The grab must contain drawn pixels, so the new thumbnails are painted and not left blank.
    EXPECT_GT(InkPixels(shown), 0);
}

// The cut sequence of the current scheme: the board's cuts at the top level, the cuts of a freed strip
// under the cut that freed it; a row chosen becomes the current node, and a node chosen elsewhere
// selects its row.
TEST_F(SchemeDrawFormTest, TheTreeShowsTheCutSequenceOfTheCurrentScheme)
{
    const auto form = Window(Kitchen(3));
    TSolutionViewFrame &views = *form->SolutionFrame;
    QTest::mouseClick(views.StyleButton(svTree), Qt::LeftButton);
    ASSERT_EQ(views.CurrentView(), views.TreeViewFrame);
    TSolutionTreeViewFrame &tree = *views.TreeViewFrame;
    // Board 2 (index 1) is used, so its off-cut of 1386 differs from the 1396 the tree shows.
    form->SolutionCursor()->SetCurrentCutSchemeIndex(1);
    QTreeWidget *view = tree.View();
    ASSERT_EQ(view->topLevelItemCount(), 1);
    QTreeWidgetItem *first = view->topLevelItem(0);
    // Rows are numbered in cut order: the first cut "1" is the top-level vertical cut at 1400
    // across the whole height of 2070.
    EXPECT_EQ(first->text(0), QStringLiteral("1"));
    EXPECT_EQ(first->text(1), QStringLiteral("Vertical"));
    EXPECT_EQ(first->text(2), QStringLiteral("1400"));
    EXPECT_EQ(first->text(3), QStringLiteral("2070"));
    EXPECT_EQ(first->text(4), QStringLiteral("Strip 1400 x 2070"));
    // Sizes as the saw leaves the pieces: what the kerf leaves of the board.
    EXPECT_EQ(first->text(5), QStringLiteral("Waste 1396 x 2070"));
    ASSERT_EQ(first->childCount(), 1);
    QTreeWidgetItem *second = first->child(0);
    EXPECT_EQ(second->text(0), QStringLiteral("2"));
    EXPECT_EQ(second->text(1), QStringLiteral("Horizontal"));
    EXPECT_EQ(second->text(4), QStringLiteral("Part Door 2 1400 x 1000"));
    // The shelf part is what the saw leaves below the door: 2070 − 1000 − 4 = 1066 high.
    EXPECT_EQ(second->text(5), QStringLiteral("Part Shelf 2 1400 x 1066"));

    // The child row is scrolled into view before it is clicked, so its rect is on screen.
    view->scrollToItem(second);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(second).center());
    const ICutSchemeNodePtr node = form->SolutionCursor()->CurrentNode();
    ASSERT_NE(node.get(), nullptr);
    // The clicked row's node is the second entry of the tree's cut list, and the scheme does not
    // change.
    EXPECT_TRUE(node->CompareMeGUIDTo(tree.Cuts().at(1).Node));
    EXPECT_EQ(form->SolutionCursor()->GetCurrentCutSchemeIndex(), 1);

    // Another scheme lists its own cuts; choosing its first cut elsewhere selects the row.
    form->SolutionCursor()->SetCurrentCutSchemeIndex(2);
    // Changing the current scheme rebuilds the tree for board 3, and no row is selected.
    EXPECT_EQ(view->topLevelItem(0)->child(0)->text(4), QStringLiteral("Part Door 3 1400 x 1000"));
    EXPECT_EQ(view->currentItem(), nullptr);
    // Making that scheme's root the current node selects the row of its first cut.
    form->SolutionCursor()->SetCurrentNode(AsScheme(form->GetSolution()->GetScheme(2).get())->Root());
    EXPECT_EQ(view->currentItem(), tree.ItemOfCut(0));
    GrabIfAsked(*form, QStringLiteral("scheme-cut-sequence"));
}

TEST_F(SchemeDrawFormTest, LookOfTheViewsAndMenus)
{
    const auto form = Window(Kitchen(12));
    // The short wait lets the thumbnails be drawn before the first grab.
    QTest::qWait(50);
    GrabIfAsked(*form, QStringLiteral("scheme-thumbnails"));
    const std::vector<std::pair<TSolutionViewStyle, QString>> views{
        {svReport, QStringLiteral("scheme-list")},
        {svElements, QStringLiteral("scheme-elements")},
        {svWastes, QStringLiteral("scheme-wastes")},
    };
    for (const auto &[style, name] : views) {
        form->SolutionFrame->SetViewStyle(style);
        QTest::qWait(20);
        GrabIfAsked(*form, name);
        // In every view style the drawing frame still shows the current scheme with drawn pixels.
        EXPECT_GT(InkPixels(form->DrawSchemeFrame->grab().toImage()), 0);
    }
    int index = 0;
    // Each menu bar entry must have a menu. Each one is popped up and grabbed, and so is each
    // submenu under it, and each is hidden again before the next.
    for (QAction *entry : form->MainMenu->actions()) {
        QMenu *menu = entry->menu();
        ASSERT_NE(menu, nullptr);
        menu->popup(form->mapToGlobal(QPoint(20, 40)));
        QTest::qWait(20);
        GrabIfAsked(*menu, QStringLiteral("scheme-menu-%1").arg(++index));
        for (QAction *sub : menu->actions())
            if (sub->menu()) {
                sub->menu()->popup(form->mapToGlobal(QPoint(240, 40)));
                QTest::qWait(20);
                GrabIfAsked(*sub->menu(), QStringLiteral("scheme-menu-%1-%2").arg(index).arg(sub->text()));
                sub->menu()->hide();
            }
        menu->hide();
    }
    // The menu bar holds exactly three menus.
    EXPECT_EQ(index, 3);
}

} // namespace
} // namespace kestrix::test
