/*
 * Builds the parts import dialog and keeps its controls, the loaded text, the format fFormat and
 * the read result fResult in step. Text comes in through LoadFile, LoadBytes, LoadText or the
 * clipboard; textChanged guesses a format, showFormat puts it into the controls, fillTable
 * rebuilds the preview with a field combo per column, and read parses the whole text for
 * showResult to list rejections and enable Import. fUpdating is raised while the code itself sets
 * controls, so their change signals do not feed back into fFormat. User edits go through
 * formatControlsChanged or columnChosen, which change fFormat and read again.
 */
#include "ui/uPartsImportForm.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

namespace {

QString res(TResString aId)
{
    return ResString(aId);
}

// The choices of a column's combo, in this order.
constexpr TImportField kFields[] = {
    TImportField::Ignore,     TImportField::Name,        TImportField::Length,    TImportField::Width,
    TImportField::Count,      TImportField::Grain,       TImportField::VeneerTop, TImportField::VeneerBottom,
    TImportField::VeneerLeft, TImportField::VeneerRight,
};

QString fieldText(TImportField aField)
{
    return ImportFieldName(aField);
}

// In the delimiter combo's item order (comma, semicolon, tab): a combo index and an index here are
// used interchangeably.
const QChar kDelimiters[] = {u',', u';', u'\t'};

} // namespace

TPartsImportForm::TPartsImportForm(QWidget *aParent) : TEasyForm(aParent)
{
    setWindowTitle(res(TResString::PiCaption));
    buildControls();
    // Shows the empty state, the nothing-yet summary with Import disabled, before any text is
    // loaded.
    showResult();
    resize(760, 560);
}

void TPartsImportForm::buildControls()
{
    auto *layout = new QVBoxLayout(this);

    auto *source = new QHBoxLayout;
    fOpenButton = new QPushButton(res(TResString::PiOpenFile), this);
    fPasteButton = new QPushButton(res(TResString::PiPaste), this);
    fSourceLabel = new QLabel(this);
    fSourceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    source->addWidget(fOpenButton);
    source->addWidget(fPasteButton);
    source->addWidget(fSourceLabel, 1);
    layout->addLayout(source);

    auto *format = new QHBoxLayout;
    fEncodingBox = new QComboBox(this);
    const QString ansi = GetGlobalSettings()->GetApplicationSettings()->GetAnsiCodePage();
    // Item order matters: index 0 is taken as UTF-8 and index 1 as ANSI by the encoding handler
    // and by showFormat.
    fEncodingBox->addItem(res(TResString::PiEncodingUtf8));
    fEncodingBox->addItem(res(TResString::PiEncodingAnsi).arg(ansi));
    fDelimiterBox = new QComboBox(this);
    fDelimiterBox->addItems(
        {res(TResString::PiDelimiterComma), res(TResString::PiDelimiterSemicolon), res(TResString::PiDelimiterTab)});
    fDecimalBox = new QComboBox(this);
    fDecimalBox->addItems({res(TResString::PiDecimalPoint), res(TResString::PiDecimalComma)});
    fHeaderBox = new QCheckBox(res(TResString::PiHeaderRow), this);
    // Each caption label becomes its combo's buddy, so the label's mnemonic moves focus to the
    // combo.
    const std::pair<TResString, QComboBox *> boxes[] = {{TResString::PiEncoding, fEncodingBox},
                                                        {TResString::PiDelimiter, fDelimiterBox},
                                                        {TResString::PiDecimal, fDecimalBox}};
    for (const auto &[caption, box] : boxes) {
        auto *label = new QLabel(res(caption), this);
        label->setBuddy(box);
        format->addWidget(label);
        format->addWidget(box);
        format->addSpacing(8);
    }
    format->addWidget(fHeaderBox);
    format->addStretch(1);
    layout->addLayout(format);

    fTable = new QTableWidget(this);
    fTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fTable->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(fTable, 3);

    layout->addWidget(new QLabel(res(TResString::PiRejectedCaption), this));
    fRejectedList = new QListWidget(this);
    layout->addWidget(fRejectedList, 1);

    fSummaryLabel = new QLabel(this);
    fSummaryLabel->setWordWrap(true);
    layout->addWidget(fSummaryLabel);

    fSkipBox = new QCheckBox(res(TResString::PiSkipRejected), this);
    fImportButton = new QPushButton(res(TResString::PiImport), this);
    fCancelButton = new QPushButton(res(TResString::ButtonCancel), this);
    auto *buttons = ButtonRow(fImportButton, fCancelButton);
    // The skip box goes at the left of the button row, before Import and Cancel.
    buttons->insertWidget(0, fSkipBox);
    layout->addLayout(buttons);

    connect(fOpenButton, &QPushButton::clicked, this, [this] { openFile(); });
    connect(fPasteButton, &QPushButton::clicked, this, [this] { PasteClipboard(); });
    // Accepts only while showResult has the button enabled.
    connect(fImportButton, &QPushButton::clicked, this, [this] {
        if (fImportButton->isEnabled())
            accept();
    });
    // Changing the encoding keeps the delimiter, decimal mark and column mapping; only file bytes
    // are decoded again, and pasted text stays as it is.
    connect(fEncodingBox, &QComboBox::currentIndexChanged, this, [this] {
        if (fUpdating)
            return;
        fFormat.Encoding = fEncodingBox->currentIndex() == 0 ? TImportEncoding::Utf8 : TImportEncoding::Ansi;
        if (fFromFile)
            fText = DecodeImportBytes(fBytes, fFormat.Encoding);
        fillTable();
        read();
    });
    for (QComboBox *box : {fDelimiterBox, fDecimalBox})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { formatControlsChanged(); });
    connect(fHeaderBox, &QCheckBox::toggled, this, [this] { formatControlsChanged(); });
    connect(fSkipBox, &QCheckBox::toggled, this, [this] { showResult(); });
}

