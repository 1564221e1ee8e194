/*
 * Connects the list windows to the program. InstallListWindowHooks points the shared hooks at the
 * options, help, about and veneer dialogs, and installs the sheet editor, clipboard, optimisation
 * runner, solution previewer and archive opener. RegisterListWindows installs these and then
 * registers one window factory per list case. TProgramListClipboard passes the list windows'
 * clipboard calls on to CutClipboard.
 */
#include "app/uListWindows.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "storage/uUserMessage.h"
#include "ui/uApplicationPropertisForm.h"
#include "ui/uArchiwumForm.h"
#include "ui/uCutOrderCommand.h"
#include "ui/uElementSetListForm.h"
#include "ui/uHelp.h"
#include "ui/uItemListForm.h"
#include "ui/uListClipboard.h"
#include "ui/uMasterForm.h"
#include "ui/uMeOverlayLFormWithListOfItems.h"
#include "ui/uMyClipboard.h"
#include "ui/uSheetAndCutToolLightForm.h"
#include "ui/uSheetListForm.h"
#include "ui/uVeneerListForm.h"
#include "ui/uWelcomForm.h"
#include "ui/uOverlayLForm.h"
#include "ui/uProgressForm.h"
#include "ui/uSchemeDrawForm.h"
#include "ui/uWindowManager.h"


namespace kestrix {

namespace {

// The list windows' copy, cut and paste of sheets and sets through the program's item clipboard.
class TProgramListClipboard : public IListClipboard
{
public:
    void Take(const std::vector<IInterfacePtr> &aItems, const IListOfItemsPtr &aSource,
              const QString &aSourceFolder) override
    {
        // With a source list the items are taken as a cut, which removes them from that list when
        // pasted; without one they are taken as a plain copy.
        const ICopyOperationPtr copy =
            aSource ? CutClipboard()->StartCut(aSource, aSourceFolder) : CutClipboard()->StartCopy();
        for (const IInterfacePtr &item : aItems)
            copy->Add(item);
    }
    bool HoldsOnly(const std::function<bool(IInterface *aItem)> &aIsKind) override
    {
        return CutClipboard()->HoldsOnlyMatching(aIsKind);
    }
    // The paste completes (cut originals leave their list) when the operation is released at the end.
    void Paste(const std::function<void(const IInterfacePtr &aClone)> &aEach) override
    {
        const IPasteOperationPtr paste = CutClipboard()->StartPaste();
        IInterfacePtr clone;
        while (paste->Next(clone))
            aEach(clone);
    }
    bool IsCut(IInterface *aItem) const override { return CutClipboard()->IsCut(aItem); }
};

} // namespace

void InstallListWindowHooks()
{
    TListWindowHooks &hooks = ListWindowHooks();
    // Every dialog hook turns the calling window into a parent through TMasterForm::DialogOwner;
    // About ignores its window.
    hooks.Options = [](QWidget *aOwner) { return ShowApplicationOptions(TMasterForm::DialogOwner(aOwner)); };
    hooks.HelpFileExists = [] { return HelpFileExists(); };
    hooks.Help = [] { OpenHelp(); };
    hooks.About = [](QWidget *) { TWelcomForm::ShowProgramInformation(); };
    hooks.Veneers = [](QWidget *aOwner) { ShowVeneerList(TMasterForm::DialogOwner(aOwner)); };
    SetSheetEditor([](const IStorageSheetPtr &aSheet, const QString &aCaption, QWidget *aOwner) {
        return EditStorageSheet(aSheet, aCaption, TMasterForm::DialogOwner(aOwner));
    });
    // Being a function-local static, the clipboard stays valid for the rest of the process, and
    // repeated installs hand over the same object.
    static TProgramListClipboard clipboard;
    SetListClipboard(&clipboard);
    // "Cut oder" runs the order in the progress window, which shows the candidates while the engine works.
    SetOptimisationRunnerProvider([]() -> IOptimisationRunner & { return ProgressForm(); });
    // A candidate is looked at, printed and confirmed in the scheme window.
    SetSolutionPreviewer([](const ICutSolutionPtr &aSolution, QWidget *aParent) {
        // The preview passes false, where the archive opener below passes true.
        ShowSchemeWindow(aSolution, false, aParent);
    });
    // An archived solution is only looked at: it was cut long ago.
    SetArchiwumOpener([](const TArchiwumFilePtr &aFile, const IStorageSheetPtr &, QWidget *aOwner) {
        // When the archived solution cannot be read, the user gets the unreadable-archive message
        // naming the file instead of a window.
        if (const ICutSolutionPtr solution = aFile->GetSolution())
            ShowSchemeWindow(solution, true, aOwner);
        else
            ShowUserMessage({}, ResString(TResString::ArchiwumUnreadable).arg(aFile->FilePath()));
    });
}

void RegisterListWindows(TWindowManager &aManager, TMasterForm &aMaster)
{
    // The hooks go in before any factory can run, so the first window finds them set.
    InstallListWindowHooks();
    // Each factory captures aMaster by reference, so the master must outlive every window the
    // manager makes. The two set windows differ only in the bool given to TElementSetListForm.
    aManager.SetWindowFactory(swSheetList, [&aMaster]() -> IListWindow * { return new TSheetListForm(&aMaster); });
    aManager.SetWindowFactory(swSheetedSets,
                              [&aMaster]() -> IListWindow * { return new TElementSetListForm(true, &aMaster); });
    aManager.SetWindowFactory(swLibrabrySets,
                              [&aMaster]() -> IListWindow * { return new TElementSetListForm(false, &aMaster); });
    aManager.SetWindowFactory(swSheetedItems, [&aMaster]() -> IListWindow * { return CreateSheetedItemsForm(&aMaster); });
    aManager.SetWindowFactory(swSheetedWastes,
                              [&aMaster]() -> IListWindow * { return CreateSheetedWastesForm(&aMaster); });
    aManager.SetWindowFactory(swLibraryItems, [&aMaster]() -> IListWindow * { return CreateLibraryItemsForm(&aMaster); });
}

} // namespace kestrix
