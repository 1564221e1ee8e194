#include "ui/uMyClipboard.h"

#include "base/uMyClone.h"
#include "base/uResourceStrings.h"
#include "storage/uSetFolder.h"
#include "storage/uUserMessage.h"
#include "ui/uWindowManager.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace kestrix {

namespace {

ICutClipboardPtr gClipboard;

template <class I> bool allAre(const std::vector<IInterfacePtr> &aItems)
{
    return std::all_of(aItems.begin(), aItems.end(),
                       [](const IInterfacePtr &aItem) { return dynamic_cast<I *>(aItem.get()) != nullptr; });
}

// Tells the user which cut sets stayed where they were; their data is all there, only not moved.
void tellSetsNotMoved(const QStringList &aNames)
{
    TUserMessage message;
    message.Caption = ResString(TResString::ApplicationTitle);
    message.Text = ResString(TResString::ClipSetsNotMoved).arg(aNames.join(QStringLiteral(", ")));
    message.Icon = miWarning;
    ShowMessageBox(message);
}

} // namespace

// ---- Operations -------------------------------------------------------------------------------------

TClipboardOperation::TClipboardOperation(const IPtr<TMyClipboard> &aClipboard) : fClipboard(aClipboard) {}

TCopyOperation::TCopyOperation(const IPtr<TMyClipboard> &aClipboard) : TClipboardOperation(aClipboard)
{
    fClipboard->Empty();
}

void TCopyOperation::Add(const IInterfacePtr &aItem)
{
    fClipboard->AddItem(aItem);
}

TPasteOperation::~TPasteOperation()
{
    fClipboard->CompletePaste(fCurrent);
}

bool TPasteOperation::Next(IInterfacePtr &aItem)
{
    aItem = nullptr;
    if (fCurrent >= fClipboard->Count())
        return false;
    aItem = CloneObject(fClipboard->Item(fCurrent).get());
    ++fCurrent;
    return true;
}

// ---- The clipboard ----------------------------------------------------------------------------------

TMyClipboard::TMyClipboard() = default;

TMyClipboard::~TMyClipboard()
{
    Empty();
}

ICopyOperationPtr TMyClipboard::StartCut(const IListOfItemsPtr &aSourceList, const QString &aSourceDir)
{
    ICopyOperationPtr operation = New<TCopyOperation>(IPtr<TMyClipboard>(this));
    fSourceList = aSourceList;
    fSourceDir = aSourceDir;
    // A cut item that leaves its list before the paste (deleted, aggregated away) makes the clipboard
    // stale: pasting it would bring back what the user removed.
    if (fSourceList)
        fSourceList->AddObserver(static_cast<IObserver *>(this));
    return operation;
}

ICopyOperationPtr TMyClipboard::StartCopy()
{
    return New<TCopyOperation>(IPtr<TMyClipboard>(this));
}

IPasteOperationPtr TMyClipboard::StartPaste()
{
    return New<TPasteOperation>(IPtr<TMyClipboard>(this));
}

bool TMyClipboard::HoldsOnlyMatching(const TItemTest &aTest)
{
    if (fInvalid || fItems.empty()) {
        Empty();
        return false;
    }
    return std::all_of(fItems.begin(), fItems.end(), [&](const IInterfacePtr &aItem) { return aTest(aItem.get()); });
}

bool TMyClipboard::IsCut(IInterface *aItem) const
{
    if (!fSourceList || fInvalid || !aItem)
        return false;
    return std::any_of(fItems.begin(), fItems.end(), [&](const IInterfacePtr &aHeld) { return aHeld.get() == aItem; });
}

void TMyClipboard::Empty()
{
    // The lists are taken first: an observer told below may look at the clipboard again.
    const std::vector<IInterfacePtr> items = std::exchange(fItems, {});
    const IListOfItemsPtr source = std::exchange(fSourceList, nullptr);
    for (const IInterfacePtr &item : items)
        if (auto *observed = dynamic_cast<IObserved *>(item.get()))
            observed->RemoveObserver(static_cast<IObserver *>(this));
    if (source)
        source->RemoveObserver(static_cast<IObserver *>(this));
    fSourceDir.clear();
    fInvalid = false;
}

