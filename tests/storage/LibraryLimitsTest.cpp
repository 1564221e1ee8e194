// The limits the library's readers hold files to, as the writers measure them: a set's files measured
// before they are written come out at the size written, and a set beyond the limits is refused before
// anything is written, so that no save leaves an order the next start drops.

#include "storage/uLibraryLimits.h"

#include "model/uCutItem.h"
#include "model/uListOfItems.h"
#include "storage/uPartsImport.h"
#include "storage/uSetTextFile.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::WriteFile;

namespace {

IListOfElementsPtr setOf(const std::vector<std::pair<QString, int>> &aParts)
{
    const IListOfElementsPtr set = New<TListOfElements>();
    set->SetName(QStringLiteral("Kitchen"));
    for (const auto &[name, count] : aParts)
        set->Add(ICutElementPtr(New<TCutElement>(name, 720500, 560000, count, true)));
    return set;
}

TEST(LibraryLimits, TheMeasuredSizesAreTheSizesWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const IListOfElementsPtr set = setOf({{QStringLiteral("Side"), 2},
                                          {QStringLiteral("Żółta półka"), 1234567},
                                          {QString(), 1},
                                          {QString(kMaxNameLength, u'x'), 40}});
    set->SetUsed(true);
    const QString base = dir.filePath(QStringLiteral("Kitchen"));
    ASSERT_TRUE(WriteSetTextFiles(base, *set));
    const TSetMeasure measure(*set);
    EXPECT_EQ(measure.TextFileSize(), QFileInfo(base + QLatin1String(kSetTextExtension)).size());
    EXPECT_EQ(measure.VeneerFileSize(), QFileInfo(base + QLatin1String(kSetVeneerExtension)).size());
    EXPECT_EQ(measure.Pieces(), 2 + 1234567 + 1 + 40);

    // Taking an element out and putting it back measures the same.
    TSetMeasure changed(*set);
    changed.Remove(*set->GetElement(1));
    changed.Add(*set->GetElement(1));
    EXPECT_EQ(changed.TextFileSize(), measure.TextFileSize());
    EXPECT_EQ(changed.VeneerFileSize(), measure.VeneerFileSize());
    EXPECT_EQ(changed.Pieces(), measure.Pieces());
}

TEST(LibraryLimits, ASetBeyondThePieceLimitIsRefusedAndTheOldFilesStay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("Kitchen"));
    const IListOfElementsPtr old = setOf({{QStringLiteral("Side"), 57}});
    ASSERT_TRUE(WriteSetTextFiles(base, *old));
    const QByteArray oldText = ReadFile(base + QLatin1String(kSetTextExtension));
    const QByteArray oldVeneers = ReadFile(base + QLatin1String(kSetVeneerExtension));

    // 57 + 2147483647: what an import of the largest count into that order made.
    const IListOfElementsPtr grown = setOf({{QStringLiteral("Side"), 57}, {QStringLiteral("Door"), 2147483647}});
    QString failed;
    QString error;
    EXPECT_FALSE(WriteSetTextFiles(base, *grown, &failed, &error));
    EXPECT_EQ(error, QStringLiteral("The list would hold 2147483704 pieces, more than 2147483647, the most one "
                                    "list can hold."));
    EXPECT_EQ(ReadFile(base + QLatin1String(kSetTextExtension)), oldText);
    EXPECT_EQ(ReadFile(base + QLatin1String(kSetVeneerExtension)), oldVeneers);
    // What was written reads back: the limit is the reader's.
    EXPECT_TRUE(ParseSetText(oldText).has_value());

    // One piece fewer is what the reader takes.
    const IListOfElementsPtr full = setOf({{QStringLiteral("Side"), 57}, {QStringLiteral("Door"), 2147483647 - 57}});
    EXPECT_TRUE(TSetMeasure(*full).Excess().isEmpty());
    EXPECT_TRUE(GrownSetExcess(
                    *old, {ICutElementPtr(New<TCutElement>(QStringLiteral("Door"), 1000, 1000, 2147483647 - 57, true))})
                    .isEmpty());
    EXPECT_TRUE(GrownSetExcess(
                    *old, {ICutElementPtr(New<TCutElement>(QStringLiteral("Door"), 1000, 1000, 2147483647 - 56, true))})
                    .startsWith(QStringLiteral("The list would hold 2147483648 pieces")));
}

