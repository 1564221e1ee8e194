#pragma once
// A plain text table for the terminal: a header line, a rule, then one line per row, each column as
// wide as its widest cell, two spaces between columns.

#include <QString>
#include <QStringList>

#include <vector>

namespace kestrix::cli {

// aText as the terminal may show it: a control character (an escape sequence in a name would clear the
// screen, rename the window or hide what follows) becomes "\xNN"; the line break stays when
// aKeepLineBreaks is set.
QString TerminalText(const QString &aText, bool aKeepLineBreaks = false);

struct TTextColumn
{
    QString Header;
    bool AlignRight = false;
};

class TTextTable
{
public:
    explicit TTextTable(std::vector<TTextColumn> aColumns) : fColumns(std::move(aColumns)) {}

    // Missing cells are empty, cells beyond the columns are dropped; a cell is shown as TerminalText.
    void AddRow(const QStringList &aCells);
    // Every line starts with aIndent spaces and ends with a line break; trailing blanks are dropped.
    QString Text(int aIndent = 0) const;

private:
    QString line(const QStringList &aCells, const std::vector<qsizetype> &aWidths, int aIndent) const;

    std::vector<TTextColumn> fColumns;
    std::vector<QStringList> fRows;
};

} // namespace kestrix::cli