bool TPartsImportForm::LoadFile(const QString &aPath)
{
    QString why;
    const std::optional<QByteArray> bytes = ReadPartsFile(aPath, why);
    if (!bytes) {
        // On failure the previously loaded text and result stay; only the summary line shows the
        // reason.
        fSummaryLabel->setText(res(TResString::PiFileUnreadable).arg(QDir::toNativeSeparators(aPath), why));
        return false;
    }
    LoadBytes(*bytes, res(TResString::PiSourceFile).arg(QDir::toNativeSeparators(aPath)));
    return true;
}

void TPartsImportForm::LoadBytes(const QByteArray &aBytes, const QString &aSource)
{
    fBytes = aBytes;
    fFromFile = true;
    fSource = aSource;
    // The guessed encoding is stored in fFormat before textChanged, because the format guess
    // starts from it.
    const TImportEncoding encoding = GuessImportEncoding(aBytes);
    fText = DecodeImportBytes(aBytes, encoding);
    fFormat.Encoding = encoding;
    textChanged(true);
}

void TPartsImportForm::LoadText(const QString &aText, const QString &aSource)
{
    // Pasted text has no bytes to decode again: the encoding is set to UTF-8 and showFormat
    // disables its combo since fFromFile is false.
    fBytes.clear();
    fFromFile = false;
    fSource = aSource;
    fText = aText;
    fFormat.Encoding = TImportEncoding::Utf8;
    textChanged(true);
}

void TPartsImportForm::PasteClipboard()
{
    const QString text = QApplication::clipboard()->text();
    // An empty clipboard leaves the current text and format untouched.
    if (!text.isEmpty())
        LoadText(text, res(TResString::PiSourcePasted));
}

void TPartsImportForm::keyPressEvent(QKeyEvent *aEvent)
{
    // The paste key is handled by the form before the base class sees the event.
    if (aEvent->matches(QKeySequence::Paste)) {
        PasteClipboard();
        return;
    }
    TEasyForm::keyPressEvent(aEvent);
}

