// The print settings dialog: its groups' enable rules, the table switch that checks its entries, the
// selection field refused with "Incorrect data", and what OK, Cancel, Print and Preview do.

#include "WindowTestSupport.h"

#include "settings/uGlobalSettings.h"
#include "ui/uPrintDialogForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace kestrix;
using namespace kestrix::test;

namespace {

class PrintDialog : public WindowFixture
{
protected:
    // The dialog for a solution of three schemes, with Print and Preview recorded instead of done.
    std::unique_ptr<TPrintDialogForm> Open(const ISolutionCursorPtr &aCursor)
    {
        // aCursor may be null, and the selection test opens a dialog without a solution.
        auto dialog = std::make_unique<TPrintDialogForm>(aCursor);
        // Print is replaced by a recorder that reports success, so a click on Print reaches no
        // printer and returns true.
        dialog->Print = [this](const TPrintRequest &aRequest) {
            fPrinted.push_back(aRequest);
            return true;
        };
        // Preview is recorded in the same way and shows nothing.
        dialog->Preview = [this](QWidget *, const TPrintRequest &aRequest) { fPreviewed.push_back(aRequest); };
        // The dialog is shown so that isVisible and the simulated clicks act as they would for a
        // user.
        dialog->show();
        return dialog;
    }

    std::vector<TPrintRequest> fPrinted;
    std::vector<TPrintRequest> fPreviewed;
};

} // namespace

TEST_F(PrintDialog, ControlsOfAGroupFollowItsSwitch)
{
    const auto dialog = Open(Solution(3));
    TPrintSettingsFrame &f = *dialog->Frame();
    EXPECT_EQ(dialog->windowTitle(), u"Print Settings"_qs);
    GrabIfAsked(*dialog, u"print-settings"_qs);

    // By default the dialog prints schemes, all of them.
    ASSERT_TRUE(f.PrintScheme->isChecked());
    ASSERT_TRUE(f.AllSchemes->isChecked());
    EXPECT_TRUE(f.Sheets->isEnabled());
    EXPECT_FALSE(f.SelectionField->isEnabled());
    // In selected-schemes mode the Sheets control is disabled and the selection field is enabled;
    // in all-schemes mode it is the other way round.
    f.SelectedSchemes->setChecked(true);
    EXPECT_FALSE(f.Sheets->isEnabled());
    EXPECT_TRUE(f.SelectionField->isEnabled());
    // Switching the scheme group off disables every one of its controls, including that kind's
    // printer and copies.
    f.PrintScheme->setChecked(false);
    for (QWidget *w : std::initializer_list<QWidget *>{f.AllSchemes, f.SelectionField, f.SchemesOnSheet, f.InBlack,
                                                       f.Printers[kmpScheme], f.Copies[kmpScheme]})
        EXPECT_FALSE(w->isEnabled());

    // In these settings the table group starts switched off, so its entries, its printer and its
    // setup button are all disabled.
    EXPECT_FALSE(f.PrintTable->isChecked());
    EXPECT_FALSE(f.Tables[0]->isEnabled());
    EXPECT_FALSE(f.Printers[kmpTable]->isEnabled());
    EXPECT_FALSE(f.SetupButtons[kmpTable]->isEnabled());
    f.PrintEtickets->setChecked(true);
    EXPECT_TRUE(f.EticketsOnSheets->isEnabled());
    // The printer combo of a switched-on group is enabled whatever printers exist, because the PDF
    // entry is always among its choices.
    EXPECT_TRUE(f.Printers[kmpEtickiets]->isEnabled()) << "the PDF printer is always there to choose";
}

TEST_F(PrintDialog, TheSelectionFieldNeedsASolutionWithACurrentScheme)
{
    // With no solution, choosing selected schemes does not enable the field. The same holds for
    // the solution built as Solution(3, 0, 9).
    const auto without = Open(nullptr);
    without->Frame()->SelectedSchemes->setChecked(true);
    EXPECT_FALSE(without->Frame()->SelectionField->isEnabled());
    const auto beyond = Open(Solution(3, 0, 9));
    beyond->Frame()->SelectedSchemes->setChecked(true);
    EXPECT_FALSE(beyond->Frame()->SelectionField->isEnabled());
}

