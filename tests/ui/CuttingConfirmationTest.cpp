// Closing a previewed solution that was printed or exported: the question, Cancel and No that change
// nothing, Yes that archives the solution and updates the stock with the window disabled and the busy
// cursor, a failed archive write that keeps the window open and the solution unmarked; and the
// please-wait window shown while the archive is written.

#include "../storage/ArchiveTestFixture.h"

#include "base/uResourceStrings.h"
#include "storage/uSheetFiles.h"
#include "storage/uSolutionFile.h"
#include "ui/uCuttingConfirmation.h"
#include "ui/uPleaseWaitForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// Saves aWidget as aName.png into $KESTRIX_GRAB_DIR when that is set.
void GrabIfAsked(QWidget &aWidget, const QString &aName)
{
    const QString folder = qEnvironmentVariable("KESTRIX_GRAB_DIR");
    // An unset variable, or a folder that mkpath cannot make, skips the grab without a word, so
    // the tests behave the same whether or not pictures are wanted.
    if (!folder.isEmpty() && QDir().mkpath(folder))
        aWidget.grab().save(QDir(folder).filePath(aName + QStringLiteral(".png")));
}

// Fixture that keeps every message box off the screen: each message is recorded in fAsked in
// order, the Yes/No/Cancel question gets fAnswer, and any other message gets what SafeAnswer gives
// for its buttons. The previous handler is kept and restored in TearDown.
class CuttingConfirmationTest : public ArchiveFixture
{
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            fAsked.push_back(aMessage);
            return aMessage.Buttons == mbYesNoCancel ? fAnswer : SafeAnswer(aMessage.Buttons);
        });
        // A shown parent window; the Yes test samples its enabled state while the please-wait hook
        // runs.
        fWindow.resize(400, 300);
        fWindow.show();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(fOldBox);
        ArchiveFixture::TearDown();
    }

    // A library sheet of 10 boards and a solution of it cutting 2 + 3 boards.
    ICutSolutionPtr KitchenSolution()
    {
        // fSheet is kept so BoardsOnDisk can reload the same sheet; cutting 2 + 3 of its 10 boards
        // should leave 10 - 5 = 5.
        fSheet = LibrarySheet(10);
        return HandMadeSolution(fSheet, u"Kitchen"_qs, {Boards(2), Boards(3)});
    }
    int BoardsOnDisk() const
    {
        // Reads the sheet again from its folder under sheetsRoot, so the count reflects what was
        // written rather than the object in memory; -1 marks a sheet that could not be loaded,
        // which no real count equals.
        const IStorageSheetPtr sheet = LoadStorageSheet(sheetsRoot + fSheet->GetFolder(), true);
        return sheet ? sheet->GetMaterial()->GetCount() : -1;
    }

    QWidget fWindow;
    IStorageSheetPtr fSheet;
    // Cancel by default, so a test that never sets fAnswer declines the question.
    TMessageResult fAnswer = mrCancel;
    std::vector<TUserMessage> fAsked;

private:
    TMessageBoxHandler fOldBox;
};

