#include "settings/uGlobalSettings.h"

#include <QCoreApplication>
#ifdef KESTRIX_GUI_TESTS
#include <QGuiApplication>
#endif
#ifdef KESTRIX_WIDGET_TESTS
#include <QApplication>
#endif
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
#if defined(KESTRIX_GUI_TESTS) || defined(KESTRIX_WIDGET_TESTS)
    // Painting and window tests need no display, also when CTest lists them without the tests' environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#if defined(KESTRIX_WIDGET_TESTS)
    QApplication app(argc, argv);
#elif defined(KESTRIX_GUI_TESTS)
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    // The process-wide settings read an ini that does not exist (the defaults) and are never written,
    // so no test depends on, or leaves behind, a file beside the test program.
    QTemporaryDir folder;
    kestrix::TGlobalSettingsConfig config = kestrix::DefaultGlobalSettingsConfig();
    config.ProgramFolder = folder.path() + QLatin1Char('/');
    config.IniFile = config.ProgramFolder + QLatin1String("kestrix-tests.ini");
    kestrix::ConfigureGlobalSettings(config);
    const int result = RUN_ALL_TESTS();
    kestrix::ReleaseGlobalSettings(false);
    return result;
}