IInterfacePtr TMyClipboard::Item(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return fItems[std::size_t(aIndex)];
}

void TMyClipboard::Notify(IInterface *aSender)
{
    // Items name themselves; the source list tells without a sender.
    if (aSender || !fSourceList || cutItemLeftSource())
        fInvalid = true;
}

bool TMyClipboard::cutItemLeftSource() const
{
    return std::any_of(fItems.begin(), fItems.end(),
                       [&](const IInterfacePtr &aItem) { return fSourceList->IndexOf(aItem.get()) < 0; });
}

void TMyClipboard::AddItem(const IInterfacePtr &aItem)
{
    if (!aItem)
        return;
    fItems.push_back(aItem);
    if (auto *observed = dynamic_cast<IObserved *>(aItem.get()))
        observed->AddObserver(static_cast<IObserver *>(this));
}

void TMyClipboard::CompletePaste(int aHandedOut)
{
    // Only what the paste really took moves, and nothing moves from a stale clipboard: either way the
    // originals stay, so a broken-off or outdated paste never loses an item.
    if (fSourceList && !fInvalid) {
        const std::size_t taken = std::min(fItems.size(), std::size_t(std::max(aHandedOut, 0)));
        const std::vector<IInterfacePtr> moved(fItems.begin(), fItems.begin() + std::ptrdiff_t(taken));
        // The source list's own notifications while the originals leave it are not news to us.
        fSourceList->RemoveObserver(static_cast<IObserver *>(this));
        if (dynamic_cast<IListOfElements *>(fSourceList.get()) && allAre<ICutElement>(fItems))
            completeElements(moved);
        else if (dynamic_cast<IListOfWastes *>(fSourceList.get()) && allAre<ICutWaste>(fItems))
            completeWastes(moved);
        else if (dynamic_cast<IListOfElementSets *>(fSourceList.get()) && allAre<IListOfElements>(fItems))
            completeSets(moved);
    }
    Empty();
}

void TMyClipboard::completeElements(const std::vector<IInterfacePtr> &aMoved)
{
    const IListOfElementsPtr list = Supports<IListOfElements>(fSourceList);
    for (const IInterfacePtr &item : aMoved)
        list->Remove(Supports<ICutElement>(item));
    list->SetModified(true);
}

void TMyClipboard::completeWastes(const std::vector<IInterfacePtr> &aMoved)
{
    const IListOfWastesPtr list = Supports<IListOfWastes>(fSourceList);
    for (const IInterfacePtr &item : aMoved)
        list->Remove(Supports<ICutWaste>(item));
    list->SetModified(true);
}

void TMyClipboard::completeSets(const std::vector<IInterfacePtr> &aMoved)
{
    const IListOfElementSetsPtr list = Supports<IListOfElementSets>(fSourceList);
    IWindowManager *manager = WindowManager();
    if (manager)
        manager->BeginUpdate();
    QStringList kept;
    for (const IInterfacePtr &item : aMoved) {
        const IListOfElementsPtr set = Supports<IListOfElements>(item);
        // A set whose files stay behind stays in its list too, marked to be written whole again, so
        // that list and folder agree and nothing of it is lost when the trash is not there.
        if (!fSourceDir.isEmpty() && !DeleteSetFiles(fSourceDir, *set)) {
            set->SetModified(true);
            kept << set->GetName();
            continue;
        }
        if (manager)
            manager->ForgetSet(set);
        list->Remove(set);
    }
    if (manager)
        manager->EndUpdate();
    if (!kept.isEmpty())
        tellSetsNotMoved(kept);
}

// ---- The program's clipboard ------------------------------------------------------------------------

ICutClipboardPtr CutClipboard()
{
    if (!gClipboard)
        gClipboard = New<TMyClipboard>();
    return gClipboard;
}

void ReleaseCutClipboard()
{
    if (gClipboard)
        gClipboard->Empty();
    gClipboard = nullptr;
}

} // namespace kestrix