TEST_F(CuttingConfirmationTest, TheQuestionIsAskedWithYesNoCancel)
{
    const ICutSolutionPtr solution = KitchenSolution();
    // With the default Cancel the window stays, and the single recorded message is the question
    // itself.
    EXPECT_EQ(AskCuttingOnClose(solution, &fWindow), TCloseChoice::Stay);
    ASSERT_EQ(fAsked.size(), 1U);
    EXPECT_EQ(fAsked[0].Caption, u"Cutting confirmation"_qs);
    EXPECT_EQ(fAsked[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(fAsked[0].Icon, miQuestion);
    EXPECT_EQ(fAsked[0].Text,
              u"Are You realy cutting this solution?\n\nIf Tou choice \"Yes\" then You accept update base of materials "
              u"and waste and stop serching for best optimalization.\n\nIf \"No\" then base will NOT be updated and "
              u"optimalization proces will continue!"_qs);
}

TEST_F(CuttingConfirmationTest, CancelStaysAndNoClosesAndNeitherTouchesArchiveOrStock)
{
    struct TCase
    {
        TMessageResult Answer;
        TCloseChoice Expected;
    };
    // Only No closes; Cancel and mrNone both keep the window, and none of the three archives,
    // marks the solution or changes the stock in memory or on disk.
    for (const TCase c :
         {TCase{mrCancel, TCloseChoice::Stay}, TCase{mrNo, TCloseChoice::Close}, TCase{mrNone, TCloseChoice::Stay}}) {
        SCOPED_TRACE(int(c.Answer));
        const ICutSolutionPtr solution = KitchenSolution();
        fAnswer = c.Answer;
        EXPECT_EQ(AskCuttingOnClose(solution, &fWindow), c.Expected);
        EXPECT_FALSE(solution->GetItsCutting());
        EXPECT_TRUE(ArchiveFiles().isEmpty());
        EXPECT_EQ(fSheet->GetMaterial()->GetCount(), 10);
        EXPECT_EQ(BoardsOnDisk(), 10);
    }
}

TEST_F(CuttingConfirmationTest, YesArchivesUpdatesTheStockAndMarksTheSolutionWhileTheWindowIsBusy)
{
    const ICutSolutionPtr solution = KitchenSolution();
    fAnswer = mrYes;
    bool shown = false;
    bool windowDisabled = false;
    bool busyCursor = false;
    // The hook runs when the please-wait window is shown, that is while the archive is written, so
    // it samples the window and cursor at that moment; the checks after the call show both are put
    // back afterwards.
    SetPleaseWaitHook([&](bool aShow, const QString &) {
        if (!aShow)
            return;
        shown = true;
        windowDisabled = !fWindow.isEnabled();
        // overrideCursor() is null when no override is active, hence the check before reading its
        // shape.
        busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });

    EXPECT_EQ(AskCuttingOnClose(solution, &fWindow), TCloseChoice::Close);
    EXPECT_TRUE(solution->GetItsCutting());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(windowDisabled);
    EXPECT_TRUE(busyCursor);
    EXPECT_TRUE(fWindow.isEnabled());
    // No override cursor is left behind, so every one pushed was popped.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const QStringList files = ArchiveFiles();
    ASSERT_EQ(files.size(), 1);
    // The archive name ends with a space and the solution's name; the text before that is not
    // checked.
    EXPECT_TRUE(files[0].endsWith(u" Kitchen.sol"_qs));
    // The file is read back with the solution password to show it holds both cutting schemes; the
    // stock then falls from 10 to 10 - (2 + 3) = 5 both in memory and on disk.
    const ICutSolutionPtr back = ReadSolutionFile(archiveRoot + files[0], SolutionFilePassword(), true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetSchemeCount(), 2);
    EXPECT_EQ(fSheet->GetMaterial()->GetCount(), 5);
    EXPECT_EQ(BoardsOnDisk(), 5);
}

TEST_F(CuttingConfirmationTest, AFailedArchiveWriteKeepsStockAndFlagAndTheWindowOpen)
{
    const ICutSolutionPtr solution = KitchenSolution();
    // The archive's folder would have to be made inside a plain file.
    WriteFile(dir.filePath(QStringLiteral("plain")), "not a folder");
    // Making the archive folder would need a directory under the plain file, which fails, so
    // answering Yes reaches the write error.
    GetGlobalSettings()->GetDirectories()->SetArchiwumFolder(dir.filePath(QStringLiteral("plain/Archiwum")));
    fAnswer = mrYes;

    // Yes with a failed write keeps the window open and leaves the cut flag, the stock, the
    // enabled state and the cursor as they were.
    EXPECT_EQ(AskCuttingOnClose(solution, &fWindow), TCloseChoice::Stay);
    EXPECT_FALSE(solution->GetItsCutting());
    EXPECT_EQ(fSheet->GetMaterial()->GetCount(), 10);
    EXPECT_EQ(BoardsOnDisk(), 10);
    EXPECT_TRUE(fWindow.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The user was told, after the question.
    ASSERT_EQ(fAsked.size(), 2U);
    EXPECT_EQ(fAsked[1].Caption, ResString(TResString::ArchiveWriteErrorCaption));
    // The error text names the folder that could not be written; the streamed text shows up in the
    // failure output.
    EXPECT_TRUE(fAsked[1].Text.contains(u"plain/Archiwum"_qs)) << fAsked[1].Text.toStdString();

    // The user may try again once the folder can be had, and then it is a cut.
    GetGlobalSettings()->GetDirectories()->SetArchiwumFolder(archiveRoot);
    // The same solution object is asked again, so the failed attempt left nothing that blocks a
    // later cut; the stock on disk then drops to 5.
    EXPECT_EQ(AskCuttingOnClose(solution, &fWindow), TCloseChoice::Close);
    EXPECT_TRUE(solution->GetItsCutting());
    EXPECT_EQ(BoardsOnDisk(), 5);
}

TEST_F(CuttingConfirmationTest, ThePleaseWaitWindowShowsWhileTheArchiveIsWrittenAndGoesAfterwards)
{
    const ICutSolutionPtr solution = KitchenSolution();
    fAnswer = mrYes;
    // InstallPleaseWaitForm puts the real form behind the hook; SetPleaseWaitHook hands that hook
    // back, and the wrapper below calls it first so the real form still appears while its content
    // is inspected.
    InstallPleaseWaitForm();
    TPleaseWaitHook form = SetPleaseWaitHook({});
    // Lists only the visible please-wait forms among the top-level widgets, so a hidden form that
    // still exists does not count.
    const auto openForms = [] {
        std::vector<TPleaseWaitForm *> forms;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *wait = qobject_cast<TPleaseWaitForm *>(widget); wait && wait->isVisible())
                forms.push_back(wait);
        return forms;
    };
    QString text;
    SetPleaseWaitHook([&](bool aShow, const QString &aText) {
        form(aShow, aText);
        if (!aShow)
            return;
        const std::vector<TPleaseWaitForm *> forms = openForms();
        // Exactly one form is visible while the archive is written.
        ASSERT_EQ(forms.size(), 1U);
        text = forms[0]->TextLabel->text();
        GrabIfAsked(*forms[0], u"please-wait-form"_qs);
    });

    EXPECT_EQ(AskCuttingOnClose(solution, &fWindow), TCloseChoice::Close);
    EXPECT_EQ(text, u"Please wait - Solution to be writing on hard disk!"_qs);
    // Pending events run first, so anything the hide queued is handled before checking that no
    // form is left visible.
    QApplication::processEvents();
    EXPECT_TRUE(openForms().empty());
}

} // namespace
} // namespace kestrix::test
