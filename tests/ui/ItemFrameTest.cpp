/*
 * Drives the item frame, the panel that edits one cut item's name, length, width, count and grain
 * box, the way its dialogs do. Show hands the frame a sheet (or none, for a library item) and then
 * the item. Type fills the two dimension fields. ValidateAll or ValidateControl then judges the
 * fields, and every refusal lands in the recording UI as a control, a title and a text. GetItem
 * writes the accepted fields back into the same item. The parametrised suites cover three things:
 * the decimals the length field allows, the bounds a sheet sets on elements, and the bounds it
 * sets on off-cuts judged as a whole.
 */
#include "UiTestSupport.h"

#include "model/uCutItem.h"
#include "ui/uBalloonHint.h"
#include "ui/uCallbackObserver.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uItemFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// Title of every refused dimension, whichever field it concerns and whether decimals or bounds
// refused it.
const QString kDimensionTitle = QStringLiteral("Incorrect dimension value");
// Text for a value with more decimals than the precision allows; the tests show that non-numeric
// and empty text get this same message.
const QString kPrecisionText = QStringLiteral("Application precison was exceeded. Correct value or enlarge precision "
                                              "in application general settings");

// Expected bounds message; both arguments already carry their decimals and unit, e.g. "1 mm" and
// "2800 mm" at precision 0, or "1.0 mm" and "10000.0 mm" at precision 1.
QString boundsText(const QString &aMinimum, const QString &aMaximum)
{
    return QStringLiteral("Dimension of item must be numeric value between %1 and corresponding max dimension of "
                          "sheet's work area: %2 (non-zero values of curf width, precuts, thickness of veneers, "
                          "minimum cut off width and maximum distance of cut are important to).")
        .arg(aMinimum, aMaximum);
}

// Google Test builds a fresh fixture for each test, so each test starts with a new frame and an
// empty recording UI.
class ItemFrameTest : public UiTest
{
protected:
    // The frame of an item of aSheet (null: a library item) with the two dimension fields typed over.
    void Show(const ICutItemPtr &aItem, const IStorageSheetPtr &aSheet = nullptr, bool aNew = false)
    {
        // The decimals cases show the effect of aNew: an existing length of 12345 (12.345 mm)
        // keeps 3 decimals, while a new item gets only the precision's 0.
        frame.SetSheet(aSheet, aNew);
        frame.SetItem(aItem);
    }
    // The frame's WidthSpinEdit holds the item's length and HeightSpinEdit its width, as GetWidth
    // and GetHeight show after GetItem; Type takes them in that order.
    void Type(const QString &aLength, const QString &aWidth)
    {
        frame.WidthSpinEdit->SetText(aLength);
        frame.HeightSpinEdit->SetText(aWidth);
    }
    // An off-cut of aCount pieces; sizes are in internal units, where 500 * kMm is 500 mm.
    ICutWastePtr MakeWaste(const QString &aName, int aLength, int aWidth, int aCount = 1)
    {
        return New<TCutWaste>(aName, aLength, aWidth, aCount, false);
    }

    TItemFrame frame;
    // Collects each message the frame shows. A run that accepts adds nothing, so a test that
    // validates twice can still expect exactly one entry.
    TRecordingValidateUI ui;
};

// ---- Decimal places ------------------------------------------------------------------------------

struct TDecimalsCase
{
    // Decimals of the application precision, set through SetPrecision before the item is shown.
    int Precision;
    bool New;
    // Length in internal units: 12345 is 12.345 mm.
    int Length;
    // Decimals the length field must allow.
    int Expected;
};

class ItemFrameDecimalsTest : public ItemFrameTest, public ::testing::WithParamInterface<TDecimalsCase>
{
};

// For an item that already exists, the length field allows the larger of the precision and the
// decimals its stored value needs. The width field always follows the precision alone.
TEST_P(ItemFrameDecimalsTest, ALengthFieldAllowsTheDecimalsItsValueNeeds)
{
    const TDecimalsCase &c = GetParam();
    SetPrecision(c.Precision);
    Show(MakeElement(QStringLiteral("e"), c.Length, 500 * kMm), nullptr, c.New);
    EXPECT_EQ(frame.DecimalWQty(), c.Expected);
    EXPECT_EQ(frame.DecimalHQty(), c.Precision);
}

