#include "storage/uSetFolder.h"

#include "base/uResourceStrings.h"
#include "model/uListOfItems.h"
#include "storage/uErrorLogFile.h"
#include "storage/uFileStamp.h"
#include "storage/uFileTransaction.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uLoadReport.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetTextFile.h"
#include "storage/uUserMessage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrix {

namespace {

bool hasExtension(const QFileInfo &aFile, const char *aExtension)
{
    return aFile.fileName().endsWith(QLatin1String(aExtension), Qt::CaseInsensitive);
}

QList<QFileInfo> filesWithExtension(const QList<QFileInfo> &aFiles, const char *aExtension)
{
    QList<QFileInfo> result;
    for (const QFileInfo &file : aFiles)
        if (hasExtension(file, aExtension))
            result.append(file);
    return result;
}

bool byNameCaseInsensitive(const QFileInfo &a, const QFileInfo &b)
{
    return QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive) < 0;
}

QString baseNameOf(const QFileInfo &aFile)
{
    return aFile.completeBaseName();
}

bool equalContents(const IListOfElementsPtr &aFirst, const IListOfElementsPtr &aSecond)
{
    const IPtr<TListOfElementSets> comparer = New<TListOfElementSets>();
    return comparer->AreEqual(aFirst.get(), aSecond.get(), true, true, true);
}

// An XML set and, when it names one that is there, its text twin, reconciled: the XML set when both
// hold the same elements, the text set (which knows the XML file) when they differ.
IListOfElementsPtr reconcileWithTwin(const IListOfElementsPtr &aXmlSet, QList<QFileInfo> &aTextFiles,
                                     int aFailureCode)
{
    const QString twin = aXmlSet->GetFileNameHASH();
    const auto found = std::find_if(aTextFiles.begin(), aTextFiles.end(),
                                    [&](const QFileInfo &file) { return !twin.isEmpty() && baseNameOf(file) == twin; });
    if (found == aTextFiles.end()) {
        aXmlSet->SetFileNameHASH(QString());
        return aXmlSet;
    }
    const QString twinPath = found->filePath();
    aTextFiles.erase(found);
    const IListOfElementsPtr textSet = ReadLibrarySetText(twinPath, aFailureCode);
    if (!textSet || equalContents(aXmlSet, textSet))
        return aXmlSet;
    textSet->SetFileNameXML(aXmlSet->GetFileNameXML());
    return textSet;
}

// ---- Saving -----------------------------------------------------------------------------------------

// Where a set's files go: the bases of its text and XML files, and whether each is the set's own
// (used as it is) or a wish made from its name (made unique first).
struct TSetFileNames
{
    QString TextBase;
    bool TextBaseIsOwn = false;
    QString XmlBase;
    bool XmlBaseIsOwn = false;
};

TSetFileNames fileNamesOf(const IListOfElements &aSet, const QString &aFolder)
{
    TSetFileNames names;
    const QString hash = aSet.GetFileNameHASH();
    const QString xml = aSet.GetFileNameXML();
    if (!hash.isEmpty()) {
        names.TextBase = hash;
        names.TextBaseIsOwn = true;
    } else if (!xml.isEmpty() && !QFileInfo::exists(aFolder + xml + QLatin1String(kSetTextExtension))) {
        names.TextBase = xml;
        names.TextBaseIsOwn = true;
    } else {
        names.TextBase = LibraryFileBaseName(aSet.GetName(), ResString(TResString::DefaultSetFileName));
    }
    names.XmlBase = xml.isEmpty() ? names.TextBase : xml;
    names.XmlBaseIsOwn = xml.isEmpty() ? names.TextBaseIsOwn : true;
    return names;
}

