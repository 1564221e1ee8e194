/*
 * Archives a confirmed solution and then updates its sheet's stock. prepareArchivePath makes the
 * folder, builds a name from the date and the task's name, and finds a free path. ConfirmSolution
 * enciphers the XML on the calling thread and writes the bytes on an idle-priority worker while
 * this thread keeps handling events. The stock is changed and the sheet saved only after that
 * write succeeds. SaveSolutionToArchive prepares the path the same way but writes on the calling
 * thread through WriteSolutionFile, without the please-wait hook or any stock change.
 */
#include "storage/uConfirmSolution.h"

#include "base/uMyClone.h"
#include "base/uResourceStrings.h"
#include "settings/uGlobalSettings.h"
#include "settings/uSafeFile.h"
#include "storage/uErrorLogFile.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSolutionCipher.h"
#include "storage/uSolutionFile.h"
#include "storage/uUserMessage.h"
#include "storage/uXmlSolutionDocument.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace kestrix {

namespace {

// A function-local static exists from its first use, whatever order static objects are set up in;
// while it is empty, showPleaseWait shows nothing.
TPleaseWaitHook &pleaseWaitHook()
{
    static TPleaseWaitHook hook;
    return hook;
}

void showPleaseWait(bool aShow)
{
    if (const TPleaseWaitHook &hook = pleaseWaitHook())
        hook(aShow, aShow ? ResString(TResString::PleaseWaitSolutionWriting) : QString());
}

// A line break or tab in a file name would split the archive's index records, and no file system
// of the workshop's machines accepts them.
QString withoutControlCharacters(QString aName)
{
    // Only control characters are replaced here, so "Task\nA" becomes "Task_A"; the other
    // characters a file name cannot hold are left to LibraryFileBaseName.
    for (QChar &c : aName)
        if (c.category() == QChar::Other_Control)
            c = u'_';
    return aName;
}

// The folder made when missing; false (logged) when there is none or it cannot be made.
bool archiveFolderReady(const QString &aFolder)
{
    // mkpath also succeeds when the folder already exists; an empty folder is refused before it is
    // tried.
    if (!aFolder.isEmpty() && QDir().mkpath(aFolder))
        return true;
    WriteErrorLog(kErrorArchiveFolder, aFolder);
    return false;
}

// The path of the new file, or empty (logged) when the folder cannot be had.
QString prepareArchivePath(const ICutSolution &aSolution, const QString &aFolder, const QString &aPrefix,
                           bool aWithTime)
{
    if (!archiveFolderReady(aFolder))
        return {};
    // A solution without a task gets a name made of the prefix and the date alone.
    const ICutTaskPtr task = aSolution.GetCutTask();
    const QString name = ArchiveFileBaseName(task ? task->GetName() : QString(), aPrefix, aWithTime,
                                             QDateTime::currentDateTime(), QLocale::system());
    const QString path = NewArchiveFilePath(aFolder, name);
    if (path.isEmpty())
        WriteErrorLog(kErrorArchiveFolder, aFolder);
    return path;
}

bool writeArchiveFile(const ICutSolution &aSolution, const QString &aPath, const QByteArray &aPassword,
                      QString &aError)
{
    if (WriteSolutionFile(aSolution, aPath, true, aPassword, &aError))
        return true;
    WriteErrorLog(kErrorArchiveWrite, aPath + QStringLiteral(" ") + aError);
    return false;
}

bool canWaitForEvents()
{
    // Waiting needs an application object and an event dispatcher on this thread; without them the
    // queued finished signal is never delivered, so runOnIdleThread skips the event loop and only
    // waits.
    return QCoreApplication::instance() && QAbstractEventDispatcher::instance(QThread::currentThread());
}

// Runs aWork on a new thread of idle priority and returns when it has ended; meanwhile this thread keeps
// processing its events (when it has an event loop) so that the windows stay painted.
template <class TWork>
void runOnIdleThread(const TWork &aWork)
{
    // The unique_ptr deletes the thread only after wait(), so the QThread is never destroyed while
    // it runs.
    const std::unique_ptr<QThread> thread(QThread::create(aWork));
    bool finished = false;
    QObject receiver;
    // The connection is queued to a receiver on this thread, so the flag is set by this thread's
    // event loop and never touched by the worker; that event also wakes WaitForMoreEvents.
    QObject::connect(thread.get(), &QThread::finished, &receiver, [&finished] { finished = true; },
                     Qt::QueuedConnection);
    thread->start(QThread::IdlePriority);
    if (canWaitForEvents())
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Joins the worker before aWork's captured references can go out of scope; it is the only wait
    // when there is no event loop.
    thread->wait();
}

void addWithCount(IStorageSheet &aSheet, const ICutWastePtr &aWaste, std::int64_t aCount)
{
    // The stock gets a clone, so the solution's own waste keeps its count. The count is clamped: 3
    // × 1 000 000 000 = 3e9 becomes INT_MAX.
    const ICutWastePtr copy = CloneAs<ICutWaste>(aWaste);
    copy->SetCount(int(std::min<std::int64_t>(aCount, INT_MAX)));
    aSheet.AddWaste(copy);
}

bool sameOffCut(ICutWaste &aWaste, const ICutMaterial &aMaterial)
{
    // Off-cuts match on name, width and height only; the count is not compared.
    return aWaste.GetName() == aMaterial.GetName() && aWaste.GetWidth() == aMaterial.GetWidth()
           && aWaste.GetHeight() == aMaterial.GetHeight();
}

// Takes aCount boards of aMaterial from the off-cuts in stock, first entries first.
void useOffCuts(IStorageSheet &aSheet, const ICutMaterial &aMaterial, int aCount)
{
    const IListOfWastesPtr stock = aSheet.ProductionWastes();
    // i advances only when the entry stays, because a removal shifts the next entry to i. Needing
    // 5 from entries of 3 and 4: the first is removed (3 taken) and the second is set to 2.
    for (int i = 0; stock && i < stock->Count() && aCount > 0;) {
        const ICutWastePtr waste = stock->GetWaste(i);
        if (!waste || !sameOffCut(*waste, aMaterial)) {
            ++i;
            continue;
        }
        // A negative count counts as 0, so such a matching entry is removed without anything being
        // taken.
        const int taken = std::min(aCount, std::max(waste->GetCount(), 0));
        aCount -= taken;
        if (waste->GetCount() - taken > 0) {
            waste->SetCount(waste->GetCount() - taken);
            ++i;
        } else {
            aSheet.RemoveWaste(waste);
        }
    }
}

int schemeCount(const ICutScheme &aScheme)
{
    // A negative scheme count is read as 0, so that scheme neither takes nor adds stock.
    return std::max(aScheme.GetSchemeValues().Count, 0);
}

} // namespace

