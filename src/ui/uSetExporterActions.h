#pragma once
// Saving an order through the set exporters: one command per exporter, and the run of one exporter
// over a set, with the save dialog when the exporter asks for it or when its own folder and name do not
// give a free place for the file.

#include "model/Kestrix_TLB.h"
#include "storage/uSetExporter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QWidget;

namespace kestrix {

// What the save dialog of an export proposes.
struct TExportFileRequest
{
    QString Caption;   // the exporter's name
    QString Folder;    // the exporter's folder when it exists, else the desktop
    QString FileName;  // without extension
    QString Extension; // with its dot, as the exporter gives it
    QString Filter;    // in the file dialog's form ("Text (*.txt);;All files (*)")
};

// Asks for the file to export into; empty when the user cancelled. The program's chooser is a save
// dialog that asks before it replaces a file; tests answer in its place.
using TExportFileChooser = std::function<QString(QWidget *aOwner, const TExportFileRequest &aRequest)>;
QString ChooseExportFile(QWidget *aOwner, const TExportFileRequest &aRequest);

// An exporter's filter ("Text CSV file (*.txt)|*.txt|All files (*.*)|*.*") as the file dialog takes it.
QString ExportDialogFilter(const QString &aExporterFilter);

enum class TSetExportResult {
    MissingDefinition, // the exporter's file is gone; the user was told, nothing written
    Cancelled,         // the save dialog was cancelled
    Exported,          // written where the exporter says, without asking
    ExportedChosen,    // written to the file chosen in the save dialog
    WriteFailed,       // the file could not be written; the user was told
};

// Exports aSet, lying on aSheet (may be null), through aExporter. The file is the exporter's folder,
// its default name for the sheet's material and the set ("set name" when that is empty) and its
// extension; the save dialog comes first when the exporter asks for it, when its folder does not
// exist, or when that file exists already. aPath (when given) receives the file written.
TSetExportResult RunSetExporter(const ISetExporter &aExporter, const IListOfElementsPtr &aSet,
                                const IStorageSheetPtr &aSheet, QWidget *aOwner,
                                const TExportFileChooser &aChoose = ChooseExportFile, QString *aPath = nullptr);

// The exporter commands of an element list window: one action per exporter in the exporters' order,
// its data the exporter's index, its text the exporter's name, its tool tip and status tip the two
// parts of the exporter's hint. Triggering one exports the set the window shows.
class TSetExporterActions : public QObject
{
    Q_OBJECT

public:
    // The set and sheet to export when a command is triggered.
    using TSource = std::function<std::pair<IListOfElementsPtr, IStorageSheetPtr>()>;

    TSetExporterActions(const TListOfSetsExporters &aExporters, QWidget *aOwner, TSource aSource);

    const std::vector<QAction *> &Actions() const { return fActions; }
    void SetFileChooser(TExportFileChooser aChooser) { fChooser = std::move(aChooser); }

    // Runs the exporter of action aIndex over the window's set.
    TSetExportResult Run(int aIndex);

private:
    void describe(QAction *aAction, const ISetExporter &aExporter) const;

    TListOfSetsExporters fExporters;
    QWidget *fOwner;
    TSource fSource;
    TExportFileChooser fChooser = ChooseExportFile;
    std::vector<QAction *> fActions;
};

} // namespace kestrix