// The base path (folder and name, no extension) for a file of aExtension; empty when no free name
// could be made.
QString basePathFor(const QString &aFolder, const QString &aBase, bool aIsOwn, const char *aExtension)
{
    if (aIsOwn)
        return aFolder + aBase;
    const QString extension = QLatin1String(aExtension);
    const QString path = UniqueLibraryPath(aFolder + aBase, extension);
    return path.isEmpty() ? QString() : path.chopped(extension.size());
}

// Writes the text form (when aText) and the seed file (when aSeeds) of the set as one unit, all or
// nothing; a set whose text form could not be written stays modified.
bool writeSetFiles(IListOfElements &aSet, const QString &aFolder, const TSetFileNames &aNames, bool aText, bool aSeeds)
{
    const QString basePath = aText ? basePathFor(aFolder, aNames.TextBase, aNames.TextBaseIsOwn, kSetTextExtension)
                                   : aFolder + aNames.TextBase;
    QString failedPath = aFolder + aNames.TextBase + QLatin1String(kSetTextExtension);
    if (basePath.isEmpty() || !WriteSetFiles(basePath, aSet, aText, aSeeds, &failedPath)) {
        if (aText)
            aSet.SetModified(true);
        const bool seedFailed = failedPath.endsWith(QLatin1String(kSetSeedExtension));
        WriteErrorLog(seedFailed ? kErrorSeedFileSave : kErrorSetTextSave, failedPath);
        return false;
    }
    if (!aText)
        return true;
    const QFileInfo written(basePath + QLatin1String(kSetTextExtension));
    aSet.SetModified(false);
    aSet.SetFileLastModificationTime(DateTimeValue(written.lastModified()));
    aSet.SetFileNameHASH(written.completeBaseName());
    return true;
}

bool writeXmlForm(IListOfElements &aSet, const QString &aFolder, const TSetFileNames &aNames,
                  const TSetFileForms &aForms)
{
    const QString basePath = basePathFor(aFolder, aNames.XmlBase, aNames.XmlBaseIsOwn, kSetXmlExtension);
    const QString path = (basePath.isEmpty() ? aFolder + aNames.XmlBase : basePath) + QLatin1String(kSetXmlExtension);
    const std::optional<QByteArray> text = aForms.XmlText(aSet);
    QString error;
    if (basePath.isEmpty() || !text || !WriteLibraryBytes(path, *text, &error)) {
        ShowUserMessage(ResString(TResString::WriteErrorCaption),
                        ResString(TResString::WriteErrorText) + path + QStringLiteral(": ") + error);
        return false;
    }
    aSet.SetFileNameXML(QFileInfo(path).completeBaseName());
    return true;
}

// ---- Files someone else changed --------------------------------------------------------------------

QStringList setFilePaths(const QString &aBasePath, bool aWithSeeds)
{
    QStringList paths{aBasePath + QLatin1String(kSetTextExtension), aBasePath + QLatin1String(kSetVeneerExtension)};
    if (aWithSeeds)
        paths.append(aBasePath + QLatin1String(kSetSeedExtension));
    return paths;
}

// What the set's files hold now, in place of what the set held: its elements, name, use and seeds.
bool reloadSet(IListOfElements &aSet, const QString &aTextPath)
{
    const IListOfElementsPtr theirs = ReadLibrarySetText(aTextPath, kErrorSetTextSave);
    if (!theirs)
        return false;
    aSet.Lock();
    while (aSet.Count() > 0)
        aSet.Remove(aSet.GetElement(aSet.Count() - 1));
    for (int i = 0; i < theirs->Count(); ++i)
        aSet.Add(theirs->GetElement(i));
    aSet.SetName(theirs->GetName());
    aSet.SetUsed(theirs->GetUsed());
    ParseSeedFile(SeedFileLines(*theirs->Seeds()).join(QByteArrayLiteral("\r\n")), *aSet.Seeds());
    aSet.SetFileLastModificationTime(theirs->GetFileLastModificationTime());
    aSet.Unlock();
    aSet.SetModified(false);
    return true;
}

enum class TSetWrite { Own, Copy, Done, Refused };

