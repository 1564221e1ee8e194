#pragma once
// Cut items: the elements an order asks for, the off-cuts of a sheet or a scheme, and the boards handed
// to the optimiser. All are named rectangles with a count, observable by lists, veneers and windows.

#include "base/uAdditives.h"
#include "base/uMyClone.h"
#include "model/Kestrix_TLB.h"

#include <QString>

#include <memory>

namespace kestrix {

// A named rectangle with a count. Setters notify only when the value really changes.
class TCutItem : public TObserved, public virtual ICutItem
{
public:
    TCutItem(const QString &aName, int aWidth, int aHeight, int aCount);

    QString GetName() const override { return fName; }
    int GetWidth() const override { return fWidth; }
    int GetHeight() const override { return fHeight; }
    int GetCount() const override { return fCount; }
    // In floating point: large boards overflow any 32-bit product.
    double GetArea() const override { return double(fWidth) * double(fHeight); }
    // Held at the 32-bit limits rather than wrapping round for absurd sizes.
    int GetPeriphery() const override;
    void SetName(const QString &aValue) override;
    void SetWidth(int aValue) override;
    void SetHeight(int aValue) override;
    void SetCount(int aValue) override;

    using TObserved::Changed;
    void Changed() override { TObserved::Changed(static_cast<ICutItem *>(this)); }

protected:
    // Called after Width or Height changed and before the observers hear of it.
    virtual void SizeChanged() {}

private:
    QString fName;
    int fWidth;
    int fHeight;
    int fCount;
};

// A part of an order: grain, a veneer kind on each edge, the veneer lengths derived from them, and the
// net dimensions that remain once the veneer thickness is taken off.
class TCutElement : public TCutItem,
                    public virtual ICutElement,
                    public virtual IObserver,
                    public virtual IMyClone,
                    public IAdditivesHost
{
public:
    // A null aElementVeneer gives all four edges no veneer.
    TCutElement(const QString &aName, int aWidth, int aHeight, int aCount, bool aStructure,
                const IElementVeneerPtr &aElementVeneer = nullptr);
    // A copy with its own copies of the element veneer and the additives; no observers.
    TCutElement(const TCutElement &aSource);
    ~TCutElement() override;

    TCutElement &operator=(const TCutElement &) = delete;

    IElementVeneerPtr GetElementVeneer() const override { return fElementVeneer; }
    bool GetStructure() const override { return fStructure; }
    int GetVeneerCount() const override { return fVeneerCount; }
    int GetLenghtOfVeneerN() const override { return fLenghtOfVeneerN; }
    int GetLenghtOfVeneerB() const override { return fLenghtOfVeneerB; }
    void SetWidthNetto(int aValue) override { fWidthNetto = aValue; }
    void SetHeightNetto(int aValue) override { fHeightNetto = aValue; }
    // An element veneer equal to the current one is ignored; null stands for one without veneer.
    void SetElementVeneer(const IElementVeneerPtr &aValue) override;
    void SetStructure(bool aValue) override;
    bool CompareMeTo(ICutElement *aElementToCompare, bool aTestCountOfItem, bool aTestAdditive,
                     bool aTestUnknowXML) const override;
    double AreaNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const override;
    int PeripheryNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const override;
    int GetWidthNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const override;
    int GetHeightNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const override;

    // The element veneer changed: the veneer lengths follow. Anything else is passed on.
    void Notify(IInterface *aSender) override;
    IInterfacePtr Clone() const override;
    TAdditiveOwner *AdditiveOwner() const override { return fAdditives.get(); }

protected:
    // The veneer lengths are edge lengths, so they follow the gross size.
    void SizeChanged() override { updateVeneerLengths(); }

private:
    void attachElementVeneer(const IElementVeneerPtr &aValue);
    void updateVeneerLengths();
    int netDimension(int aBase, const QUuid &aFirstEdge, const QUuid &aSecondEdge,
                     TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const;

    IElementVeneerPtr fElementVeneer;
    bool fStructure;
    int fLenghtOfVeneerN = 0;
    int fLenghtOfVeneerB = 0;
    int fVeneerCount = 0;
    std::unique_ptr<TAdditiveOwner> fAdditives;
    int fWidthNetto = 0;
    int fHeightNetto = 0;
};

// An off-cut: in a sheet's stock, taken from it into a job, or produced by a scheme.
class TCutWaste : public TCutItem, public virtual ICutWaste, public virtual IMyClone
{
public:
    TCutWaste(const QString &aName, int aWidth, int aHeight, int aCount, bool aUseInProduction);
    // Negative restricted widths are taken as 0.
    TCutWaste(const QString &aName, int aWidth, int aHeight, int aCount, bool aUseInProduction,
              bool aItsFromToUseList, bool aItsPreCutWaste, int aLeftBaseRestrictedWidth,
              int aTopBaseRestrictedWidth, int aRightBaseRestrictedWidth, int aBottomBaseRestrictedWidth);

    bool GetUseInProduction() const override { return fUseInProduction; }
    bool GetItsFromToUseList() const override { return fItsFromToUseList; }
    bool GetItsPreCutWaste() const override { return fItsPreCutWaste; }
    int GetLeftBaseRestrictedWidth() const override { return fLeftBaseRestrictedWidth; }
    int GetTopBaseRestrictedWidth() const override { return fTopBaseRestrictedWidth; }
    int GetRightBaseRestrictedWidth() const override { return fRightBaseRestrictedWidth; }
    int GetBottomBaseRestrictedWidth() const override { return fBottomBaseRestrictedWidth; }
    // The three flags notify on every assignment, changed or not.
    void SetItsFromToUseList(bool aValue) override;
    void SetUseInProduction(bool aValue) override;
    void SetItsPreCutWaste(bool aValue) override;
    // Negative widths are taken as 0; notify only on a change.
    void SetLeftBaseRestrictedWidth(int aValue) override;
    void SetTopBaseRestrictedWidth(int aValue) override;
    void SetRightBaseRestrictedWidth(int aValue) override;
    void SetBottomBaseRestrictedWidth(int aValue) override;

    IInterfacePtr Clone() const override;

private:
    void setRestrictedWidth(int &aField, int aValue);

    bool fUseInProduction;
    bool fItsFromToUseList = false;
    bool fItsPreCutWaste = false;
    int fLeftBaseRestrictedWidth = 0;
    int fTopBaseRestrictedWidth = 0;
    int fRightBaseRestrictedWidth = 0;
    int fBottomBaseRestrictedWidth = 0;
};

// A board for the optimiser: the sheet's own format (matrix) or an off-cut from stock.
class TCutMaterial : public TCutItem, public virtual ICutMaterial, public virtual IMyClone
{
public:
    TCutMaterial(const QString &aName, int aWidth, int aHeight, int aCount, bool aIsMatrix);

    bool GetIsMatrix() const override { return fIsMatrix; }
    IInterfacePtr Clone() const override;

private:
    bool fIsMatrix;
};

// The warning shown for an item's status against a sheet or the veneer list; aWidthWrong and
// aHeightWrong are the test's width and height flags. Empty when no text applies (ciesOK).
QString CutItemErrorText(TCutItemErrorStatusSet aStatus, bool aWidthWrong, bool aHeightWrong);

} // namespace kestrix
