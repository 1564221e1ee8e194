// The program ended while an order has changes not yet on disk, each way a planner's program ends: the
// title bar's close in the middle of the order, the same close on a full disk, the close after leaving
// the order failed to save it, and a signal from the system (with and without room on the disk). The
// order is read back from disk afterwards, as the next start reads it.

#include "JourneyTestSupport.h"
#include "StartupTestSupport.h"

#include "app/uStartup.h"
#include "storage/uUserMessage.h"
#include "support/TestSupport.h"
#include "ui/uElementSetListForm.h"
#include "ui/uItemListForm.h"
#include "ui/uMasterForm.h"
#include "ui/uSheetListForm.h"
#include "ui/uWindowManager.h"

#include <QApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

namespace kestrix::test {
namespace {

const QString kSheet = QStringLiteral("White melamine chipboard 18 mm");
const QString kOrder = QStringLiteral("Kitchen base cabinets");
// Smaller than the order's file: its save fails as on a full disk, and the old file stays.
constexpr long kFullDisk = 64;

QStringList gWarnings;

void collectWarning(QtMsgType aType, const QMessageLogContext &, const QString &aText)
{
    if (aType == QtWarningMsg)
        gWarnings << aText;
}

class ClosingJourneyTest : public TProgramJourneyFixture
{
protected:
    void SetUp() override
    {
        TProgramJourneyFixture::SetUp();
        fOrderFile =
            fLibrary + QStringLiteral("/") + kSheet + QStringLiteral(".MAT/") + kOrder + QStringLiteral(".###");
    }

    // Every question is written down and answered with its confirming button, "Quit without saving" with
    // fQuitAnswer. Set once the program runs: it puts up its own message box when it starts.
    void answerMessages()
    {
        SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            fMessages << aMessage.Caption + QStringLiteral(": ") + aMessage.Text;
            if (aMessage.Buttons == mbQuitWithoutSavingCancel)
                return fQuitAnswer;
            return aMessage.Buttons == mbOK || aMessage.Buttons == mbOKCancel ? mrOK : mrYes;
        });
    }

    // From the sheet list: the sheet, its order, and the order's first part deleted (Del, the question
    // answered OK). Leaves the order's parts as they are now in fExpected and its file as it was in fOld.
    void deleteFirstPart()
    {
        answerMessages();
        auto *sheets = CurrentWindow<TSheetListForm>();
        ASSERT_NE(sheets, nullptr);
        const int sheetRow = RowNamed(*sheets, kSheet);
        ASSERT_GE(sheetRow, 0);
        ClickRow(*sheets, sheetRow);
        Key(*sheets, Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(OpenOrder(kSheet, kOrder));
        auto *items = CurrentWindow<TItemListForm>();
        const int before = items->GetCutItems()->Count();
        ClickRow(*items, 0);
        Key(*items, Qt::Key_Delete);
        ASSERT_EQ(items->GetCutItems()->Count(), before - 1);
        fExpected = ElementNames(SetNamed(SheetNamed(kSheet), kOrder));
        fOld = ReadFile(fOrderFile);
        ASSERT_FALSE(fOld.isEmpty());
        fMessages.clear();
    }

    // The order's parts as the next start reads them.
    QStringList orderOnDisk()
    {
        SetMessageBoxHandler([](const TUserMessage &aMessage) { return SafeAnswer(aMessage.Buttons); });
        if (!OpenProgramSettings({fIni, fLibrary}))
            return {};
        OpenGlobalLists();
        const IStorageSheetPtr sheet = SheetNamed(kSheet);
        return sheet ? ElementNames(SetNamed(sheet, kOrder)) : QStringList();
    }

    QString fOrderFile;
    QStringList fExpected;
    QByteArray fOld;
    TMessageResult fQuitAnswer = mrCancel;
};

TEST_F(ClosingJourneyTest, TheTitleBarCloseSavesTheOrderOpenInTheWindow)
{
    const int result = RunJourney([this] {
        ASSERT_NO_FATAL_FAILURE(deleteFirstPart());
        TMasterForm::Instance()->close();
        EXPECT_EQ(fMessages, QStringList{QStringLiteral("Kestrix: Close the program?")});
        fDone = true;
    });
    ASSERT_TRUE(fDone);
    EXPECT_EQ(result, 0);
    EXPECT_NE(ReadFile(fOrderFile), fOld);
    EXPECT_EQ(orderOnDisk(), fExpected);
}

TEST_F(ClosingJourneyTest, AFullDiskKeepsTheProgramOpenUntilTheUserQuitsWithoutSaving)
{
    const int result = RunJourney([this] {
        ASSERT_NO_FATAL_FAILURE(deleteFirstPart());
        auto *items = CurrentWindow<TItemListForm>();
        {
            const TFileSizeLimit full(kFullDisk);
            TMasterForm::Instance()->close();
        }
        ASSERT_EQ(fMessages.size(), 2) << fMessages.join(u'\n').toStdString();
        EXPECT_TRUE(fMessages[1].startsWith(QStringLiteral("Not saved: The program stays open")))
            << fMessages[1].toStdString();
        EXPECT_TRUE(fMessages[1].contains(QStringLiteral("\"") + kOrder + QStringLiteral("\" (folder: ")))
            << fMessages[1].toStdString();
        EXPECT_TRUE(fMessages[1].contains(QStringLiteral("is lost")));
        // Cancel: the program, the window and the changed order are as they were.
        EXPECT_TRUE(TMasterForm::Instance()->isVisible());
        EXPECT_EQ(CurrentWindow<TItemListForm>(), items);
        EXPECT_TRUE(items->isVisible());
        EXPECT_EQ(ElementNames(SetNamed(SheetNamed(kSheet), kOrder)), fExpected);
        EXPECT_EQ(ReadFile(fOrderFile), fOld);

        fMessages.clear();
        fQuitAnswer = mrQuitWithoutSaving;
        {
            const TFileSizeLimit full(kFullDisk);
            TMasterForm::Instance()->close();
        }
        EXPECT_EQ(fMessages.size(), 2);
        fDone = true;
    });
    ASSERT_TRUE(fDone);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(fOrderFile), fOld);
    const QStringList onDisk = orderOnDisk();
    EXPECT_EQ(onDisk.size(), fExpected.size() + 1) << "the deleted part is back, as the user was told";
}

