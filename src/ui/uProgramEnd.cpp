/*
 * Saves every changed list before the program ends and decides whether the end may go on. A
 * TChangedListsSaver walks the shown list window, the window history from its last visit back,
 * then the global sheets and library sets; it keys each list by its address so one held in several
 * places is tried once, and it collects the failures. SaveBeforeProgramEnds either asks the user
 * about those failures or, with nobody to ask, installs for its duration a message handler that
 * logs every store message and gives the answer that changes nothing. SaveForSessionEnd chooses
 * between the two by whether the session manager allows interaction.
 */
#include "ui/uProgramEnd.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "storage/uErrorLogFile.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "storage/uUserMessage.h"
#include "ui/uListOfWindowHistory.h"
#include "ui/uMasterForm.h"
#include "ui/uWindowManager.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QStringList>

#include <set>

namespace kestrix {

namespace {

// A sheet without material gives an empty name, so its off-cut entry then names no material.
QString materialName(const IStorageSheet &aSheet)
{
    const ICutMaterialPtr material = aSheet.GetMaterial();
    return material ? material->GetName() : QString();
}

// One pass over the program's lists; each list is tried once, even when several places hold it.
class TChangedListsSaver
{
public:
    void SaveWindowData(const TListWindowData &aData)
    {
        // A set shown together with a sheet is one of that sheet's orders and goes to the sheet's
        // folder; a set alone is a library set. The sheet is saved afterwards for its other orders
        // and its off-cuts.
        if (aData.Set && aData.Sheet)
            saveOrder(aData.Sheet, aData.Set);
        else if (aData.Set)
            saveLibrarySet(aData.Set);
        if (aData.Sheet)
            saveSheet(aData.Sheet);
    }

    void SaveSheets(const IListOfStorageSheets &aSheets)
    {
        for (int i = 0; i < aSheets.Count(); ++i)
            if (const IStorageSheetPtr sheet = aSheets.GetSheet(i))
                saveSheet(sheet);
    }

    void SaveLibrarySets(const IListOfElementSets &aSets)
    {
        for (int i = 0; i < aSets.Count(); ++i)
            if (const IListOfElementsPtr set = aSets.GetSet(i))
                saveLibrarySet(set);
    }

    std::vector<TUnsavedList> Unsaved() const { return fUnsaved; }

private:
    // True only the first time an address is seen, so the first caller to reach a list decides how
    // it is saved.
    bool firstTry(const void *aList) { return fTried.insert(aList).second; }

    void saveOrder(const IStorageSheetPtr &aSheet, const IListOfElementsPtr &aOrder)
    {
        // The modified check comes first, so an unchanged list is never marked as tried.
        if (!aOrder->GetModified() || !firstTry(aOrder.get()))
            return;
        const QString folder = SheetFolder(*aSheet);
        // A sheet without a folder counts as a failure, reported with an empty folder.
        if (folder.isEmpty() || !SaveSetToFolder(*aOrder, folder, true))
            fUnsaved.push_back({aOrder->GetName(), folder});
    }

    // The orders of a sheet whose orders were never read cannot have changed; reading them now would
    // only slow the end down.
    void saveSheet(const IStorageSheetPtr &aSheet)
    {
        if (!aSheet->IsModified() || !firstTry(aSheet.get()))
            return;
        const IListOfElementSetsPtr orders = aSheet->ElementSets();
        for (int i = 0; i < orders->Count(); ++i)
            if (const IListOfElementsPtr order = orders->GetSet(i))
                saveOrder(aSheet, order);
        const IListOfWastesPtr wastes = aSheet->ProductionWastes();
        // Unchanged off-cuts are not written. Otherwise the write counts as failed also when it
        // returns true but the off-cut list still reports changes afterwards.
        if (!wastes->GetModified())
            return;
        // The off-cut stock is written with the sheet, as leaving the off-cut window writes it.
        if (!SaveStorageSheet(QString(), aSheet) || wastes->GetModified())
            fUnsaved.push_back({ResString(TResString::EndOffCutsOf).arg(materialName(*aSheet)), SheetFolder(*aSheet)});
    }

    void saveLibrarySet(const IListOfElementsPtr &aSet)
    {
        if (!aSet->GetModified() || !firstTry(aSet.get()))
            return;
        const QString folder = ElementSetsRootFolder();
        if (!SaveSetToFolder(*aSet, folder, false))
            fUnsaved.push_back({aSet->GetName(), folder});
    }

