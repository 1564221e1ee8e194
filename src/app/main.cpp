// kestrix: the desktop program. One per user: a second start brings the running one to the front and
// ends before it opens anything.

#include "app/uStartup.h"
#include "ui/uSingleInstance.h"

#include <QApplication>
#include <QTextStream>

using namespace kestrix;

// A second start needs only a QCoreApplication to ask the running copy to come forward. It traces
// the answer and exits with 0 either way, before any settings or windows exist.
int main(int argc, char **argv)
{
    TSingleInstance instance;
    if (!instance.TryToBeFirst()) {
        const QCoreApplication application(argc, argv);
        TraceProgram(instance.AskFirstToShow() ? QStringLiteral("already running: asked it to come to the front")
                                               : QStringLiteral("already running: it did not answer"));
        return 0;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrix"));
    QApplication::setApplicationVersion(QStringLiteral(KESTRIX_VERSION));

    // The program name is dropped. A --help anywhere wins over every other argument and exits with
    // 0, while a parse failure prints the reason and the usage and exits with 1.
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.contains(QStringLiteral("--help"))) {
        QTextStream(stdout) << ProgramUsage();
        return 0;
    }
    TProgramOptions options;
    QString error;
    if (!ParseProgramArguments(arguments, options, error)) {
        QTextStream(stderr) << "kestrix: " << error << "\n" << ProgramUsage();
        return 1;
    }
    // A failed Listen is only traced: this copy still runs, but later starts cannot reach it.
    if (!instance.Listen())
        TraceProgram(QStringLiteral("cannot listen for other starts at %1").arg(instance.ServerPath()));
    return RunProgram(options, instance);
}
