/*
 * Implements the seed store. A TSeed holding 0 reads as the generator's live state, a TDoubleSeed
 * pairs two seeds per scheme, a TListOfSeeds grows its pairs in batches of 100 and counts those in
 * use, and a TAllSeeds keeps one list per criterion index 0 to 5. Cloning copies the values read
 * through Get, so unset seeds become fixed numbers in the copy.
 */
#include "base/uSeeds.h"

#include "base/uRandom.h"

#include <stdexcept>

namespace kestrix {

namespace {

void CheckCriterionIndex(int aIndex)
{
    if (aIndex < 0 || aIndex >= kSeedListCount)
        throw std::out_of_range("seed store: criterion index outside 0..5");
}

} // namespace

std::int32_t TSeed::Get() const
{
    // A stored 0 reads as the generator state at the moment of the call, so the value moves with
    // every draw until a seed is set.
    return fSeed != 0 ? fSeed : RandomGenerator().GetRandSeed();
}

TDoubleSeed::TDoubleSeed() : fFSeed(New<TSeed>()), fGSeed(New<TSeed>()) {}

void TDoubleSeed::Clear()
{
    fFSeed->Set(0);
    fGSeed->Set(0);
}

TListOfSeeds::TListOfSeeds() : fSolSeed(New<TSeed>())
{
    appendBatch();
}

void TListOfSeeds::appendBatch()
{
    fSeeds.reserve(fSeeds.size() + kSchemeSeedBatch);
    for (int i = 0; i < kSchemeSeedBatch; ++i)
        fSeeds.push_back(New<TDoubleSeed>());
}

IDoubleSeedPtr TListOfSeeds::SchemeSeed(int aIndex)
{
    if (aIndex < 0)
        throw std::out_of_range("TListOfSeeds::SchemeSeed: negative index");
    // Grows whole batches until aIndex fits: index 250 with a capacity of 100 appends two batches,
    // giving 300 pairs, and fCount then becomes 251.
    while (aIndex >= Capacity())
        appendBatch();
    if (fCount < aIndex + 1)
        fCount = aIndex + 1;
    return fSeeds[std::size_t(aIndex)];
}

std::int32_t TListOfSeeds::GetSolSeed() const
{
    return fSolSeed ? fSolSeed->Get() : RandomGenerator().GetRandSeed();
}

void TListOfSeeds::SetSolSeed(std::int32_t aSeed)
{
    if (!fSolSeed)
        fSolSeed = New<TSeed>();
    fSolSeed->Set(aSeed);
}

void TListOfSeeds::ClearAllSchemeSeeds()
{
    for (int i = 0; i < fCount; ++i)
        fSeeds[std::size_t(i)]->Clear();
    fCount = 0;
}

IInterfacePtr TListOfSeeds::Clone() const
{
    IPtr<TListOfSeeds> copy = New<TListOfSeeds>();
    copy->SetSolSeed(GetSolSeed());
    for (int i = 0; i < fCount; ++i) {
        const IDoubleSeedPtr &source = fSeeds[std::size_t(i)];
        // SchemeSeed on the copy grows it and raises its count, so the copy ends with as many
        // pairs in use as the source.
        IDoubleSeedPtr target = copy->SchemeSeed(i);
        target->SetF(source->GetF());
        target->SetG(source->GetG());
    }
    return copy;
}

TAllSeeds::TAllSeeds()
{
    for (auto &list : fAllSeeds)
        list = New<TListOfSeeds>();
}

IListOfSeedsPtr TAllSeeds::GetSeeds(int aIndex) const
{
    CheckCriterionIndex(aIndex);
    return fAllSeeds[std::size_t(aIndex)];
}

void TAllSeeds::SetSeeds(int aIndex, IListOfSeedsPtr aList)
{
    CheckCriterionIndex(aIndex);
    if (!aList)
        throw std::invalid_argument("TAllSeeds::SetSeeds: null list");
    fAllSeeds[std::size_t(aIndex)] = std::move(aList);
}

IInterfacePtr TAllSeeds::Clone() const
{
    IPtr<TAllSeeds> copy = New<TAllSeeds>();
    for (int i = 0; i < kSeedListCount; ++i)
        copy->SetSeeds(i, CloneAs<IListOfSeeds>(fAllSeeds[std::size_t(i)]));
    return copy;
}

} // namespace kestrix
