/*
 * Gives the printing tests a fake printer system, PDF readers, pixel counters and a fixture that
 * saves and restores the global print state. A printer from OpenPrinter writes a PDF into the
 * fixture's temporary folder and appends a TPrintedJob to the system's Printed list only when it
 * is destroyed. A test therefore sees a job only after the printer it was given has been released.
 * The Pdf helpers run the pdfinfo, pdftotext and pdftoppm command-line tools and return an empty
 * or null value when the tool fails or times out.
 */
#include "PrintTestSupport.h"

#include "settings/uGlobalSettings.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace kestrix::test {

namespace {

// A printer that writes a PDF and, when the job is done, notes how it was set up.
class TRecordingPrinter : public QPrinter
{
public:
    // aSink is held by reference, so the fake system that owns the vector must outlive every
    // printer it hands out.
    TRecordingPrinter(std::vector<TPrintedJob> &aSink, QString aName, const QString &aFile)
        : QPrinter(QPrinter::HighResolution),
          fSink(aSink),
          fName(std::move(aName))
    {
        // The device is a PDF file rather than a real printer, so tests can read the printed pages
        // back.
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(aFile);
    }
    // The settings are read at destruction, after the code under test has finished configuring the
    // device and printing, so the record shows the job's final copies, colour mode and layout.
    ~TRecordingPrinter() override
    {
        fSink.push_back({fName, docName(), copyCount(), colorMode(), pageLayout(), outputFileName()});
    }

private:
    std::vector<TPrintedJob> &fSink;
    QString fName;
};

// Returns an empty string when the process cannot start, runs past 60 seconds or exits non-zero,
// because waitForFinished is false in the first two cases. Callers then find no match.
QString pdfinfo(const QStringList &aArguments)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), aArguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TFakePrinterSystem::TFakePrinterSystem(QString aFolder) : fFolder(std::move(aFolder)) {}

std::unique_ptr<QPrinter> TFakePrinterSystem::OpenPrinter(const QString &aPrinter) const
{
    // The mutable counter gives each printer its own file: printed-1.pdf, then printed-2.pdf, so
    // jobs in one test never overwrite each other.
    const QString file = QDir(fFolder).filePath(QStringLiteral("printed-%1.pdf").arg(++fNext));
    return std::make_unique<TRecordingPrinter>(Printed, aPrinter, file);
}

int TFakePrinterSystem::MaxCopies(const QString &aPrinter) const
{
    // Zero or a negative value falls back to the base class's answer.
    return MostCopies > 0 ? MostCopies : IPrinterSystem::MaxCopies(aPrinter);
}

// Each check answers JobFailure whatever the printer or title. TCheck keeps its own copy, so
// changing JobFailure later does not affect a check already returned.
std::unique_ptr<IPrintJobCheck> TFakePrinterSystem::WatchJob(const QString &, const QString &) const
{
    class TCheck : public IPrintJobCheck
    {
    public:
        explicit TCheck(QString aFailure) : fFailure(std::move(aFailure)) {}
        QString Failure(const QString &) const override { return fFailure; }

    private:
        QString fFailure;
    };
    return std::make_unique<TCheck>(JobFailure);
}

std::vector<TInstalledPrinter> TFakePrinterSystem::Workshop()
{
    TInstalledPrinter office;
    office.Name = QStringLiteral("Office");
    office.IsDefault = true;
    office.SupportsColor = true;
    office.DefaultPageSize = QPageSize(QPageSize::A4);
    office.SupportedPageSizes = {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3), QPageSize(QPageSize::Letter)};
    TInstalledPrinter mono;
    mono.Name = QStringLiteral("Mono");
    mono.SupportsColor = false;
    mono.DefaultPageSize = QPageSize(QPageSize::A4);
    mono.SupportedPageSizes = {QPageSize(QPageSize::A4)};
    return {office, mono};
}

// The multiline option lets ^ match at the line that starts with "Pages:". Empty tool output gives
// no match and so -1.
int PdfPageCount(const QString &aPath)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(pdfinfo({aPath}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The -f and -l arguments limit pdfinfo to the one page, so the regex matches that page's size
// line. For example, 595.28 x 841.89 pts rounds to 595 x 842.
QSize PdfPageSizePoints(const QString &aPath, int aPage)
{
    const QString text =
        pdfinfo({QStringLiteral("-f"), QString::number(aPage), QStringLiteral("-l"), QString::number(aPage), aPath});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    if (!match.hasMatch())
        return {};
    return QSize(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()));
}

// Zero or a negative aPage omits -f and -l and reads the whole file. "-" sends the text to
// standard output, and -layout keeps table columns on their lines.
QString PdfText(const QString &aPath, int aPage)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (aPage > 0)
        arguments << QStringLiteral("-f") << QString::number(aPage) << QStringLiteral("-l") << QString::number(aPage);
    arguments << aPath << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// -singlefile makes pdftoppm write prefix.png with no page suffix. The image is loaded before the
// temporary folder is removed on return.
QImage PdfPageImage(const QString &aPath, int aPage, int aDpi)
{
    QTemporaryDir folder;
    const QString prefix = QDir(folder.path()).filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(aDpi),
                                               QStringLiteral("-f"), QString::number(aPage), QStringLiteral("-l"),
                                               QString::number(aPage), QStringLiteral("-singlefile"), aPath, prefix});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

