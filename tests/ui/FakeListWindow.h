#pragma once
// Stand-ins for the six list windows: each writes down what the window manager asks of it, and the
// manager makes them through its factories.

#include "ui/uOverlayLForm.h"
#include "ui/uWindowManager.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kestrix::test {

inline QString CaseName(TSWCase aCase)
{
    static const char *const kNames[] = {"None",          "SheetList",   "SheetedSets", "SheetedItems",
                                         "SheetedWastes", "LibrarySets", "LibraryItems"};
    return QString::fromLatin1(kNames[aCase]);
}

class TFakeListWindow : public TOverlayLForm, public IListWindow
{
public:
    TFakeListWindow(TSWCase aCase, QStringList &aLog, QWidget *aParent)
        : TOverlayLForm(aParent),
          fCase(aCase),
          fLog(aLog)
    {
    }

    TOverlayLForm *Form() override { return this; }
    TSWCase WindowCase() const override { return fCase; }
    void SetWindowData(const TListWindowData &aData, bool aAlreadyShown) override
    {
        fData = aData;
        fLog << CaseName(fCase)
                    + (aAlreadyShown ? QStringLiteral(".SetWindowData(shown)") : QStringLiteral(".SetWindowData(new)"));
    }
    TListWindowData WindowData() const override { return fData; }
    void ShowMe() override
    {
        fLog << CaseName(fCase) + QStringLiteral(".ShowMe");
        TOverlayLForm::ShowMe();
        // As the real windows do: each reports itself when shown.
        if (fReportsItself && WindowManager())
            WindowManager()->SetShowedWindow(fCase);
    }
    void DoActionBeforeHide() override { fLog << CaseName(fCase) + QStringLiteral(".DoActionBeforeHide"); }

    // What the user selected in the window since it was given its data.
    void Select(const TListWindowData &aData) { fData = aData; }
    bool fReportsItself = true;

private:
    TSWCase fCase;
    QStringList &fLog;
    TListWindowData fData;
};

// A window manager with a fake for each case, made on first use into aParent.
struct TFakeWindows
{
    std::array<TFakeListWindow *, 7> Windows{};
    std::array<int, 7> Made{};
    QStringList Log;

    void Register(TWindowManager &aManager, QWidget *aParent)
    {
        for (int c = swSheetList; c <= swLibraryItems; ++c) {
            const auto which = TSWCase(c);
            aManager.SetWindowFactory(which, [this, which, aParent]() -> IListWindow * {
                ++Made[which];
                Windows[which] = new TFakeListWindow(which, Log, aParent);
                return Windows[which];
            });
        }
    }
    TFakeListWindow *operator[](TSWCase aCase) const { return Windows[aCase]; }
};

} // namespace kestrix::test
