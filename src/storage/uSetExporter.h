#pragma once
// Set exporters: user-made definition files that turn an element set into a text file for another
// program (a CSV part list, an edge banding list, ...). Each "*.ini" file of the exporters folder is one
// exporter. Its "General" section names the export and sets separators, unit and file options; every
// other section is a block of template lines ("header", "foreach_element", "foreach_veneer", "footer")
// whose macros ("%Ele_Name%", "%Veneer_Length%", ...) are filled from the set, its elements and the
// veneers they use. Problems are written into the produced file as lines of their own, so the user
// sees them where the data would have been.

#include "base/uSafeInterfacedObject.h"
#include "model/Kestrix_TLB.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kestrix {

class ISetExporter : public virtual IInterface
{
public:
    // Writes the export of aSet (lying on aSheet, which may be null) to aOutputPath in the ANSI code
    // page with CR LF line ends; a failed write leaves an older file untouched, and a device or pipe
    // there is written into (WriteOutputFile). A problem of the definition (no file, no format block,
    // nothing to write) becomes the line of the file and, when aProblem is given, is handed back there
    // too (empty when there was none). False, with aError set, only when the file could not be written.
    virtual bool ExportSet(const QString &aOutputPath, const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet,
                           QString *aError = nullptr, QString *aProblem = nullptr) const = 0;
    // The bytes ExportSet writes; aProblem as there.
    virtual QByteArray ExportBytes(const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet,
                                   QString *aProblem = nullptr) const = 0;
    virtual QString GetSourceIniFile() const = 0;
    // Takes another definition file and reads its "General" section.
    virtual void SetSourceIniFile(const QString &aPath) = 0;
    virtual QString GetName() const = 0;
    // Hint and long hint separated by "|".
    virtual QString GetButtonHint() const = 0;
    virtual QString GetFileExtension() const = 0;
    // The file dialog's filter: description and pattern pairs separated by "|".
    virtual QString GetExportSetFilter() const = 0;
    // Empty, or a folder ending in a separator.
    virtual QString GetDefaultExportDir() const = 0;
    // The file name pattern as the definition holds it.
    virtual QString GetDefaultFileName() const = 0;
    virtual bool GetDoShowExportFileDialog() const = 0;
    // The proposed output file name without folder and extension: the pattern with "%Set_Name%",
    // "%Sheet_Name%", "%NowTime%" and "%NowDate%" filled in, and the characters a file name cannot
    // hold replaced by "-".
    virtual QString DefaultOutputFileName(const QString &aSheetName, const QString &aSetName) const = 0;
};

using ISetExporterPtr = IPtr<ISetExporter>;

class TSetExporter : public TSafeInterfacedObject, public virtual ISetExporter
{
public:
    using TClock = std::function<QDateTime()>;

    // Reads the "General" section of aSourceIniFile; a missing file leaves the defaults.
    explicit TSetExporter(const QString &aSourceIniFile);

    bool ExportSet(const QString &aOutputPath, const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet,
                   QString *aError = nullptr, QString *aProblem = nullptr) const override;
    QByteArray ExportBytes(const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet,
                           QString *aProblem = nullptr) const override;
    QString GetSourceIniFile() const override { return fSourceIniFile; }
    void SetSourceIniFile(const QString &aPath) override;
    QString GetName() const override { return fName; }
    QString GetButtonHint() const override { return fButtonHint; }
    QString GetFileExtension() const override { return fFileExtension; }
    QString GetExportSetFilter() const override { return fExportSetFilter; }
    QString GetDefaultExportDir() const override { return fDefaultExportDir; }
    QString GetDefaultFileName() const override { return fDefaultFileName; }
    bool GetDoShowExportFileDialog() const override { return fDoShowExportFileDialog; }
    QString DefaultOutputFileName(const QString &aSheetName, const QString &aSetName) const override;

    QString GetFieldSeparator() const { return fFieldSeparator; }
    // "mm", "cm" or "m".
    QString GetUnit() const { return fUnit; }
    QString GetDecimalSeparator() const { return fDecimalSeparator; }
    // The key "QuoteNames" of "General": whether the names of the set, the sheet, the elements and the
    // edge bands come out as CSV fields that a spreadsheet reads as text (quoted, and kept from being
    // taken for a formula). Off unless the definition asks, so that older definitions write what they
    // always wrote.
    bool GetQuoteNames() const { return fQuoteNames; }

    // The lines the export writes, each of which may hold line breaks of its own; aProblem as for
    // ExportSet.
    QStringList ExportLines(const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet,
                            QString *aProblem = nullptr) const;

    // Where "%NowTime%" and "%NowDate%" take the time from (the system clock unless set).
    void SetClock(TClock aClock) { fClock = std::move(aClock); }

private:
    void readGeneral();
    QDateTime now() const;

    QString fName;
    QString fButtonHint;
    QString fFieldSeparator;
    QString fUnit;
    QString fDecimalSeparator;
    bool fQuoteNames = false;
    QString fDefaultFileName;
    QString fFileExtension;
    QString fExportSetFilter;
    QString fDefaultExportDir;
    bool fDoShowExportFileDialog = true;
    QString fSourceIniFile;
    TClock fClock;
};

// The exporters of one folder, one per "*.ini" file, in file-name order so that the buttons keep their
// places from one start to the next.
class TListOfSetsExporters
{
public:
    // The exporters of the folder setting SetExportersFolder.
    TListOfSetsExporters();
    explicit TListOfSetsExporters(const QString &aFolder);

    // Forgets the exporters and reads aFolder again; a missing folder gives none.
    void Load(const QString &aFolder);

    int Count() const { return int(fList.size()); }
    // The exporter at aIndex, or null when out of range.
    ISetExporterPtr Get(int aIndex) const;
    const std::vector<ISetExporterPtr> &Exporters() const { return fList; }

private:
    std::vector<ISetExporterPtr> fList;
};

} // namespace kestrix
