#pragma once
// The program's own item clipboard: elements, off-cuts and element sets are copied or moved between
// lists through it. A copy or a cut fills it; a paste hands out clones of what it holds, and when the
// paste is finished (its operation released) the originals of a cut leave their source list. Anything
// that changes a held item, or takes a cut item out of its source list, makes the clipboard stale: the
// next kind test empties it, so nothing outdated is pasted.

#include "base/uObserved.h"
#include "model/Kestrix_TLB.h"

#include <QString>

#include <functional>
#include <vector>

namespace kestrix {

class ICopyOperation : public virtual IInterface
{
public:
    // Appends a non-null item to the held items (a null one is ignored).
    virtual void Add(const IInterfacePtr &aItem) = 0;
};

class IPasteOperation : public virtual IInterface
{
public:
    // Gives a clone of the next held item and returns true; false (aItem null) when all were given.
    virtual bool Next(IInterfacePtr &aItem) = 0;
};

using ICopyOperationPtr = IPtr<ICopyOperation>;
using IPasteOperationPtr = IPtr<IPasteOperation>;

class ICutClipboard : public virtual IInterface
{
public:
    using TItemTest = std::function<bool(IInterface *aItem)>;

    // Empties the clipboard and records aSourceList (and, for element sets, the folder of their files)
    // as where the items come from; they leave it when a paste of them completes.
    virtual ICopyOperationPtr StartCut(const IListOfItemsPtr &aSourceList, const QString &aSourceDir) = 0;
    // Empties the clipboard; the items added stay where they are.
    virtual ICopyOperationPtr StartCopy() = 0;
    // Hands out clones of the held items. Releasing the last reference to the operation completes the
    // paste: the originals of a cut leave their source list, and the clipboard is emptied.
    virtual IPasteOperationPtr StartPaste() = 0;
    // False, and the clipboard emptied, when it is stale or holds nothing; otherwise whether every held
    // item passes aTest. HoldsOnly<ICutElement>() asks for an interface.
    virtual bool HoldsOnlyMatching(const TItemTest &aTest) = 0;
    // True when aItem itself is held by a cut that is not stale.
    virtual bool IsCut(IInterface *aItem) const = 0;
    virtual void Empty() = 0;

    // What is held, in the order it was added.
    virtual int Count() const = 0;
    virtual IInterfacePtr Item(int aIndex) const = 0;
    virtual bool IsInvalid() const = 0;

    template <class I> bool HoldsOnly()
    {
        return HoldsOnlyMatching([](IInterface *aItem) { return dynamic_cast<I *>(aItem) != nullptr; });
    }
};

using ICutClipboardPtr = IPtr<ICutClipboard>;

class TMyClipboard;

// What the clipboard's operations share: the clipboard they work on.
class TClipboardOperation : public TSafeInterfacedObject
{
public:
    explicit TClipboardOperation(const IPtr<TMyClipboard> &aClipboard);

protected:
    IPtr<TMyClipboard> fClipboard;
};

class TCopyOperation : public TClipboardOperation, public virtual ICopyOperation
{
public:
    // Empties the clipboard.
    explicit TCopyOperation(const IPtr<TMyClipboard> &aClipboard);

    void Add(const IInterfacePtr &aItem) override;
};

class TPasteOperation : public TClipboardOperation, public virtual IPasteOperation
{
public:
    using TClipboardOperation::TClipboardOperation;
    // Completes the paste.
    ~TPasteOperation() override;

    bool Next(IInterfacePtr &aItem) override;

private:
    int fCurrent = 0;
};

class TMyClipboard : public TObserver, public virtual ICutClipboard
{
public:
    TMyClipboard();
    ~TMyClipboard() override;

    ICopyOperationPtr StartCut(const IListOfItemsPtr &aSourceList, const QString &aSourceDir) override;
    ICopyOperationPtr StartCopy() override;
    IPasteOperationPtr StartPaste() override;
    bool HoldsOnlyMatching(const TItemTest &aTest) override;
    bool IsCut(IInterface *aItem) const override;
    void Empty() override;
    int Count() const override { return int(fItems.size()); }
    IInterfacePtr Item(int aIndex) const override;
    bool IsInvalid() const override { return fInvalid; }

    // A held item or the source list changed.
    void Notify(IInterface *aSender) override;

    IListOfItemsPtr SourceList() const { return fSourceList; }
    QString SourceDir() const { return fSourceDir; }

    // The operations' side.
    void AddItem(const IInterfacePtr &aItem);
    // Completes a paste whose first aHandedOut items were given out as clones.
    void CompletePaste(int aHandedOut);

private:
    void completeElements(const std::vector<IInterfacePtr> &aMoved);
    void completeWastes(const std::vector<IInterfacePtr> &aMoved);
    void completeSets(const std::vector<IInterfacePtr> &aMoved);
    bool cutItemLeftSource() const;

    // Counted: a list dropped while its items are cut must not leave the clipboard pointing at nothing.
    IListOfItemsPtr fSourceList;
    std::vector<IInterfacePtr> fItems;
    QString fSourceDir;
    bool fInvalid = false;
};

// The clipboard of the program, made on first request.
ICutClipboardPtr CutClipboard();
// Drops it at program end (and between tests); the next request makes a new, empty one.
void ReleaseCutClipboard();

} // namespace kestrix