// Traces: 12345 is 12.345, which needs 3 decimals. 12300 is 12.3, which needs 1. 12000 at
// precision 1 stays at 1. 12340 is 12.34, which needs 2. A new item at precision 0 gets 0 even for
// 12345.
INSTANTIATE_TEST_SUITE_P(Cases, ItemFrameDecimalsTest,
                         ::testing::Values(TDecimalsCase{0, true, 12345, 0}, TDecimalsCase{0, false, 12345, 3},
                                           TDecimalsCase{0, false, 12300, 1}, TDecimalsCase{1, false, 12300, 1},
                                           TDecimalsCase{1, false, 12000, 1}, TDecimalsCase{1, false, 12340, 2},
                                           TDecimalsCase{2, false, 500 * kMm, 2}));

TEST_F(ItemFrameTest, OpeningAnItemNeverRoundsIt)
{
    const ICutElementPtr element = MakeElement(QStringLiteral("Side"), 12345, 700 * kMm);
    Show(element);
    EXPECT_EQ(frame.WidthSpinEdit->Text(), QStringLiteral("12.345"));
    ASSERT_TRUE(frame.ValidateAll(ui));
    // GetItem copies the fields back into the element, so the checks below show that nothing was
    // rounded on the way.
    frame.GetItem();
    EXPECT_EQ(element->GetWidth(), 12345);
    EXPECT_EQ(element->GetHeight(), 700 * kMm);
}

// ---- Field checks ---------------------------------------------------------------------------------

TEST_F(ItemFrameTest, TooManyDecimalsAreRefusedBeforeTheBounds)
{
    // A new item, so the length field allows only the precision's 0 decimals.
    Show(MakeElement(QStringLiteral("e"), 500 * kMm, 400 * kMm), nullptr, true);
    // "0.5" is also below 1 mm, but the decimals check runs first, so the precision text wins.
    // Text that cannot be read and empty text get that same text.
    for (const QString &text : {QStringLiteral("0.5"), QStringLiteral("12.3"), QStringLiteral("abc"), QString()}) {
        ui.Shown.clear();
        Type(text, QStringLiteral("400"));
        EXPECT_FALSE(frame.ValidateAll(ui)) << text.toStdString();
        ASSERT_EQ(ui.Shown.size(), 1u);
        EXPECT_EQ(ui.Shown[0].Control, frame.WidthSpinEdit);
        EXPECT_EQ(ui.Shown[0].Title, kDimensionTitle);
        EXPECT_EQ(ui.Shown[0].Text, kPrecisionText);
    }
    // With one decimal allowed, "0.5" passes the decimals check and meets the bounds. With no
    // sheet these are 1.0 mm to 10000.0 mm, both written with the precision's decimal.
    SetPrecision(1);
    Show(MakeElement(QStringLiteral("e"), 500 * kMm, 400 * kMm), nullptr, true);
    Type(QStringLiteral("0.5"), QStringLiteral("400"));
    ui.Shown.clear();
    EXPECT_FALSE(frame.ValidateAll(ui));
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, boundsText(QStringLiteral("1.0 mm"), QStringLiteral("10000.0 mm")));
}

struct TBoundsCase
{
    // Becomes the test's name once the name generator below has replaced its spaces.
    const char *Label;
    bool SheetGrain;
    // The element's own grain flag, the last argument to MakeElement.
    bool GrainBox;
    const char *Length;
    const char *Width;
    bool Accepted;
    const char *RefusedMaximum; // the maximum the message names
    // True when the message must point at the length field, false for the width field.
    bool LengthRefused;
};

class ItemFrameBoundsTest : public ItemFrameTest, public ::testing::WithParamInterface<TBoundsCase>
{
};

// A sheet whose work area is 2,800 x 2,070 mm.
TEST_P(ItemFrameBoundsTest, AnElementOfASheetFitsItsWorkArea)
{
    const TBoundsCase &c = GetParam();
    TUiSheet setup;
    setup.Grain = c.SheetGrain;
    // The sheet takes its work area from TUiSheet's defaults; only its grain flag varies here.
    Show(MakeElement(QStringLiteral("e"), 500 * kMm, 400 * kMm, 1, c.GrainBox), MakeSheet(setup));
    Type(QLatin1String(c.Length), QLatin1String(c.Width));
    EXPECT_EQ(frame.ValidateAll(ui), c.Accepted);
    if (c.Accepted) {
        EXPECT_TRUE(ui.Shown.empty());
        return;
    }
    ASSERT_EQ(ui.Shown.size(), 1u);
    // The message is anchored to the refused field, so a maintainer can tell which bound tripped.
    EXPECT_EQ(ui.Shown[0].Control,
              c.LengthRefused ? static_cast<QWidget *>(frame.WidthSpinEdit) : frame.HeightSpinEdit);
    EXPECT_EQ(ui.Shown[0].Title, kDimensionTitle);
    EXPECT_EQ(ui.Shown[0].Text, boundsText(QStringLiteral("1 mm"), QLatin1String(c.RefusedMaximum)));
}

