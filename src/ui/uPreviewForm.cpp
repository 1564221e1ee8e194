/*
 * Shows a print job's pages one at a time as a pixmap in a scroll area, with a toolbar for paging,
 * zooming, printing and PDF export. Every way of paging (buttons, page field, mouse wheel) goes
 * through GoToPage, which clamps the index and calls showPage; showPage renders at PageDpi and
 * then refreshes the controls. Rendered pages are cached by page and resolution, so paging back
 * and forth, or a resize that keeps the same resolution, reuses pixmaps. PreviewPrintJob builds
 * the job and runs the form in a local event loop until Closed is emitted.
 */
#include "ui/uPreviewForm.h"

#include "base/uResourceStrings.h"
#include "reports/uReportOutput.h"
#include "storage/uUserMessage.h"
#include "ui/uFieldHint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace kestrix {

namespace {

// Room around the page in the view, in pixels.
constexpr int kPageMargin = 12;
// Resolutions the view paints pages at: enough to read at 100 % and zoomed out, bounded in memory.
constexpr int kMinimumDpi = 8;
constexpr int kMaximumDpi = 400;
// Pages kept painted for going back and forth.
constexpr std::size_t kCachedPages = 12;

QString pdfFilter()
{
    return ResString(TResString::PdfFileFilter) + QStringLiteral(";;") + ResString(TResString::AllFilesFilter);
}

// The default file chooser of every form, and the save dialog InstallPdfFileDialog installs for
// printing.
QString chooseSaveFile(QWidget *aParent, const QString &aProposed)
{
    return QFileDialog::getSaveFileName(aParent, ResString(TResString::PreviewSave), aProposed, pdfFilter());
}

} // namespace