QString ArchiveFileBaseName(const QString &aTaskName, const QString &aPrefix, bool aWithTime, const QDateTime &aWhen,
                            const QLocale &aLocale)
{
    QString name = aPrefix + aLocale.toString(aWhen.date(), QLocale::ShortFormat);
    if (aWithTime)
        name += u'_' + aLocale.toString(aWhen.time(), QLocale::ShortFormat).replace(u':', u'-');
    name += u' ' + aTaskName;
    return LibraryFileBaseName(withoutControlCharacters(name), name);
}

QString NewArchiveFilePath(const QString &aFolder, const QString &aBaseName)
{
    return UniqueLibraryPath(WithTrailingSlash(aFolder) + aBaseName, QString::fromLatin1(kSolutionFileExtension));
}

bool SaveSolutionToArchive(const ICutSolutionPtr &aSolution, const QString &aFolder, const QString &aPrefix,
                           bool aWithTime, QString *aWrittenPath)
{
    if (!aSolution || aFolder.isEmpty())
        return false;
    const QString path = prepareArchivePath(*aSolution, aFolder, aPrefix, aWithTime);
    if (path.isEmpty())
        return false;
    QString error;
    if (!writeArchiveFile(*aSolution, path, SolutionFilePassword(), error))
        return false;
    if (aWrittenPath)
        *aWrittenPath = path;
    return true;
}