// Where the set's files go when someone else changed them since they were read here: over them (the
// user said so, or nothing changed), to a copy, nowhere because the set now holds what they hold or
// has no edit to write (Done), or nowhere at all (Refused: the set stays modified). A set not edited
// here (aWritesText unset) only has seeds to write, which never replace the files of whoever changed them.
TSetWrite settleChangedFiles(IListOfElements &aSet, const QString &aFolder, const TSetFileNames &aNames,
                             bool aWithSeeds, bool aWritesText)
{
    if (!aNames.TextBaseIsOwn || (!aWritesText && !aWithSeeds))
        return TSetWrite::Own;
    const QString base = aFolder + aNames.TextBase;
    const QStringList written =
        aWritesText ? setFilePaths(base, aWithSeeds) : QStringList{base + QLatin1String(kSetSeedExtension)};
    const QStringList changed = FilesChangedOnDisk(written);
    if (changed.isEmpty())
        return TSetWrite::Own;
    if (!aWritesText)
        return TSetWrite::Done;
    switch (AskAboutChangedFiles(aSet.GetName(), changed)) {
    case TChangedFileAnswer::Overwrite: return TSetWrite::Own;
    case TChangedFileAnswer::KeepBoth: return TSetWrite::Copy;
    case TChangedFileAnswer::Reload:
        if (reloadSet(aSet, aFolder + aNames.TextBase + QLatin1String(kSetTextExtension)))
            return TSetWrite::Done;
        break;
    case TChangedFileAnswer::Cancel: break;
    }
    WriteErrorLog(kErrorSetTextSave, changed.join(u' '));
    return TSetWrite::Refused;
}

// The names of a copy: new files named after the set, beside the ones it leaves to their writer.
TSetFileNames copyNamesOf(IListOfElements &aSet, const QString &aFolder)
{
    aSet.SetFileNameHASH(QString());
    aSet.SetFileNameXML(QString());
    return fileNamesOf(aSet, aFolder);
}

bool saveSet(IListOfElements &aSet, const QString &aFolder, bool aWithSeeds, const TSetFileForms &aForms)
{
    TSetFileNames names = fileNamesOf(aSet, aFolder);
    const bool text = aForms.Text && aSet.GetModified();
    switch (settleChangedFiles(aSet, aFolder, names, aWithSeeds, text)) {
    case TSetWrite::Own: break;
    case TSetWrite::Copy: names = copyNamesOf(aSet, aFolder); break;
    case TSetWrite::Done: return true;
    case TSetWrite::Refused: return false;
    }
    // The seeds belong to a text file; a set that has none yet (and is not written now) has nowhere to put them.
    const bool seeds = aWithSeeds && (text || names.TextBaseIsOwn);
    bool ok = true;
    if (text || seeds)
        ok = writeSetFiles(aSet, aFolder, names, text, seeds);
    if (aForms.XmlText)
        ok = writeXmlForm(aSet, aFolder, names, aForms) && ok;
    return ok;
}

bool hasFilesIn(const IListOfElements &aSet, const QString &aFolder)
{
    const QString hash = aSet.GetFileNameHASH();
    const QString xml = aSet.GetFileNameXML();
    return (!hash.isEmpty() && QFileInfo::exists(aFolder + hash + QLatin1String(kSetTextExtension)))
           || (!xml.isEmpty() && QFileInfo::exists(aFolder + xml + QLatin1String(kSetXmlExtension)));
}

bool deleteIfThere(const QString &aPath)
{
    return !QFileInfo::exists(aPath) || DeleteToRecycleBin(aPath);
}

} // namespace