// An element turns freely unless both it and the sheet have grain, so either dimension may use the
// longer 2800 mm. With grain on both, the length is held to 2800 mm and the width to 2070 mm. A
// value below 1 mm or a negative one is refused against the same 2800 mm maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemFrameBoundsTest,
    ::testing::Values(
        TBoundsCase{"width as long as the sheet, no grain", true, false, "500", "2800", true, "", false},
        TBoundsCase{"width beyond the sheet, no grain", true, false, "500", "2801", false, "2800 mm", false},
        TBoundsCase{"grained width at the sheet width", true, true, "500", "2070", true, "", false},
        TBoundsCase{"grained width beyond the sheet width", true, true, "500", "2071", false, "2070 mm", false},
        TBoundsCase{"grained length at the sheet length", true, true, "2800", "500", true, "", false},
        TBoundsCase{"grained length beyond", true, true, "2801", "500", false, "2800 mm", true},
        TBoundsCase{"grain box on a sheet without grain", false, true, "500", "2800", true, "", false},
        TBoundsCase{"length below 1 mm", false, false, "0", "500", false, "2800 mm", true},
        TBoundsCase{"negative width", false, false, "500", "-5", false, "2800 mm", false}),
    [](const ::testing::TestParamInfo<TBoundsCase> &aInfo) {
        // Google Test names may hold only letters, digits and underscores, so every other
        // character becomes '_'. The cast to unsigned char keeps std::isalnum defined for negative
        // chars.
        std::string name = aInfo.param.Label;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST_F(ItemFrameTest, TheTrimsAndTheirKerfsAreNoPartOfTheWorkArea)
{
    TUiSheet trimmed;
    // With 10 mm trims and kerfs on them, the work area's length drops from 2800 mm to 2772 mm;
    // trims and kerfs together take 28 mm.
    trimmed.Trim = 10 * kMm;
    trimmed.KerfOnTrims = true;
    Show(MakeElement(QStringLiteral("e"), 500 * kMm, 400 * kMm), MakeSheet(trimmed));
    Type(QStringLiteral("2772"), QStringLiteral("500"));
    EXPECT_TRUE(frame.ValidateAll(ui));
    // One millimetre past the reduced length is refused, and the message names the reduced
    // maximum.
    Type(QStringLiteral("2773"), QStringLiteral("500"));
    EXPECT_FALSE(frame.ValidateAll(ui));
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, boundsText(QStringLiteral("1 mm"), QStringLiteral("2772 mm")));
}

// Without a sheet, both fields may reach 10000 mm at the same time.
TEST_F(ItemFrameTest, AnItemOfNoSheetMayBeTenMetresLong)
{
    Show(MakeElement(QStringLiteral("e"), 500 * kMm, 400 * kMm));
    Type(QStringLiteral("10000"), QStringLiteral("10000"));
    EXPECT_TRUE(frame.ValidateAll(ui));
    Type(QStringLiteral("10001"), QStringLiteral("400"));
    EXPECT_FALSE(frame.ValidateAll(ui));
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, boundsText(QStringLiteral("1 mm"), QStringLiteral("10000 mm")));
}

// ValidateControl judges a single field. When it refuses, it selects the field's whole text so
// that typing replaces it.
TEST_F(ItemFrameTest, ARefusedFieldHasItsWholeTextSelected)
{
    Show(MakeElement(QStringLiteral("e"), 500 * kMm, 400 * kMm));
    Type(QStringLiteral("500"), QStringLiteral("20000"));
    EXPECT_FALSE(frame.ValidateControl(frame.HeightSpinEdit, ui));
    EXPECT_EQ(frame.HeightSpinEdit->findChild<QLineEdit *>()->selectedText(), QStringLiteral("20000"));
    // Another control is none of the frame's business.
    EXPECT_TRUE(frame.ValidateControl(frame.NameEdit, ui));
}

