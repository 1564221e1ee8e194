// The options dialog: what each control of the general page shows and stores, the pre-cut rules and the
// saw's precision (also a solution's, shown but not editable), the label page's fields, the font ranges
// and fonts, the hidden clamps check, that Cancel leaves the whole ini as it was, and that no caption
// is cut off.

#include "WindowTestSupport.h"

#include "base/uResourceStrings.h"
#include "drawing/uFontChangeManager.h"
#include "settings/uGlobalSettings.h"
#include "ui/uAllFontSettingsFrame.h"
#include "ui/uApplicationPropertisForm.h"
#include "ui/uEticketsFieldsFrame.h"
#include "ui/uEticketsSettingsForm.h"
#include "ui/uFontSettingsFrame.h"
#include "ui/uGeneralOptionsFrame.h"
#include "ui/uPrintDialogForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kestrix;
using namespace kestrix::test;
using namespace Qt::StringLiterals;

namespace {

IApplicationSettingsPtr application()
{
    return GetGlobalSettings()->GetApplicationSettings();
}

IEngineSettingsPtr engine()
{
    return GetGlobalSettings()->GetEngineSettings();
}

IDrawingSchemeSettingsPtr screen()
{
    return GetGlobalSettings()->GetDrawingSettings();
}

ISolutionPrintSettingsPtr print()
{
    return GetGlobalSettings()->GetSolutionPrintSettings();
}

IDrawingSchemeSettingsPtr printDrawing()
{
    return print()->GetPrintDrawingSettings();
}

TFontChangeManager &fonts()
{
    return dynamic_cast<TFontChangeManager &>(*GetFontChangeManager());
}

// Everything the program writes into its ini: the settings root's sections and the font manager's.
QByteArray iniText()
{
    QString error;
    EXPECT_TRUE(GetGlobalSettings()->Save(&error)) << error.toStdString();
    EXPECT_TRUE(fonts().Save(&error)) << error.toStdString();
    QFile file(GetGlobalSettings()->Config().IniFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The lines of aAfter that aBefore does not have at the same place.
std::vector<std::string> changedLines(const QByteArray &aBefore, const QByteArray &aAfter)
{
    const QList<QByteArray> before = aBefore.split('\n');
    const QList<QByteArray> after = aAfter.split('\n');
    std::vector<std::string> changed;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i])
            changed.push_back(after[i].trimmed().toStdString());
    if (before.size() > after.size())
        changed.push_back("(lines missing)");
    return changed;
}

// Brings the page that holds aWidget to the front, so that it can be clicked.
void bringForward(TApplicationPropertisForm &aForm, QWidget *aWidget)
{
    for (int i = 0; i < aForm.Pages->count(); ++i)
        if (aForm.Pages->widget(i)->isAncestorOf(aWidget))
            aForm.Pages->setCurrentIndex(i);
}

// A click on the box of a check box or radio button, as the user makes it.
void click(TApplicationPropertisForm &aForm, QAbstractButton *aButton)
{
    bringForward(aForm, aButton);
    const int middle = aButton->height() / 2;
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(middle, middle));
}

// Chooses entry aIndex of a list with the keyboard.
void choose(TApplicationPropertisForm &aForm, QComboBox *aList, int aIndex)
{
    bringForward(aForm, aList);
    aList->setFocus();
    QTest::keyClick(aList, Qt::Key_Home);
    for (int i = 0; i < aIndex; ++i)
        QTest::keyClick(aList, Qt::Key_Down);
}

void chooseText(TApplicationPropertisForm &aForm, QComboBox *aList, const QString &aText)
{
    choose(aForm, aList, aList->findText(aText));
}

