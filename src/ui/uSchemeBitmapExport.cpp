#include "ui/uSchemeBitmapExport.h"

#include "base/uResourceStrings.h"
#include "drawing/uSchemeImage.h"
#include "settings/uGlobalSettings.h"
#include "settings/uSafeFile.h"
#include "storage/uUserMessage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QProgressDialog>

#include <array>
#include <optional>

namespace kestrix {

namespace {

struct TFileType
{
    const char *Extension;
    const char *Format;
};

// By TBitmapFileType; ".jpeg" is accepted as JPEG as well.
constexpr std::array<TFileType, 3> kFileTypes{{{".jpg", "JPEG"}, {".bmp", "BMP"}, {".png", "PNG"}}};

QString extensionOf(TBitmapFileType aType)
{
    return QString::fromLatin1(kFileTypes[std::size_t(aType)].Extension);
}

TBitmapFileType typeOfFilter(const QString &aFilter)
{
    const int index = BitmapExportFilters().indexOf(aFilter);
    return index < 0 ? bftJpeg : TBitmapFileType(index);
}

int digitsOf(int aValue)
{
    int digits = 1;
    for (; aValue >= 10; aValue /= 10)
        ++digits;
    return digits;
}

bool anyExists(const QStringList &aFiles)
{
    for (const QString &file : aFiles)
        if (QFileInfo::exists(file))
            return true;
    return false;
}

// A file that would be overwritten is asked about; false: choose another name.
bool mayWrite(const QString &aPath)
{
    if (!QFileInfo::exists(aPath))
        return true;
    const TUserMessage question{ResString(TResString::BmpExportReplaceCaption),
                                ResString(TResString::BmpExportReplace).arg(QDir::toNativeSeparators(aPath)), mbYesNo,
                                miQuestion};
    return ShowMessageBox(question) == mrYes;
}

// The save dialog. Qt's own (not the desktop's) so that it looks alike everywhere; it does not ask
// about overwriting itself, because the file written may have another name than the one chosen (the
// extension rule, the numbered files).
std::optional<TBitmapExportRequest> askFileName(const TBitmapExportChoice &aChoice, QWidget *aParent)
{
    QFileDialog dialog(aParent, ResString(TResString::BmpExportSaveCaption), QCoreApplication::applicationDirPath());
    dialog.setObjectName(QStringLiteral("BitmapExportFileDialog"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(BitmapExportFilters());
    dialog.setDefaultSuffix(extensionOf(bftJpeg).mid(1));
    // A name typed without extension gets the one of the file type shown.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &aFilter) {
        dialog.setDefaultSuffix(extensionOf(typeOfFilter(aFilter)).mid(1));
    });
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        TBitmapExportRequest request{aChoice, dialog.selectedFiles().constFirst(),
                                     typeOfFilter(dialog.selectedNameFilter())};
        const TBitmapFileName name = SplitBitmapFileName(request.FileName, request.Type);
        if (aChoice.AllSchemes || mayWrite(name.Base + name.Extension))
            return request;
    }
    return std::nullopt;
}

bool writeOne(const ICutSolution &aSolution, int aIndex, QSize aSize, const QString &aPath)
{
    QString error;
    if (SaveSchemeBitmap(RenderSchemeBitmap(aSolution, aIndex, aSize), aPath, &error))
        return true;
    ShowMessageBox({ResString(TResString::BmpExportFailedCaption),
                    ResString(TResString::BmpExportFailed).arg(QDir::toNativeSeparators(aPath), error), mbOK, miError});
    return false;
}

void reportDone()
{
    ShowMessageBox(
        {ResString(TResString::ApplicationTitle), ResString(TResString::BmpExportDone), mbOK, miInformation});
}

TBitmapExportResult writeCurrent(const ICutSolution &aSolution, int aIndex, const TBitmapExportRequest &aRequest)
{
    const TBitmapFileName name = SplitBitmapFileName(aRequest.FileName, aRequest.Type);
    if (aIndex < 0 || aIndex >= aSolution.GetSchemeCount())
        aIndex = 0;
    if (!writeOne(aSolution, aIndex, aRequest.Choice.Resolution, name.Base + name.Extension))
        return berFailed;
    reportDone();
    return berDone;
}

void showProgress(QProgressDialog &aProgress, int aPercent)
{
    aProgress.setLabelText(ResString(TResString::BmpExportProgressPercent).arg(aPercent)
                           + ResString(TResString::ProgressCompleted));
    aProgress.setValue(aPercent);
}

TBitmapExportResult writeAll(const ICutSolution &aSolution, const TBitmapExportRequest &aRequest, QWidget *aParent)
{
    const int count = aSolution.GetSchemeCount();
    const QStringList files =
        SchemeBitmapFileNames(FreeBitmapFileName(SplitBitmapFileName(aRequest.FileName, aRequest.Type), count), count);

    QProgressDialog progress(aParent);
    progress.setObjectName(QStringLiteral("BitmapExportProgress"));
    progress.setWindowTitle(ResString(TResString::BmpExportProgressCaption));
    progress.setCancelButtonText(ResString(TResString::ButtonCancel));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setRange(0, 100);
    // Wide enough for its caption in the title bar.
    progress.setMinimumWidth(progress.fontMetrics().horizontalAdvance(progress.windowTitle()) * 2 + 120);
    showProgress(progress, 0);
    progress.show();
    QCoreApplication::processEvents();

    for (int i = 0; i < count; ++i) {
        if (progress.wasCanceled())
            return berCancelled;
        if (!writeOne(aSolution, i, aRequest.Choice.Resolution, files[i]))
            return berFailed;
        showProgress(progress, (i + 1) * 100 / count);
        // Cancel is pressed, and the window painted, only here.
        QCoreApplication::processEvents();
    }
    progress.hide();
    reportDone();
    return berDone;
}

} // namespace

