/*
 * Turns copied or cut elements or off-cuts into tab-separated clipboard text. ItemsClipboardText
 * first checks that every item is of one kind, then writes one line per item through elementLine
 * or wasteLine, passing names through cellText and lengths through lengthText.
 * PutItemsOnSystemClipboard hands that text on only when it is not empty and a GUI application is
 * running.
 */
#include "ui/uItemsClipboardText.h"

#include "model/uDimensionCalc.h"
#include "model/uVeneer.h"
#include "reports/uTableReports.h"
#include "settings/uGlobalSettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace kestrix {

namespace {

constexpr double kMicrometresPerInch = 25400.0;

QString cellText(QString aName)
{
    for (const QChar breaking : {QChar(u'\t'), QChar(u'\r'), QChar(u'\n')})
        aName.replace(breaking, u' ');
    static const QString formulaStarts = QStringLiteral("=+-@");
    // Only the first character is tested: "-5 mm" becomes "'-5 mm", while "a-5" stays as it is.
    if (!aName.isEmpty() && formulaStarts.contains(aName.front()))
        aName.prepend(u'\'');
    return aName;
}

// The calculator writes inches as feet and fractions, which no spreadsheet reads as a number: those
// become decimal inches. The metric units are written as the lists show them, without the unit.
QString lengthText(int aValue)
{
    const TDimensionUnit unit = GetGlobalSettings()->GetApplicationSettings()->GetDimensionUnit();
    if (unit == duInches) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // aValue is in micrometres: 12700 gives "0.5000", which the trimming below turns into
        // "0.5"; 25400 gives "1.0000", then "1.", then "1".
        QString text = locale.toString(aValue / kMicrometresPerInch, 'f', 4);
        const QString separator = locale.decimalPoint();
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(separator))
            text.chop(separator.size());
        return text;
    }
    const IDimensionCalcPtr calc = GetDimensionCalc();
    if (unit == duMm || unit == duCm || unit == duM)
        return calc->LengthText(aValue);
    // Any unit other than inches, mm, cm or m is written in millimetres.
    return calc->LengthTextInUnit(aValue, duMm);
}

QString elementLine(const ICutElement &aElement)
{
    QStringList cells{cellText(aElement.GetName()), lengthText(aElement.GetWidth()), lengthText(aElement.GetHeight()),
                      QString::number(aElement.GetCount()),
                      aElement.GetStructure() ? QStringLiteral("1") : QStringLiteral("0")};
    const IElementVeneerPtr edges = aElement.GetElementVeneer();
    // When the element has no veneer object, all four edges read as kNoVeneerID, so every line
    // still has nine cells and the columns stay aligned.
    for (const QUuid &id :
         {edges ? edges->GetTopVeneerGUID() : kNoVeneerID, edges ? edges->GetBottomVeneerGUID() : kNoVeneerID,
          edges ? edges->GetLeftVeneerGUID() : kNoVeneerID, edges ? edges->GetRightVeneerGUID() : kNoVeneerID})
        cells << cellText(VeneerCellText(id));
    return cells.join(u'\t');
}

QString wasteLine(const ICutWaste &aWaste)
{
    return QStringList{cellText(aWaste.GetName()), lengthText(aWaste.GetWidth()), lengthText(aWaste.GetHeight()),
                       QString::number(aWaste.GetCount())}
        .join(u'\t');
}

template <class I> bool allAre(const std::vector<IInterfacePtr> &aItems)
{
    return std::all_of(aItems.begin(), aItems.end(),
                       [](const IInterfacePtr &aItem) { return dynamic_cast<I *>(aItem.get()) != nullptr; });
}

} // namespace

QString ItemsClipboardText(const std::vector<IInterfacePtr> &aItems)
{
    if (aItems.empty())
        return {};
    const bool elements = allAre<ICutElement>(aItems);
    // A mixture of elements and off-cuts, or any other kind of item, gives no text at all.
    if (!elements && !allAre<ICutWaste>(aItems))
        return {};
    QString text;
    for (const IInterfacePtr &item : aItems) {
        // The kind is chosen once for the whole list, and allAre has checked every item, so the
        // cast cannot yield null here.
        if (elements)
            text += elementLine(*dynamic_cast<ICutElement *>(item.get()));
        else
            text += wasteLine(*dynamic_cast<ICutWaste *>(item.get()));
        // Every line ends with a newline, the last one included.
        text += u'\n';
    }
    return text;
}

void PutItemsOnSystemClipboard(const std::vector<IInterfacePtr> &aItems)
{
    const QString text = ItemsClipboardText(aItems);
    // Without a QGuiApplication instance there is no clipboard to reach, so the call does nothing.
    if (text.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace kestrix