    std::set<const void *> fTried;
    std::vector<TUnsavedList> fUnsaved;
};

// One line per unsaved list, with the folder in the platform's separators, joined without a
// trailing newline.
QString unsavedLines(const std::vector<TUnsavedList> &aUnsaved)
{
    QStringList lines;
    for (const TUnsavedList &list : aUnsaved)
        lines << ResString(TResString::EndNotSavedList).arg(list.Name, QDir::toNativeSeparators(list.Folder));
    return lines.join(u'\n');
}

// With nobody to ask, every message goes where someone may read it later.
void logForLater(const QString &aText)
{
    WriteErrorLog(kErrorNotSavedAtEnd, aText);
    qWarning("kestrix: %s", qUtf8Printable(aText));
}

// While the program ends with nobody to ask, the messages of the stores are logged and answered with
// the answer that changes nothing.
class TMessagesToLog
{
public:
    // The previous handler is kept and restored by the destructor, so logging lasts exactly as
    // long as this object. Copying is deleted so the restore happens once.
    TMessagesToLog()
        : fOld(SetMessageBoxHandler([](const TUserMessage &aMessage) {
              logForLater(aMessage.Caption + QStringLiteral(": ") + aMessage.Text);
              return SafeAnswer(aMessage.Buttons);
          }))
    {
    }
    ~TMessagesToLog() { SetMessageBoxHandler(std::move(fOld)); }
    TMessagesToLog(const TMessagesToLog &) = delete;
    TMessagesToLog &operator=(const TMessagesToLog &) = delete;

private:
    TMessageBoxHandler fOld;
};

bool userLetsGo(const std::vector<TUnsavedList> &aUnsaved)
{
    TUserMessage question;
    question.Caption = ResString(TResString::EndNotSavedCaption);
    question.Text = ResString(TResString::EndNotSaved).arg(unsavedLines(aUnsaved));
    question.Buttons = mbQuitWithoutSavingCancel;
    question.Icon = miWarning;
    // Cancel, or any other answer, keeps the program running. The failures are logged only once
    // the user has agreed to lose them.
    if (ShowMessageBox(question) != mrQuitWithoutSaving)
        return false;
    for (const TUnsavedList &list : aUnsaved)
        WriteErrorLog(kErrorNotSavedAtEnd, ResString(TResString::EndNotSavedList).arg(list.Name, list.Folder));
    return true;
}

} // namespace

std::vector<TUnsavedList> SaveChangedLists()
{
    TChangedListsSaver saver;
    // The list in front of the user first: it is the one most likely changed.
    if (IWindowManager *manager = WindowManager()) {
        // The shown window goes before the history, and the history goes newest first.
        if (IListWindow *shown = manager->ListWindow(manager->GetShowedWindow()))
            saver.SaveWindowData(shown->WindowData());
        if (const IListOfWindowHistory *history = manager->GetHistory())
            for (int i = history->ListCount() - 1; i >= 0; --i)
                if (const TListOfWindowHistoryItem *visit = history->getItem(i))
                    saver.SaveWindowData(visit->Data());
    }
    // Lists already reached through a window are skipped here by the saver's address set.
    saver.SaveSheets(*GlobalStorageSheets());
    saver.SaveLibrarySets(*GlobalLibrarySets());
    return saver.Unsaved();
}

bool SaveBeforeProgramEnds(bool aCanAsk)
{
    if (aCanAsk) {
        const std::vector<TUnsavedList> unsaved = SaveChangedLists();
        // With nothing unsaved, the program may end without a question.
        return unsaved.empty() || userLetsGo(unsaved);
    }
    // Constructed before the save so that messages the stores show during it are logged as well.
    const TMessagesToLog toLog;
    const std::vector<TUnsavedList> unsaved = SaveChangedLists();
    if (!unsaved.empty())
        logForLater(ResString(TResString::EndNotSavedCaption) + QStringLiteral(": ") + unsavedLines(unsaved));
    return true;
}

void SaveForSessionEnd(QSessionManager &aManager)
{
    if (!aManager.allowsInteraction()) {
        SaveBeforeProgramEnds(false);
        return;
    }
    const bool mayEnd = SaveBeforeProgramEnds(true);
    // The interaction is released once the user has answered, and only a refusal then cancels the
    // session's end.
    aManager.release();
    if (!mayEnd)
        aManager.cancel();
}

void QuitProgram()
{
    // The master window is told to let its close through before the loops end, so that close is
    // not stopped.
    if (TMasterForm *master = TMasterForm::Instance())
        master->AllowClose();
    QApplication::quit();
}

} // namespace kestrix
