// The bitmap export of a solution's schemes: the "BMP Export" dialog, the save dialog driven as a user
// drives it, the numbered files that never overwrite one already there, the file's real format, the
// progress window's Cancel, files that cannot be written, and the picture itself.

#include "WindowTestSupport.h"

#include "base/uResourceStrings.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"
#include "ui/uBMPResolutionForm.h"
#include "ui/uSchemeBitmapExport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace kestrix::test {
namespace {

// Every message box the code raises is kept in fAsked and answered from fAnswers in queue order;
// once the queue is empty, SafeAnswer picks the reply from the buttons offered. Dialog answers are
// polled for by timers owned by fTimers, so polls still pending die with the fixture instead of
// firing into the next test.
class SchemeBitmapExportTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            fAsked.push_back(aMessage);
            // Tests that queue nothing still get a reply, so an unexpected question never blocks a
            // modal loop.
            if (fAnswers.empty())
                return SafeAnswer(aMessage.Buttons);
            const TMessageResult answer = fAnswers.front();
            fAnswers.pop_front();
            return answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(fOldBox);
        WindowFixture::TearDown();
    }

    QString Path(const QString &aName) const { return fDir.filePath(aName); }
    // Only plain files, sorted by name, so an expected list must be sorted the same way before it
    // is compared.
    QStringList Files() const { return QDir(fDir.path()).entryList(QDir::Files, QDir::Name); }

    // Runs aAction on the next modal dialog of type TDialog once it is shown.
    template <class TDialog> void WhenShown(std::function<void(TDialog *)> aAction, int aTries = 500)
    {
        // Polls every 10 ms, up to aTries + 1 times, so about five seconds at the default. Each
        // retry is a new timer rather than a nested call, so the stack does not grow. Only the
        // topmost modal widget is checked; while another modal sits above the wanted dialog,
        // polling goes on.
        QTimer::singleShot(10, &fTimers, [this, aAction, aTries] {
            if (auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget())) {
                aAction(dialog);
                return;
            }
            if (aTries > 0)
                WhenShown<TDialog>(aAction, aTries - 1);
            else
                ADD_FAILURE() << "the dialog " << TDialog::staticMetaObject.className() << " was not shown";
        });
    }

    // Answers the "BMP Export" dialog with OK after choosing the scheme range and the size.
    void AnswerChoice(bool aAll, int aResolution, const QString &aGrab = {})
    {
        // The clicks come in the order a user makes them: range, then size, then OK. aResolution
        // indexes ResolutionButtons; index 0 gives 640x480, 1 is 800x600 and 2 is 1024x768, as the
        // tests below check.
        WhenShown<TBMPResolutionForm>([aAll, aResolution, aGrab](TBMPResolutionForm *aForm) {
            if (!aGrab.isEmpty())
                GrabIfAsked(*aForm, aGrab);
            QTest::mouseClick(aAll ? aForm->AllSchemesButton : aForm->CurrentSchemeButton, Qt::LeftButton);
            QTest::mouseClick(aForm->ResolutionButtons[std::size_t(aResolution)], Qt::LeftButton);
            QTest::mouseClick(aForm->OKButton, Qt::LeftButton);
        });
    }

    // Goes to aPath's folder in the save dialog, chooses the file type aType from its list, types the
    // file's name and saves with Enter.
    void AnswerFile(const QString &aPath, TBitmapFileType aType = bftJpeg, const QString &aGrab = {})
    {
        // The dialog is expected to start in the application's folder under this title, whatever
        // folder the test then moves to.
        WhenShown<QFileDialog>([aPath, aType, aGrab](QFileDialog *aDialog) {
            EXPECT_EQ(aDialog->windowTitle(), u"Export Solution to bitmap"_qs);
            EXPECT_EQ(aDialog->directory().absolutePath(), QDir(QCoreApplication::applicationDirPath()).absolutePath());
            // These are the object names of Qt's own widget-based file dialog; a native dialog has
            // neither, so the test fails and rejects it rather than leaving the export waiting.
            auto *types = aDialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *name = aDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!types || !name) {
                ADD_FAILURE() << "not the dialog's own widgets";
                aDialog->reject();
                return;
            }
            // Each Down moves one entry from where the list starts, so this relies on the first
            // entry being current and on the filter order matching the numeric order of
            // TBitmapFileType.
            for (int i = 0; i < int(aType); ++i)
                QTest::keyClick(types, Qt::Key_Down);
            // The folder is set first and then only the bare file name is typed, so the name is
            // taken relative to that folder.
            aDialog->setDirectory(QFileInfo(aPath).absolutePath());
            name->clear();
            QTest::keyClicks(name, QFileInfo(aPath).fileName());
            if (!aGrab.isEmpty())
                GrabIfAsked(*aDialog, aGrab);
            // The completion list the typing opened would take the click.
            if (QCompleter *completer = name->completer(); completer && completer->popup()->isVisible())
                completer->popup()->hide();
            // Return accepts the dialog. If it is still shown afterwards, it refused the name, and
            // it is rejected so the export call returns instead of hanging.
            QTest::keyClick(name, Qt::Key_Return);
            if (aDialog->isVisible()) {
                ADD_FAILURE() << "the save dialog did not take " << aPath.toStdString();
                aDialog->reject();
            }
        });
    }

    // Keeps the order in which the messages were raised.
    std::vector<TUserMessage> Said(const QString &aCaption) const
    {
        std::vector<TUserMessage> said;
        for (const TUserMessage &message : fAsked)
            if (message.Caption == aCaption)
                said.push_back(message);
        return said;
    }
    // Only the first message with the done text is checked, and it must have come under the
    // application title; false when no such message was raised.
    bool SaidDone() const
    {
        for (const TUserMessage &message : fAsked)
            if (message.Text == u"Export to bitmaps done."_qs)
                return message.Caption == ResString(TResString::ApplicationTitle);
        return false;
    }

    // The format comes from the file's bytes, not its extension, so a file named .bmp that holds
    // JPEG data reports "jpeg"; an unreadable file gives an empty result.
    static QByteArray FormatOf(const QString &aPath)
    {
        QImageReader reader(aPath);
        reader.setDecideFormatFromContent(true);
        return reader.format();
    }

    QTemporaryDir fDir;
    std::vector<TUserMessage> fAsked;
    std::deque<TMessageResult> fAnswers;
    QObject fTimers;

