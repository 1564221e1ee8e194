/*
 * Shows three caption and value rows, for a sheet, a list and a focused item, and rebuilds each
 * value line from the objects it holds. SetSheet and SetList store their object and call
 * UpdateTexts, which rewrites all three lines. SetItem rewrites only the item line, and shows it
 * in red when the sheet's test of the item reports anything but ciesOK. Lengths and areas go
 * through the dimension calculator, and the folder parts follow an application setting that is
 * read on each rebuild.
 */
#include "ui/uBottomInfoFrame.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "settings/uGlobalSettings.h"

#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace kestrix {

namespace {

QLabel *makeLabel(QWidget *aParent, const QString &aText = {})
{
    auto *label = new QLabel(aText, aParent);
    // Plain text keeps names that contain markup characters from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

bool showFolders()
{
    return GetGlobalSettings()->GetApplicationSettings()->GetShowDiskFileNamesForSheetsAndSets();
}

QString sizeText(const QString &aWidth, const QString &aHeight)
{
    return aWidth + QStringLiteral(" x ") + aHeight;
}

} // namespace

TBottomInfoFrame::TBottomInfoFrame(QWidget *aParent)
    : QWidget(aParent),
      SheetCaption(makeLabel(this, ResString(TResString::BiSheet))),
      SetCaption(makeLabel(this, ResString(TResString::BiSet))),
      ItemCaption(makeLabel(this, ResString(TResString::BiItem))),
      SheetValue(makeLabel(this)),
      SetValue(makeLabel(this)),
      ItemValue(makeLabel(this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setVerticalSpacing(1);
    layout->addWidget(SheetCaption, 0, 0);
    layout->addWidget(SheetValue, 0, 1);
    layout->addWidget(SetCaption, 1, 0);
    layout->addWidget(SetValue, 1, 1);
    layout->addWidget(ItemCaption, 2, 0);
    layout->addWidget(ItemValue, 2, 1);
    layout->setColumnStretch(1, 1);
    QFont bold = SheetValue->font();
    bold.setBold(true);
    SheetValue->setFont(bold);
}

void TBottomInfoFrame::SetSheet(const IStorageSheetPtr &aSheet)
{
    fSheet = aSheet;
    UpdateTexts();
}

void TBottomInfoFrame::SetList(const IListOfItemsPtr &aList, bool aWastes)
{
    fList = aList;
    fWastes = aWastes;
    UpdateTexts();
}

void TBottomInfoFrame::SetItem(IInterface *aItem)
{
    fItem = aItem;
    bool error = false;
    ItemValue->setText(itemLine(error));
    fItemError = error;
    QPalette palette = ItemValue->palette();
    // The normal colour comes from the frame's own palette, so leaving the error state restores
    // it.
    palette.setColor(QPalette::WindowText, error ? QColor(255, 0, 0) : this->palette().color(QPalette::WindowText));
    ItemValue->setPalette(palette);
}

void TBottomInfoFrame::UpdateTexts()
{
    SheetValue->setText(sheetLine());
    SetValue->setText(setLine());
    // Rerunning SetItem with the held item makes its error state follow a new sheet as well.
    SetItem(fItem.get());
}

QString TBottomInfoFrame::SheetText() const
{
    return SheetValue->text();
}

QString TBottomInfoFrame::SetText() const
{
    return SetValue->text();
}

QString TBottomInfoFrame::ItemText() const
{
    return ItemValue->text();
}

QString TBottomInfoFrame::sheetLine() const
{
    if (!fSheet || !fSheet->GetMaterial())
        return {};
    const ICutMaterialPtr material = fSheet->GetMaterial();
    const IDimensionCalcPtr calc = GetDimensionCalc();
    QString text = material->GetName();
    if (showFolders())
        text += ResString(TResString::BiSheetFolder) + fSheet->GetFolder();
    // A sheet without settings counts as not a reel.
    const bool reel = fSheet->GetSettings() && fSheet->GetSettings()->GetItsReel();
    const QString width = reel ? ResString(TResString::Reel) : calc->LengthTextWithUnit(material->GetWidth());
    return text + QStringLiteral("   ") + sizeText(width, calc->LengthTextWithUnit(material->GetHeight()));
}

QString TBottomInfoFrame::setLine() const
{
    if (!fList)
        return {};
    const IDimensionCalcPtr calc = GetDimensionCalc();
    double area = 0;
    QString text;
    if (fWastes) {
        // When the list is not an off-cut list, the area stays 0. A set that is not an element
        // list gives an empty line instead.
        const auto wastes = Supports<IListOfWastes>(fList);
        text = ResString(TResString::BiOffCuts);
        area = wastes ? wastes->GlobalArea() : 0;
    } else {
        const auto set = Supports<IListOfElements>(fList);
        if (!set)
            return {};
        text = set->GetName();
        if (showFolders())
            text += ResString(TResString::BiSetFolder) + set->GetFileNameHASH();
        area = set->GlobalArea();
    }
    text += QStringLiteral("   ") + calc->AreaTextWithUnit(area);
    // The least-sheets part is left out for off-cuts, and when there is no sheet material to
    // compare with.
    if (fWastes || !fSheet || !fSheet->GetMaterial())
        return text;
    const double sheetArea = fSheet->GetMaterial()->GetArea();
    // Guards the division below.
    if (sheetArea == 0)
        return text;
    // E.g. a set of 5.2 on sheets of 2.0 gives 2 whole sheets, so the minimum shown is 3. A set of
    // 1.5 gives 0 whole sheets, which shows 1 with the singular caption.
    const double whole = std::floor(area / sheetArea);
    text += ResString(TResString::BiMinimum) + QString::number(qint64(whole) + 1) + QLatin1Char(' ')
            + ResString(whole == 0 ? TResString::BiSheetOne : TResString::BiSheets) + QLatin1Char(')');
    return text;
}

QString TBottomInfoFrame::itemLine(bool &aError) const
{
    // Cleared first, so every early return reports no error.
    aError = false;
    const auto item = Supports<ICutItem>(fItem);
    if (!item)
        return {};
    const IDimensionCalcPtr calc = GetDimensionCalc();
    QString width = calc->LengthTextWithUnit(item->GetWidth());
    QString height = calc->LengthTextWithUnit(item->GetHeight());
    if (const auto element = Supports<ICutElement>(item)) {
        if (const IElementVeneerPtr veneer = element->GetElementVeneer()) {
            width += veneer->GetVeneerSymbol(0);
            height += veneer->GetVeneerSymbol(1);
        }
        if (fSheet)
            aError = fSheet->TestElement(element.get()) != TCutItemErrorStatusSet(ciesOK);
    } else if (const auto waste = Supports<ICutWaste>(item)) {
        const bool reel = fSheet && fSheet->GetSettings() && fSheet->GetSettings()->GetItsReel();
        // Only off-cuts whose name begins with an underscore show the reel caption as their width,
        // and only on a reel sheet.
        if (reel && waste->GetName().startsWith(QLatin1Char('_')))
            width = ResString(TResString::Reel);
        if (fSheet)
            aError = fSheet->TestWaste(waste.get()) != TCutItemErrorStatusSet(ciesOK);
    }
    return item->GetName() + QStringLiteral("   ") + sizeText(width, height);
}

} // namespace kestrix