// The save on leaving the order failed ("It stays open in the program ... leave the window again"): the
// close, from the orders of the sheet, saves it now that there is room.
TEST_F(ClosingJourneyTest, AnOrderThatCouldNotBeSavedWhenLeftIsSavedAtTheClose)
{
    const int result = RunJourney([this] {
        ASSERT_NO_FATAL_FAILURE(deleteFirstPart());
        {
            const TFileSizeLimit full(kFullDisk);
            WindowManager()->GoUp();
        }
        ASSERT_EQ(fMessages.size(), 1);
        EXPECT_TRUE(fMessages[0].contains(QStringLiteral("leave the window again"))) << fMessages[0].toStdString();
        ASSERT_NE(CurrentWindow<TElementSetListForm>(), nullptr);
        EXPECT_EQ(ReadFile(fOrderFile), fOld);

        fMessages.clear();
        TMasterForm::Instance()->close();
        EXPECT_EQ(fMessages, QStringList{QStringLiteral("Kestrix: Close the program?")});
        fDone = true;
    });
    ASSERT_TRUE(fDone);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(orderOnDisk(), fExpected);
}

// SIGTERM, as a shutdown or a service manager sends it: nobody is asked, the order is saved, the program
// ends the normal way (its settings written, exit code 0).
TEST_F(ClosingJourneyTest, ASignalToEndSavesTheOrderWithoutAQuestion)
{
    const int result = RunJourney([this] {
        ASSERT_NO_FATAL_FAILURE(deleteFirstPart());
        struct sigaction current = {};
        ::sigaction(SIGTERM, nullptr, &current);
        ASSERT_NE(current.sa_handler, SIG_DFL) << "the program would die without saving";
        fDone = true;
        ::raise(SIGTERM);
    });
    ASSERT_TRUE(fDone);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(fIni));
    EXPECT_EQ(orderOnDisk(), fExpected);
}

// With nobody to ask, a save that fails does not keep the program: it ends, the old file stays whole,
// and what was lost is logged.
TEST_F(ClosingJourneyTest, ASignalToEndOnAFullDiskEndsTheProgramAndLogsWhatWasLost)
{
    gWarnings.clear();
    const int result = RunJourney([this] {
        ASSERT_NO_FATAL_FAILURE(deleteFirstPart());
        const QtMessageHandler old = qInstallMessageHandler(collectWarning);
        {
            const TFileSizeLimit full(kFullDisk);
            TMasterForm::Instance()->CloseWithoutAsking();
        }
        qInstallMessageHandler(old);
        fDone = true;
    });
    ASSERT_TRUE(fDone);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join(u'\n').toStdString();
    EXPECT_EQ(ReadFile(fOrderFile), fOld);
    const QString warnings = gWarnings.join(u'\n');
    EXPECT_TRUE(warnings.contains(QStringLiteral("Not saved: \"") + kOrder)) << warnings.toStdString();
}

} // namespace
} // namespace kestrix::test
