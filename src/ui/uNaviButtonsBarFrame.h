#pragma once
// The navigation bar at the top of every list window: Back, Next and Up through the window manager's
// history, then a breadcrumb of up to three levels (the list of sheets or the library, a sheet or a
// library set, a set of the sheet), each with a drop-down list to jump to another object of its level.
//
// How a list window uses it: set how many levels it shows and whether it is a library window, tell it
// the sheet and set it shows whenever they change, and register what a click on a level caption does.
// The drop-downs list the process-wide sheets or library sets and the sets of the current sheet unless
// the window gives other lists, and show what is chosen through the window manager. Back, Next and Up
// follow the window manager by themselves.

#include "model/Kestrix_TLB.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QToolButton;

namespace kestrix {

class IWindowManager;
class TCallbackObserver;
class TListPopupForm;

class TNaviButtonsBarFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLevels = 3;

    explicit TNaviButtonsBarFrame(QWidget *aParent = nullptr);
    ~TNaviButtonsBarFrame() override;

    // How many levels the breadcrumb shows, 1 to 3 (level 0 is always there).
    void SetLevelCount(int aCount);
    int LevelCount() const { return fLevelCount; }
    // A library window: level 0 reads "Library" and level 1 is a library set instead of a sheet.
    void SetLibrary(bool aLibrary);
    bool IsLibrary() const { return fLibrary; }

    // The sheet the window shows: level 1 shows its name ("Sheet" without one).
    void SetSheet(const IStorageSheetPtr &aSheet);
    // The set the window shows or has selected: its level (2, in a library window 1) shows its name,
    // "<no set name>" for a set without a name, "Set" without a set.
    void SetCurrentSet(const IListOfElementsPtr &aSet);
    IStorageSheetPtr Sheet() const { return fSheet; }
    IListOfElementsPtr CurrentSet() const { return fSet; }

    // What the level-1 drop-down lists: sheets (IListOfStorageSheets) or, in a library window, library
    // sets (IListOfElementSets). Null: the process-wide list.
    void SetLevel1List(const IListOfItemsPtr &aList);
    // What the level-2 drop-down lists. Null: the sets of the current sheet.
    void SetLevel2List(const IListOfElementSetsPtr &aList);

    // What a click on the caption of aLevel does (nothing when none is registered).
    void SetLevelHandler(int aLevel, std::function<void()> aHandler);

    // Back, Next and Up enabled as the window manager allows; called on each of its changes.
    void UpdateButtons();

    // For the window tests: the parts of the bar.
    QToolButton *BackButton() const { return fBackButton; }
    QToolButton *NextButton() const { return fNextButton; }
    QToolButton *UpButton() const { return fUpButton; }
    QToolButton *LevelButton(int aLevel) const { return fLevelButtons.at(std::size_t(aLevel)); }
    QToolButton *DropDownButton(int aLevel) const { return fDropDownButtons.at(std::size_t(aLevel)); }
    TListPopupForm *DropDown(int aLevel) const { return fDropDowns.at(std::size_t(aLevel)); }
    // The caption of a level as a whole (a long one is shown shortened).
    QString LevelCaption(int aLevel) const;

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    void buildButtons();
    void buildLevels();
    void updateCaptions();
    void setCaption(int aLevel, const QString &aText);
    void updateLevelVisibility();
    void openDropDown(int aLevel);
    void chosen(int aLevel, int aIndex);
    // Registers with the installed window manager (again when another one was installed since).
    void followWindowManager();

    // Fills the entries of a level's drop-down and the objects they stand for; returns the current one.
    int fillEntries(int aLevel, QStringList &aTexts);
    void addSheetEntries(QStringList &aTexts);
    void addSetEntries(int aLevel, const IListOfElementSetsPtr &aSets, QStringList &aTexts);

    int fLevelCount = kLevels;
    bool fLibrary = false;
    IStorageSheetPtr fSheet;
    IListOfElementsPtr fSet;
    IListOfItemsPtr fLevel1List;
    IListOfElementSetsPtr fLevel2List;
    // The objects behind the entries of each level's drop-down as it was last opened, in entry order.
    std::array<std::vector<IInterfacePtr>, kLevels> fEntries;

    QAction *fBackAction = nullptr;
    QAction *fNextAction = nullptr;
    QAction *fUpAction = nullptr;
    QToolButton *fBackButton = nullptr;
    QToolButton *fNextButton = nullptr;
    QToolButton *fUpButton = nullptr;
    std::array<QToolButton *, kLevels> fLevelButtons{};
    std::array<QToolButton *, kLevels> fDropDownButtons{};
    std::array<QWidget *, kLevels> fSeparators{};
    std::array<TListPopupForm *, kLevels> fDropDowns{};
    std::array<QString, kLevels> fCaptions;
    std::array<std::function<void()>, kLevels> fLevelHandlers;

    IWindowManager *fManager = nullptr;
    IPtr<TCallbackObserver> fManagerObserver;
};

} // namespace kestrix
