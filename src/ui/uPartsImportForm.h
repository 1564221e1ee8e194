#pragma once
// "Import parts": reads parts from a CSV file or from rows pasted from a spreadsheet into the order of
// the element list window. The first rows stand in a table with a field chosen per column; the guessed
// encoding, delimiter, decimal mark and header row can be changed, and every change reads the text
// again and lists the rejected lines. The import button waits until no line is rejected, or until the
// user chooses to skip the rejected lines.

#include "storage/uPartsImport.h"
#include "ui/uEasyForm.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace kestrix {

class TPartsImportForm : public TEasyForm
{
    Q_OBJECT

public:
    // How many rows the table shows; the rest are read all the same.
    static constexpr int kPreviewRows = 50;

    explicit TPartsImportForm(QWidget *aParent = nullptr);

    // The text to read: a file's bytes (encoding guessed) or text taken from the clipboard. False, with
    // the reason shown, when the file cannot be read.
    bool LoadFile(const QString &aPath);
    void LoadBytes(const QByteArray &aBytes, const QString &aSource);
    void LoadText(const QString &aText, const QString &aSource);
    // Takes the clipboard's text (Ctrl+V or the Paste button).
    void PasteClipboard();

    // The chosen format and what it reads.
    const TPartsImportFormat &Format() const { return fFormat; }
    const TPartsImportResult &Result() const { return fResult; }
    // The parts to import: all of them, or the accepted ones when the user skips rejected lines.
    const std::vector<TImportedPart> &AcceptedParts() const { return fResult.Parts; }
    int SkippedLines() const;

    QPushButton *OpenButton() const { return fOpenButton; }
    QPushButton *PasteButton() const { return fPasteButton; }
    QComboBox *EncodingBox() const { return fEncodingBox; }
    QComboBox *DelimiterBox() const { return fDelimiterBox; }
    QComboBox *DecimalBox() const { return fDecimalBox; }
    QCheckBox *HeaderBox() const { return fHeaderBox; }
    QCheckBox *SkipBox() const { return fSkipBox; }
    QTableWidget *Table() const { return fTable; }
    QListWidget *RejectedList() const { return fRejectedList; }
    QLabel *SummaryLabel() const { return fSummaryLabel; }
    QPushButton *ImportButton() const { return fImportButton; }
    // The field combo of a column of the table; null beyond the columns.
    QComboBox *ColumnBox(int aColumn) const;

protected:
    void keyPressEvent(QKeyEvent *aEvent) override;

private:
    void buildControls();
    void openFile();
    void textChanged(bool aGuess);
    void showFormat();
    void fillTable();
    void columnChosen(int aColumn, int aIndex);
    void formatControlsChanged();
    void read();
    void showResult();

    QByteArray fBytes; // of a file: decoded again when the encoding changes
    bool fFromFile = false;
    QString fText;
    QString fSource;
    TPartsImportFormat fFormat;
    TPartsImportResult fResult;
    bool fUpdating = false;

    QPushButton *fOpenButton = nullptr;
    QPushButton *fPasteButton = nullptr;
    QLabel *fSourceLabel = nullptr;
    QComboBox *fEncodingBox = nullptr;
    QComboBox *fDelimiterBox = nullptr;
    QComboBox *fDecimalBox = nullptr;
    QCheckBox *fHeaderBox = nullptr;
    QTableWidget *fTable = nullptr;
    QListWidget *fRejectedList = nullptr;
    QLabel *fSummaryLabel = nullptr;
    QCheckBox *fSkipBox = nullptr;
    QPushButton *fImportButton = nullptr;
    QPushButton *fCancelButton = nullptr;
};

} // namespace kestrix
