#pragma once
// Veneer (edge banding): the kinds of the process-wide veneer list, the per-edge choice of an element,
// and the list with its lookups and the test of an element's veneers.
//
// Elements refer to kinds only by identifier, so a kind removed from the list leaves its identifier on
// the elements; every lookup here answers null for such an identifier instead of failing.

#include "base/uMyClone.h"
#include "model/Kestrix_TLB.h"
#include "model/uListOfItems.h"

#include <QString>
#include <QUuid>

namespace kestrix {

// The two kinds every veneer list starts with: "no veneer" (its identifier marks an edge without
// veneer) and the default veneer that older set files assign.
inline constexpr QUuid kNoVeneerID{};
inline constexpr QUuid kDefaultVeneerID{0x00000001, 0x0001, 0x0001, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};

// One kind of veneer. Its setters mark the veneer list as changed so that it is saved later.
class TVeneer : public TObserved, public virtual IVeneer, public virtual IMyClone
{
public:
    // A new kind with a new identifier and the default values.
    TVeneer();
    // A kind with these values, made without marking the veneer list changed (built-in and loaded kinds).
    TVeneer(const QUuid &aID, const QString &aName, int aWidth, int aReportAdd, int aDesignIndex);

    // Stores the identifier without notification.
    void SetID(const QUuid &aValue) override { fID = aValue; }
    void SetName(const QString &aValue) override;
    void SetWidth(int aValue) override;
    void SetDesignIndex(int aValue) override;
    void SetVisible(bool aValue) override;
    void SetReportAdd(int aValue) override;
    void SetUseVeneerWidth(bool aValue) override;
    void SetColor(TColor aValue) override;
    TColor GetColor() const override { return fColor; }
    bool GetUseVeneerWidth() const override { return fUseVeneerWidth; }
    QUuid GetID() const override { return fID; }
    QString GetName() const override { return fName; }
    int GetWidth() const override { return fWidth; }
    int GetReportAdd() const override { return fReportAdd; }
    int GetDesignIndex() const override { return fDesignIndex; }
    bool GetVisible() const override { return fVisible; }

    // Same identifier; the other values go through the setters.
    IInterfacePtr Clone() const override;

private:
    // Every setter of a value ends here once the value really changed.
    void valueChanged();

    QUuid fID;
    QString fName;
    int fWidth = 0;
    int fDesignIndex = -1;
    int fReportAdd = 0;
    bool fVisible = true;
    bool fUseVeneerWidth = true;
    TColor fColor = 0;
};

// The veneer kind chosen for each of an element's four edges, by identifier, with the pair symbols
// ("-" one edge of the pair veneered, "=" both) that lists, files and labels show.
class TElementVeneer : public TObserved, public virtual IElementVeneer, public virtual IMyClone
{
public:
    // All four edges without veneer.
    TElementVeneer();

    IVeneerPtr GetRightVeneer() const override;
    IVeneerPtr GetLeftVeneer() const override;
    IVeneerPtr GetTopVeneer() const override;
    IVeneerPtr GetBottomVeneer() const override;
    QUuid GetRightVeneerGUID() const override { return fRightVeneer; }
    QUuid GetLeftVeneerGUID() const override { return fLeftVeneer; }
    QUuid GetTopVeneerGUID() const override { return fTopVeneer; }
    QUuid GetBottomVeneerGUID() const override { return fBottomVeneer; }
    QString GetVeneerSymbol(int aIndex) const override;
    void SetRightVeneerGUID(const QUuid &aValue) override;
    void SetLeftVeneerGUID(const QUuid &aValue) override;
    void SetTopVeneerGUID(const QUuid &aValue) override;
    void SetBottomVeneerGUID(const QUuid &aValue) override;
    // Inside the loop edge changes neither update the symbols nor notify; the end does both once.
    void BeginUpdateLoop() override { fItsUpdateLoop = true; }
    void EndUpdateLoop() override;
    bool CompareMeTo(IElementVeneer *aElementVeneerToCompare, bool aTestAdditive, bool aTestUnknowXML) const override;

    IInterfacePtr Clone() const override;

    using TObserved::Changed;
    void Changed() override { TObserved::Changed(static_cast<IElementVeneer *>(this)); }

private:
    void updateSymbols();
    void computeSymbols();

    QUuid fRightVeneer;
    QUuid fLeftVeneer;
    QUuid fTopVeneer;
    QUuid fBottomVeneer;
    QString fVeneerSymbol[2];
    bool fItsUpdateLoop = false;
};

// The veneer kinds. Entry 0 is always the "no veneer" kind; entries 0 and 1 keep their places when
// the list is sorted.
class TListOfVeneer : public TListOfItems, public virtual IListOfVeneer
{
public:
    // A list holding the two built-in kinds, the default veneer as thick as minus the application's
    // AddThickToVeneeredItem. The veneer list is not marked changed.
    static IPtr<TListOfVeneer> CreateWithBuiltIns();

    IVeneerPtr GetVeneerIdx(int aIndex) const override;
    IVeneerPtr GetVeneerGUID(const QUuid &aID) const override;
    IVeneerPtr GetVeneerFromName(const QString &aName) const override;
    int IndexOfVeneerID(const QUuid &aID) const override;
    IVeneerDesignPainterPtr GetVeneerDesign(int aIndex) const override;
    TTableOfDesign GetTableOfDesign() const override { return fTableOfDesign; }
    bool VeneerIDExists(const QUuid &aID) const override;
    void SetTableOfDesign(const TTableOfDesign &aValue) override { fTableOfDesign = aValue; }
    // Appends a kind unless an equal one is listed; a new identifier first when asked.
    void AddVeneer(const IVeneerPtr &aVeneer, bool aDoGenerateNewGUID) override;
    void AddVeneers(const std::vector<IVeneerPtr> &aVeneers) override;
    void RemoveVeneer(const IVeneerPtr &aVeneer) override;
    void RemoveInVisibleVeneers() override;
    bool DesignKindWasUsedInAnotherVeneer(IVeneer *aVeneer, int aTestedKindDesignIndex) const override;
    TCutItemErrorStatusSet TestElement(ICutElement *aElement, bool &aLeftVeneerNotExist, bool &aRightVeneerNotExist,
                                       bool &aTopVeneerNotExist, bool &aBottomVeneerNotExist) const override;
    TCutItemErrorStatusSet TestElement(ICutElement *aElement) const override;

    // Equal kinds: identifier, name (exact), thickness, report addition, UseVeneerWidth, design index and
    // colour. Visibility and the three flags do not matter.
    bool AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                  bool aTestUnknowXML) const override;

private:
    TTableOfDesign fTableOfDesign;
};

// Drops the process-wide veneer list; the next request builds a new one.
void ReleaseVeneerList();

} // namespace kestrix
