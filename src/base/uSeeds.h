#pragma once
// The seed store: per element set and per optimisation criterion, the generator states that produced
// the best results, so that a later run starts from them again and a chosen result is rebuilt exactly.
//
// A seed of 0 means "nothing stored": reading it gives the generator's current state instead.

#include "base/uInterface.h"
#include "base/uMyClone.h"
#include "base/uSafeInterfacedObject.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kestrix {

// One list per TBestCriteria / TOptimalizationType value: five criteria and the latest pass.
inline constexpr int kSeedListCount = 6;
// Scheme seed pairs are added in batches of this size.
inline constexpr int kSchemeSeedBatch = 100;

// Maps a criterion index to its seed list: 0 .. 4 stay, anything else is the latest pass (5).
constexpr int ClampSeedCriterion(int aCriterion) noexcept
{
    return aCriterion >= 0 && aCriterion <= 4 ? aCriterion : kSeedListCount - 1;
}

class ISeed : public virtual IInterface
{
public:
    // The stored value, or the generator's current state when none (0) is stored.
    virtual std::int32_t Get() const = 0;
    virtual void Set(std::int32_t aSeed) = 0;
};

// The pair of seeds kept per scheme.
class IDoubleSeed : public virtual IInterface
{
public:
    virtual std::int32_t GetG() const = 0;
    virtual std::int32_t GetF() const = 0;
    virtual void SetF(std::int32_t aSeed) = 0;
    virtual void SetG(std::int32_t aSeed) = 0;
    virtual void Clear() = 0;
};

using ISeedPtr = IPtr<ISeed>;
using IDoubleSeedPtr = IPtr<IDoubleSeed>;

// The seeds of one criterion: the solution seed and the scheme seed pairs.
class IListOfSeeds : public virtual IInterface
{
public:
    // Pair aIndex, growing the list as needed; the pairs in use then reach at least aIndex + 1.
    // A negative index is a programming error (std::out_of_range).
    virtual IDoubleSeedPtr SchemeSeed(int aIndex) = 0;
    virtual std::int32_t GetSolSeed() const = 0;
    virtual void SetSolSeed(std::int32_t aSeed) = 0;
    // Clears the pairs in use and marks none as used.
    virtual void ClearAllSchemeSeeds() = 0;
    virtual int SchemeSeedsCount() const = 0;
};

using IListOfSeedsPtr = IPtr<IListOfSeeds>;

class IAllSeeds : public virtual IInterface
{
public:
    // The list of criterion aIndex (0 .. 5); another index is a programming error (std::out_of_range).
    virtual IListOfSeedsPtr GetSeeds(int aIndex) const = 0;
};

using IAllSeedsPtr = IPtr<IAllSeeds>;

class TSeed : public TSafeInterfacedObject, public virtual ISeed
{
public:
    std::int32_t Get() const override;
    void Set(std::int32_t aSeed) override { fSeed = aSeed; }

private:
    std::int32_t fSeed = 0;
};

class TDoubleSeed : public TSafeInterfacedObject, public virtual IDoubleSeed
{
public:
    TDoubleSeed();

    std::int32_t GetG() const override { return fGSeed->Get(); }
    std::int32_t GetF() const override { return fFSeed->Get(); }
    void SetF(std::int32_t aSeed) override { fFSeed->Set(aSeed); }
    void SetG(std::int32_t aSeed) override { fGSeed->Set(aSeed); }
    void Clear() override;

private:
    ISeedPtr fFSeed;
    ISeedPtr fGSeed;
};

class TListOfSeeds : public TSafeInterfacedObject, public virtual IListOfSeeds, public virtual IMyClone
{
public:
    // A new list holds one batch of pairs, none of them in use.
    TListOfSeeds();

    IDoubleSeedPtr SchemeSeed(int aIndex) override;
    std::int32_t GetSolSeed() const override;
    void SetSolSeed(std::int32_t aSeed) override;
    void ClearAllSchemeSeeds() override;
    int SchemeSeedsCount() const override { return fCount; }

    // A copy whose seeds hold the values read through Get: seeds stored as "none" are fixed to the
    // generator state at the time of copying.
    IInterfacePtr Clone() const override;

    // Number of pairs held, in use or not.
    int Capacity() const { return int(fSeeds.size()); }

private:
    void appendBatch();

    ISeedPtr fSolSeed;
    std::vector<IDoubleSeedPtr> fSeeds;
    std::int32_t fCount = 0;
};

class TAllSeeds : public TSafeInterfacedObject, public virtual IAllSeeds, public virtual IMyClone
{
public:
    // A new store holds a new list for every criterion.
    TAllSeeds();

    IListOfSeedsPtr GetSeeds(int aIndex) const override;
    // Replaces the list of criterion aIndex (0 .. 5); a null list or another index is a programming
    // error (std::invalid_argument, std::out_of_range).
    void SetSeeds(int aIndex, IListOfSeedsPtr aList);

    // A copy with each of the six lists cloned.
    IInterfacePtr Clone() const override;

private:
    std::array<IListOfSeedsPtr, kSeedListCount> fAllSeeds;
};

} // namespace kestrix
