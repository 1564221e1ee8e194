#pragma once
// "Archiwum solution files": the solutions confirmed into the archive folder, one row each with the
// solution's name, its sheet, its date and its number of schemes, sorted by a click on a column header.
// A dialog of its own over the sheet list, because it keeps its own place and size on the screen
// between runs (" Archi_WindowSettings") and is modal by nature: nothing in the library changes while
// it is open.
//
// Opening a solution shows it in the scheme window, which the program installs through
// SetArchiwumOpener; without one Open does nothing.

#include "model/Kestrix_TLB.h"
#include "storage/uArchiwum.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;

namespace kestrix {

// Shows the solution of aFile (for the sheet the archive was opened for, may be null) over aOwner.
using TArchiwumOpener =
    std::function<void(const TArchiwumFilePtr &aFile, const IStorageSheetPtr &aSheet, QWidget *aOwner)>;
// Installs aOpener and returns the one it replaces.
TArchiwumOpener SetArchiwumOpener(TArchiwumOpener aOpener);

class TArchiwumForm : public QDialog
{
    Q_OBJECT

public:
    enum TColumn { colSolution, colSheet, colDate, colSchemes };

    // Takes its place and size from the application settings.
    explicit TArchiwumForm(const IStorageSheetPtr &aSheet, QWidget *aParent = nullptr);
    ~TArchiwumForm() override;

    // Lists the archive of aFolder (empty: the archive folder of the settings), sorted as the settings
    // say. False, with an empty list, when the folder does not exist.
    bool LoadFolder(const QString &aFolder = QString());

    int RowCount() const;
    // The entry shown in aRow; null outside the rows.
    TArchiwumFilePtr FileAt(int aRow) const;
    TArchiwumFilePtr CurrentFile() const;
    QString CellText(int aRow, int aColumn) const;

    // As a click on the header of aColumn: the current sort reverses, another column sorts ascending.
    // The sort is kept in the application settings.
    void SortByColumn(int aColumn);
    // Opens the current solution (the installed opener).
    void OpenCurrent();
    // Asks, then moves the selected solutions' files to the trash; an entry whose file stays stays too.
    void DeleteSelected();

    QTreeWidget *List() const { return fList; }
    QPushButton *OpenButton() const { return fOpenButton; }
    QPushButton *DeleteButton() const { return fDeleteButton; }
    QPushButton *CloseButton() const { return fCloseButton; }

    // Closing stores the place and size.
    void done(int aResult) override;

protected:
    void keyPressEvent(QKeyEvent *aEvent) override;

private:
    void fillRows();
    void updateButtons();
    void restorePlace();
    void storePlace() const;

    IStorageSheetPtr fSheet;
    TArchiwumFileListPtr fFiles;
    QTreeWidget *fList = nullptr;
    QPushButton *fOpenButton = nullptr;
    QPushButton *fDeleteButton = nullptr;
    QPushButton *fCloseButton = nullptr;
};

} // namespace kestrix
