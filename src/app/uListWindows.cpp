#include "app/uListWindows.h"

#include "model/uGlobalLists.h"
#include "ui/uApplicationPropertisForm.h"
#include "ui/uHelp.h"
#include "ui/uItemListForm.h"
#include "ui/uMasterForm.h"
#include "ui/uMeOverlayLFormWithListOfItems.h"
#include "ui/uVeneerListForm.h"
#include "ui/uWelcomForm.h"
#include "ui/uNaviButtonsBarFrame.h"
#include "ui/uOverlayLForm.h"
#include "ui/uWindowManager.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// Stands in for the list of sheets until the real list windows are registered here: the navigation
// bar over the names of the library's sheets.
class TSheetNamesWindow : public TOverlayLForm, public IListWindow
{
public:
    explicit TSheetNamesWindow(QWidget *aParent)
        : TOverlayLForm(aParent),
          fBar(new TNaviButtonsBarFrame(this)),
          fList(new QListWidget(this))
    {
        setObjectName(QStringLiteral("SheetNamesWindow"));
        fBar->SetLevelCount(2);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(fBar);
        layout->addWidget(fList, 1);
        connect(fList, &QListWidget::currentRowChanged, this, [this](int aRow) {
            fBar->SetSheet(aRow >= 0 && aRow < int(fSheets.size()) ? fSheets[std::size_t(aRow)] : nullptr);
        });
    }

    TOverlayLForm *Form() override { return this; }
    TSWCase WindowCase() const override { return swSheetList; }

    void SetWindowData(const TListWindowData &aData, bool) override
    {
        fList->clear();
        fSheets.clear();
        const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
        for (int i = 0; sheets && i < sheets->Count(); ++i) {
            const IStorageSheetPtr sheet = sheets->GetSheet(i);
            if (!sheet || !sheet->GetVisible() || !sheet->GetMaterial())
                continue;
            fSheets.push_back(sheet);
            fList->addItem(sheet->GetMaterial()->GetName());
        }
        const auto found = std::find(fSheets.begin(), fSheets.end(), aData.Sheet);
        fList->setCurrentRow(found == fSheets.end() ? (fSheets.empty() ? -1 : 0) : int(found - fSheets.begin()));
    }

    TListWindowData WindowData() const override
    {
        const int row = fList->currentRow();
        return {row >= 0 && row < int(fSheets.size()) ? fSheets[std::size_t(row)] : nullptr, nullptr};
    }

private:
    TNaviButtonsBarFrame *fBar;
    QListWidget *fList;
    std::vector<IStorageSheetPtr> fSheets;
};

// The dialogs of the list windows belong to the master window, the program's one top-level window.
QWidget *ownerOf(QWidget *aWindow)
{
    if (TMasterForm *master = TMasterForm::Instance())
        return master;
    return aWindow;
}

} // namespace

void InstallListWindowHooks()
{
    TListWindowHooks &hooks = ListWindowHooks();
    hooks.Options = [](QWidget *aOwner) { return ShowApplicationOptions(ownerOf(aOwner)); };
    hooks.HelpFileExists = [] { return HelpFileExists(); };
    hooks.Help = [] { OpenHelp(); };
    hooks.About = [](QWidget *) { TWelcomForm::ShowProgramInformation(); };
    hooks.Veneers = [](QWidget *aOwner) { ShowVeneerList(ownerOf(aOwner)); };
}

void RegisterListWindows(TWindowManager &aManager, TMasterForm &aMaster)
{
    InstallListWindowHooks();
    aManager.SetWindowFactory(swSheetList, [&aMaster]() -> IListWindow * { return new TSheetNamesWindow(&aMaster); });
    aManager.SetWindowFactory(swSheetedItems, [&aMaster]() -> IListWindow * { return CreateSheetedItemsForm(&aMaster); });
    aManager.SetWindowFactory(swSheetedWastes,
                              [&aMaster]() -> IListWindow * { return CreateSheetedWastesForm(&aMaster); });
    aManager.SetWindowFactory(swLibraryItems, [&aMaster]() -> IListWindow * { return CreateLibraryItemsForm(&aMaster); });
}

} // namespace kestrix
