/*
 * Checks that the committed sample library folder matches, file list and bytes, what
 * `sample::WriteSampleLibrary` produces in a temporary folder, and that a copy of it loads through
 * the global lists with its sheets, orders and veneers. The fixture records the sheets, element
 * sets and veneer list folders in `SetUp`. In `TearDown` it first releases the global lists and
 * clears the loaders, then puts the three folders back, so a test that redirects the folders
 * leaves the global settings as it found them.
 */
#include "SampleLibraryWriter.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uVeneerListFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;

namespace {

// Adjacent string literals join at compile time, so the tests read the sample straight from the
// source tree.
const QString kCommitted = QStringLiteral(KESTRIX_SOURCE_DIR "/examples/library");

// Collects every file under the root, hidden ones included and subfolders searched, as paths
// relative to the root. Sorting makes two listings comparable whatever order the iterator walks
// in.
QStringList filesBelow(const QString &aRoot)
{
    QStringList files;
    QDirIterator it(aRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(aRoot).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A file that cannot be opened reads as an empty byte array, so it compares equal to an empty
// file.
QByteArray contentOf(const QString &aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct SampleLibraryFixture : ::testing::Test
{
    void SetUp() override { remember(); }
    // The lists are released and the loaders cleared before the folders are restored, so nothing
    // loaded from the temporary copy outlives the test.
    void TearDown() override
    {
        ReleaseGlobalLists();
        SetGlobalListLoaders({});
        const IDirectoriesPtr dirs = GetGlobalSettings()->GetDirectories();
        dirs->SetSheetsFolder(fSheets);
        dirs->SetElementSetsFolder(fSets);
        dirs->SetVeneerListFolder(fVeneers);
    }
    void remember()
    {
        const IDirectoriesPtr dirs = GetGlobalSettings()->GetDirectories();
        fSheets = dirs->GetSheetsFolder();
        fSets = dirs->GetElementSetsFolder();
        fVeneers = dirs->GetVeneerListFolder();
    }
    QString fSheets, fSets, fVeneers;
};

} // namespace

// The committed sample is exactly what the program's own writer makes of the sample's content.
TEST_F(SampleLibraryFixture, CommittedSampleIsTheWritersOutput)
{
    // The temporary folder and everything written into it are removed when it goes out of scope.
    QTemporaryDir folder;
    QString error;
    ASSERT_TRUE(sample::WriteSampleLibrary(folder.path(), &error)) << error.toStdString();
    const QStringList written = filesBelow(folder.path());
    // Comparing the two joined listings as one string lets the failure message show both complete
    // listings at once. The streamed text names the command that rewrites the committed sample.
    ASSERT_EQ(written.join(u'\n').toStdString(), filesBelow(kCommitted).join(u'\n').toStdString())
        << "regenerate with: kestrix-make-sample examples/library";
    for (const QString &file : written) {
        SCOPED_TRACE(file.toStdString());
        // Byte-for-byte comparison, so line endings and encoding must match too.
        EXPECT_EQ(contentOf(folder.filePath(file)), contentOf(kCommitted + QLatin1Char('/') + file));
    }
}

TEST_F(SampleLibraryFixture, SampleLoadsWithItsSheetsOrdersAndVeneers)
{
    // Loading writes back-up copies of the sheet files: work on a copy, never on the committed sample.
    QTemporaryDir folder;
    for (const QString &file : filesBelow(kCommitted)) {
        // The parent folders are created first because `QFile::copy` does not create missing
        // directories.
        QDir().mkpath(QFileInfo(folder.filePath(file)).absolutePath());
        ASSERT_TRUE(QFile::copy(kCommitted + QLatin1Char('/') + file, folder.filePath(file)));
    }
    // Every folder below is derived from this root with its trailing slash; the element sets live
    // in its `Baza/` subfolder.
    const QString root = folder.path() + QLatin1Char('/');
    const IDirectoriesPtr dirs = GetGlobalSettings()->GetDirectories();
    dirs->SetSheetsFolder(root);
    dirs->SetElementSetsFolder(root + QLatin1String("Baza/"));
    dirs->SetVeneerListFolder(root);
    // The loaders are installed only after the folders point at the copy.
    InstallVeneerListLoader();
    InstallLibraryLoaders();

    EXPECT_EQ(GlobalVeneerList()->Count(), 2 + 4);
    const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
    ASSERT_EQ(sheets->Count(), 3);
    for (int i = 0; i < sheets->Count(); ++i) {
        const IStorageSheetPtr sheet = sheets->GetSheet(i);
        SCOPED_TRACE(sheet->GetMaterial()->GetName().toStdString());
        const IListOfElementSetsPtr orders = sheet->ElementSets();
        EXPECT_GE(orders->Count(), 1);
        EXPECT_LE(orders->Count(), 3);
        for (int j = 0; j < orders->Count(); ++j) {
            const IListOfElementsPtr order = orders->GetSet(j);
            int pieces = 0;
            for (int k = 0; k < order->Count(); ++k) {
                pieces += order->GetElement(k)->GetCount();
                // Each element of each order must pass its sheet's test with nothing but an OK
                // result.
                EXPECT_TRUE(sheet->TestElement(order->GetElement(k).get()).IsOKOnly())
                    << order->GetElement(k)->GetName().toStdString() << " fits its sheet";
            }
            // Pieces are summed over the element counts, not the number of elements.
            EXPECT_GE(pieces, 20) << order->GetName().toStdString();
            EXPECT_LE(pieces, 250) << order->GetName().toStdString();
        }
    }
    EXPECT_EQ(GlobalLibrarySets()->Count(), 3);
}
