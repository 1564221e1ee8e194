#pragma once
// The information strip under an element or off-cut list: the sheet (name, size), the set (name, area,
// the least number of sheets it needs) and the focused item (name, size), the item in the error colour
// when it does not fit the sheet.

#include "model/Kestrix_TLB.h"

#include <QWidget>

class QLabel;

namespace kestrix {

class TBottomInfoFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TBottomInfoFrame(QWidget *aParent = nullptr);

    void SetSheet(const IStorageSheetPtr &aSheet);
    // The shown list; aWastes: it is the sheet's off-cut stock.
    void SetList(const IListOfItemsPtr &aList, bool aWastes);
    // The focused item (null: none).
    void SetItem(IInterface *aItem);
    void ClearItem() { SetItem(nullptr); }
    // Writes the texts again from what the frame holds (after the list or the item changed).
    void UpdateTexts();

    QString SheetText() const;
    QString SetText() const;
    QString ItemText() const;
    bool ItemShownAsError() const { return fItemError; }

    QLabel *const SheetCaption;
    QLabel *const SetCaption;
    QLabel *const ItemCaption;
    QLabel *const SheetValue;
    QLabel *const SetValue;
    QLabel *const ItemValue;

private:
    QString sheetLine() const;
    QString setLine() const;
    QString itemLine(bool &aError) const;

    IStorageSheetPtr fSheet;
    IListOfItemsPtr fList;
    IInterfacePtr fItem;
    bool fWastes = false;
    bool fItemError = false;
};

} // namespace kestrix
