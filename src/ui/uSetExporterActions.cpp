/*
 * Runs set exporters. RunSetExporter checks the exporter's definition file and builds the output
 * path from its folder, default name and extension. It then either writes there at once or asks
 * through a chooser first; writeExport does the writing and reports a failure. TSetExporterActions
 * wraps each exporter in a QAction whose trigger pulls the current set and sheet from a source
 * callback and calls RunSetExporter. ExportDialogFilter converts the exporters' filter strings
 * into the form QFileDialog takes.
 */
#include "ui/uSetExporterActions.h"

#include "base/uResourceStrings.h"
#include "storage/uUserMessage.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace kestrix {

namespace {

// Every message from this file is shown as an error under the program's title.
void tell(const QString &aText)
{
    TUserMessage message;
    message.Caption = ResString(TResString::ApplicationTitle);
    message.Text = aText;
    message.Icon = miError;
    ShowMessageBox(message);
}

QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // An empty writable desktop location falls back to the home folder.
    return desktop.isEmpty() ? QDir::homePath() : desktop;
}

QString sheetName(const IStorageSheetPtr &aSheet)
{
    const ICutMaterialPtr material = aSheet ? aSheet->GetMaterial() : nullptr;
    return material ? material->GetName() : QString();
}

// The patterns of one filter entry as the file dialog reads them: blanks between them, and "*.*" (every
// file to the program's first platform) as "*", which also matches names without a dot.
QString dialogPatterns(const QString &aPatterns)
{
    QStringList patterns;
    // Empty parts are skipped, so "*.txt;" gives "*.txt", and "*.txt; *.*" gives "*.txt *".
    for (QString pattern : aPatterns.split(u';', Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        patterns << (pattern == u"*.*" ? QStringLiteral("*") : pattern);
    }
    return patterns.join(u' ');
}

TSetExportResult writeExport(const ISetExporter &aExporter, const IListOfElementsPtr &aSet,
                             const IStorageSheetPtr &aSheet, const QString &aPath, QString *aWritten)
{
    QString error;
    // The exporter's own error text goes into the message beside the path. aWritten is set only
    // when the write succeeded.
    if (!aExporter.ExportSet(aPath, aSet, aSheet, &error)) {
        tell(ResString(TResString::ExportWriteError).arg(QDir::toNativeSeparators(aPath), error));
        return TSetExportResult::WriteFailed;
    }
    if (aWritten)
        *aWritten = aPath;
    return TSetExportResult::Exported;
}

} // namespace

