// kestrix-make-sample FOLDER: writes the sample library into FOLDER (as the program's folder).

#include "SampleLibraryWriter.h"
#include "settings/uGlobalSettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: kestrix-make-sample FOLDER\n";
        return 1;
    }
    // Defaults only: no ini is read or written.
    QTemporaryDir scratch;
    kestrix::TGlobalSettingsConfig config = kestrix::DefaultGlobalSettingsConfig();
    config.IniFile = scratch.filePath(QStringLiteral("none.ini"));
    kestrix::ConfigureGlobalSettings(config);
    QString error;
    if (!kestrix::sample::WriteSampleLibrary(QString::fromLocal8Bit(argv[1]), &error)) {
        err << "kestrix-make-sample: " << error << "\n";
        return 1;
    }
    return 0;
}
