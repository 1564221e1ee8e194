// What the program saves before it ends, on a copy of the sample library: every changed list (an order,
// a sheet's off-cuts, a library set) once, nothing that did not change, and what could not be saved
// named to the user, or with nobody to ask, logged.

#include "SheetWindowsTestSupport.h"

#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "support/TestSupport.h"
#include "ui/uProgramEnd.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

const QString kWhite = QStringLiteral("White melamine chipboard 18 mm");
const QString kBirch = QStringLiteral("Birch plywood 18 mm");
const QString kOrder = QStringLiteral("Kitchen base cabinets");
const QString kLibrarySet = QStringLiteral("Standard base cabinet 600");

class ProgramEndTest : public SheetWindowsFixture
{
protected:
    // Changes an order of one sheet, the off-cuts of another and a library set.
    void changeThreeLists()
    {
        fOrder = SetNamed(Sheet(kWhite)->ElementSets(), kOrder);
        ASSERT_NE(fOrder, nullptr);
        fOrder->Remove(fOrder->GetElement(0));
        Sheet(kBirch)->AddWaste(New<TCutWaste>(QStringLiteral("Left from the run"), 500 * kMm, 400 * kMm, 1, true));
        fLibrarySet = SetNamed(GlobalLibrarySets(), kLibrarySet);
        ASSERT_NE(fLibrarySet, nullptr);
        fLibrarySet->Remove(fLibrarySet->GetElement(0));
    }

    // The element sets folder becomes a path below a regular file: no library set can be written there.
    void breakLibraryFolder()
    {
        WriteFile(Root() + QStringLiteral("plain-file"), "not a folder");
        GetGlobalSettings()->GetDirectories()->SetElementSetsFolder(Root() + QStringLiteral("plain-file/Baza/"));
    }

    IListOfElementsPtr fOrder;
    IListOfElementsPtr fLibrarySet;
};

TEST_F(ProgramEndTest, EveryChangedListIsWrittenAndNothingElse)
{
    ASSERT_NO_FATAL_FAILURE(changeThreeLists());
    const QByteArray oldOrder = ReadFile(SheetFolder(kWhite) + kOrder + QStringLiteral(".###"));
    const QByteArray oldSet = ReadFile(LibraryFolder() + kLibrarySet + QStringLiteral(".###"));
    const QString other = SheetFolder(kWhite) + QStringLiteral("Szafa przesuwna Kowalski.###");
    const QDateTime otherTime = QFileInfo(other).lastModified();

    EXPECT_TRUE(SaveChangedLists().empty());

    EXPECT_TRUE(fAsked.empty());
    EXPECT_FALSE(fOrder->GetModified());
    EXPECT_FALSE(fLibrarySet->GetModified());
    EXPECT_FALSE(Sheet(kBirch)->IsModified());
    EXPECT_NE(ReadFile(SheetFolder(kWhite) + kOrder + QStringLiteral(".###")), oldOrder);
    EXPECT_NE(ReadFile(LibraryFolder() + kLibrarySet + QStringLiteral(".###")), oldSet);
    EXPECT_TRUE(ReadFile(SheetFolder(kBirch) + QStringLiteral("Material.roz")).contains("Left from the run"));
    EXPECT_EQ(QFileInfo(other).lastModified(), otherTime) << "an unchanged order is not written";
}

TEST_F(ProgramEndTest, AListThatCannotBeWrittenIsNamedOnceWithItsFolderAndStaysChanged)
{
    ASSERT_NO_FATAL_FAILURE(changeThreeLists());
    const QByteArray oldOrder = ReadFile(SheetFolder(kWhite) + kOrder + QStringLiteral(".###"));
    std::vector<TUnsavedList> unsaved;
    {
        // Smaller than each of the three files.
        const TFileSizeLimit full(16);
        unsaved = SaveChangedLists();
    }
    QStringList named;
    for (const TUnsavedList &list : unsaved)
        named << list.Name + QStringLiteral(" in ") + list.Folder;
    named.sort();
    EXPECT_EQ(named,
              (QStringList{kOrder + QStringLiteral(" in ") + SheetFolder(kWhite),
                           QStringLiteral("Off-cuts of ") + kBirch + QStringLiteral(" in ") + SheetFolder(kBirch),
                           kLibrarySet + QStringLiteral(" in ") + LibraryFolder()}));
    EXPECT_TRUE(fOrder->GetModified());
    EXPECT_EQ(ReadFile(SheetFolder(kWhite) + kOrder + QStringLiteral(".###")), oldOrder);

    // With room again, the next try writes them.
    EXPECT_TRUE(SaveChangedLists().empty());
    EXPECT_FALSE(fOrder->GetModified());
}

TEST_F(ProgramEndTest, AUserIsToldWhatWouldBeLostAndChoosesToStayOrToQuit)
{
    ASSERT_NO_FATAL_FAILURE(changeThreeLists());
    breakLibraryFolder();
    fAnswer = mrCancel;
    EXPECT_FALSE(SaveBeforeProgramEnds(true));
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Buttons, mbQuitWithoutSavingCancel);
    EXPECT_EQ(fAsked[0].Caption, QStringLiteral("Not saved"));
    EXPECT_TRUE(fAsked[0].Text.contains(QStringLiteral("\"") + kLibrarySet + QStringLiteral("\" (folder: ")))
        << fAsked[0].Text.toStdString();
    EXPECT_FALSE(fAsked[0].Text.contains(kOrder)) << "the order was saved";
    EXPECT_FALSE(fOrder->GetModified());

    fAnswer = mrQuitWithoutSaving;
    EXPECT_TRUE(SaveBeforeProgramEnds(true));
    EXPECT_EQ(fAsked.size(), 2u);
    EXPECT_TRUE(NewLog().contains(kLibrarySet.toUtf8())) << "what the user chose to lose is logged";
}

TEST_F(ProgramEndTest, WithNobodyToAskWhatCouldNotBeSavedIsLoggedAndTheEndGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(changeThreeLists());
    breakLibraryFolder();
    EXPECT_TRUE(SaveBeforeProgramEnds(false));
    EXPECT_TRUE(fAsked.empty());
    EXPECT_FALSE(fOrder->GetModified());
    const QByteArray log = NewLog();
    EXPECT_TRUE(log.contains("Error: 61")) << log.toStdString();
    EXPECT_TRUE(log.contains(kLibrarySet.toUtf8())) << log.toStdString();
}

} // namespace
} // namespace kestrix::test
