#pragma once
// What the library's files may hold. The readers refuse a file beyond these limits (it is damaged, not
// ours, or too large to load whole), so a writer that went past them would write an order the next
// start drops. Every command that grows a list therefore measures the whole result against the same
// numbers before it changes anything, and the set writer refuses what slipped through.

#include "model/Kestrix_TLB.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kestrix {

// Files larger than this are not library files: they are rejected unread rather than loaded whole.
inline constexpr qint64 kMaxLibraryFileSize = 64 * 1024 * 1024;

// The optimiser counts the pieces of an order in 32 bits.
inline constexpr std::int64_t kMaxPiecesInSet = 2147483647;

// The longest name a part, an order or a set may be given. Longer is refused rather than cut: a cell
// that long is a wrongly mapped column far more often than a real name, and a cut name would silently
// differ from the customer's list.
inline constexpr int kMaxNameLength = 255;

// The veneer list is read whole at every start; a workshop's list holds a few hundred kinds.
inline constexpr int kMaxVeneerKinds = 20000;
inline constexpr qint64 kMaxVeneerListFileSize = 16 * 1024 * 1024;

// Why aName cannot be stored as it stands: too long, a control character, or a character the library's
// code page cannot hold (it would come back as "?"). Empty when it can.
QString NameProblem(const QString &aName);

// The sizes a set's text file and veneer file would have when written, and its pieces, kept up to date
// element by element, so that a command can measure its result before it changes the set.
class TSetMeasure
{
public:
    TSetMeasure();
    // The set as it stands.
    explicit TSetMeasure(const IListOfElements &aSet);

    void Add(const ICutElement &aElement);
    // A count beyond 32 bits (copies of a set, say) counts in full: it passes the piece limit.
    void Add(const QString &aName, int aWidth, int aHeight, std::int64_t aCount);
    void Remove(const ICutElement &aElement);
    // The elements aOther measured, joined to this set (their own set's first line left out).
    void Join(const TSetMeasure &aOther);

    std::int64_t Pieces() const { return fPieces; }
    qint64 TextFileSize() const { return fNameLineSize + fElementLinesSize; }
    qint64 VeneerFileSize() const { return fVeneerSize; }

    // Empty when the set's files stay within what the readers take; otherwise the limit it passes, as
    // the user reads it.
    QString Excess() const;

private:
    void count(const QString &aName, int aWidth, int aHeight, std::int64_t aCount, int aSign);

    std::int64_t fPieces = 0;
    qint64 fNameLineSize = 0;
    qint64 fElementLinesSize = 0;
    qint64 fVeneerSize = 0;
};

// Empty when aSet with aAdded joined to it stays within the limits; otherwise why not.
QString GrownSetExcess(const IListOfElements &aSet, const std::vector<ICutElementPtr> &aAdded);

// True when aExcess is empty; otherwise the user is told it, as the reason the command changed nothing.
bool WithinLimitsOrTell(const QString &aExcess);

} // namespace kestrix