// Converting to RGB32 makes pixel() give 0xffRRGGBB, and masking with 0xFFFFFF ignores alpha, so
// only pure white counts as no ink.
int InkPixels(const QImage &aImage)
{
    int count = 0;
    const QImage image = aImage.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return count;
}

// A pixel counts as coloured when its largest and smallest channels differ by more than 8.
// (200,195,190) has a spread of 10 and counts; (128,128,130) has a spread of 2 and is grey.
int ColouredPixels(const QImage &aImage)
{
    int count = 0;
    const QImage image = aImage.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int spread = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
            count += spread > 8;
        }
    return count;
}

// The base fixture is set up first. The fake system is then pointed at fFolder and given the two
// Workshop printers before it becomes the printer system.
void PrintFixture::SetUp()
{
    SolutionFixture::SetUp();
    fSystem = std::make_shared<TFakePrinterSystem>(fFolder.path());
    fSystem->Installed = TFakePrinterSystem::Workshop();
    TListOfMyPrinters::SetPrinterSystem(fSystem);
    // The previous handler is kept so TearDown can put it back. Messages are only recorded, so
    // nothing waits for a user.
    fOldHandler = SetMessageHandler([this](const QString &aCaption, const QString &aText) {
        fMessages.push_back({aCaption, aText});
    });
    const ISolutionPrintSettingsPtr print = GetGlobalSettings()->GetSolutionPrintSettings();
    fSavedSettings = print->GetPrintSettings();
    // One driver setting is saved for each printer kind, indexes 0 to kKindOfMyPrintersCount - 1.
    for (int kind = 0; kind < kKindOfMyPrintersCount; ++kind)
        fSavedDrivers.at(std::size_t(kind)) = print->GetPrinterDriver(TKindOfMyPrinters(kind));
}

// Undoes SetUp: settings and drivers, then the handler, then the printer system. Solutions made by
// Solution are released before the base teardown runs.
void PrintFixture::TearDown()
{
    const ISolutionPrintSettingsPtr print = GetGlobalSettings()->GetSolutionPrintSettings();
    print->SetPrintSettings(fSavedSettings);
    for (int kind = 0; kind < kKindOfMyPrintersCount; ++kind)
        print->SetPrinterDriver(TKindOfMyPrinters(kind), fSavedDrivers.at(std::size_t(kind)));
    SetMessageHandler(fOldHandler);
    TListOfMyPrinters::SetPrinterSystem(nullptr);
    fSolutions.clear();
    SolutionFixture::TearDown();
}

TPrintSettings PrintFixture::Settings() const
{
    return GetGlobalSettings()->GetSolutionPrintSettings()->GetPrintSettings();
}

void PrintFixture::SetSettings(const TPrintSettings &aSettings)
{
    GetGlobalSettings()->GetSolutionPrintSettings()->SetPrintSettings(aSettings);
}

// Each scheme is one board cut vertically at half its width. The left half is element "Part n" and
// the right half is a waste 4 mm narrower than that half. Numbers run on across both kinds:
// Solution(2, 1) gives Part 1 and Part 2 on full sheets and Part 3 on an off-cut.
ISolutionCursorPtr PrintFixture::Solution(int aSheets, int aOffCuts, int aCurrent)
{
    IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
    const auto add = [&](int aWidth, int aHeight, bool aMatrix, int aNumber) {
        IPtr<TCutScheme> scheme = MakeScheme(aWidth, aHeight, 1, aMatrix, aMatrix ? "Board" : "Off-cut");
        TCutScheme *s = scheme.get();
        const QByteArray name = "Part " + QByteArray::number(aNumber);
        s->SetRootNode(Cut(s, coVertical, aWidth / 2, Leaf(s, Element(name.constData(), aWidth / 2, aHeight)),
                           Waste(s, aWidth / 2 - 4 * kMm, aHeight)));
        solution->AddScheme(ICutSchemePtr(s));
    };
    for (int i = 0; i < aSheets; ++i)
        add(2800 * kMm, 2070 * kMm, true, i + 1);
    for (int i = 0; i < aOffCuts; ++i)
        add(1200 * kMm, 800 * kMm, false, aSheets + i + 1);
    solution->SetMaxMaterial({2800 * kMm, 2070 * kMm});
    // A reference is kept in fSolutions and cleared in TearDown. The cursor is given the same
    // solution.
    fSolutions.push_back(ICutSolutionPtr(solution.get()));
    const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    cursor->SetCutSolution(ICutSolutionPtr(solution.get()));
    cursor->SetCurrentCutSchemeIndex(aCurrent);
    return ISolutionCursorPtr(cursor.get());
}

} // namespace kestrix::test
