/*
 * Implements the concrete cut items and the text shown for their test statuses. TCutItem holds
 * name, size and count, and its setters notify observers only on real changes. TCutElement adds a
 * structure flag, an additive owner and an edge set that it observes; it caches veneer counts and
 * lengths from that set and derives net sizes by subtracting veneer thicknesses looked up in the
 * global veneer list. Every TCutElement constructor attaches an edge set before anything reads it,
 * so its methods dereference fElementVeneer unchecked. TCutWaste and TCutMaterial add flags and
 * widths, and each Clone builds a fresh object from the source's values.
 */
#include "model/uCutItem.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <utility>

namespace kestrix {

namespace {

// Lengths are 32-bit; sums of them are taken in 64 bits and held at the 32-bit limits, so that absurd
// sizes read from a file give a capped figure instead of a wrapped, negative one.
int clampToLength(std::int64_t aValue)
{
    // The int bounds widened to 64 bits, so the clamp compares like with like: 5000000000 comes
    // back as 2147483647.
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    return int(std::clamp(aValue, lowest, highest));
}

int twiceSum(int aFirst, int aSecond)
{
    // Each operand is widened before doubling, so even 2 x aFirst cannot overflow;
    // twiceSum(1500000000, 1000000000) gives 5000000000, which is capped at 2147483647.
    return clampToLength(2 * std::int64_t(aFirst) + 2 * std::int64_t(aSecond));
}

// The thickness an edge takes off the net dimension: that of its kind when the kind is listed and its
// thickness counts, otherwise nothing.
int edgeThickness(IListOfVeneer *aList, const QUuid &aEdge)
{
    // Without a list, or when the identifier is not listed, the veneer is null and the edge takes
    // nothing off.
    const IVeneerPtr veneer = aList ? aList->GetVeneerGUID(aEdge) : nullptr;
    if (!veneer || !veneer->GetUseVeneerWidth())
        return 0;
    return veneer->GetWidth();
}

} // namespace

// ---- TCutItem --------------------------------------------------------------------------------------

TCutItem::TCutItem(const QString &aName, int aWidth, int aHeight, int aCount)
    : fName(aName), fWidth(aWidth), fHeight(aHeight), fCount(aCount)
{
}

int TCutItem::GetPeriphery() const
{
    // Height and width are summed in 64 bits, so two very large sides give the int maximum rather
    // than a negative periphery.
    return twiceSum(fHeight, fWidth);
}

void TCutItem::SetName(const QString &aValue)
{
    // Returning on an equal value keeps observers from being notified when nothing changed.
    if (fName == aValue)
        return;
    fName = aValue;
    Changed();
}

void TCutItem::SetWidth(int aValue)
{
    if (fWidth == aValue)
        return;
    fWidth = aValue;
    // SizeChanged is called before Changed, so anything it recomputes is already current when
    // observers hear of the change.
    SizeChanged();
    Changed();
}

void TCutItem::SetHeight(int aValue)
{
    if (fHeight == aValue)
        return;
    fHeight = aValue;
    SizeChanged();
    Changed();
}

void TCutItem::SetCount(int aValue)
{
    if (fCount == aValue)
        return;
    fCount = aValue;
    Changed();
}

// ---- TCutElement -----------------------------------------------------------------------------------

TCutElement::TCutElement(const QString &aName, int aWidth, int aHeight, int aCount, bool aStructure,
                         const IElementVeneerPtr &aElementVeneer)
    : TCutItem(aName, aWidth, aHeight, aCount),
      fStructure(aStructure),
      fAdditives(CreateAdditiveOwner(static_cast<ICutElement *>(this), typeid(TCutElement)))
{
    // A null argument gets a fresh, empty edge set, keeping the rule that fElementVeneer is never
    // null.
    attachElementVeneer(aElementVeneer ? aElementVeneer : IElementVeneerPtr(New<TElementVeneer>()));
}

// The copy takes the source's values, clones its additive owner when there is one, and keeps its
// explicit net bases.
TCutElement::TCutElement(const TCutElement &aSource)
    : TCutItem(aSource.GetName(), aSource.GetWidth(), aSource.GetHeight(), aSource.GetCount()),
      fStructure(aSource.fStructure),
      fAdditives(aSource.fAdditives
                     ? CloneAdditiveOwner(static_cast<ICutElement *>(this), *aSource.fAdditives)
                     : CreateAdditiveOwner(static_cast<ICutElement *>(this), typeid(TCutElement))),
      fWidthNetto(aSource.fWidthNetto),
      fHeightNetto(aSource.fHeightNetto)
{
    // The copy gets its own cloned edge set, so it neither shares nor observes the source's set;
    // if cloning yields null, an empty set is used instead.
    IElementVeneerPtr edges = aSource.fElementVeneer ? CloneAs<IElementVeneer>(aSource.fElementVeneer) : nullptr;
    attachElementVeneer(edges ? edges : IElementVeneerPtr(New<TElementVeneer>()));
}

// Unregisters from the edge set, so that set no longer lists this element as an observer once it
// is gone.
TCutElement::~TCutElement()
{
    if (fElementVeneer)
        fElementVeneer->RemoveObserver(static_cast<IObserver *>(this));
}

// Detaches from the old set before registering with the new one, then refreshes the cached veneer
// figures that depend on the new edges. Every caller passes a non-null value.
void TCutElement::attachElementVeneer(const IElementVeneerPtr &aValue)
{
    if (fElementVeneer)
        fElementVeneer->RemoveObserver(static_cast<IObserver *>(this));
    fElementVeneer = aValue;
    fElementVeneer->AddObserver(static_cast<IObserver *>(this));
    updateVeneerLengths();
}

void TCutElement::SetElementVeneer(const IElementVeneerPtr &aValue)
{
    // The element always has edges to ask; null means edges without veneer.
    const IElementVeneerPtr edges = aValue ? aValue : IElementVeneerPtr(New<TElementVeneer>());
    // When the new set compares equal, identifiers and additives included, the current set is kept
    // and nobody is notified. Later changes to the passed object then do not reach this element.
    if (fElementVeneer && fElementVeneer->CompareMeTo(edges.get(), true, true))
        return;
    attachElementVeneer(edges);
    Changed();
}

void TCutElement::SetStructure(bool aValue)
{
    if (fStructure == aValue)
        return;
    fStructure = aValue;
    Changed();
}

bool TCutElement::CompareMeTo(ICutElement *aElementToCompare, bool aTestCountOfItem, bool aTestAdditive,
                              bool aTestUnknowXML) const
{
    // Checks run from cheap to costly: structure and name, then size, then edges, then count when
    // asked for, and additives last.
    ICutElement *other = aElementToCompare;
    if (!other)
        return false;
    if (fStructure != other->GetStructure() || GetName() != other->GetName())
        return false;
    if (GetWidth() != other->GetWidth() || GetHeight() != other->GetHeight())
        return false;
    if (!fElementVeneer->CompareMeTo(other->GetElementVeneer().get(), aTestAdditive, aTestUnknowXML))
        return false;
    if (aTestCountOfItem && GetCount() != other->GetCount())
        return false;
    if (!aTestAdditive)
        return true;
    // When either side has no additive owner, additives are not compared and the elements count as
    // equal.
    const IPtr<IAdditives> otherAdditives = SupportsWithAdditives<IAdditives>(other);
    if (!fAdditives || !otherAdditives)
        return true;
    return fAdditives->CompareAdditives(otherAdditives.get(), aTestUnknowXML);
}

// For example, a base of 600000 with a left edge 2000 thick whose thickness counts, and an
// unlisted right edge, gives 598000 before rounding. The subtraction is done in 64 bits and
// clamped.
int TCutElement::netDimension(int aBase, const QUuid &aFirstEdge, const QUuid &aSecondEdge,
                              TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const std::int64_t net = std::int64_t(aBase) - edgeThickness(list.get(), aFirstEdge)
                             - edgeThickness(list.get(), aSecondEdge);
    return GetDimensionCalc()->RoundToPrecision(clampToLength(net), aRoundMethod, aTargetPrecisionFromMM);
}

int TCutElement::GetWidthNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const
{
    // A net base of 0 or less falls back to the gross width; the left and right edges lie across
    // the width.
    const int base = fWidthNetto > 0 ? fWidthNetto : GetWidth();
    return netDimension(base, fElementVeneer->GetLeftVeneerGUID(), fElementVeneer->GetRightVeneerGUID(),
                        aRoundMethod, aTargetPrecisionFromMM);
}

int TCutElement::GetHeightNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const
{
    // The top and bottom edges lie across the height.
    const int base = fHeightNetto > 0 ? fHeightNetto : GetHeight();
    return netDimension(base, fElementVeneer->GetTopVeneerGUID(), fElementVeneer->GetBottomVeneerGUID(),
                        aRoundMethod, aTargetPrecisionFromMM);
}

double TCutElement::AreaNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const
{
    // The product is taken in double, so two large sides cannot overflow as an int product could.
    return double(GetHeightNetto(aRoundMethod, aTargetPrecisionFromMM))
           * double(GetWidthNetto(aRoundMethod, aTargetPrecisionFromMM));
}

int TCutElement::PeripheryNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const
{
    return twiceSum(GetWidthNetto(aRoundMethod, aTargetPrecisionFromMM),
                    GetHeightNetto(aRoundMethod, aTargetPrecisionFromMM));
}

// The cached lengths are recomputed only when the sender is this element's own edge set, but every
// notification, with or without a sender, is passed on through Changed.
void TCutElement::Notify(IInterface *aSender)
{
    if (aSender && dynamic_cast<IElementVeneer *>(aSender) == fElementVeneer.get())
        updateVeneerLengths();
    Changed();
}

IInterfacePtr TCutElement::Clone() const
{
    // Built by the copy constructor and converted through ICutElement, so the IInterface pointer
    // is the one reached by way of that interface.
    return IInterfacePtr(static_cast<ICutElement *>(New<TCutElement>(*this).get()));
}

// For example, a width of 800000 and a height of 500000, with top and left veneered by listed
// kinds adding 20000 each and the other two edges set to no veneer, give a count of 2, N 1300000
// and B 1340000. An unlisted, non-empty identifier counts toward N and the count but adds nothing
// to B.
void TCutElement::updateVeneerLengths()
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr noVeneer = list ? list->GetVeneerIdx(0) : nullptr;
    // Without a list or an entry 0, kNoVeneerID is the identifier that marks an unveneered edge.
    const QUuid noVeneerID = noVeneer ? noVeneer->GetID() : kNoVeneerID;
    const std::pair<QUuid, int> edges[] = {
        {fElementVeneer->GetTopVeneerGUID(), GetWidth()},
        {fElementVeneer->GetBottomVeneerGUID(), GetWidth()},
        {fElementVeneer->GetLeftVeneerGUID(), GetHeight()},
        {fElementVeneer->GetRightVeneerGUID(), GetHeight()},
    };
    std::int64_t net = 0;
    std::int64_t gross = 0;
    int count = 0;
    for (const auto &[id, length] : edges) {
        if (id == noVeneerID)
            continue;
        net += length;
        gross += length;
        ++count;
        if (const IVeneerPtr veneer = list ? list->GetVeneerGUID(id) : nullptr)
            gross += veneer->GetReportAdd();
    }
    // These cached fields are what GetVeneerCount, GetLenghtOfVeneerN and GetLenghtOfVeneerB
    // return.
    fVeneerCount = count;
    fLenghtOfVeneerN = clampToLength(net);
    fLenghtOfVeneerB = clampToLength(gross);
}