// aCount elements like aOne's, joined by doubling.
TSetMeasure repeated(const TSetMeasure &aOne, qint64 aCount)
{
    TSetMeasure all;
    TSetMeasure power = aOne;
    for (; aCount > 0; aCount >>= 1) {
        if (aCount & 1)
            all.Join(power);
        power.Join(TSetMeasure(power));
    }
    return all;
}

// The veneer file grows by a fixed block per element: the most elements an import reads is the most the
// file can hold, and one more is refused naming the file and the limit. Measured, not written: the
// writer refuses on the same measure (above).
TEST(LibraryLimits, TheVeneerFileLimitIsTheMostPartsAnImportReads)
{
    TSetMeasure one;
    one.Add(QStringLiteral("P"), 100000, 100000, 1);
    TSetMeasure measure = repeated(one, kMaxImportedParts);
    EXPECT_EQ(measure.Pieces(), kMaxImportedParts);
    EXPECT_LE(measure.VeneerFileSize(), kMaxLibraryFileSize);
    EXPECT_LE(measure.TextFileSize(), kMaxLibraryFileSize);
    EXPECT_TRUE(measure.Excess().isEmpty()) << measure.Excess().toStdString();
    measure.Add(QStringLiteral("P"), 100000, 100000, 1);
    EXPECT_GT(measure.VeneerFileSize(), kMaxLibraryFileSize);
    EXPECT_EQ(measure.Excess(),
              QStringLiteral("The list's .okl file would take 64.0 MB, more than 64 MB, the largest file the library "
                             "reads."));
}

TEST(LibraryLimits, LongNamesFillTheTextFileFirst)
{
    TSetMeasure one;
    one.Add(QString(kMaxNameLength, u'n'), 100000, 100000, 1);
    const qint64 fitting =
        (kMaxLibraryFileSize - TSetMeasure().TextFileSize()) / (one.TextFileSize() - TSetMeasure().TextFileSize());
    EXPECT_TRUE(repeated(one, fitting).Excess().isEmpty());
    EXPECT_TRUE(repeated(one, fitting + 1).Excess().startsWith(QStringLiteral("The list's .### file would take")))
        << repeated(one, fitting + 1).Excess().toStdString();
}

TEST(LibraryLimits, NamesTheFilesCannotHoldAreNamedWithTheCharacter)
{
    const struct
    {
        QString Name;
        QString Problem; // empty: stored as it stands
    } cases[] = {
        {QStringLiteral("Side"), QString()},
        {QStringLiteral("Półka górna ąęłńóśźż"), QString()},
        {QString(kMaxNameLength, u'x'), QString()},
        {QString(kMaxNameLength + 1, u'x'), QStringLiteral("the name has 256 characters, more than 255")},
        {QStringLiteral("A\u202Eevil"),
         QStringLiteral("the name holds \"\u202E\" (U+202E), which the library's code page IBM852 cannot hold")},
        {QStringLiteral("Door \U0001F600"),
         QStringLiteral("the name holds \"\U0001F600\" (U+1F600), which the library's code page IBM852 cannot hold")},
        {QString::fromUtf16(u"Nul\u0000here", 8), QStringLiteral("the name holds the control character U+0000")},
        {QStringLiteral("Esc\x1B[31m"), QStringLiteral("the name holds the control character U+001B")},
        {QStringLiteral("Bell\x07"), QStringLiteral("the name holds the control character U+0007")},
        {QStringLiteral("Tab\there"), QStringLiteral("the name holds the control character U+0009")},
        {QStringLiteral("Two\nlines"), QStringLiteral("the name holds the control character U+000A")},
        {QStringLiteral("C1\u0085"), QStringLiteral("the name holds the control character U+0085")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(NameProblem(c.Name), c.Problem);
    }
}

} // namespace
