#include "UiTestSupport.h"

#include "storage/uLibraryLock.h"
#include "support/TestSupport.h"
#include "ui/uLibraryLockWatcher.h"
#include "ui/uMasterForm.h"

#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace kestrix::test {
namespace {

class LibraryLockWatcherTest : public UiTest
{
protected:
    QTemporaryDir fFolder;
};

// Another copy comes (its mark appears in the folder) and goes (its mark is taken away): the master
// window says so at once, without waiting for the next refresh.
TEST_F(LibraryLockWatcherTest, TheMasterWindowShowsWhoElseHasTheLibraryOpenAsTheyComeAndGo)
{
    TMasterForm master;
    TLibraryLockWatcher watcher(fFolder.path());
    QObject::connect(&watcher, &TLibraryLockWatcher::OthersChanged, &master, &TMasterForm::ShowOtherCopies);
    watcher.Start();
    EXPECT_TRUE(QFile::exists(watcher.Lock().FilePath()));
    EXPECT_TRUE(master.OtherCopiesText().isEmpty());
    EXPECT_EQ(master.findChild<QStatusBar *>(), nullptr) << "no status bar while nobody else is there";

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString other = fFolder.filePath(u"kestrix-OFFICE-4242.lock"_qs);
    WriteFile(other, HolderText({u"OFFICE"_qs, u"anna"_qs, 4242, now, now}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !master.OtherCopiesText().isEmpty(); }, 20000));
    EXPECT_TRUE(master.OtherCopiesText().startsWith(u"Also open on OFFICE by anna since "_qs))
        << master.OtherCopiesText().toStdString();
    EXPECT_FALSE(master.statusBar()->isHidden());

    QFile::remove(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return master.OtherCopiesText().isEmpty(); }, 20000));
    EXPECT_TRUE(master.statusBar()->isHidden());
}

} // namespace
} // namespace kestrix::test