void TPartsImportForm::openFile()
{
    const QString path = QFileDialog::getOpenFileName(this, res(TResString::PiOpenFileCaption), QString(),
                                                      res(TResString::PiFileFilter));
    if (!path.isEmpty())
        LoadFile(path);
}

int TPartsImportForm::SkippedLines() const
{
    return int(fResult.RejectedCount());
}

QComboBox *TPartsImportForm::ColumnBox(int aColumn) const
{
    // qobject_cast also gives null when the cell holds no combo.
    return aColumn < fTable->columnCount() ? qobject_cast<QComboBox *>(fTable->cellWidget(0, aColumn)) : nullptr;
}

void TPartsImportForm::textChanged(bool aGuess)
{
    if (aGuess)
        fFormat = GuessImportFormat(fText, fFormat.Encoding);
    showFormat();
    fillTable();
    read();
}

void TPartsImportForm::showFormat()
{
    // fUpdating silences the handlers that the setCurrentIndex and setChecked calls below would
    // trigger.
    fUpdating = true;
    fSourceLabel->setText(fSource);
    fEncodingBox->setCurrentIndex(fFormat.Encoding == TImportEncoding::Utf8 ? 0 : 1);
    fEncodingBox->setEnabled(fFromFile);
    // The combo index is the delimiter's position in kDelimiters, e.g. a semicolon gives 1.
    const auto delimiter = std::find(std::begin(kDelimiters), std::end(kDelimiters), fFormat.Delimiter);
    fDelimiterBox->setCurrentIndex(int(delimiter - std::begin(kDelimiters)));
    fDecimalBox->setCurrentIndex(fFormat.Decimal == TImportDecimal::Point ? 0 : 1);
    fHeaderBox->setChecked(fFormat.HeaderRow);
    fUpdating = false;
}

// Row 0 holds the field combos; the rows of the text follow, the header row greyed as it is not read.
void TPartsImportForm::fillTable()
{
    // Only the first kPreviewRows records are split for the preview; read parses the full text on
    // its own.
    const std::vector<TCsvRecord> records = SplitCsvRecords(fText, fFormat.Delimiter, kPreviewRows);
    const int rows = std::min<int>(int(records.size()), kPreviewRows);
    // The column count is the larger of the mapped columns and the widest previewed record, so the
    // mapping never shrinks: with 5 mapped columns, records of 4 fields keep 5 columns, and
    // records of 7 fields add two Ignore columns.
    int columns = int(fFormat.Columns.size());
    for (int i = 0; i < rows; ++i)
        columns = std::max(columns, int(records[size_t(i)].Fields.size()));
    fFormat.Columns.resize(size_t(columns), TImportField::Ignore);

    fUpdating = true;
    fTable->clear();
    fTable->setColumnCount(columns);
    // One extra row on top holds the combos, so record i sits in table row i + 1.
    fTable->setRowCount(rows + 1);
    // The vertical header shows source line numbers, with a blank label for the combo row.
    QStringList lineNumbers{QString()};
    for (int column = 0; column < columns; ++column) {
        auto *box = new QComboBox(fTable);
        for (const TImportField field : kFields)
            box->addItem(fieldText(field));
        // A combo's index is its field's position in kFields, the same order columnChosen maps
        // back.
        const auto index = std::find(std::begin(kFields), std::end(kFields), fFormat.Columns[size_t(column)]);
        box->setCurrentIndex(int(index - std::begin(kFields)));
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, column](int aIndex) { columnChosen(column, aIndex); });
        fTable->setCellWidget(0, column, box);
    }
    for (int i = 0; i < rows; ++i) {
        const TCsvRecord &record = records[size_t(i)];
        lineNumbers << QString::number(record.Line);
        // Only the first previewed record is treated as the header, and only while the header box
        // is checked.
        const bool header = fFormat.HeaderRow && i == 0;
        for (int column = 0; column < record.Fields.size(); ++column) {
            auto *item = new QTableWidgetItem(record.Fields[column]);
            if (header) {
                QFont font = item->font();
                font.setItalic(true);
                item->setFont(font);
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            }
            fTable->setItem(i + 1, column, item);
        }
    }
    fTable->setVerticalHeaderLabels(lineNumbers);
    fTable->resizeColumnsToContents();
    fTable->resizeRowsToContents();
    fUpdating = false;
}