// fFileChooser starts as the save dialog; SetFileChooser replaces it.
TPreviewForm::TPreviewForm(TPrintJob aJob, QWidget *aParent)
    : QWidget(aParent),
      fJob(std::move(aJob)),
      fFileChooser(chooseSaveFile)
{
    setWindowTitle(ResString(TResString::PrintPreviewCaption));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    layout->addLayout(bar);

    fFirst = addButton(bar, ResString(TResString::PreviewFirstPage), [this] { GoToPage(0); });
    // At the first page this asks for page -1 and at the last for PageCount(); GoToPage clamps
    // both.
    fPrior = addButton(bar, ResString(TResString::PreviewPriorPage), [this] { GoToPage(fPage - 1); });
    fPageField = new QLineEdit(this);
    // Wide enough for six digits in the field's font.
    fPageField->setMaximumWidth(fPageField->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    fPageField->setAlignment(Qt::AlignRight);
    // editingFinished comes on Enter and on losing focus, so leaving the field also takes its
    // page.
    connect(fPageField, &QLineEdit::editingFinished, this, [this] { takePageField(); });
    bar->addWidget(fPageField);
    fFromLabel = new QLabel(this);
    bar->addWidget(fFromLabel);
    fNext = addButton(bar, ResString(TResString::PreviewNextPage), [this] { GoToPage(fPage + 1); });
    fLast = addButton(bar, ResString(TResString::PreviewLastPage), [this] { GoToPage(PageCount() - 1); });
    bar->addSpacing(16);
    addButton(bar, ResString(TResString::PreviewActualSize), [this] { SetZoom(zActualSize); });
    addButton(bar, ResString(TResString::PreviewFitPage), [this] { SetZoom(zFitPage); });
    addButton(bar, ResString(TResString::PreviewFitWidth), [this] { SetZoom(zFitWidth); });
    bar->addSpacing(16);
    addButton(bar, ResString(TResString::PreviewPrintPage), [this] { PrintCurrentPage(); });
    addButton(bar, ResString(TResString::PreviewPrintAll), [this] { PrintAll(); });
    addButton(bar, ResString(TResString::PreviewSave), [this] { SaveAsPdf(); });
    bar->addStretch(1);
    addButton(bar, ResString(TResString::PreviewClose), [this] { close(); });

    fScroll = new QScrollArea(this);
    fScroll->setAlignment(Qt::AlignCenter);
    fScroll->setBackgroundRole(QPalette::Dark);
    fPageLabel = new QLabel(fScroll);
    fPageLabel->setAlignment(Qt::AlignCenter);
    fScroll->setWidget(fPageLabel);
    // The viewport's wheel events reach eventFilter, which turns them into paging instead of
    // scrolling.
    fScroll->viewport()->installEventFilter(this);
    layout->addWidget(fScroll, 1);

    resize(900, 700);
    // Last, because PageDpi reads fScroll and updateControls needs every button built.
    showPage();
}

TPreviewForm::~TPreviewForm()
{
    // The field loses its focus while the base class deletes it, after this object has gone.
    QObject::disconnect(fPageField, nullptr, this, nullptr);
}

QToolButton *TPreviewForm::addButton(QHBoxLayout *aBar, const QString &aText, const std::function<void()> &aAction)
{
    auto *button = new QToolButton(this);
    button->setText(aText);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(button, &QToolButton::clicked, this, aAction);
    aBar->addWidget(button);
    return button;
}

QWidget *TPreviewForm::PageView() const
{
    return fScroll->viewport();
}

// Actual size uses the screen's logical dpi; the fit zooms divide the viewport, less the margin on
// each side, by the paper in inches. Example, fit page: an 800x600 viewport leaves 776x576; for a
// paper of 8.27x11.69 inches this gives min(93.8, 49.3), so 49 dpi.
int TPreviewForm::PageDpi() const
{
    const auto [report, page] = fJob.Locate(fPage);
    // A page outside every report (an empty job) falls back to the screen's dpi.
    if (report < 0)
        return logicalDpiX();
    const QRectF paper = fJob.Reports[std::size_t(report)]->PageLayout().fullRect(QPageLayout::Inch);
    if (paper.width() <= 0 || paper.height() <= 0)
        return logicalDpiX();
    const QSize view = fScroll->maximumViewportSize() - QSize(2 * kPageMargin, 2 * kPageMargin);
    double dpi = logicalDpiX();
    if (fZoom == zFitPage)
        dpi = std::min(view.width() / paper.width(), view.height() / paper.height());
    else if (fZoom == zFitWidth)
        dpi = (view.width() - fScroll->verticalScrollBar()->sizeHint().width()) / paper.width();
    return std::clamp(int(dpi), kMinimumDpi, kMaximumDpi);
}

QPixmap TPreviewForm::renderedPage(int aDpi)
{
    // The key carries the dpi as well, so a zoom change renders anew instead of reusing a pixmap
    // of the wrong size.
    const std::pair<int, int> key{fPage, aDpi};
    if (const auto found = fCache.find(key); found != fCache.end())
        return found->second;
    const auto [report, page] = fJob.Locate(fPage);
    if (report < 0)
        return {};
    // Renders at aDpi times the device pixel ratio and marks the pixmap with that ratio: sharp on
    // high-density screens, same logical size on screen.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap =
        QPixmap::fromImage(RenderReportPage(*fJob.Reports[std::size_t(report)], page, qRound(aDpi * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    // When full the whole cache is dropped, which bounds it to kCachedPages pixmaps.
    if (fCache.size() >= kCachedPages)
        fCache.clear();
    fCache.emplace(key, pixmap);
    return pixmap;
}

void TPreviewForm::showPage()
{
    fPageLabel->setPixmap(renderedPage(PageDpi()));
    // The label takes the pixmap's size, so the scroll area scrolls a page larger than the view.
    fPageLabel->adjustSize();
    updateControls();
}

void TPreviewForm::updateControls()
{
    const int total = PageCount();
    fFromLabel->setText(ResString(TResString::PreviewFrom) + QLatin1Char(' ') + QString::number(total));
    // The field is 1-based; with no pages it is empty and, since total - 1 is -1, every paging
    // button is disabled.
    fPageField->setText(total > 0 ? QString::number(fPage + 1) : QString());
    fFirst->setEnabled(fPage > 0);
    fPrior->setEnabled(fPage > 0);
    fNext->setEnabled(fPage < total - 1);
    fLast->setEnabled(fPage < total - 1);
}

void TPreviewForm::GoToPage(int aPage)
{
    // The upper bound stays at least 0 for an empty job, keeping std::clamp's lower bound not
    // above its upper.
    const int page = std::clamp(aPage, 0, std::max(0, PageCount() - 1));
    if (page == fPage)
        return updateControls();
    fPage = page;
    showPage();
}

void TPreviewForm::SetZoom(TZoom aZoom)
{
    fZoom = aZoom;
    showPage();
}

void TPreviewForm::takePageField()
{
    bool number = false;
    const int page = fPageField->text().trimmed().toInt(&number);
    // The unchanged page returns quietly, so only leaving the field does not raise a hint.
    if (number && page == fPage + 1)
        return;
    if (!number || page < 1 || page > PageCount()) {
        fPageField->selectAll();
        ShowFieldHint(fPageField, ResString(TResString::IncorrectDataCaption), ResString(TResString::PreviewPageHint));
        return;
    }
    // The field counts from 1: typing 3 goes to index 2.
    GoToPage(page - 1);
}

bool TPreviewForm::PrintCurrentPage()
{
    // Locate splits the job-wide index into a report and its page; the range gives page + 1 at
    // both ends, so only that page prints.
    const auto [report, page] = fJob.Locate(fPage);
    if (report < 0)
        return false;
    return PrintReports({fJob.Reports[std::size_t(report)]}, TPageRange{page + 1, page + 1}, fJob.ExportName);
}

bool TPreviewForm::PrintAll()
{
    return PrintReports(fJob.Reports, TPageRange(), fJob.ExportName);
}

QString TPreviewForm::proposedPdfPath() const
{
    const QString name = fJob.ExportName.isEmpty() ? ResString(TResString::PrintTaskName) : fJob.ExportName;
    return QDir(QCoreApplication::applicationDirPath()).filePath(PdfFileName(name));
}

bool TPreviewForm::SaveAsPdf()
{
    const QString chosen = fFileChooser ? fFileChooser(this, proposedPdfPath()) : QString();
    if (chosen.isEmpty())
        return false;
    const QString path = PdfFileName(chosen);
    QProgressDialog progress(this);
    progress.setWindowTitle(ResString(TResString::ExportToPdf));
    progress.setRange(0, 100);
    // No cancel button, so the export runs to its end; a minimum duration of 0 shows the dialog at
    // once.
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(0);
    // Passed to WriteReportsPdf, which reports its progress in percent through it.
    const auto show = [&](int aPercent) {
        progress.setLabelText(ResString(TResString::ProgressPercent).arg(aPercent)
                              + ResString(TResString::ProgressCompleted));
        progress.setValue(aPercent);
    };
    show(0);
    QString error;
    const bool written = WriteReportsPdf(fJob.Reports, path, fJob.ExportName, error, show);
    progress.reset();
    if (!written)
        ShowUserMessage(ResString(TResString::PrintErrorCaption), error);
    return written;
}

void TPreviewForm::closeEvent(QCloseEvent *aEvent)
{
    QWidget::closeEvent(aEvent);
    // Emitted after the base class, for the event loop of PreviewPrintJob.
    Q_EMIT Closed();
}

void TPreviewForm::resizeEvent(QResizeEvent *aEvent)
{
    QWidget::resizeEvent(aEvent);
    // The fit zooms depend on the viewport's size; actual size does not.
    if (fZoom != zActualSize)
        showPage();
}

bool TPreviewForm::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == fScroll->viewport() && aEvent->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent *>(aEvent)->angleDelta().y();
        if (delta != 0)
            GoToPage(delta > 0 ? fPage - 1 : fPage + 1);
        // Every wheel event on the view is eaten, so a page is never scrolled by the wheel, also
        // when only a horizontal delta makes delta 0.
        return true;
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

void PreviewPrintJob(QWidget *aParent, const TPrintRequest &aRequest, bool aHideParent)
{
    // When another job holds the guard this returns at once.
    TPrintJobGuard guard;
    if (!guard.Entered())
        return;
    TPrintJob job;
    if (!BuildPrintJob(aRequest, job))
        return;
    guard.Idle();
    // The form lives on the stack; loop.exec() blocks here until Closed quits the loop.
    TPreviewForm form(std::move(job));
    form.setWindowFlag(Qt::Window);
    form.setWindowModality(Qt::ApplicationModal);
    // The parent is shown again only when it was hidden here.
    const bool hide = aHideParent && aParent && aParent->isVisible();
    if (hide)
        aParent->hide();
    QEventLoop loop;
    QObject::connect(&form, &TPreviewForm::Closed, &loop, &QEventLoop::quit);
    form.show();
    loop.exec();
    if (hide)
        aParent->show();
}

void InstallPdfFileDialog()
{
    SetPdfFileChooser([](const QString &aProposed) {
        const QString folder = QCoreApplication::applicationDirPath();
        // The proposed name is put in the program's folder, and the dialog belongs to the active
        // window.
        return chooseSaveFile(QApplication::activeWindow(), QDir(folder).filePath(aProposed));
    });
}

} // namespace kestrix