// ---- TCutWaste -------------------------------------------------------------------------------------

TCutWaste::TCutWaste(const QString &aName, int aWidth, int aHeight, int aCount, bool aUseInProduction)
    : TCutItem(aName, aWidth, aHeight, aCount), fUseInProduction(aUseInProduction)
{
}

TCutWaste::TCutWaste(const QString &aName, int aWidth, int aHeight, int aCount, bool aUseInProduction,
                     bool aItsFromToUseList, bool aItsPreCutWaste, int aLeftBaseRestrictedWidth,
                     int aTopBaseRestrictedWidth, int aRightBaseRestrictedWidth, int aBottomBaseRestrictedWidth)
    : TCutItem(aName, aWidth, aHeight, aCount),
      fUseInProduction(aUseInProduction),
      fItsFromToUseList(aItsFromToUseList),
      fItsPreCutWaste(aItsPreCutWaste),
      fLeftBaseRestrictedWidth(std::max(aLeftBaseRestrictedWidth, 0)),
      fTopBaseRestrictedWidth(std::max(aTopBaseRestrictedWidth, 0)),
      fRightBaseRestrictedWidth(std::max(aRightBaseRestrictedWidth, 0)),
      fBottomBaseRestrictedWidth(std::max(aBottomBaseRestrictedWidth, 0))
{
}