// A field chosen for two columns is not taken from the other one: the user may be on the way through
// the list with the arrow keys. The reader refuses the mapping until one of them is changed.
void TPartsImportForm::columnChosen(int aColumn, int aIndex)
{
    // aIndex is -1 when a combo has no current item; fUpdating skips the signals fillTable causes
    // by setting each combo's index.
    if (fUpdating || aIndex < 0)
        return;
    fFormat.Columns[size_t(aColumn)] = kFields[aIndex];
    read();
}

void TPartsImportForm::formatControlsChanged()
{
    if (fUpdating)
        return;
    // max turns an index of -1 into 0, so the comma is used when the combo has no current item.
    const QChar delimiter = kDelimiters[std::max(0, fDelimiterBox->currentIndex())];
    const bool delimiterChanged = delimiter != fFormat.Delimiter;
    fFormat.Decimal = fDecimalBox->currentIndex() == 1 ? TImportDecimal::Comma : TImportDecimal::Point;
    fFormat.HeaderRow = fHeaderBox->isChecked();
    // The decimal mark and header flag keep the column mapping, but a new delimiter splits fields
    // differently, so the mapping is guessed again.
    if (delimiterChanged) {
        // Other columns: the captions or the content say again what they hold.
        const TPartsImportFormat guess = GuessImportFormat(fText, fFormat.Encoding, delimiter);
        fFormat.Delimiter = delimiter;
        // Only the columns come from the guess; the delimiter, decimal mark and header flag just
        // taken from the controls are kept.
        fFormat.Columns = guess.Columns;
    }
    fillTable();
    read();
}

void TPartsImportForm::read()
{
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    // Empty text gives an empty result without parsing, so showResult shows the nothing-yet state.
    fResult = fText.isEmpty() ? TPartsImportResult{} : ReadImportedParts(fText, fFormat, veneers.get());
    showResult();
}

void TPartsImportForm::showResult()
{
    fRejectedList->clear();
    // A format error is listed ahead of the rejected lines.
    if (!fResult.FormatError.isEmpty())
        fRejectedList->addItem(fResult.FormatError);
    for (const TRejectedLine &line : fResult.Rejected)
        fRejectedList->addItem(res(TResString::PiRejectedLine).arg(line.Line).arg(line.Reason));

    // Pieces add up each part's Count in 64 bits, e.g. parts with counts 2 and 5 give 2 parts and
    // 7 pieces.
    std::int64_t pieces = 0;
    for (const TImportedPart &part : fResult.Parts)
        pieces += part.Count;
    QString summary;
    if (fText.isEmpty())
        summary = res(TResString::PiNothingYet);
    else if (fResult.FormatError.isEmpty())
        summary = res(TResString::PiSummary).arg(fResult.Parts.size()).arg(pieces);
    // With a format error the summary starts empty, so only the rejected count can show; trimmed
    // drops the leading space then.
    if (!fResult.Rejected.empty())
        summary += QLatin1Char(' ') + res(TResString::PiSummaryRejected).arg(fResult.RejectedCount());
    fSummaryLabel->setText(summary.trimmed());

    // The skip box keeps its checked state while disabled.
    fSkipBox->setEnabled(!fResult.Rejected.empty());
    // Import needs no format error, at least one part, and either no rejected line or the skip box
    // checked.
    const bool allowed =
        fResult.FormatError.isEmpty() && !fResult.Parts.empty() && (fResult.Rejected.empty() || fSkipBox->isChecked());
    fImportButton->setEnabled(allowed);
}

} // namespace kestrix
