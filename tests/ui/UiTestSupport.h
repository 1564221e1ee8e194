#pragma once
// What the window tests share: settings and lists put back after each test, sheets of a known work
// area, veneer kinds, and the PNG grabs a developer looks at (written only when KESTRIX_UI_GRABS names a
// folder).

#include "model/Kestrix_TLB.h"
#include "ui/uValidate.h"

#include <QLocale>
#include <QString>

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

class QWidget;

// Texts in test failures as text.
inline void PrintTo(const QString &aText, std::ostream *aOut)
{
    *aOut << '"' << aText.toStdString() << '"';
}

namespace kestrix::test {

inline constexpr int kMm = 1000;

// Writes down every refusal instead of showing it.
class TRecordingValidateUI : public IValidateUI
{
public:
    struct TShown
    {
        QWidget *Control = nullptr;
        QString Title;
        QString Text;
    };

    void ShowMessage(QWidget *aControl, const QString &aTitle, const QString &aText) override
    {
        Shown.push_back({aControl, aTitle, aText});
    }
    void ShowMessageNoFocus(QWidget *aControl, const QString &aTitle, const QString &aText) override
    {
        Shown.push_back({aControl, aTitle, aText});
    }
    void ShowMessageAt(QWidget *aControl, const QPoint &, const QString &aTitle, const QString &aText) override
    {
        Shown.push_back({aControl, aTitle, aText});
    }
    void ShowMessageAtNoFocus(QWidget *aControl, const QPoint &, const QString &aTitle, const QString &aText) override
    {
        Shown.push_back({aControl, aTitle, aText});
    }

    std::vector<TShown> Shown;
};

struct TUiSheet
{
    int Length = 2800 * kMm;
    int Width = 2070 * kMm;
    bool Grain = false;
    bool Reel = false;
    int Trim = -1000;         // on every edge; negative: none
    bool KerfOnTrims = false; // each trim also takes a kerf (4 mm with the standard tool)
};

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A sheet cut with the standard tool; without trims its work area is exactly its board.
    static IStorageSheetPtr MakeSheet(const TUiSheet &aSheet);
    static ICutElementPtr MakeElement(const QString &aName, int aLength, int aWidth, int aCount = 1,
                                      bool aGrain = false);
    // Appends a visible veneer kind to the process-wide list and returns it.
    static IVeneerPtr AddVeneer(const QString &aName, TColor aColor = 0, int aDesignIndex = -1);
    static void SetPrecision(int aDecimalPlaces);
    static void SetValidateOnExitForElements(bool aValue);

private:
    QLocale fSavedLocale;
    int fSavedPrecision = 0;
    bool fSavedValidateOnExit = false;
    bool fSavedVeneerChanged = false;
    bool fSavedShowColors = false;
};

// Shows aWindow and waits until it is the active window, so that focus and keys reach it.
::testing::AssertionResult ShowActive(QWidget &aWindow);
// Saves aWidget's picture as <KESTRIX_UI_GRABS>/<aName>.png when that variable is set.
void SaveGrab(QWidget &aWidget, const QString &aName);
// The same with the program's balloon drawn where it shows over aWindow.
void SaveGrabWithBalloon(QWidget &aWindow, const QString &aName);

} // namespace kestrix::test
