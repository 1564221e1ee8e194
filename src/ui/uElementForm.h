#pragma once
// "Element properties": one element of an order or library set, with its edge veneers.

#include "model/Kestrix_TLB.h"
#include "ui/uEasyForm.h"

#include <QString>

#include <functional>

class QPushButton;

namespace kestrix {

class IElementFrame;

// The result of the element dialog when the user asks for the library of element sets instead.
inline constexpr int kLibraryModalResult = 3;

class TElementForm : public TValidatingForm
{
    Q_OBJECT

public:
    // A new element (aItsNew) is added with "Add..." and may be taken from the library instead;
    // an existing one is confirmed with "OK". aSheet is the sheet of the order, null for a library set.
    TElementForm(bool aItsNew, const IStorageSheetPtr &aSheet, QWidget *aParent = nullptr);

    void SetElement(const ICutElementPtr &aElement);
    // Asked when OK is pressed with the typed count: empty lets the element go into its list, a text is
    // shown and keeps the dialog open (the list would hold more pieces than its files can).
    using TCountCheck = std::function<QString(int aCount)>;
    void SetCountCheck(TCountCheck aCheck) { fCountCheck = std::move(aCheck); }
    // Writes what the dialog shows into the element and returns it.
    ICutElementPtr GetElement();

    IElementFrame *Frame() const { return fFrame; }
    QPushButton *const OKButton;
    QPushButton *const CancelButton;
    QPushButton *const LibraryButton;

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    void okClicked();

    IElementFrame *fFrame;
    TCountCheck fCountCheck;
};

} // namespace kestrix
