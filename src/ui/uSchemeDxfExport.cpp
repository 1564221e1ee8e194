/*
 * Writes each scheme of a solution to its own DXF file in a folder the user picks.
 * ExportSchemesToDxf asks for the folder, starting where the last export in this session ended.
 * WriteSchemeDxfFiles then checks the folder, builds the file names, writes one file per scheme
 * and reports either success or the first failure in a message box.
 */
#include "ui/uSchemeDxfExport.h"

#include "base/uResourceStrings.h"
#include "drawing/uDxfExport.h"
#include "storage/uUserMessage.h"
#include "ui/uSchemeBitmapExport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kestrix {

namespace {

// The folder chosen last in this session: the next export starts there.
QString &lastFolder()
{
    // A function-local static, so the choice lasts for the whole session. It starts at the home
    // folder.
    static QString folder = QDir::homePath();
    return folder;
}

void reportFailure(const QString &aText)
{
    ShowMessageBox({ResString(TResString::DxfExportFailedCaption), aText, mbOK, miError});
}

// The reason aFolder cannot take the drawings; empty when it can.
QString folderProblem(const QString &aFolder)
{
    const QFileInfo info(aFolder);
    // The checks run from the most basic problem to the most specific, so only one reason is
    // shown.
    if (!info.exists())
        return ResString(TResString::DxfFolderMissing);
    if (!info.isDir())
        return ResString(TResString::DxfFolderIsFile);
    if (!info.isWritable())
        return ResString(TResString::DxfFolderReadOnly);
    return {};
}

QString askFolder(QWidget *aParent)
{
    QFileDialog dialog(aParent, ResString(TResString::DxfExportFolderCaption), lastFolder());
    dialog.setObjectName(QStringLiteral("DxfExportFolderDialog"));
    // Qt's own, as the bitmap export's, so that it looks alike everywhere.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancelling returns an empty string and leaves the remembered folder unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    lastFolder() = dialog.selectedFiles().constFirst();
    return lastFolder();
}

} // namespace

QStringList SchemeDxfFileNames(const QString &aFolder, int aCount)
{
    const TBitmapFileName name{QDir(aFolder).filePath(QStringLiteral("scheme")), QStringLiteral(".dxf")};
    // Builds aCount names from the base path folder/scheme and the extension .dxf, using the
    // bitmap export's helpers.
    return SchemeBitmapFileNames(FreeBitmapFileName(name, aCount), aCount);
}

int WriteSchemeDxfFiles(const ICutSolution &aSolution, const QString &aFolder)
{
    const QString shownFolder = QDir::toNativeSeparators(aFolder);
    // A bad folder gives -1 before any file is written.
    if (const QString problem = folderProblem(aFolder); !problem.isEmpty()) {
        reportFailure(ResString(TResString::DxfExportFolderFailed).arg(shownFolder, problem));
        return -1;
    }
    const int count = aSolution.GetSchemeCount();
    const QStringList files = SchemeDxfFileNames(aFolder, count);
    for (int i = 0; i < count; ++i) {
        QString error;
        // Stops at the first failed scheme and returns -1. Files already written stay on disk.
        if (!WriteSchemeDxf(aSolution, i, files[i], &error)) {
            reportFailure(ResString(TResString::DxfExportFailed).arg(QDir::toNativeSeparators(files[i]), error));
            return -1;
        }
    }
    ShowMessageBox({ResString(TResString::ApplicationTitle),
                    ResString(TResString::DxfExportDone).arg(count).arg(shownFolder), mbOK, miInformation});
    return count;
}

bool ExportSchemesToDxf(const ISolutionCursorPtr &aCursor, QWidget *aParent)
{
    const ICutSolutionPtr solution = aCursor ? aCursor->GetCutSolution() : nullptr;
    // With no cursor, no solution or no schemes, no folder is asked for and false is returned.
    if (!solution || solution->GetSchemeCount() == 0)
        return false;
    const QString folder = askFolder(aParent);
    if (folder.isEmpty())
        return false;
    // Any count of 0 or more means every scheme was written.
    return WriteSchemeDxfFiles(*solution, folder) >= 0;
}

} // namespace kestrix
