#pragma once
// "Veneers changer": every edge veneer the given elements use, one row each, with a choice of the
// veneer to put in its place. "Change" exchanges the chosen veneers on every edge of the elements at
// once, so a swap of two veneers works in one step.

#include "model/Kestrix_TLB.h"

#include <QDialog>
#include <QUuid>

#include <vector>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace kestrix {

class TVeneersChangerForm : public QDialog
{
    Q_OBJECT

public:
    explicit TVeneersChangerForm(QWidget *aParent = nullptr);

    // The elements whose veneers are listed and changed.
    void SetElements(const IListOfElementsPtr &aElements);

    // One row: the veneer used (its identifier, which may be missing from the veneer list) and what
    // the row shows.
    struct TRow
    {
        QUuid ID;
        QString Name;
    };
    const std::vector<TRow> &Rows() const { return fRows; }
    QComboBox *ChoiceBox(int aRow) const;
    // Chooses aVeneer for row aRow (a null veneer: "------No change------").
    void Choose(int aRow, const IVeneerPtr &aVeneer);

    // Exchanges the chosen veneers and lists the veneers again; returns how many rows were applied.
    int ApplyChanges();

    // Where the dialog stood when it was last closed (the application settings), and storing it.
    void RestorePlacement();
    void StorePlacement() const;

    QTableWidget *const Table;
    QPushButton *const ChangeButton;
    QPushButton *const CloseButton;

protected:
    void done(int aResult) override;

private:
    void fillRows();

    IListOfElementsPtr fElements;
    std::vector<TRow> fRows;
};

} // namespace kestrix