TEST_F(ItemFrameTest, ACountBelowOneOrMissingIsRefused)
{
    // An off-cut with a count of 0.
    const ICutWastePtr waste = MakeWaste(QStringLiteral("w"), 500 * kMm, 400 * kMm, 0);
    // QSpinBox clamps setValue to its range, so the minimum is lowered first; otherwise the stored
    // 0 could not reach the field.
    frame.CountIntSpinEdit->setMinimum(0);
    Show(waste);
    EXPECT_EQ(frame.CountIntSpinEdit->value(), 0);
    EXPECT_FALSE(frame.ValidateAll(ui));
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Control, frame.CountIntSpinEdit);
    EXPECT_EQ(ui.Shown[0].Title, QStringLiteral("Incorrect count value"));
    EXPECT_EQ(ui.Shown[0].Text, QStringLiteral("Count of items must be more like 0."));
    // clear() empties the spin box's text, which is the missing-count case.
    frame.CountIntSpinEdit->clear();
    EXPECT_FALSE(frame.ValidateControl(frame.CountIntSpinEdit, ui));
    frame.CountIntSpinEdit->setValue(3);
    EXPECT_TRUE(frame.ValidateAll(ui));
}

// ---- Off-cuts against their sheet -----------------------------------------------------------------

struct TWasteCase
{
    const char *Length;
    const char *Width;
    // Whether ValidateAll accepts the pair against the sheet.
    bool Accepted;
    bool LengthRefused;
    // Maximum the message names, written with its unit.
    const char *Maximum;
};

class ItemFrameWasteTest : public ItemFrameTest, public ::testing::WithParamInterface<TWasteCase>
{
};

TEST_P(ItemFrameWasteTest, TheSheetJudgesAnOffCutAsAWhole)
{
    const TWasteCase &c = GetParam();
    // An off-cut on a default sheet of 2800 x 2070 mm.
    Show(MakeWaste(QStringLiteral("w"), 500 * kMm, 400 * kMm), MakeSheet(TUiSheet()));
    Type(QLatin1String(c.Length), QLatin1String(c.Width));
    // Each field alone is a valid off-cut dimension (up to 10 m).
    EXPECT_TRUE(frame.ValidateControl(frame.WidthSpinEdit, ui));
    EXPECT_TRUE(frame.ValidateControl(frame.HeightSpinEdit, ui));
    // Only the pair is compared with the sheet, and against its fixed sides: 500 x 2100 is refused
    // even though 2100 would fit along the 2800 mm length.
    EXPECT_EQ(frame.ValidateAll(ui), c.Accepted);
    if (c.Accepted)
        return;
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Control,
              c.LengthRefused ? static_cast<QWidget *>(frame.WidthSpinEdit) : frame.HeightSpinEdit);
    EXPECT_EQ(ui.Shown[0].Text, boundsText(QStringLiteral("1 mm"), QLatin1String(c.Maximum)));
}

// Traces: 3000 long exceeds 2800 at the length field. A width of 2100 exceeds 2070. When both
// exceed, the length is reported. A pair of exactly 2800 x 2070 passes.
INSTANTIATE_TEST_SUITE_P(Cases, ItemFrameWasteTest,
                         ::testing::Values(TWasteCase{"3000", "500", false, true, "2800 mm"},
                                           TWasteCase{"500", "2100", false, false, "2070 mm"},
                                           TWasteCase{"3000", "2100", false, true, "2800 mm"},
                                           TWasteCase{"2800", "2070", true, false, ""}));

// With no sheet, an off-cut only has to meet the 10 m limit for each field, so 3000 mm passes.
TEST_F(ItemFrameTest, AnOffCutOfNoSheetIsOnlyCheckedFieldByField)
{
    Show(MakeWaste(QStringLiteral("w"), 500 * kMm, 400 * kMm));
    Type(QStringLiteral("3000"), QStringLiteral("500"));
    EXPECT_TRUE(frame.ValidateAll(ui));
    // isVisibleTo checks visibility relative to the frame, so the frame need not be on screen;
    // off-cuts have no grain box.
    EXPECT_FALSE(frame.StructureCheckBox->isVisibleTo(&frame));
}

// ---- Reel off-cuts -------------------------------------------------------------------------------