QStringList BitmapExportFilters()
{
    return {ResString(TResString::BmpExportJpegFilter), ResString(TResString::BmpExportBmpFilter),
            ResString(TResString::BmpExportPngFilter)};
}

TBitmapFileName SplitBitmapFileName(const QString &aChosen, TBitmapFileType aType)
{
    const QFileInfo info(aChosen);
    const QString suffix = info.suffix();
    // A name ending in a dot or with no dot after its folder has no extension.
    const QString base = suffix.isEmpty() && !info.fileName().endsWith(u'.')
                             ? aChosen
                             : aChosen.left(aChosen.size() - suffix.size() - 1);
    const QString extension = u'.' + suffix;
    if (!suffix.isEmpty() && !BitmapFormatOf(extension).isEmpty())
        return {base, extension};
    return {base, extensionOf(aType)};
}

QByteArray BitmapFormatOf(const QString &aExtension)
{
    if (aExtension.compare(QLatin1String(".jpeg"), Qt::CaseInsensitive) == 0)
        return QByteArrayLiteral("JPEG");
    for (const TFileType &type : kFileTypes)
        if (aExtension.compare(QLatin1String(type.Extension), Qt::CaseInsensitive) == 0)
            return QByteArray(type.Format);
    return {};
}

QString SchemeFileNumber(int aIndex, int aCount)
{
    return QStringLiteral("%1").arg(aIndex, digitsOf(aCount), 10, QLatin1Char('0'));
}

QStringList SchemeBitmapFileNames(const TBitmapFileName &aName, int aCount)
{
    QStringList files;
    for (int i = 1; i <= aCount; ++i)
        files << aName.Base + u'_' + SchemeFileNumber(i, aCount) + aName.Extension;
    return files;
}

TBitmapFileName FreeBitmapFileName(const TBitmapFileName &aName, int aCount)
{
    TBitmapFileName name = aName;
    for (int counter = 1; anyExists(SchemeBitmapFileNames(name, aCount)); ++counter)
        name.Base = aName.Base + QString::number(counter);
    return name;
}

QImage RenderSchemeBitmap(const ICutSolution &aSolution, int aSchemeIndex, QSize aSize)
{
    const int across = aSize.width() * 2 / 100;
    const int down = aSize.height() * 2 / 100;
    return RenderSchemeImage(aSolution, aSchemeIndex, aSize, QMargins(across, down, across, down),
                             *GetGlobalSettings()->GetDrawingSettings());
}

bool SaveSchemeBitmap(const QImage &aImage, const QString &aPath, QString *aError)
{
    const QByteArray format = BitmapFormatOf(u'.' + QFileInfo(aPath).suffix());
    QByteArray content;
    QBuffer buffer(&content);
    QImageWriter writer(&buffer, format);
    if (format.isEmpty() || !writer.write(aImage)) {
        if (aError)
            *aError = writer.errorString();
        return false;
    }
    return WriteOutputFile(aPath, content, aError);
}

TBitmapExportResult WriteSchemeBitmaps(const ISolutionCursorPtr &aCursor, const TBitmapExportRequest &aRequest,
                                       QWidget *aParent)
{
    const ICutSolutionPtr solution = aCursor ? aCursor->GetCutSolution() : nullptr;
    if (!solution || solution->GetSchemeCount() == 0)
        return berFailed;
    if (!aRequest.Choice.AllSchemes)
        return writeCurrent(*solution, aCursor->GetCurrentCutSchemeIndex(), aRequest);
    return writeAll(*solution, aRequest, aParent);
}

bool ExportSchemesToBitmaps(const ISolutionCursorPtr &aCursor, QWidget *aParent)
{
    const ICutSolutionPtr solution = aCursor ? aCursor->GetCutSolution() : nullptr;
    if (!solution || solution->GetSchemeCount() == 0)
        return false;
    const std::optional<TBitmapExportChoice> choice = AskBitmapExportChoice(aParent);
    if (!choice)
        return false;
    const std::optional<TBitmapExportRequest> request = askFileName(*choice, aParent);
    if (!request)
        return false;
    return WriteSchemeBitmaps(aCursor, *request, aParent) != berFailed;
}

} // namespace kestrix