QString ExportDialogFilter(const QString &aExporterFilter)
{
    const QStringList parts = aExporterFilter.split(u'|');
    QStringList entries;
    // Parts are taken in description-pattern pairs, and a trailing part without a partner is
    // dropped. Example: "Text CSV file (*.txt)|*.txt|All files (*.*)|*.*" gives "Text CSV file
    // (*.txt);;All files (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The description may name its patterns already, in the other platform's spelling.
        if (const qsizetype open = description.lastIndexOf(u'('); open > 0 && description.endsWith(u')'))
            description = description.left(open).trimmed();
        entries << description + QStringLiteral(" (") + dialogPatterns(parts[i + 1]) + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

QString ChooseExportFile(QWidget *aOwner, const TExportFileRequest &aRequest)
{
    QFileDialog dialog(aOwner, aRequest.Caption, aRequest.Folder, aRequest.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Asking before a file is replaced is the dialog's default; it is kept on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // The default suffix is the extension without its dot; the dialog adds it to a typed name that
    // has none. An extension without a leading dot sets no default suffix.
    if (aRequest.Extension.startsWith(u'.'))
        dialog.setDefaultSuffix(aRequest.Extension.mid(1));
    dialog.selectFile(aRequest.FileName + aRequest.Extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

TSetExportResult RunSetExporter(const ISetExporter &aExporter, const IListOfElementsPtr &aSet,
                                const IStorageSheetPtr &aSheet, QWidget *aOwner, const TExportFileChooser &aChoose,
                                QString *aPath)
{
    // A missing definition file stops the run before any name or dialog is worked out.
    if (!QFileInfo::exists(aExporter.GetSourceIniFile())) {
        tell(ResString(TResString::SetExporterFileMissing).arg(QDir::toNativeSeparators(aExporter.GetSourceIniFile())));
        return TSetExportResult::MissingDefinition;
    }
    QString fileName = aExporter.DefaultOutputFileName(sheetName(aSheet), aSet ? aSet->GetName() : QString());
    if (fileName.isEmpty())
        fileName = ResString(TResString::SetExporterFileName);
    const QString folder = aExporter.GetDefaultExportDir();
    const bool folderExists = !folder.isEmpty() && QFileInfo(folder).isDir();
    const QString extension = aExporter.GetFileExtension();
    // The folder is used as a prefix exactly as the exporter gives it; nothing is inserted between
    // it and the name.
    const QString direct = folder + fileName + extension;
    const bool ask =
        aExporter.GetDoShowExportFileDialog() || !folderExists || fileName.isEmpty() || QFileInfo::exists(direct);
    if (!ask)
        return writeExport(aExporter, aSet, aSheet, direct, aPath);

    TExportFileRequest request;
    request.Caption = aExporter.GetName();
    request.Folder = folderExists ? folder : desktopFolder();
    request.FileName = fileName;
    request.Extension = extension;
    request.Filter = ExportDialogFilter(aExporter.GetExportSetFilter());
    // Having no chooser counts as a cancel.
    const QString chosen = aChoose ? aChoose(aOwner, request) : QString();
    if (chosen.isEmpty())
        return TSetExportResult::Cancelled;
    const TSetExportResult result = writeExport(aExporter, aSet, aSheet, chosen, aPath);
    // ExportedChosen tells the caller that the path came from the dialog; TSetExporterActions::Run
    // uses this to refresh its command.
    return result == TSetExportResult::Exported ? TSetExportResult::ExportedChosen : result;
}

TSetExporterActions::TSetExporterActions(const TListOfSetsExporters &aExporters, QWidget *aOwner, TSource aSource)
    : QObject(aOwner),
      fExporters(aExporters),
      fOwner(aOwner),
      fSource(std::move(aSource))
{
    // Each action is a child of this object, so it is deleted along with it. The lambda captures
    // the index by value, so each action runs its own exporter.
    for (int index = 0; index < fExporters.Count(); ++index) {
        auto *action = new QAction(this);
        action->setData(index);
        describe(action, *fExporters.Get(index));
        connect(action, &QAction::triggered, this, [this, index] { Run(index); });
        fActions.push_back(action);
    }
}

TSetExportResult TSetExporterActions::Run(int aIndex)
{
    const ISetExporterPtr exporter = fExporters.Get(aIndex);
    // A null exporter or an unset source ends quietly as Cancelled, with no message.
    if (!exporter || !fSource)
        return TSetExportResult::Cancelled;
    const auto [set, sheet] = fSource();
    const TSetExportResult result = RunSetExporter(*exporter, set, sheet, fOwner, fChooser);
    // The dialog may have run a while: the command shows its exporter as it stands now.
    if (result == TSetExportResult::ExportedChosen)
        describe(fActions[std::size_t(aIndex)], *exporter);
    return result;
}

void TSetExporterActions::describe(QAction *aAction, const ISetExporter &aExporter) const
{
    // Example: "Export|Exports the set" gives the tool tip "Export" and the status tip "Exports
    // the set"; a hint without "|" serves as both.
    const QStringList hint = aExporter.GetButtonHint().split(u'|');
    aAction->setText(aExporter.GetName());
    aAction->setToolTip(hint.value(0));
    aAction->setStatusTip(hint.size() > 1 ? hint.value(1) : hint.value(0));
}

} // namespace kestrix
