// The DXF export of a solution's schemes: the scheme window's command with its folder dialog driven as
// a user drives it, numbered files that never overwrite one already there, and folders that cannot
// take the drawings.

#include "WindowTestSupport.h"

#include "base/uResourceStrings.h"
#include "storage/uUserMessage.h"
#include "ui/uSchemeDrawForm.h"
#include "ui/uSchemeDxfExport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kestrix::test {
namespace {

// Fixture for the export tests: each test gets a window set up and a temporary folder, and every
// message the export would show to the user is captured in fSaid instead of appearing on screen.
class SchemeDxfExportTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The handler records each message and answers OK, so no message box blocks the test. The
        // handler that was there before is kept in fOldBox and put back in TearDown before the
        // window fixture goes, so later tests see it again.
        fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            fSaid.push_back(aMessage);
            return mrOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(fOldBox);
        WindowFixture::TearDown();
    }

    QString Path(const QString &aName) const { return fDir.filePath(aName); }
    // Only plain files, sorted by name, so a comparison with an expected list does not depend on
    // the order the folder is read in.
    QStringList Files(const QString &aFolder) const { return QDir(aFolder).entryList(QDir::Files, QDir::Name); }

    // Chooses aFolder in the folder dialog once it is shown: goes to the folder above it, types its name
    // and presses Enter. An empty aFolder cancels the dialog with Escape.
    void AnswerFolder(const QString &aFolder, int aTries = 500)
    {
        // The timer is parented to fTimers, so an answer still pending dies with the fixture. It
        // is set before the export is triggered, because the trigger blocks in the modal folder
        // dialog. When no file dialog is modal yet, the answer reschedules itself, up to aTries
        // times 10 ms apart, before it records a failure.
        QTimer::singleShot(10, &fTimers, [this, aFolder, aTries] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                if (aTries > 0)
                    AnswerFolder(aFolder, aTries - 1);
                else
                    ADD_FAILURE() << "the folder dialog was not shown";
                return;
            }
            EXPECT_EQ(dialog->objectName(), u"DxfExportFolderDialog"_qs);
            EXPECT_EQ(dialog->windowTitle(), ResString(TResString::DxfExportFolderCaption));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // Escape is also used when the name field cannot be found, so the blocked export still
            // returns.
            if (aFolder.isEmpty() || !name) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            // In the folder above it, its name typed.
            dialog->setDirectory(QFileInfo(aFolder).absolutePath());
            name->clear();
            QTest::keyClicks(name, QFileInfo(aFolder).fileName());
            GrabIfAsked(*dialog, u"dxf-folder-dialog"_qs);
            // An open completer popup would take the Return key for itself, so it is hidden before
            // Enter is pressed.
            if (QCompleter *completer = name->completer(); completer && completer->popup()->isVisible())
                completer->popup()->hide();
            QTest::keyClick(name, Qt::Key_Return);
            // A dialog still visible after Return has not taken the folder. Rejecting it lets the
            // blocked export call return instead of hanging the test.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the folder dialog did not take " << aFolder.toStdString();
                dialog->reject();
            }
        });
    }

    // Keeps the captured messages whose caption matches. The export's completion notice carries
    // the application title as its caption, and its failures carry DxfExportFailedCaption.
    std::vector<TUserMessage> Said(const QString &aCaption) const
    {
        std::vector<TUserMessage> said;
        for (const TUserMessage &message : fSaid)
            if (message.Caption == aCaption)
                said.push_back(message);
        return said;
    }
    // True once any message captioned with the application title was captured, which here is the
    // export's completion notice.
    bool SaidDone() const { return !Said(ResString(TResString::ApplicationTitle)).empty(); }

    QTemporaryDir fDir;
    std::vector<TUserMessage> fSaid;
    // Parent of the answering timers, so they die with the fixture.
    QObject fTimers;

private:
    TMessageBoxHandler fOldBox;
};

} // namespace

