#pragma once
// A window manager for windows tested on their own: it remembers which window says it is shown and does
// nothing else. Fakes that record more override what they record.

#include "ui/uWindowManager.h"

namespace kestrix::test {

class TNullWindowManager : public IWindowManager
{
public:
    TSWCase Showed = swNone;

    TSWCase GetShowedWindow() const override { return Showed; }
    void SetShowedWindow(TSWCase aCase) override { Showed = aCase; }
    void ShowSheetList(const IStorageSheetPtr &) override {}
    void ShowSheetedSets(const IListOfElementsPtr &, const IStorageSheetPtr &) override {}
    void ShowSheetedItems(const IListOfElementsPtr &, const IStorageSheetPtr &) override {}
    void ShowSheetedWastes(const IStorageSheetPtr &) override {}
    void ShowLibrarySets(const IListOfElementsPtr &) override {}
    void ShowLibraryItems(const IListOfElementsPtr &) override {}
    void GoUp() override {}
    void GoBack() override {}
    void GoForward() override {}
    bool CanGoBack() const override { return false; }
    bool CanGoForward() const override { return false; }
    bool IsListWindow() const override { return Showed != swNone && Showed != swSheetList; }
    void ForgetSheet(const IStorageSheetPtr &) override {}
    void ForgetSet(const IListOfElementsPtr &) override {}
    void ClearHistory() override {}
    void BeginUpdate() override {}
    void EndUpdate() override {}
};

} // namespace kestrix::test
