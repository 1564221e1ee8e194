/*
 * Builds a fixed-width text table for terminal output, with control characters escaped so cell
 * text cannot drive the terminal. AddRow escapes and stores each row. Text sizes each column to
 * its widest header or cell, then renders the header, a dash rule and the rows through line, which
 * pads every cell to that width.
 */
#include "cli/TextTable.h"

#include <algorithm>

namespace kestrix::cli {

QString TerminalText(const QString &aText, bool aKeepLineBreaks)
{
    QString text;
    text.reserve(aText.size());
    for (const QChar c : aText) {
        // Only Other_Control characters are escaped, so a tab becomes "\x09"; a line break is
        // escaped only when aKeepLineBreaks is false.
        if (c.category() != QChar::Other_Control || (aKeepLineBreaks && c == u'\n'))
            text += c;
        else
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return text;
}

void TTextTable::AddRow(const QStringList &aCells)
{
    QStringList cells;
    for (const QString &cell : aCells)
        cells << TerminalText(cell);
    fRows.push_back(cells);
}

QString TTextTable::Text(int aIndent) const
{
    std::vector<qsizetype> widths;
    QStringList headers;
    for (const TTextColumn &column : fColumns) {
        widths.push_back(column.Header.size());
        headers << column.Header;
    }
    // Cells past the last column are skipped; header "Id" with cell "12345" gives column 0 width
    // 5.
    for (const QStringList &row : fRows)
        for (std::size_t c = 0; c < widths.size() && c < std::size_t(row.size()); ++c)
            widths[c] = std::max(widths[c], row[qsizetype(c)].size());

    QStringList rule;
    for (const qsizetype width : widths)
        rule << QString(width, QLatin1Char('-'));
    QString text = line(headers, widths, aIndent) + line(rule, widths, aIndent);
    for (const QStringList &row : fRows)
        text += line(row, widths, aIndent);
    return text;
}

QString TTextTable::line(const QStringList &aCells, const std::vector<qsizetype> &aWidths, int aIndent) const
{
    QString text(aIndent, QLatin1Char(' '));
    for (std::size_t c = 0; c < aWidths.size(); ++c) {
        // A short row pads its missing columns as empty cells.
        const QString cell = c < std::size_t(aCells.size()) ? aCells[qsizetype(c)] : QString();
        if (c > 0)
            text += QStringLiteral("  ");
        const int width = int(aWidths[c]);
        text += fColumns[c].AlignRight ? cell.rightJustified(width) : cell.leftJustified(width);
    }
    // Removes the padding that a trailing left-aligned cell leaves.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text + u'\n';
}

} // namespace kestrix::cli