TEST_F(SchemeDxfExportTest, TheWindowsCommandWritesEverySchemeAndASecondExportTheNextNames)
{
    const ISolutionCursorPtr cursor = Solution(11);
    const int schemes = cursor->GetCutSolution()->GetSchemeCount();
    // Ten or more schemes make the numbers two digits wide, which checks the zero padding:
    // scheme1_01 through scheme1_11 for 11 schemes.
    ASSERT_GE(schemes, 10); // two-digit numbers
    TSchemeDrawForm form(nullptr, false);
    form.SetSolution(cursor->GetCutSolution());
    form.resize(1100, 760);
    form.ShowMe();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Reached from the File menu's Export entry.
    QMenu *exports = nullptr;
    // Searches two menu levels: a top-level menu whose entry has a submenu that holds DXFExport.
    for (QAction *entry : form.MainMenu->actions())
        if (entry->menu())
            for (QAction *inner : entry->menu()->actions())
                if (inner->menu() && inner->menu()->actions().contains(form.DXFExport))
                    exports = inner->menu();
    ASSERT_NE(exports, nullptr);
    EXPECT_EQ(form.DXFExport->text(), u"DXF Export"_qs);

    const QString folder = Path(u"drawings"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    // A file of another naming pattern, scheme_01, must come through both exports untouched.
    QFile mine(QDir(folder).filePath(u"scheme_01.dxf"_qs));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();

    AnswerFolder(folder);
    form.DXFExport->trigger();
    EXPECT_TRUE(form.WasPrint());
    QStringList expected;
    // The first export numbers with the prefix scheme1_ and two digits, padded with '0'.
    for (int i = 1; i <= schemes; ++i)
        expected << QStringLiteral("scheme1_%1.dxf").arg(i, 2, 10, QLatin1Char('0'));
    // Sorted by name, every scheme1_ file comes before scheme_01, since '1' sorts before '_'.
    EXPECT_EQ(Files(folder), expected + QStringList{u"scheme_01.dxf"_qs});
    const std::vector<TUserMessage> done = Said(ResString(TResString::ApplicationTitle));
    ASSERT_EQ(done.size(), 1U);
    EXPECT_EQ(done[0].Text,
              u"DXF files written: %1, in the folder \"%2\"."_qs.arg(schemes).arg(QDir::toNativeSeparators(folder)));
    EXPECT_EQ(done[0].Icon, miInformation);

    // Nothing is overwritten: the next export takes the next free names, the first files stay.
    QFile file(QDir(folder).filePath(expected.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    // The file opens with the DXF group code 0 and SECTION, each line ending in CRLF.
    EXPECT_TRUE(first.startsWith("  0\r\nSECTION\r\n"));
    AnswerFolder(folder);
    form.DXFExport->trigger();
    // The second export takes the prefix scheme2_. The unpadded arg still gives two digits here
    // because schemes is at least 10.
    EXPECT_TRUE(Files(folder).contains(QStringLiteral("scheme2_%1.dxf").arg(schemes)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
    // One foreign file plus two full sets: 23 files for 11 schemes.
    EXPECT_EQ(Files(folder).size(), 1 + 2 * schemes);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    form.HideMe();
}

TEST_F(SchemeDxfExportTest, CancellingTheFolderDialogWritesNothingAndSaysNothing)
{
    const ISolutionCursorPtr cursor = Solution(2);
    AnswerFolder({});
    // Escape in the folder dialog makes the export return false before it writes or says anything.
    EXPECT_FALSE(ExportSchemesToDxf(cursor, nullptr));
    EXPECT_TRUE(fSaid.empty());
    EXPECT_TRUE(Files(fDir.path()).isEmpty());
}

TEST_F(SchemeDxfExportTest, AFolderThatCannotTakeTheDrawingsIsNamedAndNothingIsDone)
{
    const ISolutionCursorPtr cursor = Solution(3);
    QFile plain(Path(u"plain.txt"_qs));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir().mkpath(Path(u"gone"_qs)));
    // The folder is made and then removed, so the path names a folder that surely does not exist.
    ASSERT_TRUE(QDir(Path(u"gone"_qs)).removeRecursively());

    const struct
    {
        const char *Label;
        QString Folder;
        QString Reason;
    } cases[] = {
        {"a file", Path(u"plain.txt"_qs), ResString(TResString::DxfFolderIsFile)},
        {"vanished", Path(u"gone"_qs), ResString(TResString::DxfFolderMissing)},
        // Even the superuser cannot make files there.
        {"the kernel's", u"/proc"_qs, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        fSaid.clear();
        // A folder that cannot take the drawings gives -1 instead of a file count.
        EXPECT_EQ(WriteSchemeDxfFiles(*cursor->GetCutSolution(), c.Folder), -1);
        const std::vector<TUserMessage> failed = Said(ResString(TResString::DxfExportFailedCaption));
        ASSERT_EQ(failed.size(), 1U);
        EXPECT_TRUE(failed[0].Text.contains(QDir::toNativeSeparators(c.Folder))) << failed[0].Text.toStdString();
        // An empty Reason, as in the /proc case, is contained in any text, so there only the
        // folder name is checked.
        EXPECT_TRUE(failed[0].Text.contains(c.Reason)) << failed[0].Text.toStdString();
        EXPECT_EQ(failed[0].Icon, miError);
        EXPECT_FALSE(SaidDone());
    }
    // The failed export did not create the vanished folder, and the temporary folder still holds
    // only plain.txt.
    EXPECT_FALSE(QFileInfo::exists(Path(u"gone"_qs)));
    EXPECT_EQ(Files(fDir.path()), QStringList{u"plain.txt"_qs});
}

} // namespace kestrix::test