// Replaces what a spin box holds by aText, typed, and leaves it.
void type(TApplicationPropertisForm &aForm, QAbstractSpinBox *aBox, const QString &aText)
{
    bringForward(aForm, aBox);
    aBox->setFocus();
    QTest::keyClick(aBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(aBox, aText);
    QTest::keyClick(aBox, Qt::Key_Tab);
}

// Writes down the refusals instead of showing them.
class TRecordingUI : public IValidateUI
{
public:
    struct TShown
    {
        QWidget *Control;
        QString Title;
        QString Text;
    };
    void ShowMessage(QWidget *aControl, const QString &aTitle, const QString &aText) override
    {
        Shown.push_back({aControl, aTitle, aText});
    }
    void ShowMessageNoFocus(QWidget *aControl, const QString &aTitle, const QString &aText) override
    {
        ShowMessage(aControl, aTitle, aText);
    }
    void ShowMessageAt(QWidget *aControl, const QPoint &, const QString &aTitle, const QString &aText) override
    {
        ShowMessage(aControl, aTitle, aText);
    }
    void ShowMessageAtNoFocus(QWidget *aControl, const QPoint &, const QString &aTitle, const QString &aText) override
    {
        ShowMessage(aControl, aTitle, aText);
    }
    std::vector<TShown> Shown;
};

template <class T> T *field(QWidget &aParent, const char *aName)
{
    T *found = aParent.findChild<T *>(QLatin1String(aName));
    EXPECT_NE(found, nullptr) << aName;
    return found;
}

class OptionsDialog : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fSavedIni = iniText();
        const TFontChangeManager &f = fonts();
        fSavedFonts = {f.GetCustomFontName(),     f.GetCustomFontSize(),     f.GetUseSystemFont(),
                       f.GetIconCustomFontName(), f.GetIconCustomFontSize(), f.GetUseIconSystemFont()};
    }

    void TearDown() override
    {
        // Puts back every group the dialog writes, as the ini read at the start holds them.
        TIniFile ini = TIniFile::FromText(fSavedIni);
        const TGlobalSettingsConfig &config = GetGlobalSettings()->Config();
        TSettingsIO io(ini, TSettingsIO::Reading, config.IniFile, config.ProgramFolder, config.Dpi);
        application()->ExchangeApplication(io);
        engine()->Exchange(io);
        application()->ExchangeDescript(io);
        dynamic_cast<TDrawingSchemeSettings &>(*screen()).Exchange(io);
        screen()->SetDescriptSettings(application()->GetDescriptSettings());
        print()->Exchange(io);
        TFontChangeManager &f = fonts();
        f.SetCustomFontName(fSavedFonts.Name);
        f.SetCustomFontSize(fSavedFonts.Size);
        f.SetUseSystemFont(fSavedFonts.System);
        f.SetIconCustomFontName(fSavedFonts.IconName);
        f.SetIconCustomFontSize(fSavedFonts.IconSize);
        f.SetUseIconSystemFont(fSavedFonts.IconSystem);
        WindowFixture::TearDown();
    }

    // The dialog over the current settings, shown.
    static std::unique_ptr<TApplicationPropertisForm> Open()
    {
        auto form = std::make_unique<TApplicationPropertisForm>();
        form->SetSettings();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // Confirms aForm as the user does and takes its values.
    static void Confirm(TApplicationPropertisForm &aForm)
    {
        QTest::mouseClick(aForm.OKButton, Qt::LeftButton);
        ASSERT_EQ(aForm.result(), QDialog::Accepted);
        aForm.GetSettings();
    }

    // Runs aShow, which shows the dialog modally, while aUse works in it; the dialog is cancelled
    // when aUse left it open.
    static bool RunModal(const std::function<bool()> &aShow,
                         const std::function<void(TApplicationPropertisForm &)> &aUse)
    {
        QTimer::singleShot(0, [aUse] {
            auto *form = qobject_cast<TApplicationPropertisForm *>(QApplication::activeModalWidget());
            if (!form) {
                ADD_FAILURE() << "no options dialog";
                if (QWidget *other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            aUse(*form);
            if (form->isVisible())
                form->reject();
        });
        return aShow();
    }

private:
    QByteArray fSavedIni;
    struct
    {
        QString Name;
        int Size = 8;
        bool System = true;
        QString IconName;
        int IconSize = 8;
        bool IconSystem = true;
    } fSavedFonts;
};

// ---- The general page ------------------------------------------------------------------------------

struct TGeneralCase
{
    const char *Name;
    std::function<void()> Store;                             // the setting before the dialog
    std::function<bool(const TGeneralOptionsFrame &)> Shown; // the page shows it
    std::function<void(TApplicationPropertisForm &)> Change; // what the user does
    std::function<bool(const TGlobalSettings &)> Stored;     // the settings after OK
};

std::vector<TGeneralCase> generalCases()
{
    using F = TGeneralOptionsFrame;
    using A = TApplicationPropertisForm;
    using G = TGlobalSettings;
    const QString lower = ResString(TResString::OpRoundDown);
    const QString higher = ResString(TResString::OpRoundUp);
    return {
        {"centimetres", [] { application()->SetDimensionUnit(duMm); },
         [](const F &f) { return f.MmRadioButton->isChecked() && !f.CmRadioButton->isChecked(); },
         [](A &a) { click(a, a.General->CmRadioButton); },
         [](const G &g) { return g.GetApplicationSettings()->GetDimensionUnit() == duCm; }},
        {"millimetres", [] { application()->SetDimensionUnit(duCm); },
         [](const F &f) { return f.CmRadioButton->isChecked() && !f.MmRadioButton->isChecked(); },
         [](A &a) { click(a, a.General->MmRadioButton); },
         [](const G &g) { return g.GetApplicationSettings()->GetDimensionUnit() == duMm; }},
        {"units on lists", [] { application()->SetShowUnitOnList(true); },
         [](const F &f) { return f.ShowUnitOnListCheckBox->isChecked(); },
         [](A &a) { click(a, a.General->ShowUnitOnListCheckBox); },
         [](const G &g) { return !g.GetApplicationSettings()->GetShowUnitOnList(); }},
        {"zero blending", [] { application()->SetBlendPlacesOnRightOfDelimiter(false); },
         [](const F &f) { return !f.BlendNonImportantZerosCheckBox->isChecked(); },
         [](A &a) { click(a, a.General->BlendNonImportantZerosCheckBox); },
         [](const G &g) { return g.GetApplicationSettings()->GetBlendPlacesOnRightOfDelimiter(); }},
        {"sheet precision", [] { application()->SetDecimalPlacesPrecsionSheetsEle(1); },
         [](const F &f) { return f.SheetAndElePrecisionComboBox->currentText() == u"0,1   mm"_s; },
         [](A &a) { choose(a, a.General->SheetAndElePrecisionComboBox, 2); },
         [](const G &g) { return g.GetApplicationSettings()->GetDecimalPlacesPrecsionSheetsEle() == 2; }},
        {"veneer precision", [] { application()->SetDecimalPlacesPrecsionVeneers(2); },
         [](const F &f) { return f.VeneersPrecisionComboBox->currentText() == u"0,01 mm"_s; },
         [](A &a) { choose(a, a.General->VeneersPrecisionComboBox, 0); },
         [](const G &g) { return g.GetApplicationSettings()->GetDecimalPlacesPrecsionVeneers() == 0; }},
        {"pre-cut to strip", [] { engine()->SetMoveBasingToStrip(false); },
         [](const F &f) { return !f.MoveBaseToStripCheckBox->isChecked(); },
         [](A &a) { click(a, a.General->MoveBaseToStripCheckBox); },
         [](const G &g) { return g.GetEngineSettings()->GetMoveBasingToStrip(); }},
        {"exact last pre-cut", [] { engine()->SetExactLastBase(true); },
         [](const F &f) { return f.ExactLastBaseOnStripCheckBox->isChecked(); },
         [](A &a) { click(a, a.General->ExactLastBaseOnStripCheckBox); },
         [](const G &g) { return !g.GetEngineSettings()->GetExactLastBase(); }},
        {"exact pre-cut on unused materials",
         [] {
             engine()->SetMoveBasingToStrip(true);
             engine()->SetExactLastBase(true);
             engine()->SetExactBaseOnUnUsedMaterial(false);
         },
         [](const F &f) { return !f.ExactBaseOnUnUsedMaterialCheckBox->isChecked(); },
         [](A &a) { click(a, a.General->ExactBaseOnUnUsedMaterialCheckBox); },
         [](const G &g) { return g.GetEngineSettings()->GetExactBaseOnUnUsedMaterial(); }},
        {"saw precision", [] { engine()->SetDecimalPlacesPrecisonMachine(0); },
         [](const F &f) { return f.WorkPrecisionComboBox->currentIndex() == 0; },
         [](A &a) { choose(a, a.General->WorkPrecisionComboBox, 1); },
         [](const G &g) { return g.GetEngineSettings()->GetDecimalPlacesPrecisonMachine() == 1; }},
        {"round down", [] { engine()->SetWhatToDoInOverPrecisionCase(opaRoundMath); },
         [](const F &f) { return f.WhatDoComboBox->currentIndex() == 0; },
         [lower](A &a) { chooseText(a, a.General->WhatDoComboBox, lower); },
         [](const G &g) { return g.GetEngineSettings()->GetWhatToDoInOverPrecisionCase() == opaRoundDown; }},
        {"round up", [] { engine()->SetWhatToDoInOverPrecisionCase(opaRoundDown); },
         [lower](const F &f) { return f.WhatDoComboBox->currentText() == lower; },
         [higher](A &a) { chooseText(a, a.General->WhatDoComboBox, higher); },
         [](const G &g) { return g.GetEngineSettings()->GetWhatToDoInOverPrecisionCase() == opaRoundUp; }},
        {"round to nearest", [] { engine()->SetWhatToDoInOverPrecisionCase(opaRoundUp); },
         [higher](const F &f) { return f.WhatDoComboBox->currentText() == higher; },
         [](A &a) { choose(a, a.General->WhatDoComboBox, 0); },
         [](const G &g) { return g.GetEngineSettings()->GetWhatToDoInOverPrecisionCase() == opaRoundMath; }},
        {"ask for the action", [] { engine()->SetShowAskWindowForMachineOverPrecsion(true); },
         [](const F &f) { return f.ShowOverPrecisionAskWindowCheckBox->isChecked(); },
         [](A &a) { click(a, a.General->ShowOverPrecisionAskWindowCheckBox); },
         [](const G &g) { return !g.GetEngineSettings()->GetShowAskWindowForMachineOverPrecsion(); }},
        {"deep search", [] { engine()->SetSearchMode(smClassic); },
         [](const F &f) { return f.SearchModeComboBox->currentText() == u"Classic passes"_s; },
         [](A &a) { choose(a, a.General->SearchModeComboBox, 1); },
         [](const G &g) { return g.GetEngineSettings()->GetSearchMode() == smDeep; }},
        {"classic search", [] { engine()->SetSearchMode(smDeep); },
         [](const F &f) { return f.SearchModeComboBox->currentText() == u"Deep search: fewer boards"_s; },
         [](A &a) { choose(a, a.General->SearchModeComboBox, 0); },
         [](const G &g) { return g.GetEngineSettings()->GetSearchMode() == smClassic; }},
        {"threads", [] { engine()->SetOptimiserThreads(0); },
         [](const F &f) { return f.ThreadsSpinBox->text() == u"All cores"_s; },
         [](A &a) { type(a, a.General->ThreadsSpinBox, u"12"_s); },
         [](const G &g) { return g.GetEngineSettings()->GetOptimiserThreads() == 12; }},
        {"all cores", [] { engine()->SetOptimiserThreads(6); },
         [](const F &f) { return f.ThreadsSpinBox->text() == u"6"_s; },
         [](A &a) { type(a, a.General->ThreadsSpinBox, u"0"_s); },
         [](const G &g) { return g.GetEngineSettings()->GetOptimiserThreads() == 0; }},
        {"minus sheet count", [] { application()->SetUseMinusSheetCount(false); },
         [](const F &f) { return !f.UseMinusSheetCountCheckBox->isChecked(); },
         [](A &a) { click(a, a.General->UseMinusSheetCountCheckBox); },
         [](const G &g) { return g.GetApplicationSettings()->GetUseMinusSheetCount(); }},
        {"black lines in print", [] { printDrawing()->SetDrawLineInBlack(false); },
         [](const F &f) { return !f.DrawLineInBlackCheckBox->isChecked(); },
         [](A &a) { click(a, a.General->DrawLineInBlackCheckBox); },
         [](const G &g) {
             return g.GetSolutionPrintSettings()->GetPrintDrawingSettings()->GetDrawLineInBlack()
                    && !g.GetDrawingSettings()->GetDrawLineInBlack();
         }},
    };
}

TEST_F(OptionsDialog, EachControlOfTheGeneralPageShowsAndStoresItsSetting)
{
    for (const TGeneralCase &c : generalCases()) {
        SCOPED_TRACE(c.Name);
        c.Store();
        const auto form = Open();
        EXPECT_EQ(form->Pages->currentIndex(), 0) << "the dialog opens on the general page";
        EXPECT_TRUE(c.Shown(*form->General));
        c.Change(*form);
        Confirm(*form);
        EXPECT_TRUE(c.Stored(*GetGlobalSettings()));
        // And so the ini the program writes holds it: a root read from that file has it too.
        iniText();
        const TGlobalSettings reread(GetGlobalSettings()->Config());
        EXPECT_TRUE(c.Stored(reread)) << "read back from the ini";
    }
}

TEST_F(OptionsDialog, ChangingTheUnitKeepsThePreviousOneAndAnUnlistedUnitStaysUnlessChosen)
{
    application()->SetDimensionUnit(duCm);
    auto form = Open();
    click(*form, form->General->MmRadioButton);
    Confirm(*form);
    EXPECT_EQ(application()->GetDimensionUnit(), duMm);
    EXPECT_EQ(application()->GetPrevDimensionUnit(), duCm);

    // Metres come from the scheme window's unit commands: confirming the options for something else
    // must not turn them into millimetres.
    application()->SetDimensionUnit(duM);
    form = Open();
    EXPECT_FALSE(form->General->MmRadioButton->isChecked());
    EXPECT_FALSE(form->General->CmRadioButton->isChecked());
    click(*form, form->General->UseMinusSheetCountCheckBox);
    Confirm(*form);
    EXPECT_EQ(application()->GetDimensionUnit(), duM);
}

TEST_F(OptionsDialog, TheRedundantPreCutReductionFollowsTheTwoStripRules)
{
    struct TCase
    {
        bool Move, Exact, Reduce;
    };
    for (const TCase &c :
         {TCase{true, true, false}, TCase{true, false, true}, TCase{false, true, true}, TCase{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "move " << c.Move << ", exact " << c.Exact);
        engine()->SetMoveBasingToStrip(!c.Move);
        engine()->SetExactLastBase(!c.Exact);
        engine()->SetReduceRedundBaseCut(!c.Reduce);
        const auto form = Open();
        click(*form, form->General->MoveBaseToStripCheckBox);
        click(*form, form->General->ExactLastBaseOnStripCheckBox);
        Confirm(*form);
        EXPECT_EQ(engine()->GetMoveBasingToStrip(), c.Move);
        EXPECT_EQ(engine()->GetExactLastBase(), c.Exact);
        EXPECT_EQ(engine()->GetReduceRedundBaseCut(), c.Reduce);
    }
}

TEST_F(OptionsDialog, ExactPreCutOnUnusedMaterialsNeedsBothStripRulesOnAndEnabled)
{
    engine()->SetMoveBasingToStrip(false);
    engine()->SetExactLastBase(false);
    const auto form = Open();
    TGeneralOptionsFrame &g = *form->General;
    QCheckBox *unused = g.ExactBaseOnUnUsedMaterialCheckBox;
    EXPECT_FALSE(unused->isEnabled());
    click(*form, g.MoveBaseToStripCheckBox);
    EXPECT_FALSE(unused->isEnabled()) << "only one of the two rules is on";
    click(*form, g.ExactLastBaseOnStripCheckBox);
    EXPECT_TRUE(unused->isEnabled());
    click(*form, g.MoveBaseToStripCheckBox);
    EXPECT_FALSE(unused->isEnabled());
    click(*form, g.MoveBaseToStripCheckBox);
    EXPECT_TRUE(unused->isEnabled());

    // A solution's machine: the engine's controls are shown, not edited, and so neither is this one.
    form->SetCustomMachineSettings(1, opaRoundUp, false);
    EXPECT_TRUE(g.MoveBaseToStripCheckBox->isChecked());
    EXPECT_TRUE(g.ExactLastBaseOnStripCheckBox->isChecked());
    EXPECT_FALSE(unused->isEnabled());
    form->SetCustomMachineSettings(1, opaRoundUp, true);
    EXPECT_TRUE(unused->isEnabled());
}

TEST_F(OptionsDialog, ASolutionsMachineIsShownDisabledAndLeavesTheApplicationsMachineAlone)
{
    engine()->SetDecimalPlacesPrecisonMachine(0);
    engine()->SetWhatToDoInOverPrecisionCase(opaRoundUp);
    engine()->SetMoveBasingToStrip(true);
    application()->SetUseMinusSheetCount(false);
    int updates = 0;
    const TOptionsUpdate update = [&updates](const std::function<void()> &aGetSettings) {
        ++updates;
        EXPECT_FALSE(application()->GetUseMinusSheetCount()) << "nothing is taken before the window's bracket";
        aGetSettings();
        EXPECT_TRUE(application()->GetUseMinusSheetCount());
    };
    const bool ok = RunModal([&] { return ShowSolutionOptions(nullptr, 2, opaRoundDown, update); },
                             [](TApplicationPropertisForm &aForm) {
                                 TGeneralOptionsFrame &g = *aForm.General;
                                 EXPECT_TRUE(aForm.CustomMachine());
                                 EXPECT_EQ(g.WorkPrecisionComboBox->currentIndex(), 2);
                                 EXPECT_EQ(g.WhatDoComboBox->currentText(), ResString(TResString::OpRoundDown));
                                 for (QWidget *w : std::initializer_list<QWidget *>{
                                          g.WorkPrecisionComboBox, g.WorkPrecisionLabel, g.WhatDoComboBox,
                                          g.WhatDoLabel, g.MoveBaseToStripCheckBox, g.ExactLastBaseOnStripCheckBox,
                                          g.ShowOverPrecisionAskWindowCheckBox, g.SearchModeComboBox, g.ThreadsSpinBox})
                                     EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
                                 EXPECT_TRUE(g.UseMinusSheetCountCheckBox->isEnabled());
                                 // The scroll areas settle after the first paint.
                                 EXPECT_TRUE(QTest::qWaitForWindowExposed(&aForm));
                                 QTest::qWait(50);
                                 GrabIfAsked(aForm, u"options-solution-machine"_s);
                                 click(aForm, g.UseMinusSheetCountCheckBox);
                                 QTest::mouseClick(aForm.OKButton, Qt::LeftButton);
                             });
    EXPECT_TRUE(ok);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(engine()->GetDecimalPlacesPrecisonMachine(), 0);
    EXPECT_EQ(engine()->GetWhatToDoInOverPrecisionCase(), opaRoundUp);
    EXPECT_TRUE(engine()->GetMoveBasingToStrip());
    EXPECT_TRUE(application()->GetUseMinusSheetCount()) << "the rest of the dialog is taken";
}

TEST_F(OptionsDialog, NoOverPrecisionActionShowsNoEntryAndConfirmsAsRoundingToNearest)
{
    engine()->SetWhatToDoInOverPrecisionCase(opaDoNothing);
    const bool ok = RunModal([] { return ShowApplicationOptions(nullptr); },
                             [](TApplicationPropertisForm &aForm) {
                                 EXPECT_EQ(aForm.General->WhatDoComboBox->currentIndex(), -1);
                                 EXPECT_TRUE(aForm.General->WhatDoComboBox->currentText().isEmpty());
                                 QTest::mouseClick(aForm.OKButton, Qt::LeftButton);
                             });
    EXPECT_TRUE(ok);
    EXPECT_EQ(engine()->GetWhatToDoInOverPrecisionCase(), opaRoundMath);
}

TEST_F(OptionsDialog, APrecisionBeyondTheListsShowsHundredthsAndIsStoredAsThem)
{
    application()->SetDecimalPlacesPrecsionSheetsEle(3);
    application()->SetDecimalPlacesPrecsionVeneers(5);
    engine()->SetDecimalPlacesPrecisonMachine(3);
    const auto form = Open();
    TGeneralOptionsFrame &g = *form->General;
    EXPECT_EQ(g.SheetAndElePrecisionComboBox->currentText(), u"0,01 mm"_s);
    EXPECT_EQ(g.VeneersPrecisionComboBox->currentText(), u"0,01 mm"_s);
    EXPECT_EQ(g.WorkPrecisionComboBox->currentText(), u"0"_s + QLocale().decimalPoint() + u"01  mm"_s)
        << "the saw's precision is written with the system's separator";
    Confirm(*form);
    EXPECT_EQ(application()->GetDecimalPlacesPrecsionSheetsEle(), 2);
    EXPECT_EQ(application()->GetDecimalPlacesPrecsionVeneers(), 2);
    EXPECT_EQ(engine()->GetDecimalPlacesPrecisonMachine(), 2);
}

TEST_F(OptionsDialog, TheThreadsBoxOffersAllCoresAndOneToSixtyFourAndKeepsACountItCannotShow)
{
    engine()->SetOptimiserThreads(0);
    auto form = Open();
    QSpinBox *threads = form->General->ThreadsSpinBox;
    EXPECT_EQ(threads->minimum(), 0);
    EXPECT_EQ(threads->maximum(), 64);
    type(*form, threads, u"65"_s);
    EXPECT_LE(threads->value(), 64) << "typing beyond the range stays within it";
    // Down from one thread is every core again.
    threads->setValue(1);
    bringForward(*form, threads);
    threads->setFocus();
    QTest::keyClick(threads, Qt::Key_Down);
    EXPECT_EQ(threads->text(), u"All cores"_s);
    form->reject();

    // A count written into the ini by hand is shown as a run takes it and kept while the box is left
    // alone; a changed box is stored as shown.
    const struct
    {
        int Stored;
        const char *Shown;
    } cases[] = {{-3, "All cores"}, {200, "64"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Stored);
        engine()->SetOptimiserThreads(c.Stored);
        form = Open();
        EXPECT_EQ(form->General->ThreadsSpinBox->text(), QLatin1String(c.Shown));
        click(*form, form->General->UseMinusSheetCountCheckBox);
        Confirm(*form);
        EXPECT_EQ(engine()->GetOptimiserThreads(), c.Stored);

        form = Open();
        type(*form, form->General->ThreadsSpinBox, u"5"_s);
        Confirm(*form);
        EXPECT_EQ(engine()->GetOptimiserThreads(), 5);
    }
}

TEST_F(OptionsDialog, TheHiddenClampsDepthIsCheckedOnOk)
{
    const auto form = Open();
    QSpinBox *clamps = form->General->ClampsDepthIntSpinEdit;
    EXPECT_FALSE(clamps->isVisible());
    EXPECT_FALSE(form->General->ClampsDepthLabel->isVisible());
    for (const int depth : {-1, 301}) {
        clamps->setValue(depth);
        TRecordingUI ui;
        EXPECT_FALSE(form->General->ValidateAll(ui));
        ASSERT_EQ(ui.Shown.size(), 1u);
        EXPECT_EQ(ui.Shown[0].Control, clamps);
        EXPECT_EQ(ui.Shown[0].Title, u"Incorrect clamps depth"_s);
        EXPECT_EQ(ui.Shown[0].Text,
                  u"Incorrect value of clamps depth. Value must be numeric and not smaller than 0."_s);
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible()) << "a refused form stays open";
    }
    clamps->setValue(300);
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// ---- The label page --------------------------------------------------------------------------------

TEST_F(OptionsDialog, TheLabelPageFieldsKeepTheirRangesInMillimetresWithOneDecimal)
{
    struct TRange
    {
        const char *Field;
        double Minimum, Maximum;
        int Decimals; // -1: a whole number
    };
    const TRange ranges[] = {
        {"ColumnCount", 1, 6, -1},   {"PapierLength", 10, 594, 1},   {"PapierWidth", 10, 420, 1},
        {"LeftMargin", 0, 210, 1},   {"RightMargin", 0, 210, 1},     {"TopMargin", 0, 297, 1},
        {"BottomMargin", 0, 297, 1}, {"ColumnSpace", 0, 100000, -1}, {"HeightRow", 0, 297, 1},
    };
    const auto form = Open();
    for (const TRange &r : ranges) {
        SCOPED_TRACE(r.Field);
        if (r.Decimals < 0) {
            auto *spin = field<QSpinBox>(*form->Etickiets, r.Field);
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->minimum(), int(r.Minimum));
            EXPECT_EQ(spin->maximum(), int(r.Maximum));
            continue;
        }
        auto *spin = field<QDoubleSpinBox>(*form->Etickiets, r.Field);
        ASSERT_NE(spin, nullptr);
        EXPECT_DOUBLE_EQ(spin->minimum(), r.Minimum);
        EXPECT_DOUBLE_EQ(spin->maximum(), r.Maximum);
        EXPECT_EQ(spin->decimals(), r.Decimals);
        EXPECT_TRUE(spin->suffix().contains(u"mm"_s));
    }

    // Typing beyond a range stays within it.
    auto *length = field<QDoubleSpinBox>(*form->Etickiets, "PapierLength");
    bringForward(*form, length);
    length->setFocus();
    QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(length, u"999"_s);
    QTest::keyClick(length, Qt::Key_Tab);
    EXPECT_LE(length->value(), 594.0);
}

TEST_F(OptionsDialog, TheLabelPageStoresItsControlsAndKeepsTheFieldsItHasNoControlFor)
{
    TEticketsSettings labels = print()->GetEticketsSettings();
    labels.ColumnCount = 2;
    labels.SchPrintTopLine = true;
    labels.ShowVeneers = false;
    labels.PrintBarCode = true;
    labels.LeftVeneerPosMulti = 7;
    labels.EtiMaxFontSize = 22;
    labels.ElePrintSetNameText = u"Order:"_s;
    labels.ReplacePapierDimensions = false;
    print()->SetEticketsSettings(labels);

    const auto form = Open();
    EXPECT_EQ(form->Etickiets->findChild<QWidget *>(u"PrintBarCode"_s), nullptr);
    EXPECT_EQ(form->Etickiets->findChild<QWidget *>(u"ReplacePapierDimensions"_s), nullptr);
    auto *columns = field<QSpinBox>(*form->Etickiets, "ColumnCount");
    EXPECT_EQ(columns->value(), 2);
    bringForward(*form, columns);
    columns->setFocus();
    QTest::keyClick(columns, Qt::Key_Up);
    click(*form, field<QCheckBox>(*form->Etickiets, "SchPrintTopLine"));
    click(*form, field<QCheckBox>(*form->Etickiets, "ShowVeneers"));
    // The print page's "Rotate papier" is the one switch of the paper's turn.
    if (!form->PrintSettings->PrintEtickets->isChecked())
        click(*form, form->PrintSettings->PrintEtickets);
    click(*form, form->PrintSettings->RotatePapier);
    Confirm(*form);

    const TEticketsSettings stored = print()->GetEticketsSettings();
    EXPECT_EQ(stored.ColumnCount, 3);
    EXPECT_FALSE(stored.SchPrintTopLine);
    EXPECT_TRUE(stored.ShowVeneers);
    EXPECT_TRUE(stored.ReplacePapierDimensions);
    EXPECT_TRUE(stored.PrintBarCode);
    EXPECT_EQ(stored.LeftVeneerPosMulti, 7);
    EXPECT_EQ(stored.EtiMaxFontSize, 22);
    EXPECT_EQ(stored.ElePrintSetNameText, u"Order:"_s);
}

TEST_F(OptionsDialog, TheLabelSettingsOfThePrintPageEditTheLabelPage)
{
    const TEticketsSettings before = print()->GetEticketsSettings();
    const auto form = Open();
    bringForward(*form, form->PrintSettings->PrintEtickets);
    if (!form->PrintSettings->PrintEtickets->isChecked())
        click(*form, form->PrintSettings->PrintEtickets);
    QTimer::singleShot(0, [] {
        auto *labels = qobject_cast<TEticketsSettingsForm *>(QApplication::activeModalWidget());
        if (!labels) {
            ADD_FAILURE() << "no label settings dialog";
            return;
        }
        GrabIfAsked(*labels, u"label-settings"_s);
        labels->findChild<QDoubleSpinBox *>(u"HeightRow"_s)->setValue(42.5);
        labels->findChild<QCheckBox *>(u"PrintBarCode"_s)->setChecked(!labels->GetSettings().PrintBarCode);
        labels->findChild<QCheckBox *>(u"ReplacePapierDimensions"_s)->setChecked(true);
        labels->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(form->PrintSettings->SetupButtons[kmpEtickiets], Qt::LeftButton);
    EXPECT_TRUE(print()->GetEticketsSettings() == before) << "nothing is stored before OK";
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>(*form->Etickiets, "HeightRow")->value(), 42.5);
    EXPECT_TRUE(form->PrintSettings->RotatePapier->isChecked());
    Confirm(*form);
    EXPECT_DOUBLE_EQ(print()->GetEticketsSettings().HeightRow, 42.5);
    EXPECT_NE(print()->GetEticketsSettings().PrintBarCode, before.PrintBarCode);
    EXPECT_TRUE(print()->GetEticketsSettings().ReplacePapierDimensions);
}

// ---- The font page ---------------------------------------------------------------------------------

TEST_F(OptionsDialog, FontRangesAreCorrectedAsReadRecordsAreAndKeepTheirNameAndAlignment)
{
    struct TCase
    {
        const char *Name;
        int StoredCount;
        int Minimum, Maximum; // chosen
        int Count;            // stored after OK
    };
    const TCase cases[] = {
        {"the count already covers the range", 2, 10, 12, 2},
        {"the count is raised, then limited to five", 2, 5, 32, 5},
        {"a count of one is raised to the range", 1, 8, 12, 3},
        {"a maximum below the minimum is kept as chosen", 2, 16, 6, 2},
    };
    const auto pick = [](TApplicationPropertisForm &aForm, TFontSettingsFrame *aFrame, int aMinimum, int aMaximum) {
        chooseText(aForm, aFrame->MinimumComboBox, QString::number(aMinimum));
        chooseText(aForm, aFrame->MaximumComboBox, QString::number(aMaximum));
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TCutDisplayFontSettings stored;
        stored.FontName = u"Courier"_s;
        stored.MinimalFontSize = 6;
        stored.MaxFontSize = 13;
        stored.FontSizeCount = c.StoredCount;
        stored.TextAlign = taRightTop;
        screen()->SetNameFontSettings(stored);
        screen()->SetDimFontSettings(stored);
        screen()->SetIdxFontSettings(stored);
        TDescriptSettings descript = screen()->GetDescriptSettings();
        descript.FontSettings = stored;
        screen()->SetDescriptSettings(descript);

        const auto form = Open();
        TAllFontSettingsFrame &f = *form->Fonts;
        for (TFontSettingsFrame *frame :
             {f.NamesFontFrame, f.DimFontFrame, f.DescriptFontFrame, static_cast<TFontSettingsFrame *>(f.IdxFontFrame)})
            pick(*form, frame, c.Minimum, c.Maximum);
        Confirm(*form);

        for (const TCutDisplayFontSettings &font :
             {screen()->GetNameFontSettings(), screen()->GetDimFontSettings(), screen()->GetIdxFontSettings(),
              screen()->GetDescriptSettings().FontSettings, printDrawing()->GetNameFontSettings()}) {
            EXPECT_EQ(font.MinimalFontSize, c.Minimum);
            EXPECT_EQ(font.MaxFontSize, c.Maximum);
            EXPECT_EQ(font.FontSizeCount, c.Count);
            EXPECT_EQ(font.FontName, u"Courier"_s);
            EXPECT_EQ(font.TextAlign, taRightTop);
        }
    }
}

TEST_F(OptionsDialog, ASizeTheListsLackIsShownAndKeptWhenNotChanged)
{
    TCutDisplayFontSettings stored = screen()->GetNameFontSettings();
    stored.MinimalFontSize = 3;
    stored.MaxFontSize = 40;
    stored.FontSizeCount = 5;
    screen()->SetNameFontSettings(stored);
    const auto form = Open();
    EXPECT_EQ(form->Fonts->NamesFontFrame->MinimumComboBox->currentText(), u"3"_s);
    EXPECT_EQ(form->Fonts->NamesFontFrame->MaximumComboBox->currentText(), u"40"_s);
    EXPECT_EQ(form->Fonts->NamesFontFrame->MaximumComboBox->itemText(0), u"6"_s) << "the list's own sizes stay";
    Confirm(*form);
    EXPECT_EQ(screen()->GetNameFontSettings().MinimalFontSize, 3);
    EXPECT_EQ(screen()->GetNameFontSettings().MaxFontSize, 40);
}

TEST_F(OptionsDialog, TheIndexLightnessTheTableFontAndTheProgramFontsAreStored)
{
    printDrawing()->SetColorForIndex(2);
    TPrintSettings p = print()->GetPrintSettings();
    p.TableFontName = u"Arial"_s;
    p.TableFontSize = 8;
    print()->SetPrintSettings(p);
    fonts().SetUseSystemFont(true);
    fonts().SetUseIconSystemFont(false);

    struct TFontsSeen : TSafeInterfacedObject, virtual IFontChangeObserver
    {
        int Count = 0;
        void FontsChanged() override { ++Count; }
    };
    const IPtr<TFontsSeen> seen = New<TFontsSeen>();
    fonts().AddObserver(seen.get());

    const auto form = Open();
    TAllFontSettingsFrame &f = *form->Fonts;
    EXPECT_EQ(f.IdxFontFrame->IntensityComboBox->currentText(), u"20%"_s);
    EXPECT_EQ(f.IdxFontFrame->IntensityComboBox->count(), 11);
    choose(*form, f.IdxFontFrame->IntensityComboBox, 10);
    std::vector<QFont> offered;
    QFont answer(u"Liberation Serif"_s);
    f.ChooseFont = [&](const QFont &aInitial, QWidget *) -> std::optional<QFont> {
        offered.push_back(aInitial);
        return answer;
    };
    answer.setPointSize(11);
    QTest::mouseClick(f.TableFontButton, Qt::LeftButton);
    EXPECT_EQ(f.TableFontSample->text(), u"Liberation Serif, 11 pt"_s);
    answer.setPointSize(6);
    QTest::mouseClick(f.ProgramFontButton, Qt::LeftButton);
    EXPECT_FALSE(f.ProgramSystemFontCheckBox->isChecked()) << "choosing a font means using it";
    EXPECT_EQ(f.ProgramFontSample->text(), u"Liberation Serif, 8 pt"_s) << "the program keeps 8 points at least";
    click(*form, f.IconSystemFontCheckBox);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].family(), u"Arial"_s);
    EXPECT_EQ(offered[0].pointSize(), 8);
    EXPECT_NE(fonts().GetCustomFontName(), u"Liberation Serif"_s) << "nothing is stored before OK";
    Confirm(*form);
    fonts().RemoveObserver(seen.get());

    EXPECT_EQ(printDrawing()->GetColorForIndex(), 10);
    EXPECT_EQ(print()->GetPrintSettings().TableFontName, u"Liberation Serif"_s);
    EXPECT_EQ(print()->GetPrintSettings().TableFontSize, 11);
    EXPECT_EQ(fonts().GetCustomFontName(), u"Liberation Serif"_s);
    EXPECT_EQ(fonts().GetCustomFontSize(), 8);
    EXPECT_FALSE(fonts().GetUseSystemFont());
    EXPECT_TRUE(fonts().GetUseIconSystemFont());
    EXPECT_EQ(seen->Count, 1) << "the windows hear of the changes once, when the bracket closes";
}

// ---- The whole dialog ------------------------------------------------------------------------------

TEST_F(OptionsDialog, ThePrintoutsScaleSwitchIsNotOverriddenByTheScreensFonts)
{
    screen()->SetScaleDrawing(true);
    printDrawing()->SetScaleDrawing(true);
    const auto form = Open();
    click(*form, form->PrintSettings->WasteInScale);
    chooseText(*form, form->Fonts->NamesFontFrame->MaximumComboBox, u"14"_s);
    Confirm(*form);
    EXPECT_EQ(screen()->GetNameFontSettings().MaxFontSize, 14);
    EXPECT_EQ(printDrawing()->GetNameFontSettings().MaxFontSize, 14) << "the printout follows the screen";
    EXPECT_FALSE(printDrawing()->GetScaleDrawing()) << "but keeps the scale switch just chosen";
    EXPECT_TRUE(screen()->GetScaleDrawing());
}

// Changes something on every page, the printers and the label settings dialog included.
void changeEverything(TApplicationPropertisForm &aForm)
{
    TGeneralOptionsFrame &g = *aForm.General;
    click(aForm, g.CmRadioButton->isChecked() ? g.MmRadioButton : g.CmRadioButton);
    for (QCheckBox *box : {g.ShowUnitOnListCheckBox, g.BlendNonImportantZerosCheckBox, g.MoveBaseToStripCheckBox,
                           g.ExactLastBaseOnStripCheckBox, g.ShowOverPrecisionAskWindowCheckBox,
                           g.UseMinusSheetCountCheckBox, g.DrawLineInBlackCheckBox})
        click(aForm, box);
    choose(aForm, g.SheetAndElePrecisionComboBox, 2);
    choose(aForm, g.VeneersPrecisionComboBox, 1);
    choose(aForm, g.WorkPrecisionComboBox, 2);
    choose(aForm, g.WhatDoComboBox, 2);

    TPrintSettingsFrame &p = *aForm.PrintSettings;
    click(aForm, p.PrintTable);
    click(aForm, p.PrintEtickets);
    click(aForm, p.WasteInScale);
    click(aForm, p.CutSequence);
    click(aForm, p.RotatePapier);
    choose(aForm, p.LineWidth, 3);
    choose(aForm, p.Printers[kmpScheme], p.Printers[kmpScheme]->currentIndex() == 0 ? 1 : 0);
    QTimer::singleShot(0, [] {
        if (auto *labels = qobject_cast<TEticketsSettingsForm *>(QApplication::activeModalWidget())) {
            labels->findChild<QCheckBox *>(u"PrintBarCode"_s)->toggle();
            labels->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        }
    });
    QTest::mouseClick(p.SetupButtons[kmpEtickiets], Qt::LeftButton);

    TEtickietsOptionsFrame &e = *aForm.Etickiets;
    field<QDoubleSpinBox>(e, "PapierLength")->setValue(111.5);
    click(aForm, field<QCheckBox>(e, "EtiShowFrame"));
    click(aForm, field<QCheckBox>(e, "ElePrintSheetName"));

    TAllFontSettingsFrame &f = *aForm.Fonts;
    chooseText(aForm, f.NamesFontFrame->MinimumComboBox, u"9"_s);
    chooseText(aForm, f.DescriptFontFrame->MaximumComboBox, u"28"_s);
    choose(aForm, f.IdxFontFrame->IntensityComboBox, 7);
    f.ChooseFont = [](const QFont &, QWidget *) -> std::optional<QFont> {
        QFont font(u"Liberation Mono"_s);
        font.setPointSize(13);
        return font;
    };
    for (QPushButton *button : {f.TableFontButton, f.ProgramFontButton, f.IconFontButton}) {
        bringForward(aForm, button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

TEST_F(OptionsDialog, CancelAfterChangingEveryPageLeavesTheWholeIniAsItWas)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const QByteArray before = iniText();
        const int schemePrinter = TListOfMyPrinters::Instance().PrinterIndex(kmpScheme);
        const bool confirmed = RunModal([] { return ShowApplicationOptions(nullptr); },
                                        [ok](TApplicationPropertisForm &aForm) {
                                            changeEverything(aForm);
                                            QTest::mouseClick(ok ? aForm.OKButton : aForm.CancelButton, Qt::LeftButton);
                                        });
        EXPECT_EQ(confirmed, ok);
        const QByteArray after = iniText();
        if (!ok) {
            EXPECT_EQ(changedLines(before, after), std::vector<std::string>());
            EXPECT_EQ(TListOfMyPrinters::Instance().PrinterIndex(kmpScheme), schemePrinter);
            continue;
        }
        // The same changes confirmed reach the file, every page of them.
        for (const char *key :
             {"DimensionUnit=", "DecimalPrecsionFromMMMachine=2", "PrintTable=", "PrintCutSequence=", "PapierLength=",
              "CustomFontNameForProgram=Liberation Mono", "TableFontName=Liberation Mono", "ColorPrecentForIndex=7"}) {
            const QByteArray line = QByteArray(key);
            const auto lineOf = [&line](const QByteArray &aText) {
                const qsizetype at = aText.indexOf(line);
                return at < 0 ? QByteArray() : aText.mid(at, aText.indexOf('\r', at) - at);
            };
            EXPECT_NE(lineOf(after), lineOf(before)) << key;
        }
        EXPECT_NE(TListOfMyPrinters::Instance().PrinterIndex(kmpScheme), schemePrinter);
    }
}

TEST_F(OptionsDialog, EveryPageShowsItsCaptionsWhole)
{
    const auto form = Open();
    const QString names[] = {u"general"_s, u"print"_s, u"labels"_s, u"fonts"_s};
    ASSERT_EQ(form->Pages->count(), 4);
    const QString captions[] = {u"General"_s, u"Print settings"_s, u"Etickiets"_s, u"Fonts"_s};
    EXPECT_EQ(form->windowTitle(), u"Propertis"_s);
    for (int i = 0; i < form->Pages->count(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(form->Pages->tabText(i), captions[i]);
        form->Pages->setCurrentIndex(i);
        QApplication::processEvents();
        auto *scroll = qobject_cast<QScrollArea *>(form->Pages->widget(i));
        ASSERT_NE(scroll, nullptr);
        EXPECT_LE(scroll->widget()->sizeHint().width(), scroll->viewport()->width()) << "no sideways scrolling";
        for (QWidget *w : scroll->widget()->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            const bool captioned = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)
                                   || qobject_cast<QGroupBox *>(w) || qobject_cast<QComboBox *>(w);
            if (captioned) {
                EXPECT_GE(w->width(), w->sizeHint().width())
                    << w->metaObject()->className() << " " << w->objectName().toStdString();
            }
        }
        GrabIfAsked(*form, u"options-"_s + names[i]);
    }
}

} // namespace