void UpdateSheetStock(const ICutSolution &aSolution, IStorageSheet &aSheet)
{
    TUpdateBracket<IStorageSheet> bracket(&aSheet);
    // Summed in 64 bits so that many large scheme counts cannot overflow before the clamp below.
    std::int64_t boardsUsed = 0;
    for (int i = 0; i < aSolution.GetSchemeCount(); ++i) {
        const ICutSchemePtr scheme = aSolution.GetScheme(i);
        const ICutMaterialPtr material = scheme ? scheme->GetMaterial() : nullptr;
        if (!material || schemeCount(*scheme) == 0)
            continue;
        if (material->GetIsMatrix())
            boardsUsed += schemeCount(*scheme);
        else
            useOffCuts(aSheet, *material, schemeCount(*scheme));
    }
    // The result never goes below 0: a sheet count of 10 with 12 boards used becomes 0.
    if (const ICutMaterialPtr sheetMaterial = aSheet.GetMaterial(); sheetMaterial && boardsUsed > 0)
        sheetMaterial->SetCount(int(std::max<std::int64_t>(sheetMaterial->GetCount() - boardsUsed, 0)));

    // A separate second pass: in a single loop, useOffCuts for a later scheme could consume
    // off-cuts an earlier scheme had just added.
    for (int i = 0; i < aSolution.GetSchemeCount(); ++i) {
        const ICutSchemePtr scheme = aSolution.GetScheme(i);
        if (!scheme)
            continue;
        for (int w = 0; w < scheme->GetWasteCount(); ++w)
            if (const ICutWastePtr waste = scheme->GetWaste(w); waste && waste->GetUseInProduction())
                addWithCount(aSheet, waste, std::int64_t(waste->GetCount()) * schemeCount(*scheme));
    }
}

TPleaseWaitHook SetPleaseWaitHook(TPleaseWaitHook aHook)
{
    // The old hook is handed back so a caller can restore it later.
    return std::exchange(pleaseWaitHook(), std::move(aHook));
}

bool ConfirmSolution(const ICutSolutionPtr &aSolution, QString *aWrittenPath)
{
    if (!aSolution)
        return false;
    // An empty folder setting fails in archiveFolderReady and is logged there.
    const QString folder = GetGlobalSettings()->GetDirectories()->GetArchiwumFolder();
    const QString path = prepareArchivePath(*aSolution, folder, QString(), false);
    bool written = false;
    QString error;
    if (!path.isEmpty()) {
        // The document is made here: the worker touches nothing that this thread's events may change
        // (the solution, the veneer list, the settings, the error log), only its own bytes and the file.
        const QByteArray content = EncipherSolutionText(WriteSolutionXml(*aSolution), SolutionFilePassword());
        // The please-wait text covers only the file write; the enciphering above has already
        // finished.
        showPleaseWait(true);
        // The lambda holds path, content, written and error by reference; they stay valid because
        // runOnIdleThread returns only after the thread has ended.
        runOnIdleThread([&] { written = WriteFileAtomically(path, content, &error); });
        showPleaseWait(false);
        if (!written)
            WriteErrorLog(kErrorArchiveWrite, path + QStringLiteral(" ") + error);
    }
    if (!written) {
        // The message names the path when there was one, else the folder that could not be made.
        ShowUserMessage(ResString(TResString::ArchiveWriteErrorCaption),
                        ResString(TResString::ArchiveWriteError) + (path.isEmpty() ? folder : path));
        return false;
    }
    if (aWrittenPath)
        *aWrittenPath = path;

    // Reached only after a successful write, so the stock never records a cut the archive lacks.
    const ICutTaskPtr task = aSolution->GetCutTask();
    if (const IStorageSheetPtr sheet = task ? task->GetStorageSheet() : nullptr) {
        UpdateSheetStock(*aSolution, *sheet);
        SaveStorageSheet(QString(), sheet);
    }
    return true;
}

} // namespace kestrix
