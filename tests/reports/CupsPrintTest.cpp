// A solution's print job through Qt and CUPS to the cups-pdf queue that tools/test-printer.sh adds: the
// PDF that CUPS makes has the pages the job promised, and they are not blank.

#include "PrintTestSupport.h"

#include "reports/uPrintJob.h"
#include "reports/uReportOutput.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

using namespace kestrix;
using namespace kestrix::test;

namespace {

QString testQueue()
{
    const QString name = qEnvironmentVariable("KESTRIX_TEST_PRINTER");
    return name.isEmpty() ? u"KestrixPDF"_qs : name;
}

// The folder cups-pdf writes into for this user: "Out" of its configuration, ${HOME} being our home.
QString cupsPdfFolder()
{
    QFile config(u"/etc/cups/cups-pdf.conf"_qs);
    QString out = u"/var/spool/cups-pdf/${USER}"_qs;
    if (config.open(QIODevice::ReadOnly))
        for (const QString &line : QString::fromUtf8(config.readAll()).split(u'\n'))
            if (line.startsWith(u"Out "))
                out = line.mid(4).trimmed();
    const passwd *user = getpwuid(getuid());
    out.replace(u"${HOME}"_qs, user ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath());
    out.replace(u"${USER}"_qs, user ? QString::fromLocal8Bit(user->pw_name) : QString());
    return out;
}

QStringList pdfsIn(const QString &aFolder)
{
    return QDir(aFolder).entryList({u"*.pdf"_qs}, QDir::Files);
}

// The PDF that appeared in aFolder since aBefore, once pdfinfo can read it; empty after two minutes.
QString awaitNewPdf(const QString &aFolder, const QStringList &aBefore, int aPages)
{
    const QDateTime deadline = QDateTime::currentDateTime().addSecs(120);
    while (QDateTime::currentDateTime() < deadline) {
        for (const QString &name : pdfsIn(aFolder)) {
            const QString path = QDir(aFolder).filePath(name);
            if (!aBefore.contains(name) && PdfPageCount(path) == aPages)
                return path;
        }
        QThread::msleep(250);
    }
    const QStringList now = pdfsIn(aFolder);
    for (const QString &name : now)
        if (!aBefore.contains(name))
            return QDir(aFolder).filePath(name); // there, but not as promised: the caller says how
    return {};
}

class CupsPrint : public PrintFixture
{
};

} // namespace

TEST_F(CupsPrint, ASolutionJobComesOutOfTheCupsPdfQueueWithItsPages)
{
    TListOfMyPrinters::SetPrinterSystem(QtPrinterSystem());
    QString queue = testQueue();
    if (TListOfMyPrinters::Instance().PrinterIndexOfName(queue, false) < 0) {
        const QString reason = u"the printer queue \""_qs + queue + u"\" is missing: run tools/test-printer.sh"_qs;
        if (qEnvironmentVariable("CI") == u"true")
            FAIL() << reason.toStdString();
        GTEST_SKIP() << reason.toStdString();
    }

    TPrintSettings settings;
    settings.SchemePrintersName = queue;
    settings.SchemeOnSheet = 2;
    settings.PrintSchemeInBlack = false;
    SetSettings(settings);
    TPrintRequest request;
    request.Cursor = Solution(5);
    request.ExportName = u"cups test"_qs;
    TPrintJob job;
    ASSERT_TRUE(BuildPrintJob(request, job));
    ASSERT_EQ(job.PageCount(), 3);

    const QString folder = cupsPdfFolder();
    const QStringList before = pdfsIn(folder);
    QString error;
    ASSERT_TRUE(PrintReports(job.Reports, TPageRange(), job.ExportName, &error)) << error.toStdString();

    const QString printed = awaitNewPdf(folder, before, job.PageCount());
    ASSERT_FALSE(printed.isEmpty()) << "no PDF from CUPS in " << folder.toStdString();
    EXPECT_EQ(PdfPageCount(printed), job.PageCount()) << printed.toStdString();
    const QImage first = PdfPageImage(printed, 1, 40);
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(InkPixels(first), 2000) << "the first page shows its schemes";
    EXPECT_EQ(PdfPageSizePoints(printed, 1), QSize(595, 842)) << "A4, the landscape page turned onto it";
    QFile::remove(printed);
}