private:
    TMessageBoxHandler fOldBox;
};

// ---- Names of the files -----------------------------------------------------------------------------

TEST(SchemeBitmapNames, NumbersArePaddedToTheDigitsOfTheCount)
{
    // The padding width is the digit count of Count, for example 7 of 100 gives "007" and 1 of 9
    // gives "1".
    struct TCase
    {
        int Index;
        int Count;
        const char *Expected;
    };
    const TCase cases[] = {{1, 1, "1"},   {9, 9, "9"},    {1, 10, "01"},   {10, 10, "10"},
                           {1, 12, "01"}, {12, 12, "12"}, {7, 100, "007"}, {100, 100, "100"}};
    for (const TCase &c : cases)
        EXPECT_EQ(SchemeFileNumber(c.Index, c.Count), QString::fromLatin1(c.Expected)) << c.Index << " of " << c.Count;
}

TEST(SchemeBitmapNames, AnExtensionThatIsNoPictureTypeIsReplacedByTheChosenType)
{
    struct TCase
    {
        const char *Chosen;
        TBitmapFileType Type;
        const char *Base;
        const char *Extension;
    };
    // A picture extension is kept as typed, case included; any other is replaced by the chosen
    // type's extension. A dot in a folder name is not an extension, and in "plan.v2.txt" only the
    // last suffix is dropped. A trailing dot counts as an empty extension and is replaced.
    const TCase cases[] = {
        {"/w/plan.jpg", bftBmp, "/w/plan", ".jpg"},        {"/w/plan.JPEG", bftBmp, "/w/plan", ".JPEG"},
        {"/w/plan.Bmp", bftJpeg, "/w/plan", ".Bmp"},       {"/w/plan.png", bftJpeg, "/w/plan", ".png"},
        {"/w/plan.txt", bftBmp, "/w/plan", ".bmp"},        {"/w/plan", bftPng, "/w/plan", ".png"},
        {"/w/plan.", bftJpeg, "/w/plan", ".jpg"},          {"/w/v1.2/plan", bftJpeg, "/w/v1.2/plan", ".jpg"},
        {"/w/plan.v2.txt", bftJpeg, "/w/plan.v2", ".jpg"},
    };
    for (const TCase &c : cases) {
        const TBitmapFileName name = SplitBitmapFileName(QString::fromLatin1(c.Chosen), c.Type);
        EXPECT_EQ(name.Base, QString::fromLatin1(c.Base)) << c.Chosen;
        EXPECT_EQ(name.Extension, QString::fromLatin1(c.Extension)) << c.Chosen;
    }
}

