#pragma once
// The base of the report windows: statistics shown in a frame, with Preview, Print, Close and Save
// below them. Print and Preview are offered only while a printer is installed; Save writes the
// statistics as a tab-separated text file. Each window keeps its position and size in the application
// settings.

#include "settings/uSettingsTypes.h"

#include <QDialog>
#include <QSize>
#include <QStringList>

#include <functional>

class QAction;
class QPushButton;
class QVBoxLayout;

namespace kestrix {

class TAppReportForm : public QDialog
{
    Q_OBJECT

public:
    // Where the window stands, read from and written to the application settings.
    struct TPlacementStore
    {
        std::function<TWindowSettings()> Load;
        std::function<void(const TWindowSettings &)> Store;
        // The size before any was stored.
        QSize DefaultSize;
    };
    // Asks where to save (a save dialog in the program; tests answer it). Given the proposed path and
    // the filter; an empty answer is a cancel.
    using TSaveFileChooser = std::function<QString(QWidget *aParent, const QString &aProposed, const QString &aFilter)>;
    void SetSaveFileChooser(TSaveFileChooser aChooser) { fSaveFileChooser = std::move(aChooser); }

    // aName with ".txt" appended unless it already ends so (in any case).
    static QString WithTxtExtension(const QString &aName);
    // The tab-separated line of aFields.
    static QString ReportLine(const QStringList &aFields);

    // The print settings may have changed since the window was made.
    void UpdatePrintActions();

    QAction *PrintAction() const { return fPrintAction; }
    QAction *PreviewAction() const { return fPreviewAction; }
    QAction *CloseAction() const { return fCloseAction; }
    QAction *SaveAction() const { return fSaveAction; }
    QPushButton *PreviewButton() const { return fPreviewButton; }
    QPushButton *PrintButton() const { return fPrintButton; }
    QPushButton *CloseButton() const { return fCloseButton; }
    QPushButton *SaveButton() const { return fSaveButton; }

protected:
    TAppReportForm(TPlacementStore aPlacement, QWidget *aParent);

    // The window's printout, printed or shown in the preview.
    virtual void DoPrint(bool aPreview) = 0;
    // Asks for the file and writes the statistics.
    virtual void DoSave() = 0;

    // The layout above the buttons, where a window puts its frame.
    QVBoxLayout *ContentLayout() const { return fContent; }

    // Asks for the file with aProposedName in the program's folder; ".txt" is appended to a chosen name
    // with another extension. Empty when cancelled.
    QString ChooseReportFile(const QString &aProposedName);
    // Writes aLines (CR LF after each) to aPath so that a failed write leaves the old file as it was;
    // a failure is told to the user with the system's reason. True when written.
    bool WriteReportFile(const QString &aPath, const QStringList &aLines);

    void showEvent(QShowEvent *aEvent) override;
    void hideEvent(QHideEvent *aEvent) override;

private:
    QAction *makeAction(const QString &aText, const QList<QKeySequence> &aKeys);
    QPushButton *addButton(QAction *aAction);
    void restorePlacement();
    void storePlacement() const;

    TPlacementStore fPlacement;
    TSaveFileChooser fSaveFileChooser;
    QVBoxLayout *fContent = nullptr;
    QAction *fPrintAction = nullptr;
    QAction *fPreviewAction = nullptr;
    QAction *fCloseAction = nullptr;
    QAction *fSaveAction = nullptr;
    QPushButton *fPreviewButton = nullptr;
    QPushButton *fPrintButton = nullptr;
    QPushButton *fCloseButton = nullptr;
    QPushButton *fSaveButton = nullptr;
};

} // namespace kestrix
