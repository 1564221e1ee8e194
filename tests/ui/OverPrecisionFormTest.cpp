// The over-precision question: preset from the settings, the user's choice read back, Cancel and OK,
// and the whole check before cutting answered through the real dialog.

#include "UiTestSupport.h"

#include "engine/uCutOrderProcessing.h"
#include "model/uListOfItems.h"
#include "settings/uGlobalSettings.h"
#include "ui/uOverPrecisionForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace kestrix::test {
namespace {

// Saves the three over-precision engine settings and the dimension unit, and sets millimetres.
// TearDown restores them, since the check before cutting writes to the settings.
class OverPrecisionFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
        fSavedPrecision = engine->GetDecimalPlacesPrecisonMachine();
        fSavedAction = engine->GetWhatToDoInOverPrecisionCase();
        fSavedAsk = engine->GetShowAskWindowForMachineOverPrecsion();
        fSavedUnit = GetGlobalSettings()->GetApplicationSettings()->GetDimensionUnit();
        GetGlobalSettings()->GetApplicationSettings()->SetDimensionUnit(duMm);
    }
    void TearDown() override
    {
        const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
        engine->SetDecimalPlacesPrecisonMachine(fSavedPrecision);
        engine->SetWhatToDoInOverPrecisionCase(fSavedAction);
        engine->SetShowAskWindowForMachineOverPrecsion(fSavedAsk);
        GetGlobalSettings()->GetApplicationSettings()->SetDimensionUnit(fSavedUnit);
        UiTest::TearDown();
    }

    // Runs aDrive on the question dialog once it is shown modally.
    static void WhenShown(std::function<void(TOverPrecisionForm &)> aDrive)
    {
        // A zero-delay timer fires once an event loop runs, which here is the modal dialog's own
        // loop. WhenShown must therefore be called before the call that shows the dialog.
        QTimer::singleShot(0, [aDrive] {
            // qobject_cast gives null when no modal widget is active or it is another dialog.
            auto *form = qobject_cast<TOverPrecisionForm *>(QApplication::activeModalWidget());
            if (!form) {
                ADD_FAILURE() << "the question was not shown";
                if (QWidget *other = QApplication::activeModalWidget())
                    QTest::keyClick(other, Qt::Key_Escape);
                return;
            }
            aDrive(*form);
        });
    }

private:
    int fSavedPrecision = 0;
    TOverPrecisionAction fSavedAction = opaDoNothing;
    bool fSavedAsk = false;
    TDimensionUnit fSavedUnit = duMm;
};

TEST_F(OverPrecisionFormTest, ShowsTheSettingsItIsGiven)
{
    TOverPrecisionForm form;
    ASSERT_TRUE(ShowActive(form));
    EXPECT_EQ(form.windowTitle(), u"Over precision problem"_qs);
    EXPECT_EQ(form.RoundUpButton->text(), u"Increase to nearest correct value"_qs);
    EXPECT_EQ(form.RoundDownButton->text(), u"Lower to nearest correct value"_qs);
    EXPECT_EQ(form.RoundMathButton->text(), u"Round with math rule to  nearest correct value"_qs);
    EXPECT_EQ(form.AlwaysAskBox->text(), u"Allways ask about over precision problem solution"_qs);
    // Each preset after a different one, so that a choice left over from before shows.
    const std::vector<TOverPrecisionAnswer> presets{{opaRoundMath, true}, {opaRoundDown, false}, {opaDoNothing, true},
                                                    {opaRoundUp, false},  {opaDoNothing, false}, {opaRoundDown, true}};
    for (const TOverPrecisionAnswer &preset : presets) {
        // The trace is action times ten plus the check box; for example RoundDown with the box
        // ticked is RoundDown's value times ten plus one. All six presets give different numbers.
        SCOPED_TRACE(int(preset.Action) * 10 + int(preset.AlwaysAsk));
        form.SetAnswer(preset);
        EXPECT_EQ(form.Answer(), preset);
        // For opaDoNothing all three radio buttons are unchecked.
        EXPECT_EQ(form.RoundUpButton->isChecked(), preset.Action == opaRoundUp);
        EXPECT_EQ(form.RoundDownButton->isChecked(), preset.Action == opaRoundDown);
        EXPECT_EQ(form.RoundMathButton->isChecked(), preset.Action == opaRoundMath);
        EXPECT_EQ(form.AlwaysAskBox->isChecked(), preset.AlwaysAsk);
    }
}