TEST(SchemeBitmapNames, AnyTakenFileMovesTheWholeSeriesToTheNextFreeCounter)
{
    QTemporaryDir dir;
    const TBitmapFileName plan{dir.filePath(QStringLiteral("plan")), u".jpg"_qs};
    // In an empty folder the base is left unchanged.
    EXPECT_EQ(FreeBitmapFileName(plan, 12).Base, plan.Base);
    // Only a file of the series counts: the chosen name itself is never written.
    QFile(dir.filePath(QStringLiteral("plan.jpg"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(FreeBitmapFileName(plan, 12).Base, plan.Base);
    // With 12 files the numbers have two digits, so plan_07.jpg belongs to this series and moves
    // all of it to plan1. Then plan1_12.jpg moves it on to plan2.
    QFile(dir.filePath(QStringLiteral("plan_07.jpg"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(FreeBitmapFileName(plan, 12).Base, plan.Base + u"1"_qs);
    QFile(dir.filePath(QStringLiteral("plan1_12.jpg"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(FreeBitmapFileName(plan, 12).Base, plan.Base + u"2"_qs);
    // Another count is another series.
    EXPECT_EQ(FreeBitmapFileName(plan, 5).Base, plan.Base);
}

// ---- The whole export through its dialogs ----------------------------------------------------------------

TEST_F(SchemeBitmapExportTest, TwelveSchemesGoToNumberedFilesAndASecondExportToTheNextCounter)
{
    const ISolutionCursorPtr cursor = Solution(12);
    QStringList expected;
    // Two-digit numbers because the count, 12, has two digits.
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("plan_%1.jpg").arg(i, 2, 10, QLatin1Char('0'));

    // Both answers are queued before the call because the export runs its dialogs modally, and
    // while it blocks only the timers can act.
    AnswerChoice(true, 0, u"bmp-export-form"_qs);
    AnswerFile(Path(u"plan.jpg"_qs), bftJpeg, u"bmp-export-save-dialog"_qs);
    EXPECT_TRUE(ExportSchemesToBitmaps(cursor, nullptr));
    EXPECT_EQ(Files(), expected);
    EXPECT_TRUE(SaidDone());
    // The first file's bytes are kept so the test can later show that the second export left it
    // untouched.
    const QByteArray first = [&] {
        QFile file(Path(u"plan_01.jpg"_qs));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Cleared so that SaidDone looks only at the second export's messages.
    fAsked.clear();
    AnswerChoice(true, 0);
    AnswerFile(Path(u"plan.jpg"_qs));
    EXPECT_TRUE(ExportSchemesToBitmaps(cursor, nullptr));
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("plan1_%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    // Sorting is needed because "plan1_" sorts before "plan_": '1' comes before '_'.
    expected.sort();
    EXPECT_EQ(Files(), expected);
    EXPECT_TRUE(SaidDone());
    // Nothing was asked about files already there, and none was touched.
    EXPECT_TRUE(Said(ResString(TResString::BmpExportReplaceCaption)).empty());
    QFile again(Path(u"plan_01.jpg"_qs));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), first);

    // The last file of the second series still has the 640x480 size that resolution index 0 gives,
    // and JPEG content.
    const QImage picture(Path(u"plan1_12.jpg"_qs));
    EXPECT_EQ(picture.size(), QSize(640, 480));
    EXPECT_EQ(FormatOf(Path(u"plan1_12.jpg"_qs)), QByteArray("jpeg"));
}

TEST_F(SchemeBitmapExportTest, TheCurrentSchemeAloneIsWrittenAtTheChosenSizeAfterAskingToReplace)
{
    const ISolutionCursorPtr cursor = Solution(3, 0, 2);
    QFile old(Path(u"plan.png"_qs));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older picture");
    old.close();

    // Yes answers the replace question; the done message later falls back to SafeAnswer.
    fAnswers = {mrYes};
    AnswerChoice(false, 2);
    AnswerFile(Path(u"plan.png"_qs), bftPng);
    EXPECT_TRUE(ExportSchemesToBitmaps(cursor, nullptr));

    const std::vector<TUserMessage> asked = Said(ResString(TResString::BmpExportReplaceCaption));
    ASSERT_EQ(asked.size(), 1U);
    // The question names the file in native separators, and only Yes and No are offered.
    EXPECT_TRUE(asked[0].Text.contains(QDir::toNativeSeparators(Path(u"plan.png"_qs))));
    EXPECT_EQ(asked[0].Buttons, mbYesNo);
    EXPECT_EQ(Files(), QStringList{u"plan.png"_qs});
    EXPECT_TRUE(SaidDone());
    // Written without loss, so the picture is exactly the third scheme's.
    const QImage written = QImage(Path(u"plan.png"_qs)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(written.size(), QSize(1024, 768));
    EXPECT_EQ(written, RenderSchemeBitmap(*cursor->GetCutSolution(), 2, {1024, 768}));
    EXPECT_NE(written, RenderSchemeBitmap(*cursor->GetCutSolution(), 0, {1024, 768}));
}

TEST_F(SchemeBitmapExportTest, RefusingToReplaceOffersTheSaveDialogAgain)
{
    const ISolutionCursorPtr cursor = Solution(2);
    QFile old(Path(u"plan.jpg"_qs));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();

    // No refuses the replace, after which the save dialog is shown again.
    fAnswers = {mrNo};
    AnswerChoice(false, 1);
    AnswerFile(Path(u"plan.jpg"_qs));
    // The dialog comes back; the user then gives up.
    WhenShown<QFileDialog>([](QFileDialog *aDialog) { QTest::keyClick(aDialog, Qt::Key_Escape); }, 1000);
    EXPECT_FALSE(ExportSchemesToBitmaps(cursor, nullptr));
    EXPECT_EQ(Said(ResString(TResString::BmpExportReplaceCaption)).size(), 1U);
    QFile kept(Path(u"plan.jpg"_qs));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    EXPECT_FALSE(SaidDone());
}

TEST_F(SchemeBitmapExportTest, CancelInTheFirstDialogEndsWithoutAskingForAFile)
{
    const ISolutionCursorPtr cursor = Solution(2);
    bool preset = false;
    WhenShown<TBMPResolutionForm>([&preset](TBMPResolutionForm *aForm) {
        // The defaults checked are all schemes and 800x600, the second size button.
        preset = aForm->AllSchemesButton->isChecked() && aForm->ResolutionButtons[1]->isChecked()
                 && aForm->ResolutionButtons[1]->text() == u"800x600"_qs;
        QTest::mouseClick(aForm->CancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(ExportSchemesToBitmaps(cursor, nullptr));
    EXPECT_TRUE(preset);
    EXPECT_TRUE(Files().isEmpty());
    // Cancel in the first dialog raises no message at all.
    EXPECT_TRUE(fAsked.empty());
}

TEST_F(SchemeBitmapExportTest, ANameTypedWithoutExtensionGetsTheExtensionOfTheTypeShown)
{
    const ISolutionCursorPtr cursor = Solution(1);
    AnswerChoice(false, 0);
    // "plan" has no extension, so the BMP type shown decides it: plan.bmp.
    AnswerFile(Path(u"plan"_qs), bftBmp);
    EXPECT_TRUE(ExportSchemesToBitmaps(cursor, nullptr));
    EXPECT_EQ(Files(), QStringList{u"plan.bmp"_qs});
    EXPECT_EQ(FormatOf(Path(u"plan.bmp"_qs)), QByteArray("bmp"));
}

// ---- Writing ----------------------------------------------------------------------------------------

TEST_F(SchemeBitmapExportTest, TheFileGetsTheFormatOfItsExtensionOrElseOfTheChosenType)
{
    const ISolutionCursorPtr cursor = Solution(1);
    struct TCase
    {
        const char *Chosen;
        TBitmapFileType Type;
        const char *Written;
        const char *Format;
    };
    // "d.JPEG" with BMP chosen is written as JPEG, because a picture extension wins over the
    // chosen type. Every case writes a different name into the same folder, so the folder ends
    // with one file per case.
    const TCase cases[] = {
        {"a.txt", bftBmp, "a.bmp", "bmp"},    {"b.txt", bftJpeg, "b.jpg", "jpeg"}, {"c", bftPng, "c.png", "png"},
        {"d.JPEG", bftBmp, "d.JPEG", "jpeg"}, {"e.PNG", bftJpeg, "e.PNG", "png"},  {"f.bmp", bftPng, "f.bmp", "bmp"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Chosen);
        const TBitmapExportRequest request{{false, {640, 480}}, Path(QString::fromLatin1(c.Chosen)), c.Type};
        EXPECT_EQ(WriteSchemeBitmaps(cursor, request, nullptr), berDone);
        const QString written = Path(QString::fromLatin1(c.Written));
        EXPECT_EQ(FormatOf(written), QByteArray(c.Format));
        EXPECT_EQ(QImageReader(written).size(), QSize(640, 480));
    }
    EXPECT_EQ(Files().size(), qsizetype(std::size(cases)));
}

TEST_F(SchemeBitmapExportTest, AFileThatCannotBeWrittenStopsTheExportAndSaysWhich)
{
    const ISolutionCursorPtr cursor = Solution(4);
    // Three ways to fail: a folder path that runs through a plain file, a folder that no longer
    // exists, and a link to /dev/full, where every write fails with no space left.
    QFile plain(Path(u"plain.txt"_qs));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir().mkpath(Path(u"gone"_qs)));
    ASSERT_TRUE(QDir(Path(u"gone"_qs)).removeRecursively());
    ASSERT_TRUE(QFile::link(u"/dev/full"_qs, Path(u"full.jpg"_qs)));

    struct TCase
    {
        const char *Label;
        QString Chosen;
        bool All;
        QString Named; // the file the message names
    };
    // With four schemes the numbers have one digit, so in the all-schemes case the message names
    // plan_1.jpg, the first file tried; exactly one failure message means the export stops there.
    const TCase cases[] = {
        {"folder is a file", Path(u"plain.txt/plan.jpg"_qs), true, Path(u"plain.txt/plan_1.jpg"_qs)},
        {"folder vanished", Path(u"gone/plan.jpg"_qs), false, Path(u"gone/plan.jpg"_qs)},
        {"a full device", Path(u"full.jpg"_qs), false, Path(u"full.jpg"_qs)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Label);
        fAsked.clear();
        const TBitmapExportRequest request{{c.All, {640, 480}}, c.Chosen, bftJpeg};
        EXPECT_EQ(WriteSchemeBitmaps(cursor, request, nullptr), berFailed);
        const std::vector<TUserMessage> failed = Said(ResString(TResString::BmpExportFailedCaption));
        ASSERT_EQ(failed.size(), 1U);
        EXPECT_TRUE(failed[0].Text.contains(QDir::toNativeSeparators(c.Named))) << failed[0].Text.toStdString();
        EXPECT_FALSE(SaidDone());
    }
    // The failed export did not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(Path(u"gone"_qs)));
}

TEST_F(SchemeBitmapExportTest, CancelInTheProgressWindowStopsAfterTheSchemeBeingWritten)
{
    const ISolutionCursorPtr cursor = Solution(12);
    QString label;
    QString caption;
    int percentAtCancel = -1;
    // Owns the polls; goes first, before what they refer to.
    QObject polls;
    // Pressed once the first scheme has gone out.
    std::function<void()> cancelLater = [&] {
        // Polls every millisecond until the progress dialog is the active modal and shows a value
        // above zero, meaning at least one scheme has been written. It reschedules itself through
        // the reference it captured.
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!progress || progress->value() <= 0) {
            QTimer::singleShot(1, &polls, cancelLater);
            return;
        }
        caption = progress->windowTitle();
        label = progress->labelText();
        percentAtCancel = progress->value();
        GrabIfAsked(*progress, u"bmp-export-progress"_qs);
        QPushButton *cancel = progress->findChild<QPushButton *>();
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), u"Cancel"_qs);
        QTest::mouseClick(cancel, Qt::LeftButton);
    };
    // Started before WriteSchemeBitmaps, which blocks until the export ends.
    QTimer::singleShot(1, &polls, cancelLater);
    // .bmp is a picture extension, so it is kept even though JPEG is chosen and the files are
    // plan_NN.bmp. The large size makes each scheme slow enough for Cancel to land mid-run.
    const TBitmapExportRequest request{{true, {1600, 1200}}, Path(u"plan.bmp"_qs), bftJpeg};
    EXPECT_EQ(WriteSchemeBitmaps(cursor, request, nullptr), berCancelled);

    EXPECT_EQ(caption, u"Printing progress"_qs);
    // For example, three files done gives 3 * 100 / 12 = 25 and the label "25%  completed", with
    // two spaces.
    EXPECT_EQ(label, QStringLiteral("%1%  completed").arg(percentAtCancel));
    // Cancel is seen between two schemes: the files are exactly those done when it was pressed.
    const QStringList files = Files();
    ASSERT_LT(files.size(), 12);
    // The progress value is files done times 100 divided by 12 with integer division, so one file
    // shows 8.
    EXPECT_EQ(files.size() * 100 / 12, percentAtCancel);
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i], QStringLiteral("plan_%1.bmp").arg(i + 1, 2, 10, QLatin1Char('0')));
    EXPECT_FALSE(SaidDone());
}

// ---- The picture ------------------------------------------------------------------------------------------

TEST_F(SchemeBitmapExportTest, ThePictureKeepsAWhiteMarginOfTwoPercentAndFillsTheRest)
{
    // For 640x480 the margin is 12 pixels across and 9 down (480 * 2 / 100 = 9.6, truncated). The
    // bounding box of all non-white pixels must lie inside the margins. It must also span at least
    // 80% of the inner space: (640 - 24) * 8 / 10 = 492 pixels wide.
    const ISolutionCursorPtr cursor = Solution(1);
    for (const QSize size : {QSize(640, 480), QSize(1600, 1200), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.width());
        const QImage image = RenderSchemeBitmap(*cursor->GetCutSolution(), 0, size);
        ASSERT_EQ(image.size(), size);
        const int across = size.width() * 2 / 100;
        const int down = size.height() * 2 / 100;
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), across);
        EXPECT_GE(ink.top(), down);
        EXPECT_LT(ink.right(), size.width() - across);
        EXPECT_LT(ink.bottom(), size.height() - down);
        // The scheme is scaled to the space inside the margins.
        EXPECT_GE(ink.width(), (size.width() - 2 * across) * 8 / 10) << ink.width();
        EXPECT_GE(ink.height(), (size.height() - 2 * down) * 8 / 10) << ink.height();
    }
}

} // namespace
} // namespace kestrix::test
