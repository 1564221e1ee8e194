/*
 * Gives each window test a known starting point and the tools to build on it. SetUp clears the
 * process-wide lists, stores the locale and the settings the tests change, and then sets the C
 * locale, turns coloured drawing off and sets zero decimal places. TearDown hides the shared
 * balloon, puts every stored value back and clears the lists again, so it relies on SetUp having
 * filled the saved fields. The static builders make sheets, elements and veneer kinds. The free
 * functions make a window active or save its picture for a developer to look at.
 */
#include "UiTestSupport.h"

#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uStorageSheet.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "ui/uBalloonHint.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace kestrix::test {

void UiTest::SetUp()
{
    ReleaseGlobalLists();
    fSavedLocale = QLocale();
    // The C locale writes a point as the decimal separator. The typed texts such as "0.8" and the
    // expected ones such as "2.0 mm-" rely on it.
    QLocale::setDefault(QLocale::c());
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    fSavedPrecision = settings->GetDecimalPlacesPrecsionSheetsEle();
    fSavedValidateOnExit = settings->GetDoValidateOnExitControlsForElements();
    fSavedVeneerChanged = settings->GetVeneerChanged();
    fSavedShowColors = GetGlobalSettings()->GetDrawingSettings()->GetShowColors();
    GetGlobalSettings()->GetDrawingSettings()->SetShowColors(false);
    SetPrecision(0);
}

void UiTest::TearDown()
{
    // The balloon is shared by the whole program, so hiding it here keeps one test's balloon from
    // showing in the next.
    HideApplicationBalloonHint();
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    settings->SetDecimalPlacesPrecsionSheetsEle(fSavedPrecision);
    settings->SetDoValidateOnExitControlsForElements(fSavedValidateOnExit);
    settings->SetVeneerChanged(fSavedVeneerChanged);
    GetGlobalSettings()->GetDrawingSettings()->SetShowColors(fSavedShowColors);
    QLocale::setDefault(fSavedLocale);
    ReleaseGlobalLists();
}

IStorageSheetPtr UiTest::MakeSheet(const TUiSheet &aSheet)
{
    const IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
    const ICutMaterialPtr material = sheet->GetMaterial();
    material->SetName(QStringLiteral("Board"));
    // TUiSheet's Length becomes the material's width and its Width the material's height.
    material->SetWidth(aSheet.Length);
    material->SetHeight(aSheet.Width);
    const ISheetSettingsPtr settings = sheet->GetSettings();
    // The same trim goes on all four edges, and the waste gets default pre-cut values.
    settings->SetSheetPreCutValues(TPreCutValues{aSheet.Trim, aSheet.Trim, aSheet.Trim, aSheet.Trim});
    settings->SetWastePreCutValues(TPreCutValues());
    settings->SetAddCurfWidthToSheetBase(aSheet.KerfOnTrims);
    settings->SetSheetStructur(aSheet.Grain);
    settings->SetItsReel(aSheet.Reel);
    return sheet;
}

ICutElementPtr UiTest::MakeElement(const QString &aName, int aLength, int aWidth, int aCount, bool aGrain)
{
    return New<TCutElement>(aName, aLength, aWidth, aCount, aGrain);
}

IVeneerPtr UiTest::AddVeneer(const QString &aName, TColor aColor, int aDesignIndex)
{
    // Each call makes a fresh identifier, so two kinds with the same name still differ by ID.
    const IPtr<TVeneer> veneer = New<TVeneer>(QUuid::createUuid(), aName, 500, 0, aDesignIndex);
    veneer->SetColor(aColor);
    GlobalVeneerList()->AddVeneer(veneer, false);
    return veneer;
}

void UiTest::SetPrecision(int aDecimalPlaces)
{
    GetGlobalSettings()->GetApplicationSettings()->SetDecimalPlacesPrecsionSheetsEle(aDecimalPlaces);
}

void UiTest::SetValidateOnExitForElements(bool aValue)
{
    GetGlobalSettings()->GetApplicationSettings()->SetDoValidateOnExitControlsForElements(aValue);
}

::testing::AssertionResult ShowActive(QWidget &aWindow)
{
    aWindow.show();
    QApplication::setActiveWindow(&aWindow);
    aWindow.activateWindow();
    // Returning an AssertionResult lets callers write ASSERT_TRUE(ShowActive(w)) and see this
    // reason when it fails.
    if (!QTest::qWaitForWindowActive(&aWindow))
        return ::testing::AssertionFailure() << "the window did not become active";
    return ::testing::AssertionSuccess();
}

void SaveGrab(QWidget &aWidget, const QString &aName)
{
    const QString folder = qEnvironmentVariable("KESTRIX_UI_GRABS");
    if (folder.isEmpty())
        return;
    // mkpath also creates missing parent folders, and it succeeds when the folder already exists.
    QDir().mkpath(folder);
    aWidget.grab().save(QDir(folder).filePath(aName + QStringLiteral(".png")));
}

void SaveGrabWithBalloon(QWidget &aWindow, const QString &aName)
{
    const QString folder = qEnvironmentVariable("KESTRIX_UI_GRABS");
    TBalloonHint *balloon = ApplicationBalloonHint();
    // Without the variable, or without a visible balloon, a plain grab is all there is to save.
    if (folder.isEmpty() || !balloon->isVisible()) {
        SaveGrab(aWindow, aName);
        return;
    }
    const QPixmap window = aWindow.grab();
    const QPixmap hint = balloon->grab();
    // The balloon's pos() is taken as screen coordinates. Subtracting the window's screen origin
    // gives the balloon's place over the window's picture.
    const QPoint at = balloon->pos() - aWindow.mapToGlobal(QPoint(0, 0));
    // The united rectangle may start left of or above the window. Example: a 400x200 window with
    // the balloon at (-20, 10) gives all starting at (-20, 0), so the window is drawn at (20, 0)
    // and the balloon at (0, 10).
    const QRect all = QRect(QPoint(0, 0), window.size()).united(QRect(at, hint.size()));
    QImage picture(all.size(), QImage::Format_ARGB32_Premultiplied);
    // Light grey fills the parts that neither picture covers.
    picture.fill(Qt::lightGray);
    QPainter painter(&picture);
    painter.drawPixmap(-all.topLeft(), window);
    painter.drawPixmap(at - all.topLeft(), hint);
    painter.end();
    QDir().mkpath(folder);
    picture.save(QDir(folder).filePath(aName + QStringLiteral(".png")));
}

} // namespace kestrix::test