void TCutWaste::SetItsFromToUseList(bool aValue)
{
    fItsFromToUseList = aValue;
    Changed();
}

void TCutWaste::SetUseInProduction(bool aValue)
{
    fUseInProduction = aValue;
    Changed();
}

void TCutWaste::SetItsPreCutWaste(bool aValue)
{
    fItsPreCutWaste = aValue;
    Changed();
}

void TCutWaste::setRestrictedWidth(int &aField, int aValue)
{
    // The comparison is made after clamping, so setting -5 on a width that is already 0 notifies
    // nobody.
    const int value = std::max(aValue, 0);
    if (aField == value)
        return;
    aField = value;
    Changed();
}

void TCutWaste::SetLeftBaseRestrictedWidth(int aValue)
{
    setRestrictedWidth(fLeftBaseRestrictedWidth, aValue);
}

void TCutWaste::SetTopBaseRestrictedWidth(int aValue)
{
    setRestrictedWidth(fTopBaseRestrictedWidth, aValue);
}

void TCutWaste::SetRightBaseRestrictedWidth(int aValue)
{
    setRestrictedWidth(fRightBaseRestrictedWidth, aValue);
}

void TCutWaste::SetBottomBaseRestrictedWidth(int aValue)
{
    setRestrictedWidth(fBottomBaseRestrictedWidth, aValue);
}

