// The font change manager with a pinned system font and resolution: heights, scaling, who is told
// about which change, the update bracket, and the values read from and written to a real ini file.

#include "support/TestSupport.h"

#include "drawing/uFontChangeManager.h"
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Test observer that appends its name to a shared log each time it is told of a font change, then
// runs fOnChange if one is set. When several observers share one log, the log records the order in
// which the manager told them.
class TRecordingObserver : public TSafeInterfacedObject, public virtual IFontChangeObserver
{
public:
    // The log is held by reference, so it must outlive the observer.
    TRecordingObserver(std::vector<QString> &aLog, QString aName) : fLog(aLog), fName(std::move(aName)) {}
    void FontsChanged() override
    {
        fLog.push_back(fName);
        if (fOnChange)
            fOnChange();
    }
    // Runs after the name is logged, so a test can act from inside a notification, for example by
    // unregistering another observer.
    std::function<void()> fOnChange;

private:
    std::vector<QString> &fLog;
    QString fName;
};

class FontChangeManager : public testing::Test
{
protected:
    QString IniPath() const { return fFolder.filePath(QStringLiteral("kestrix.ini")); }

    // Builds a manager on the fixture's ini path, with a system-font reader that counts each call
    // in fReads and returns fSystem. The lambda captures this, so a manager made earlier sees
    // whatever fSystem holds when it asks again.
    TFontChangeManagerPtr Make(int aDpi = 96, TLogFont aFont = {QStringLiteral("Test Sans"), -13})
    {
        fSystem = {aFont, aDpi};
        return New<TFontChangeManager>(IniPath(), [this] {
            ++fReads;
            return fSystem;
        });
    }

    // A manager with an observer that logs into fLog.
    TFontChangeManagerPtr Observed(int aDpi = 96)
    {
        TFontChangeManagerPtr manager = Make(aDpi);
        // Kept in the fixture so the observer lives for the whole test; the manager is given only
        // a raw pointer.
        fObserver = New<TRecordingObserver>(fLog, QStringLiteral("a"));
        manager->AddObserver(fObserver.get());
        return manager;
    }

    // Each test gets a fresh temporary folder, so the ini is absent unless the test writes it.
    QTemporaryDir fFolder;
    TSystemFontInfo fSystem;
    // Counts calls to the system-font reader, so tests can tell when the manager fetches the
    // system font again.
    int fReads = 0;
    std::vector<QString> fLog;
    IPtr<TRecordingObserver> fObserver;
};