TEST_F(ItemFrameTest, AnOffCutNamedWithAnUnderscoreOnAReelHasNoLength)
{
    TUiSheet reel;
    reel.Reel = true;
    // The name has no underscore, so the reel rule is off at first.
    const ICutWastePtr waste = MakeWaste(QStringLiteral("rest"), 700 * kMm, 400 * kMm);
    Show(waste, MakeSheet(reel));
    EXPECT_TRUE(frame.WidthSpinEdit->isEnabled());

    // A leading underscore on an off-cut of a reel sheet makes the length "Reel". The field and
    // the swap button are disabled because there is no length to edit or swap.
    frame.NameEdit->setText(QStringLiteral("_rest"));
    EXPECT_EQ(frame.WidthSpinEdit->Text(), QStringLiteral("Reel"));
    EXPECT_FALSE(frame.WidthSpinEdit->isEnabled());
    EXPECT_FALSE(frame.ChangeDimSpeedButton->isEnabled());
    EXPECT_TRUE(frame.ValidateAll(ui));
    frame.GetItem();
    // A reel length is stored as the smallest allowed dimension.
    EXPECT_EQ(waste->GetWidth(), kMinimumItemDimension);
    EXPECT_EQ(waste->GetHeight(), 400 * kMm);
    EXPECT_EQ(waste->GetName(), QStringLiteral("_rest"));

    // Dropping the underscore gives back an empty, editable length, which ValidateAll refuses
    // until a length is typed.
    frame.NameEdit->setText(QStringLiteral("rest"));
    EXPECT_TRUE(frame.WidthSpinEdit->isEnabled());
    EXPECT_TRUE(frame.WidthSpinEdit->Text().isEmpty());
    EXPECT_FALSE(frame.ValidateAll(ui));
}

TEST_F(ItemFrameTest, AStoredReelOffCutOpensWithoutLength)
{
    TUiSheet reel;
    reel.Reel = true;
    // A stored off-cut of 1 mm named with an underscore on a reel sheet opens as "Reel".
    Show(MakeWaste(QStringLiteral("_end"), 1 * kMm, 400 * kMm), MakeSheet(reel));
    EXPECT_TRUE(frame.LengthIsReel());
    EXPECT_EQ(frame.WidthSpinEdit->Text(), QStringLiteral("Reel"));
    // Only off-cuts of a reel have the rule.
    Show(MakeWaste(QStringLiteral("_end"), 1 * kMm, 400 * kMm), MakeSheet(TUiSheet()));
    EXPECT_FALSE(frame.LengthIsReel());
    // An element with the same name and size keeps its 1 mm length, because the rule belongs to
    // off-cuts.
    Show(MakeElement(QStringLiteral("_end"), 1 * kMm, 400 * kMm), MakeSheet(reel));
    EXPECT_FALSE(frame.LengthIsReel());
    EXPECT_EQ(frame.WidthSpinEdit->Text(), QStringLiteral("1"));
}

// ---- Writing back and swapping -------------------------------------------------------------------

TEST_F(ItemFrameTest, WritingBackConvertsTheFieldsInOneChange)
{
    // One decimal, so 612.5 and 300.1 pass the decimals check.
    SetPrecision(1);
    const ICutElementPtr element = MakeElement(QStringLiteral("old"), 500 * kMm, 400 * kMm, 1, false);
    int notifications = 0;
    const TCallbackObserverPtr observer = New<TCallbackObserver>([&](IInterface *) { ++notifications; });
    element->AddObserver(observer.get());
    Show(element);
    Type(QStringLiteral("612.5"), QStringLiteral("300.1"));
    frame.CountIntSpinEdit->setValue(4);
    // The stored name becomes "  Shelf": trailing spaces and tabs are dropped and leading ones
    // kept.
    frame.NameEdit->setText(QStringLiteral("  Shelf \t "));
    frame.StructureCheckBox->setChecked(true);
    ASSERT_TRUE(frame.ValidateAll(ui));
    // GetItem returns the item it was given, changed in place.
    EXPECT_EQ(frame.GetItem(), ICutItemPtr(element));
    // Five fields change, yet the element notifies once, so all the writes are grouped into one
    // change.
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(element->GetWidth(), 612500);
    EXPECT_EQ(element->GetHeight(), 300100);
    EXPECT_EQ(element->GetCount(), 4);
    EXPECT_EQ(element->GetName(), QStringLiteral("  Shelf"));
    EXPECT_TRUE(element->GetStructure());
    // The observer, declared after the element, is destroyed first, so it is removed while both
    // still exist.
    element->RemoveObserver(observer.get());
}

