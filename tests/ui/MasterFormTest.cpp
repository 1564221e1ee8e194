/*
 * Runs the main window against settings read from and written to a real ini file in a temporary
 * folder. A test writes the window section when it needs one, opens the global settings on that
 * file, builds the window, and then closes the settings with writing to read back the saved text.
 * SetUp keeps the configuration the other tests use and TearDown restores it.
 */
#include "UiTestSupport.h"

#include "settings/uGlobalSettings.h"
#include "ui/uMasterForm.h"
#include "ui/uOverlayLForm.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace kestrix::test {
namespace {

// The master window with the settings read from, and written to, a real ini in a temporary folder.
class MasterFormTest : public UiTest
{
protected:
    // The configuration in use is kept and the global settings are dropped without writing, so
    // openSettings can point them at this test's ini.
    void SetUp() override
    {
        UiTest::SetUp();
        fSaved = GetGlobalSettings()->Config();
        ReleaseGlobalSettings(false);
        fIni = fFolder.filePath(u"kestrix.ini"_qs);
    }
    void TearDown() override
    {
        // Released without writing first, then the kept configuration is restored for the next
        // test.
        ReleaseGlobalSettings(false);
        ConfigureGlobalSettings(fSaved);
        UiTest::TearDown();
    }

    void writeIni(const QString &aWindowSection)
    {
        QFile file(fIni);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The section header is followed directly by the lines passed in, each of which ends in CR
        // LF.
        file.write(u"[ WindowSettings]\r\n"_qs.toUtf8() + aWindowSection.toUtf8());
    }
    void openSettings()
    {
        // The kept configuration, changed only in the ini it reads.
        TGlobalSettingsConfig config = fSaved;
        config.IniFile = fIni;
        ConfigureGlobalSettings(config);
    }
    // Writes the settings into the ini and returns its text.
    QString closeSettings()
    {
        // Releasing with true writes the settings into the ini, which is what the text read back
        // shows.
        EXPECT_TRUE(ReleaseGlobalSettings(true));
        QFile file(fIni);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    TGlobalSettingsConfig fSaved;
    QTemporaryDir fFolder;
    QString fIni;
};

TEST_F(MasterFormTest, CaptionIsTheProgramsTitle)
{
    openSettings();
    TMasterForm master;
    EXPECT_EQ(master.windowTitle(), u"Kestrix"_qs);
}

TEST_F(MasterFormTest, PlacementGoesRoundThroughTheIni)
{
    writeIni(u"Letf=120\r\nTop=90\r\nWidth=640\r\nHeigth=420\r\nWindowState=wsNormal\r\n"_qs);
    openSettings();
    {
        // Each window lives in its own block and is gone before the settings are written, so the
        // placement it leaves is what reaches the ini.
        TMasterForm master;
        EXPECT_EQ(master.geometry(), QRect(120, 90, 640, 420));
        EXPECT_FALSE(master.isMaximized());
        master.show();
        master.setGeometry(150, 100, 700, 450);
        // The short wait lets the window system apply the new geometry.
        QTest::qWait(20);
    }
    QString ini = closeSettings();
    for (const char *line : {"Letf=150", "Top=100", "Width=700", "Heigth=450", "WindowState=wsNormal"})
        EXPECT_TRUE(ini.contains(QLatin1String(line))) << line << "\n" << ini.toStdString();

    openSettings();
    {
        TMasterForm master;
        EXPECT_EQ(master.geometry(), QRect(150, 100, 700, 450));
        master.showMaximized();
        QTest::qWait(20);
        EXPECT_TRUE(master.isMaximized());
    }
    ini = closeSettings();
    EXPECT_TRUE(ini.contains(u"WindowState=wsMax"_qs)) << ini.toStdString();
    // While maximised, the ini still holds the normal bounds, 700 wide.
    EXPECT_TRUE(ini.contains(u"Width=700"_qs)) << "the maximised size is not the normal bounds";

    openSettings();
    {
        TMasterForm master;
        EXPECT_TRUE(master.windowState().testFlag(Qt::WindowMaximized));
        // The third window opens maximised yet keeps 150, 100, 700 × 450 as the bounds to return
        // to.
        EXPECT_EQ(master.normalGeometry(), QRect(150, 100, 700, 450)) << "a maximised window returns to its bounds";
        master.show();
        master.showNormal();
        QTest::qWait(20);
    }
    ini = closeSettings();
    EXPECT_TRUE(ini.contains(u"WindowState=wsNormal"_qs)) << ini.toStdString();
}

TEST_F(MasterFormTest, BoundsOffEveryScreenOpenOnTheScreen)
{
    // Bounds far off the screen are moved onto it, keeping their 500 × 300 size.
    writeIni(u"Letf=9000\r\nTop=7000\r\nWidth=500\r\nHeigth=300\r\n"_qs);
    openSettings();
    TMasterForm master;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(master.geometry()));
    EXPECT_EQ(master.size(), QSize(500, 300));
}

TEST_F(MasterFormTest, ComesToTheFrontRestoredFromMinimised)
{
    openSettings();
    TMasterForm master;
    master.show();
    master.showMinimized();
    QTest::qWait(20);
    ASSERT_TRUE(master.isMinimized());
    // BringToFront restores a minimised window and leaves it shown.
    master.BringToFront();
    EXPECT_FALSE(master.isMinimized());
    EXPECT_TRUE(master.isVisible());
}

// Going from one window to another takes the focus away with the window that goes; the new one must
// have it, where the user left it, or its keys do nothing until the user clicks into it.
TEST_F(MasterFormTest, TheWindowMadeCurrentHasTheKeyboardWhereItWasLeft)
{
    openSettings();
    TMasterForm master;
    auto *first = new TOverlayLForm(&master);
    auto *firstEdit = new QLineEdit(first);
    auto *second = new TOverlayLForm(&master);
    auto *secondLayout = new QVBoxLayout(second);
    auto *list = new QListWidget(second);
    auto *secondEdit = new QLineEdit(second);
    secondLayout->addWidget(secondEdit);
    secondLayout->addWidget(list);
    second->setFocusProxy(list);
    master.show();
    master.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&master));

    // The first time second is made current the focus goes to its focus proxy, the list; after
    // that, each window gets back the widget that had the focus when it was left.
    master.SetCurrent(first);
    firstEdit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), firstEdit);
    master.SetCurrent(second);
    EXPECT_EQ(QApplication::focusWidget(), list);

    secondEdit->setFocus();
    master.SetCurrent(first);
    EXPECT_EQ(QApplication::focusWidget(), firstEdit);
    master.SetCurrent(second);
    EXPECT_EQ(QApplication::focusWidget(), secondEdit);
}

} // namespace
} // namespace kestrix::test