IListOfElementsPtr ReadLibrarySetText(const QString &aPath, int aFailureCode)
{
    TSetFileReport report;
    IListOfElementsPtr set = ReadSetTextFiles(aPath, &report);
    if (report.Problem == TSetFileProblem::Damaged)
        ReportSkippedFile(aFailureCode, aPath, report.Fault.Reason, report.Fault.Line);
    for (const TReadFault &line : std::as_const(report.SkippedLines))
        ReportSkippedLine(aPath, line.Line, line.Reason);
    if (report.SeedsDamaged) {
        const QFileInfo info(aPath);
        const QString seedPath = info.path() + u'/' + info.completeBaseName() + QLatin1String(kSetSeedExtension);
        ReportSkippedFile(aFailureCode, seedPath, ResString(TResString::LoadSeedsDamaged));
    }
    return set;
}

QList<IListOfElementsPtr> ReadSetsOfFolder(const QString &aFolder, int aFailureCode, const TSetXmlReader &aXmlReader)
{
    // A save that was stopped halfway is finished, or undone, before its files are read.
    RecoverFileUnit(aFolder);
    const QDir dir(aFolder);
    const QList<QFileInfo> files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    QList<QFileInfo> xmlFiles = filesWithExtension(files, kSetXmlExtension);
    QList<QFileInfo> textFiles = filesWithExtension(files, kSetTextExtension);
    std::sort(xmlFiles.begin(), xmlFiles.end(), byNameCaseInsensitive);
    std::sort(textFiles.begin(), textFiles.end(), byNameCaseInsensitive);

    QList<IListOfElementsPtr> sets;
    for (const QFileInfo &file : std::as_const(xmlFiles)) {
        const IListOfElementsPtr xmlSet = aXmlReader ? aXmlReader(file.filePath()) : nullptr;
        if (!xmlSet)
            continue;
        if (xmlSet->GetFileNameXML().isEmpty())
            xmlSet->SetFileNameXML(baseNameOf(file));
        sets.append(reconcileWithTwin(xmlSet, textFiles, aFailureCode));
    }

    std::stable_sort(textFiles.begin(), textFiles.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    for (const QFileInfo &file : std::as_const(textFiles))
        if (const IListOfElementsPtr set = ReadLibrarySetText(file.filePath(), aFailureCode))
            sets.append(set);
    return sets;
}

bool SaveSetsToFolder(const IListOfElementSets &aSets, const QString &aFolder, bool aWithSeeds,
                      const TSetFileForms &aForms)
{
    const QString folder = WithTrailingSlash(aFolder);
    QList<IListOfElementsPtr> known;
    QList<IListOfElementsPtr> fresh;
    for (int i = 0; i < aSets.Count(); ++i)
        if (const IListOfElementsPtr set = aSets.GetSet(i))
            (hasFilesIn(*set, folder) ? known : fresh).append(set);
    for (const IListOfElementsPtr &set : std::as_const(known) + fresh)
        if (!saveSet(*set, folder, aWithSeeds, aForms))
            return false;
    return true;
}

bool SaveSetToFolder(IListOfElements &aSet, const QString &aFolder, bool aWithSeeds, const TSetFileForms &aForms)
{
    const QString folder = WithTrailingSlash(aFolder);
    if (aFolder.isEmpty() || !QDir().mkpath(folder)) {
        WriteErrorLog(kErrorSetTextSave, folder);
        return false;
    }
    return saveSet(aSet, folder, aWithSeeds, aForms);
}

bool DeleteSetFiles(const QString &aFolder, const IListOfElements &aSet)
{
    const QString folder = WithTrailingSlash(aFolder);
    bool ok = true;
    if (const QString hash = aSet.GetFileNameHASH(); !hash.isEmpty())
        for (const char *extension : {kSetTextExtension, kSetSeedExtension, kSetVeneerExtension})
            ok = deleteIfThere(folder + hash + QLatin1String(extension)) && ok;
    if (const QString xml = aSet.GetFileNameXML(); !xml.isEmpty())
        ok = deleteIfThere(folder + xml + QLatin1String(kSetXmlExtension)) && ok;
    return ok;
}

} // namespace kestrix