IInterfacePtr TCutWaste::Clone() const
{
    // Passes every field through the full constructor, so the copy has the same flags and
    // restricted widths as the source.
    const IPtr<TCutWaste> copy = New<TCutWaste>(GetName(), GetWidth(), GetHeight(), GetCount(), fUseInProduction,
                                                fItsFromToUseList, fItsPreCutWaste, fLeftBaseRestrictedWidth,
                                                fTopBaseRestrictedWidth, fRightBaseRestrictedWidth,
                                                fBottomBaseRestrictedWidth);
    return IInterfacePtr(static_cast<ICutWaste *>(copy.get()));
}

// ---- TCutMaterial ----------------------------------------------------------------------------------

TCutMaterial::TCutMaterial(const QString &aName, int aWidth, int aHeight, int aCount, bool aIsMatrix)
    : TCutItem(aName, aWidth, aHeight, aCount), fIsMatrix(aIsMatrix)
{
}

IInterfacePtr TCutMaterial::Clone() const
{
    // Copies the values, including the matrix flag, into a new material.
    const IPtr<TCutMaterial> copy = New<TCutMaterial>(GetName(), GetWidth(), GetHeight(), GetCount(), fIsMatrix);
    return IInterfacePtr(static_cast<ICutMaterial *>(copy.get()));
}

// ---- Warning texts ---------------------------------------------------------------------------------

QString CutItemErrorText(TCutItemErrorStatusSet aStatus, bool aWidthWrong, bool aHeightWrong)
{
    // For example, ciesDim with only the width flag set matches the first rule, giving
    // ErrDimOneFlag; with both flags set, the second rule overrides it with ErrDimBothFlags.
    const bool either = aWidthWrong || aHeightWrong;
    const bool both = aWidthWrong && aHeightWrong;
    // Applied in order: a later rule that holds replaces the text of an earlier one.
    const struct
    {
        bool Applies;
        TResString Text;
    } rules[] = {
        {aStatus.Contains(ciesDim) && either, TResString::ErrDimOneFlag},
        {aStatus.Contains(ciesDim) && both, TResString::ErrDimBothFlags},
        {aStatus.Contains(ciesDim) && !either, TResString::ErrDimNoFlag},
        {aStatus.Contains(ciesMinCutOff) && either, TResString::ErrMinCutOffOneFlag},
        {aStatus.Contains(ciesMinCutOff) && both, TResString::ErrMinCutOffBothFlags},
        {aStatus.Contains(ciesMaxCutDis) && either, TResString::ErrMaxCutDisOneFlag},
        {aStatus.Contains(ciesMaxCutDis) && both, TResString::ErrMaxCutDisBothFlags},
        {aStatus.Contains(ciesVeneerNotExist), TResString::ErrVeneerNotExist},
        {aStatus.Contains(ciesVeneerToBig), TResString::ErrVeneerToBig},
        {aStatus.Contains(ciesSomethingWrongWithDim), TResString::ErrSomethingWrongWithDim},
    };
    // The text stays empty when no rule applies, as for an empty set, ciesOK alone, ciesNoCutItem,
    // or ciesMinCutOff with neither flag set. When several statuses apply, the last matching rule
    // wins; ciesDim together with ciesVeneerToBig, for instance, yields ErrVeneerToBig.
    QString text;
    for (const auto &rule : rules)
        if (rule.Applies)
            text = ResString(rule.Text);
    return text;
}

} // namespace kestrix