TEST_F(ItemFrameTest, TheTypedValuesAreReadWithoutChangingTheItem)
{
    const ICutElementPtr element = MakeElement(QStringLiteral("e"), 500 * kMm, 400 * kMm, 2, true);
    Show(element);
    // "612.25" has more decimals than the precision allows and "x" cannot be read.
    // GetItemParametrs still reports what it can read.
    Type(QStringLiteral("612.25"), QStringLiteral("x"));
    // Reading the typed values runs no validation and leaves the item untouched.
    const TItemParametrs typed = frame.GetItemParametrs();
    EXPECT_EQ(typed.Width, std::optional<std::int32_t>(612250));
    EXPECT_FALSE(typed.Height.has_value());
    // The count and grain come from their fields as the item set them.
    EXPECT_EQ(typed.Count, std::optional<int>(2));
    EXPECT_TRUE(typed.Structure);
    EXPECT_EQ(element->GetWidth(), 500 * kMm);
}

TEST_F(ItemFrameTest, SwappingExchangesTheFieldsWithOneNotification)
{
    const ICutElementPtr element = MakeElement(QStringLiteral("e"), 12345, 400 * kMm);
    Show(element);
    int notifications = 0;
    const TCallbackObserverPtr observer = New<TCallbackObserver>([&](IInterface *) { ++notifications; });
    // Observed() is the frame's own notifier, separate from the item's.
    frame.Observed()->AddObserver(observer.get());
    frame.ChangeDimSpeedButton->click();
    // Swapping changes both dimension fields but sends a single notification.
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(frame.WidthSpinEdit->Text(), QStringLiteral("400"));
    EXPECT_EQ(frame.HeightSpinEdit->Text(), QStringLiteral("12.345"));
    // The decimals travel with the value, so the swapped value stays valid.
    EXPECT_TRUE(frame.ValidateAll(ui));
    frame.GetItem();
    EXPECT_EQ(element->GetWidth(), 400 * kMm);
    EXPECT_EQ(element->GetHeight(), 12345);
    // An ordinary edit of one field notifies on its own.
    frame.WidthSpinEdit->SetText(QStringLiteral("401"));
    EXPECT_EQ(notifications, 2);
    frame.Observed()->RemoveObserver(observer.get());
}

TEST_F(ItemFrameTest, TheUnitLabelAndGrainBoxFollowTheItem)
{
    Show(MakeElement(QStringLiteral("e"), 500 * kMm, 400 * kMm, 1, true));
    // The unit label follows the application's unit, millimetres here.
    EXPECT_EQ(frame.UnitLabel->text(), QStringLiteral("[mm]"));
    EXPECT_TRUE(frame.StructureCheckBox->isVisibleTo(&frame));
    EXPECT_TRUE(frame.StructureCheckBox->isChecked());
    Show(MakeWaste(QStringLiteral("w"), 500 * kMm, 400 * kMm));
    // Off-cuts have no grain box, so showing one hides it again.
    EXPECT_FALSE(frame.StructureCheckBox->isVisibleTo(&frame));
}

// ---- Checks on leaving a field -------------------------------------------------------------------

TEST_F(ItemFrameTest, LeavingABadFieldRefusesItOnlyWhenAsked)
{
    Show(MakeElement(QStringLiteral("e"), 500 * kMm, 400 * kMm));
    // Focus and Tab need an active window, so the frame is shown and activated first.
    ASSERT_TRUE(ShowActive(frame));
    // The balloon is shared by the whole application, so the test reads it rather than the frame.
    TBalloonHint *balloon = ApplicationBalloonHint();

    frame.WidthSpinEdit->setFocus();
    frame.WidthSpinEdit->SetText(QStringLiteral("0.5"));
    QTest::keyClick(frame.WidthSpinEdit, Qt::Key_Tab);
    // Gives the event loop time to deliver the focus change and any balloon.
    QTest::qWait(20);
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_TRUE(frame.HeightSpinEdit->hasFocus());

    // Once checking on exit is on, leaving a bad field shows the balloon on that field, and focus
    // stays there.
    frame.SetDoValidateComponentsOnExit(true);
    frame.WidthSpinEdit->setFocus();
    QTest::keyClick(frame.WidthSpinEdit, Qt::Key_Tab);
    QTest::qWait(20);
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Control(), frame.WidthSpinEdit);
    EXPECT_EQ(balloon->Text(), kPrecisionText);
    EXPECT_TRUE(frame.WidthSpinEdit->hasFocus());
}

} // namespace
} // namespace kestrix::test