TEST_F(FontChangeManager, IniWithoutTheSectionGivesTheSystemFontAndDefaults)
{
    // Only an unrelated section exists, so every font value must come from the defaults or from
    // the pinned system font.
    WriteFile(IniPath(), "[Other]\r\nKey=1\r\n");
    const TFontChangeManagerPtr manager = Make(120);
    EXPECT_TRUE(manager->GetUseSystemFont());
    EXPECT_TRUE(manager->GetUseIconSystemFont());
    EXPECT_EQ(manager->GetCustomFontSize(), 8);
    EXPECT_EQ(manager->GetIconCustomFontSize(), 8);
    EXPECT_EQ(manager->GetCustomFontName(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(manager->GetIconCustomFontName(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(manager->GetFontName(), QStringLiteral("Test Sans"));
    EXPECT_EQ(manager->GetProgramFontName(), QStringLiteral("Test Sans"));
    EXPECT_EQ(manager->GetIconFontName(), QStringLiteral("Test Sans"));
    // -13 read at 120 dpi: -13 × 96 ÷ 120 = -10, × 120 ÷ 96 = -12 (truncated at each step).
    EXPECT_EQ(manager->GetFontHeight(), -12);
    // The start, current and preview resolutions all begin at the resolution the reader reported.
    EXPECT_EQ(manager->GetStartDPI(), 120);
    EXPECT_EQ(manager->GetCurrentDPI(), 120);
    EXPECT_EQ(manager->GetPreviewDPI(), 120);
}

TEST_F(FontChangeManager, ReadsTheSectionAndIconValuesDefaultToTheProgramOnes)
{
    // The icon keys are absent, so the icon values fall back to the program values read here:
    // Tahoma at 11, and not the system font.
    WriteFile(IniPath(), "[CustomFontForProgram]\r\n"
                         "CustomFontSizeForProgram=11\r\n"
                         "CustomFontNameForProgram=Tahoma\r\n"
                         "UseSystemFontForProgram=0\r\n");
    const TFontChangeManagerPtr manager = Make();
    EXPECT_FALSE(manager->GetUseSystemFont());
    EXPECT_EQ(manager->GetCustomFontSize(), 11);
    EXPECT_EQ(manager->GetFontName(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(manager->GetUseIconSystemFont());
    EXPECT_EQ(manager->GetIconCustomFontSize(), 11);
    EXPECT_EQ(manager->GetIconFontName(), QStringLiteral("Tahoma"));

    // The section name differs only in case and is still found. Each value in it is either
    // malformed or below the allowed range.
    WriteFile(IniPath(), "[customfontforprogram]\r\n"
                         "UseSystemFontForProgram=yes\r\n"
                         "UseSystemIconFontForProgram=1\r\n"
                         "CustomFontSizeForProgram=big\r\n"
                         "CustomIconFontSizeForProgram=3\r\n");
    const TFontChangeManagerPtr other = Make();
    EXPECT_FALSE(other->GetUseSystemFont()) << "only \"1\" is true";
    EXPECT_TRUE(other->GetUseIconSystemFont());
    EXPECT_EQ(other->GetCustomFontSize(), 8) << "an unreadable size is the default";
    EXPECT_EQ(other->GetIconCustomFontSize(), 8) << "sizes are at least 8";
}

TEST_F(FontChangeManager, SaveWritesTheSixValuesAndKeepsTheRestOfTheFile)
{
    // Holds an unrelated section and an existing size key that Save must overwrite, turning 9 into
    // 12.
    WriteFile(IniPath(), "[Other]\r\nKey=1\r\n[CustomFontForProgram]\r\nCustomFontSizeForProgram=9\r\n");
    const TFontChangeManagerPtr manager = Make();
    // The icon "use system" flag keeps its default of true, which is why the file ends up with 1
    // for it.
    manager->SetUseSystemFont(false);
    manager->SetCustomFontSize(12);
    manager->SetCustomFontName(QStringLiteral("Verdana"));
    manager->SetIconCustomFontSize(10);
    manager->SetIconCustomFontName(QStringLiteral("Arial"));
    ASSERT_TRUE(manager->Save());

    TIniFile ini;
    ASSERT_TRUE(ini.Load(IniPath()));
    const QString section = QStringLiteral("CustomFontForProgram");
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("Key"), {}), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("CustomFontSizeForProgram"), {}), QStringLiteral("12"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("CustomFontNameForProgram"), {}), QStringLiteral("Verdana"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("UseSystemFontForProgram"), {}), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("CustomIconFontSizeForProgram"), {}), QStringLiteral("10"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("CustomIconFontNameForProgram"), {}), QStringLiteral("Arial"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("UseSystemIconFontForProgram"), {}), QStringLiteral("1"));

    // A second manager over the same file checks that the written values read back.
    const TFontChangeManagerPtr again = Make();
    EXPECT_FALSE(again->GetUseSystemFont());
    EXPECT_EQ(again->GetCustomFontSize(), 12);
    EXPECT_EQ(again->GetCustomFontName(), QStringLiteral("Verdana"));
    EXPECT_TRUE(again->GetUseIconSystemFont());
    EXPECT_EQ(again->GetIconCustomFontSize(), 10);
}

TEST_F(FontChangeManager, SaveIntoAnUnwritablePlaceFails)
{
    // A plain file named blocked stands where the ini's folder should be, so the ini path cannot
    // be created.
    const QString blocked = fFolder.filePath(QStringLiteral("blocked"));
    WriteFile(blocked, "not a folder");
    const TFontChangeManagerPtr manager =
        New<TFontChangeManager>(blocked + QStringLiteral("/kestrix.ini"), [] { return TSystemFontInfo{}; });
    QString error;
    // Save reports failure through its return value and fills the optional error text.
    EXPECT_FALSE(manager->Save(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(FontChangeManager, CustomHeightIsThePointSizeAtTheCurrentResolution)
{
    struct TCase
    {
        int size;
        int dpi;
        int height;
    };
    // Each height is size × dpi ÷ 72, rounded and negated. For example, 10 × 120 ÷ 72 = 16.67
    // gives -17, and 9 × 96 ÷ 72 = 12 gives -12. The 6 pt case is stored as 8, so it gives 8 × 96
    // ÷ 72 = 10.67, that is -11.
    const TCase cases[] = {{10, 120, -17}, {8, 96, -11}, {9, 96, -12}, {12, 144, -24}, {6, 96, -11}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " pt at " << c.dpi);
        const TFontChangeManagerPtr manager = Make(c.dpi);
        manager->SetUseSystemFont(false);
        manager->SetUseIconSystemFont(false);
        manager->SetCustomFontSize(c.size);
        manager->SetIconCustomFontSize(c.size);
        EXPECT_EQ(manager->GetFontHeight(), c.height);
        EXPECT_EQ(manager->GetIconFontHeight(), c.height);
    }
}

TEST_F(FontChangeManager, SystemHeightIsCarriedToTheCurrentResolutionInIntegerSteps)
{
    // -16 at 120 dpi: -16 × 96 ÷ 120 = -12 (from -12.8), × 120 ÷ 96 = -15.
    const TFontChangeManagerPtr manager = Make(120, {QStringLiteral("Test Sans"), -16});
    EXPECT_EQ(manager->GetFontHeight(), -15);
    // -13 at 96 dpi carried to 144: -13 × 144 ÷ 96 = -19 (from -19.5).
    const TFontChangeManagerPtr other = Make(96);
    // The manager started at 96 dpi, so the stored system height is carried straight from 96 to
    // 144.
    other->SetScreenDPI(144);
    EXPECT_EQ(other->GetFontHeight(), -19);
    EXPECT_EQ(other->GetIconFontHeight(), -19);
}

TEST_F(FontChangeManager, SizesBelowEightAreStoredAsEight)
{
    const TFontChangeManagerPtr manager = Make();
    manager->SetCustomFontSize(6);
    manager->SetIconCustomFontSize(-2);
    EXPECT_EQ(manager->GetCustomFontSize(), 8);
    EXPECT_EQ(manager->GetIconCustomFontSize(), 8);
}

TEST_F(FontChangeManager, OnlyChangesOfTheFontInUseAreAnnounced)
{
    // The observer is registered while the system font is in use, so changes to the custom font
    // alone are not announced.
    const TFontChangeManagerPtr manager = Observed();
    manager->SetCustomFontName(QStringLiteral("Verdana"));
    manager->SetCustomFontSize(12);
    EXPECT_EQ(manager->GetCustomFontName(), QStringLiteral("Verdana"));
    EXPECT_EQ(manager->GetCustomFontSize(), 12);
    EXPECT_TRUE(fLog.empty()) << "the system font is in use";

    // Leaving the system font changes the font in use and gives one announcement. Repeating the
    // same flag, name or size afterwards is no change.
    manager->SetUseSystemFont(false);
    EXPECT_EQ(fLog.size(), 1u);
    manager->SetUseSystemFont(false);
    manager->SetCustomFontName(QStringLiteral("Verdana"));
    manager->SetCustomFontSize(12);
    // 12 becomes the stored 8, which is a change; 7 also stores 8, so it is not a change.
    manager->SetCustomFontSize(3); // stores 8, a change
    manager->SetCustomFontSize(7); // stores 8 again, no change
    EXPECT_EQ(fLog.size(), 2u);

    manager->SetIconCustomFontSize(14); // the icon font is still the system's
    EXPECT_EQ(fLog.size(), 2u);
    // Moving the icon font off the system font and then renaming it each announce once, bringing
    // the log to four.
    manager->SetUseIconSystemFont(false);
    manager->SetIconCustomFontName(QStringLiteral("Tahoma"));
    EXPECT_EQ(fLog.size(), 4u);

    // The read count is noted so the test can see whether returning to the system font fetches it
    // again.
    const int reads = fReads;
    manager->SetUseSystemFont(true);
    EXPECT_EQ(fReads, reads + 1) << "the system font is read again when it comes back";
    EXPECT_EQ(fLog.size(), 5u);

    // A refresh announces here because the program font is the system font.
    manager->RefreshSystemFont();
    EXPECT_EQ(fLog.size(), 6u);
    // Leaving the system font announces once, bringing the log to seven. The icon font has been
    // custom since the earlier switch, so the refresh that follows adds nothing.
    manager->SetUseSystemFont(false);
    manager->RefreshSystemFont();
    EXPECT_EQ(fLog.size(), 7u) << "a new system font matters only while it is used";
}

TEST_F(FontChangeManager, ChangesInsideABracketAreAnnouncedOnceAtItsEnd)
{
    const TFontChangeManagerPtr manager = Observed();
    // Switching to a custom font announces once; clearing the log leaves only what the bracket
    // produces.
    manager->SetUseSystemFont(false);
    fLog.clear();

    // Changes made between BeginChange and EndChange are held back, and EndChange sends one
    // announcement for both.
    manager->BeginChange();
    manager->SetCustomFontSize(12);
    manager->SetCustomFontName(QStringLiteral("Verdana"));
    EXPECT_TRUE(fLog.empty());
    manager->EndChange();
    EXPECT_EQ(fLog.size(), 1u);

    manager->BeginChange();
    manager->EndChange();
    EXPECT_EQ(fLog.size(), 1u) << "an empty bracket has nothing to announce";
}

TEST_F(FontChangeManager, ObserversAreToldInRegistrationOrder)
{
    const TFontChangeManagerPtr manager = Observed();
    // Two more observers share the fixture's log, so the log shows the order across all three.
    const auto b = New<TRecordingObserver>(fLog, QStringLiteral("b"));
    const auto c = New<TRecordingObserver>(fLog, QStringLiteral("c"));
    manager->AddObserver(b.get());
    manager->AddObserver(c.get());
    manager->AddObserver(fObserver.get()); // registering again moves "a" to the end
    manager->RefreshSystemFont();
    EXPECT_EQ(fLog, (std::vector<QString>{"b", "c", "a"}));

    // An observer that unregisters another while being told: the other is not told any more.
    fLog.clear();
    // b removes c from inside its own notification. The expected log shows that c is skipped and
    // that a, after it, is still told.
    b->fOnChange = [&] { manager->RemoveObserver(c.get()); };
    manager->RefreshSystemFont();
    EXPECT_EQ(fLog, (std::vector<QString>{"b", "a"}));

    fLog.clear();
    // With no observers left, the refresh logs nothing.
    manager->RemoveObserver(fObserver.get());
    manager->RemoveObserver(b.get());
    manager->RefreshSystemFont();
    EXPECT_TRUE(fLog.empty());
}

TEST_F(FontChangeManager, NewScreenResolution)
{
    const TFontChangeManagerPtr manager = Observed(96);
    // A custom 8 pt font is in use, so the height at 144 dpi follows from the point size: 8 × 144
    // ÷ 72 = 16, giving -16.
    manager->SetUseSystemFont(false);
    fLog.clear();
    const int reads = fReads;

    // The same resolution as at the start brings no announcement and no new read of the system
    // font.
    manager->SetScreenDPIIfDiffers(96);
    EXPECT_TRUE(fLog.empty());
    EXPECT_EQ(fReads, reads);

    // A new resolution announces once, reads the system font again, moves current and preview to
    // 144, and leaves the start resolution at 96.
    manager->SetScreenDPIIfDiffers(144);
    EXPECT_EQ(fLog.size(), 1u);
    EXPECT_EQ(fReads, reads + 1);
    EXPECT_EQ(manager->GetCurrentDPI(), 144);
    EXPECT_EQ(manager->GetPreviewDPI(), 144);
    EXPECT_EQ(manager->GetStartDPI(), 96);
    EXPECT_EQ(manager->GetFontHeight(), -16); // 8 pt at 144 dpi

    manager->SetScreenDPI(144);
    EXPECT_EQ(fLog.size(), 2u) << "setting it outright always announces";
}

TEST_F(FontChangeManager, ScalesByTheProgramFontAndResolution)
{
    // The second argument is the height the value was measured at, and 0 stands for the -11 design
    // height. A value measured at the current height comes back unchanged.
    const TFontChangeManagerPtr manager = Make(96);
    manager->SetUseSystemFont(false);
    EXPECT_EQ(manager->ScaleByFont(100, 0), 100) << "8 pt at 96 dpi is the design font";
    EXPECT_EQ(manager->ScaleByFont(100, -11), 100);
    manager->SetCustomFontSize(10); // -13
    // At -13, 100 × 13 ÷ 11 = 118.2, which rounds to 118.
    EXPECT_EQ(manager->ScaleByFont(100, 0), 118);
    EXPECT_EQ(manager->ScaleByFont(100, -13), 100);
    EXPECT_EQ(manager->ScaleByFontAgain(100, 0), 118);
    EXPECT_EQ(manager->ScaleByFontAndDPI(100, 0), 118);
    manager->SetScreenDPI(144); // -20
    // At 144 dpi the height is -20, so 100 × 20 ÷ 11 = 181.8 gives 182. With resolution also
    // applied, a further × 144 ÷ 96 gives 272.7, which rounds to 273.
    EXPECT_EQ(manager->ScaleByFont(100, 0), 182);
    EXPECT_EQ(manager->ScaleByFontAndDPI(100, 0), 273);
}

TEST_F(FontChangeManager, CharacterSetFollowsTheAnsiCodePage)
{
    struct TCase
    {
        int codePage;
        int charset;
    };
    // Code page 1252 and 0, which is not otherwise listed, both give 1.
    const TCase cases[] = {{874, 222},  {932, 128},  {936, 134},  {949, 129},  {950, 136},
                           {1250, 238}, {1251, 204}, {1253, 161}, {1254, 162}, {1255, 177},
                           {1256, 178}, {1257, 186}, {1252, 1},   {0, 1}};
    for (const TCase &c : cases)
        EXPECT_EQ(FontCharsetForCodePage(c.codePage), c.charset) << c.codePage;
    // The number in a codec name is taken as the code page: "UTF-8" gives 8, and a name without
    // digits gives 0.
    EXPECT_EQ(CodePageNumber(QStringLiteral("windows-1250")), 1250);
    EXPECT_EQ(CodePageNumber(QStringLiteral("CP1251")), 1251);
    EXPECT_EQ(CodePageNumber(QStringLiteral("UTF-8")), 8);
    EXPECT_EQ(CodePageNumber(QStringLiteral("latin")), 0);
    // A manager made by Make reports 238, the value the table gives for code page 1250.
    EXPECT_EQ(Make()->GetFontCharset(), 238);
}

TEST_F(FontChangeManager, GlobalManagerReadsAndWritesTheProgramsIni)
{
    // The global manager uses the program's own ini from global settings, not the fixture's
    // temporary folder.
    const QString ini = GetGlobalSettings()->Config().IniFile;
    // Other tests of this program share the ini; whatever it held is put back at the end.
    const bool existed = QFile::exists(ini);
    const QByteArray before = existed ? ReadFile(ini) : QByteArray();
    const IFontChangeManagerPtr manager = GetFontChangeManager();
    // Repeated calls return the same manager until it is released.
    EXPECT_EQ(GetFontChangeManager(), manager);
    // These read the real system font, so only the sign of its height and a non-empty face name
    // are checked.
    EXPECT_LT(manager->GetSystemLogFont().Height, 0);
    EXPECT_FALSE(manager->GetSystemFontFaceName().isEmpty());
    manager->SetCustomFontSize(15);
    // Releasing with true must write the ini, since the check below reads 15 from the file.
    ASSERT_TRUE(ReleaseFontChangeManager(true));

    TIniFile written;
    ASSERT_TRUE(written.Load(ini));
    const QString section = QStringLiteral("CustomFontForProgram");
    EXPECT_EQ(written.ReadString(section, QStringLiteral("CustomFontSizeForProgram"), {}), QStringLiteral("15"));
    // After the release, GetFontChangeManager creates a new manager, which reads the saved size.
    EXPECT_EQ(GetFontChangeManager()->GetCustomFontSize(), 15) << "a new manager reads it back";
    // Released without saving, so the restore below is not overwritten later.
    EXPECT_TRUE(ReleaseFontChangeManager(false));
    if (existed)
        WriteFile(ini, before);
    else
        QFile::remove(ini);
}

} // namespace
