// library_fuzz_corpus FOLDER: writes the seed corpus of library_readers_fuzz into FOLDER: every file
// of the sample library that the target reads, as the program's own store writes it, behind the byte
// that chooses its kind.

#include "LibrarySample.h"

#include "settings/uGlobalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kestrix;
using namespace kestrix::fuzz;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: library_fuzz_corpus FOLDER\n";
        return 1;
    }
    // The program folder and an ini that is never created live in this temporary folder, which is
    // deleted when main returns.
    QTemporaryDir scratch;
    TGlobalSettingsConfig config = DefaultGlobalSettingsConfig();
    config.ProgramFolder = scratch.path() + QStringLiteral("/program/");
    config.IniFile = scratch.filePath(QStringLiteral("none.ini"));
    ConfigureGlobalSettings(config);
    TLibrarySample sample;
    QString error;
    if (!MakeLibrarySample(config.ProgramFolder, sample, &error)) {
        err << "library_fuzz_corpus: " << error << "\n";
        return 1;
    }
    // Made absolute with a trailing slash, so file names can be appended directly.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    QDir().mkpath(folder);
    for (int kind = 0; kind < lfCount; ++kind) {
        const QList<QByteArray> &files = sample.Files[std::size_t(kind)];
        for (qsizetype i = 0; i < files.size(); ++i) {
            // Numbered from 1 within each kind, so the second veneer list becomes "veneer.ini-2".
            const QString name = QStringLiteral("%1-%2").arg(LibraryFileName(TLibraryFile(kind))).arg(i + 1);
            // '#' is replaced by 'h', so "Order.###-1" is written as "Order.hhh-1".
            QFile file(folder + QString(name).replace(QLatin1Char('#'), QLatin1Char('h')));
            // The leading byte is the kind, which the fuzz target reads back modulo lfCount to
            // choose its reader.
            const QByteArray content = QByteArray(1, char(kind)) + files[i];
            // A short write counts as a failure.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
                err << "library_fuzz_corpus: cannot write " << file.fileName() << "\n";
                return 1;
            }
        }
    }
    return 0;
}