TEST_F(OverPrecisionFormTest, TheUsersChoiceAndCheckBoxComeBackOnlyAfterOK)
{
    WhenShown([](TOverPrecisionForm &aForm) {
        EXPECT_TRUE(aForm.RoundMathButton->isChecked());
        EXPECT_TRUE(aForm.AlwaysAskBox->isChecked());
        SaveGrab(aForm, u"over-precision-96dpi"_qs);
        const QString folder = qEnvironmentVariable("KESTRIX_UI_GRABS");
        if (!folder.isEmpty()) {
            // The same dialog as a 144 dpi screen shows it (device pixel ratio 1.5).
            QPixmap pixmap(aForm.size() * 3 / 2);
            pixmap.setDevicePixelRatio(1.5);
            aForm.render(&pixmap);
            pixmap.save(QDir(folder).filePath(u"over-precision-144dpi.png"_qs));
        }
        QTest::mouseClick(aForm.RoundDownButton, Qt::LeftButton);
        QTest::mouseClick(aForm.AlwaysAskBox, Qt::LeftButton);
        QTest::mouseClick(aForm.OKButton, Qt::LeftButton);
    });
    // OK returns the radio clicked and the box as unticked, not the preset it started from.
    EXPECT_EQ(AskOverPrecisionAction({opaRoundMath, true}), (TOverPrecisionAnswer{opaRoundDown, false}));

    WhenShown([](TOverPrecisionForm &aForm) {
        QTest::mouseClick(aForm.RoundUpButton, Qt::LeftButton);
        QTest::mouseClick(aForm.CancelButton, Qt::LeftButton);
    });
    // Cancel returns no answer even though a radio was changed.
    EXPECT_EQ(AskOverPrecisionAction({opaRoundMath, true}), std::nullopt);

    WhenShown([](TOverPrecisionForm &aForm) {
        QTest::mouseClick(aForm.AlwaysAskBox, Qt::LeftButton);
        QTest::keyClick(&aForm, Qt::Key_Escape);
    });
    // Escape acts as Cancel.
    EXPECT_EQ(AskOverPrecisionAction({opaRoundUp, false}), std::nullopt);

    // With no default rule no choice is made for the user: OK alone answers that nothing is to be done.
    WhenShown([](TOverPrecisionForm &aForm) { aForm.OKButton->click(); });
    EXPECT_EQ(AskOverPrecisionAction({opaDoNothing, false}), (TOverPrecisionAnswer{opaDoNothing, false}));
}

// The check before cutting, answered through the dialog: the check box reaches the settings only after OK.
TEST_F(OverPrecisionFormTest, TheCheckBeforeCuttingAsksThroughTheDialog)
{
    const IListOfElementsPtr order = New<TListOfElements>();
    // 600500 is 600.5 mm in these units. That is finer than the 0 machine decimal places set
    // below, so the check finds a part to ask about.
    order->Add(MakeElement(u"Shelf"_qs, 600500, 400 * kMm));
    const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
    engine->SetDecimalPlacesPrecisonMachine(0);
    engine->SetWhatToDoInOverPrecisionCase(opaDoNothing);
    // With these settings the check still shows the dialog, as the WhenShown calls below expect.
    engine->SetShowAskWindowForMachineOverPrecsion(false);

    WhenShown([](TOverPrecisionForm &aForm) {
        QTest::mouseClick(aForm.RoundUpButton, Qt::LeftButton);
        QTest::mouseClick(aForm.AlwaysAskBox, Qt::LeftButton);
        aForm.CancelButton->click();
    });
    EXPECT_EQ(ChooseOverPrecisionAction(order, OverPrecisionQuestion(nullptr)), std::nullopt);
    // After Cancel, the ticked box is not written to the settings.
    EXPECT_FALSE(engine->GetShowAskWindowForMachineOverPrecsion());

    WhenShown([](TOverPrecisionForm &aForm) {
        QTest::mouseClick(aForm.RoundUpButton, Qt::LeftButton);
        QTest::mouseClick(aForm.AlwaysAskBox, Qt::LeftButton);
        aForm.OKButton->click();
    });
    EXPECT_EQ(ChooseOverPrecisionAction(order, OverPrecisionQuestion(nullptr)), opaRoundUp);
    EXPECT_TRUE(engine->GetShowAskWindowForMachineOverPrecsion());
    // OK stores the box, but the stored action stays opaDoNothing: the round-up choice only
    // answers this check.
    EXPECT_EQ(engine->GetWhatToDoInOverPrecisionCase(), opaDoNothing);
}

} // namespace
} // namespace kestrix::test
