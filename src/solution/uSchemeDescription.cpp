/*
 * Turns one scheme into the 32 texts a description template can name, and writes them into a
 * template line. DescriptionValues gathers the texts from the scheme, its material and the
 * context, using zeros and empty texts when the context has no scheme. FormatPositional walks the
 * template once, copying plain characters and swapping each placeholder that placeholderAt can
 * read for the text at that position. ExpandDescriptLine joins the two, so the value list is
 * rebuilt for every line expanded.
 */
#include "solution/uSchemeDescription.h"

#include "solution/uSolutionObserver.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "settings/uSystemLocale.h"

namespace kestrix {

namespace {

// General format with 4 significant digits and the system's decimal separator.
QString percentText(double aValue)
{
    // Four significant digits in general format: 12.3456 gives "12.35", 0.5 gives "0.5" and
    // 12345.6 gives "1.235e+04". Only the point is then swapped for the system separator.
    QString text = QString::number(aValue, 'g', 4);
    return text.replace(QLatin1Char('.'), SystemDecimalSeparator());
}

QString materialName(const ICutMaterialPtr &aMaterial, const QString &aSheetMaterialName)
{
    // No material, or an unnamed one, shows the no-name resource text. An off-cut (a material that
    // is not a matrix) then gets aSheetMaterialName in brackets, so name "A" on sheet "B" gives "A
    // (B)".
    if (!aMaterial)
        return ResString(TResString::SolutionNoName);
    QString name = aMaterial->GetName();
    if (name.isEmpty())
        name = ResString(TResString::SolutionNoName);
    // An off-cut says which board it came from.
    if (!aMaterial->GetIsMatrix())
        name += QStringLiteral(" (") + aSheetMaterialName + QLatin1Char(')');
    return name;
}

// Reads "%n:s" or "%n:d" at aPos (which holds the percent sign); returns the value number and sets
// aLength, or -1 when the text there is no complete placeholder.
int placeholderAt(const QString &aLine, qsizetype aPos, qsizetype &aLength)
{
    // At most six digits are read right after the percent sign; a seventh digit would then sit
    // where the colon must be, so the placeholder fails. "%12:s" gives 12 with aLength 5, while
    // "%3", "%:s" and "%3:x" give -1.
    qsizetype i = aPos + 1;
    int number = 0;
    const qsizetype digitsFrom = i;
    while (i < aLine.size() && aLine[i].isDigit() && i - digitsFrom < 6) {
        number = number * 10 + aLine[i].digitValue();
        ++i;
    }
    // The i + 1 test keeps the kind letter inside the line. The letter is compared in lower case,
    // so "%3:D" counts as well.
    if (i == digitsFrom || i + 1 >= aLine.size() || aLine[i] != QLatin1Char(':'))
        return -1;
    const QChar kind = aLine[i + 1].toLower();
    if (kind != QLatin1Char('s') && kind != QLatin1Char('d'))
        return -1;
    aLength = i + 2 - aPos;
    return number;
}

} // namespace

QString FormatPositional(const QString &aTemplateLine, const QStringList &aValues)
{
    // The reserve is only a capacity hint; the result grows past it whenever values are longer.
    QString result;
    result.reserve(aTemplateLine.size() * 2);
    qsizetype pos = 0;
    while (pos < aTemplateLine.size()) {
        const QChar c = aTemplateLine[pos];
        if (c != QLatin1Char('%')) {
            result += c;
            ++pos;
            continue;
        }
        // "%%" is tested before placeholders are read, so "%%3:s" comes out as the literal "%3:s"
        // rather than value 3.
        if (pos + 1 < aTemplateLine.size() && aTemplateLine[pos + 1] == QLatin1Char('%')) {
            result += QLatin1Char('%');
            pos += 2;
            continue;
        }
        qsizetype length = 0;
        const int number = placeholderAt(aTemplateLine, pos, length);
        // For an unreadable or out-of-range placeholder only the percent sign is copied and the
        // scan resumes at the next character, which then copies the rest of it unchanged, so
        // "%40:d" with 32 values stays "%40:d".
        if (number < 0 || number >= aValues.size()) {
            // Not ours to fill: the text stays as the template has it.
            result += c;
            ++pos;
            continue;
        }
        result += aValues[number];
        // pos jumps past the whole placeholder, so the inserted value's own text is never scanned
        // for further placeholders.
        pos += length;
    }
    return result;
}

QStringList DescriptionValues(bool aWrapped, const TDescriptionContext &aContext)
{
    // Without a scheme, every scheme value is zero or empty and the scheme number (value 9) shows
    // as 1.
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const ICutScheme *scheme = aContext.Scheme.get();
    const TSchemeValues values = scheme ? scheme->GetSchemeValues() : TSchemeValues{};
    const ICutMaterialPtr material = scheme ? scheme->GetMaterial() : ICutMaterialPtr();
    const int index = scheme ? scheme->GetIndexInSolution() : 0;
    const int elementCount = scheme ? scheme->GetElementCount() : 0;
    // Values 17, 28 and 29 are filled only when the scheme is cut from two boards or more. For a
    // scheme at index 4 cut from 3 boards, value 9 is "5" and value 17 is "-7", so "%9:d%17:s"
    // reads "5-7". With 6 elements, value 28 is "(18", the pieces word and ")".
    const bool repeated = values.Count >= 2;
    const QString pieces = ResString(TResString::Pieces);

    QStringList list;
    list.reserve(32);
    // The position in this list is the number templates use, so inserting or moving an entry
    // renumbers every later placeholder. Values 1 and 7 hold the same resource text. Indexes are
    // widened to 64 bits before adding, so the largest int still counts up.
    list << ResString(TResString::DescriptOptimalization)                                   // 0
         << ResString(TResString::DescriptSheet)                                            // 1
         << ResString(TResString::DescriptWaste)                                            // 2
         << ResString(TResString::DescriptCuts)                                             // 3
         << ResString(TResString::DescriptSet)                                              // 4
         << ResString(TResString::DescriptFrom)                                             // 5
         << ResString(TResString::DescriptScheme)                                           // 6
         << ResString(TResString::DescriptSheet)                                            // 7
         << materialName(material, aContext.SheetMaterialName)                              // 8
         << QString::number(std::int64_t(index) + 1)                                        // 9
         << QString::number(values.CutCount)                                                // 10
         << percentText(values.TrashPercent)                                                // 11
         << QString::number(values.Count)                                                   // 12
         << percentText(scheme ? scheme->GetTrashPercent() : 0.0)                           // 13
         << (material ? calc->LengthTextWithUnit(material->GetWidth()) : QString())         // 14
         << (material ? calc->LengthTextWithUnit(material->GetHeight()) : QString())        // 15
         << calc->LongLengthText(duM, double(values.CutLenght))                             // 16
         << (repeated ? QStringLiteral("-") + QString::number(std::int64_t(index) + values.Count)
                      : QString())                                                          // 17
         << QString::number(std::int64_t(aContext.CurrentSchemeIndex) + 1)                  // 18
         << (aContext.CutTask ? aContext.CutTask->GetName() : QString())                    // 19
         << QString::number(aContext.SchemeCount)                                           // 20
         << OptimalizationName(aContext.Goal)                                                         // 21
         << QString::number(aContext.MaterialCount)                                         // 22
         << (aWrapped ? QStringLiteral("\n\r") : QStringLiteral("  "))                      // 23
         << ResString(TResString::DescriptElements)                                         // 24
         << ResString(TResString::DescriptElementsArea)                                     // 25
         << QString::number(elementCount)                                                   // 26
         << calc->AreaText(values.FormatsArea)                                              // 27
         << (repeated ? QStringLiteral("(") + QString::number(std::int64_t(elementCount) * values.Count) + pieces +
                            QLatin1Char(')')
                      : QString())                                                          // 28
         << (repeated ? QStringLiteral("(") + calc->AreaText(values.FormatsArea * values.Count) + QLatin1Char(')')
                      : QString())                                                          // 29
         << pieces                                                                          // 30
         << calc->AreaUnitText();                                                           // 31
    return list;
}

QString ExpandDescriptLine(const QString &aTemplateLine, bool aWrapped, const TDescriptionContext &aContext)
{
    // An empty template line gives an empty text without building the value list.
    if (aTemplateLine.isEmpty())
        return {};
    return FormatPositional(aTemplateLine, DescriptionValues(aWrapped, aContext));
}

} // namespace kestrix