TEST_F(PrintDialog, SwitchingTheTablesOnWithNoneCheckedChecksAllSeven)
{
    TPrintSettings settings;
    // Table entries are switched off in the settings so the dialog opens with every one of them
    // unchecked.
    settings.PrintSolutionValues = settings.PrintElementsOnScheme = settings.PrintWaste = false;
    settings.PrintSchemeValues = false;
    SetSettings(settings);
    const auto dialog = Open(Solution(1));
    TPrintSettingsFrame &f = *dialog->Frame();
    for (QCheckBox *box : f.Tables)
        ASSERT_FALSE(box->isChecked());
    // click() switches the group on as a user would. With no entry checked, every entry becomes
    // checked.
    f.PrintTable->click();
    for (QCheckBox *box : f.Tables)
        EXPECT_TRUE(box->isChecked());

    f.PrintTable->setChecked(false);
    for (QCheckBox *box : f.Tables)
        box->setChecked(false);
    f.Tables[2]->setChecked(true);
    f.PrintTable->setChecked(true);
    EXPECT_FALSE(f.Tables[0]->isChecked()) << "one entry checked: the others stay as they are";
}

TEST_F(PrintDialog, AWrongSelectionIsRefusedAtTheFieldAndNothingPrints)
{
    const auto dialog = Open(Solution(3));
    TPrintSettingsFrame &f = *dialog->Frame();
    f.SelectedSchemes->setChecked(true);
    // "5-" and "1.3" break the format and get the format message. "0" and "2;4" name schemes
    // outside 1..3 and get the range message.
    struct
    {
        const char *Typed;
        QString Refusal;
    } const cases[] = {
        {"5-", u"Incorrect format of data - index's of selected scheme must be insert in following format: "
               "\"1;19;2-10;8..13\"."_qs},
        {"1.3", u"Incorrect format of data - index's of selected scheme must be insert in following format: "
                "\"1;19;2-10;8..13\"."_qs},
        {"0", u"Incorrect range of scheme index. Index must be between 1 and 3."_qs},
        {"2;4", u"Incorrect range of scheme index. Index must be between 1 and 3."_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        fHints.clear();
        f.SelectionField->setText(QString::fromUtf8(c.Typed));
        // The selection is checked only when Print is clicked, and the hint points back at the
        // field.
        QTest::mouseClick(dialog->PrintButton, Qt::LeftButton);
        ASSERT_EQ(fHints.size(), 1u);
        EXPECT_EQ(fHints[0].Field, f.SelectionField);
        EXPECT_EQ(fHints[0].Caption, u"Incorrect data"_qs);
        EXPECT_EQ(fHints[0].Text, c.Refusal);
        // The whole text of the field is selected after a refusal, ready to be retyped.
        EXPECT_EQ(f.SelectionField->selectedText(), f.SelectionField->text());
        // A refused selection leaves the dialog open and calls Print zero times.
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_TRUE(fPrinted.empty());
    EXPECT_FALSE(dialog->WasPrint());
}

TEST_F(PrintDialog, PrintAndPreviewTakeTheValuesAndTheSelection)
{
    const auto dialog = Open(Solution(3));
    TPrintSettingsFrame &f = *dialog->Frame();
    f.SelectedSchemes->setChecked(true);
    // Indexes are typed from one and in any order: "3;1" becomes {0, 2}, counted from zero and in
    // ascending order.
    f.SelectionField->setText(u"3;1"_qs);
    f.SchemesOnSheet->setValue(4);
    QTest::mouseClick(dialog->PrintButton, Qt::LeftButton);
    ASSERT_EQ(fPrinted.size(), 1u);
    EXPECT_EQ(fPrinted[0].SelectedSchemes, (std::vector<int>{0, 2}));
    EXPECT_TRUE(dialog->WasPrint());
    // Print also stores the dialog's values in the settings.
    EXPECT_EQ(Settings().SchemeOnSheet, 4);
    EXPECT_FALSE(Settings().PrintAllScheme);

    const auto again = Open(Solution(3));
    QTest::mouseClick(again->PreviewButton, Qt::LeftButton);
    ASSERT_EQ(fPreviewed.size(), 1u);
    // A dialog left on its default scheme choice sends no selection list to Preview.
    EXPECT_FALSE(fPreviewed[0].SelectedSchemes) << "the current scheme: no selection";
}

TEST_F(PrintDialog, AnEmptySelectionPrintsNothingAndSaysSo)
{
    const auto dialog = Open(Solution(3));
    // The real PrintJob is used here, so an empty selection reaches the code that refuses to
    // print.
    dialog->Print = [](const TPrintRequest &aRequest) { return PrintJob(aRequest); };
    dialog->Frame()->SelectedSchemes->setChecked(true);
    QTest::mouseClick(dialog->PrintButton, Qt::LeftButton);
    EXPECT_TRUE(fSystem->Printed.empty());
    ASSERT_EQ(fMessages.size(), 1u);
    EXPECT_EQ(fMessages[0].Text, u"Its nothing to print! Please check the print settings."_qs);
}

TEST_F(PrintDialog, OkKeepsTheValuesAndCancelLeavesThem)
{
    const auto dialog = Open(Solution(2));
    TPrintSettingsFrame &f = *dialog->Frame();
    f.PrintFrame->setChecked(true);
    f.LineWidth->setCurrentIndex(5);
    f.Orientations[kmpTable]->setCurrentIndex(1);
    f.Copies[kmpTable]->setValue(3);
    f.RotatePapier->setChecked(true);
    // Cancel leaves the stored settings as they were.
    QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(Settings().PrintFrame);

    const auto ok = Open(Solution(2));
    TPrintSettingsFrame &g = *ok->Frame();
    g.PrintFrame->setChecked(true);
    g.LineWidth->setCurrentIndex(5);
    g.Orientations[kmpTable]->setCurrentIndex(1);
    g.Copies[kmpTable]->setValue(3);
    g.RotatePapier->setChecked(true);
    // OK writes the values to the print settings, to the global drawing and etickets settings, and
    // to the printer list's copy counts.
    QTest::mouseClick(ok->OkButton, Qt::LeftButton);
    const TPrintSettings now = Settings();
    EXPECT_TRUE(now.PrintFrame);
    // Line width index 5 is stored in two places, as PrintLineIndex and as the drawing settings'
    // line width index.
    EXPECT_EQ(now.PrintLineIndex, 5);
    EXPECT_EQ(GetGlobalSettings()->GetSolutionPrintSettings()->GetPrintDrawingSettings()->GetLineWidthIndex(), 5);
    // Orientation index 1 corresponds to poLandscape.
    EXPECT_EQ(now.TablePrintOrientation, poLandscape);
    EXPECT_EQ(now.TableCountOfCopies, 3);
    EXPECT_EQ(TListOfMyPrinters::Instance().GetCopies(kmpTable), 3);
    // RotatePapier is stored as the etickets setting ReplacePapierDimensions.
    EXPECT_TRUE(GetGlobalSettings()->GetSolutionPrintSettings()->GetEticketsSettings().ReplacePapierDimensions);
    EXPECT_FALSE(ok->WasPrint());
}

TEST_F(PrintDialog, ChoosingAPrinterChangesThatKindsPrinter)
{
    const auto dialog = Open(Solution(1));
    TPrintSettingsFrame &f = *dialog->Frame();
    f.PrintTable->setChecked(true);
    QComboBox *printers = f.Printers[kmpTable];
    // The table printer combo has three entries, and index 2 is the PDF printer.
    EXPECT_EQ(printers->count(), 3);
    printers->setCurrentIndex(2);
    // Qt's setCurrentIndex does not emit activated, which signals only a user's choice. It is
    // emitted by hand so the dialog reacts to it.
    Q_EMIT printers->activated(2);
    EXPECT_TRUE(TListOfMyPrinters::Instance().IsPdfPrinter(kmpTable));
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    // The change reaches the stored settings under the PDF printer's name once OK is clicked.
    EXPECT_EQ(Settings().TablePrintersName, u"PDF file"_qs);
}

TEST_F(PrintDialog, TheLabelsSettingsButtonOpensTheLabelSettingsDialog)
{
    int opened = 0;
    // The hook is replaced so the labels dialog is only counted, and the old hook is put back at
    // the end.
    const auto old = TPrintSettingsFrame::SetLabelSettingsHook([&](QWidget *) { ++opened; });
    const auto dialog = Open(Solution(1));
    dialog->Frame()->PrintEtickets->setChecked(true);
    QPushButton *labels = dialog->Frame()->SetupButtons[kmpEtickiets];
    EXPECT_EQ(labels->text(), u"Settings"_qs);
    QTest::mouseClick(labels, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    TPrintSettingsFrame::SetLabelSettingsHook(old);
}
