#pragma once
// The print preview: the pages of every report of a print job as one sequence, paged through with the
// buttons, the page field and the mouse wheel, zoomed to actual size, the whole page or the page width,
// printed page by page or whole, or saved as one PDF. An overlay window of the master window; until
// that exists it runs in a window of its own.

#include "reports/uPrintJob.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <map>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace kestrix {

class TPreviewForm : public QWidget
{
    Q_OBJECT

public:
    enum TZoom { zActualSize, zFitPage, zFitWidth };

    // Takes the prepared job; its reports are freed with the window.
    explicit TPreviewForm(TPrintJob aJob, QWidget *aParent = nullptr);
    ~TPreviewForm() override;

    const TPrintJob &Job() const { return fJob; }
    // The page shown, from 0.
    int CurrentPage() const { return fPage; }
    int PageCount() const { return fJob.PageCount(); }
    TZoom Zoom() const { return fZoom; }
    // The resolution the current page is painted at.
    int PageDpi() const;

    void GoToPage(int aPage);
    void SetZoom(TZoom aZoom);
    // The report holding the current page prints that page alone.
    bool PrintCurrentPage();
    // Every report prints all its pages.
    bool PrintAll();
    // Asks for a file name and writes every page into one PDF.
    bool SaveAsPdf();

    // Asks for the PDF's name (a save dialog in the program); tests answer it. Given the proposed path.
    using TFileChooser = std::function<QString(QWidget *aParent, const QString &aProposed)>;
    void SetFileChooser(TFileChooser aChooser) { fFileChooser = std::move(aChooser); }

    // The controls, for the tests.
    QToolButton *FirstButton() const { return fFirst; }
    QToolButton *PriorButton() const { return fPrior; }
    QToolButton *NextButton() const { return fNext; }
    QToolButton *LastButton() const { return fLast; }
    QLineEdit *PageField() const { return fPageField; }
    QLabel *FromLabel() const { return fFromLabel; }
    QWidget *PageView() const;

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QToolButton *addButton(QHBoxLayout *aBar, const QString &aText, const std::function<void()> &aAction);
    void takePageField();
    void showPage();
    void updateControls();
    QPixmap renderedPage(int aDpi);
    QString proposedPdfPath() const;

    TPrintJob fJob;
    int fPage = 0;
    TZoom fZoom = zFitPage;
    TFileChooser fFileChooser;
    std::map<std::pair<int, int>, QPixmap> fCache; // (page, dpi)

    QToolButton *fFirst = nullptr;
    QToolButton *fPrior = nullptr;
    QToolButton *fNext = nullptr;
    QToolButton *fLast = nullptr;
    QLineEdit *fPageField = nullptr;
    QLabel *fFromLabel = nullptr;
    QScrollArea *fScroll = nullptr;
    QLabel *fPageLabel = nullptr;
};

// The preview entry point: builds the job of aRequest and shows it in the preview, modally, hiding
// aParent meanwhile when aHideParent. Does nothing while another job runs; says "Its nothing to print!"
// when there is nothing. Returns once the preview is closed.
void PreviewPrintJob(QWidget *aParent, const TPrintRequest &aRequest, bool aHideParent = false);

// Makes printing on the "PDF file" printer ask for its file with a save dialog; the program calls it once
// at start-up.
void InstallPdfFileDialog();

} // namespace kestrix
