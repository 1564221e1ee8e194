/*
 * Edits one element: its values through an item frame and its four edge veneers through combo
 * boxes around a live preview. TElementVeneerFrame fills each list from the global veneer list and
 * stores veneer IDs as brace-formatted text in the item data. Selections are mapped back to
 * veneers by ID for storing, validation and the preview. TElementFrame joins the two frames, feeds
 * the typed dimensions and a fill colour into the preview, and observes the element so outside
 * changes are shown. While GetElement writes into the element, fLock keeps the frame from
 * reloading on its own writes.
 */
#include "ui/uElementFrame.h"

#include "base/uResourceStrings.h"
#include "drawing/uSchemaDraw.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "ui/uElementPreview.h"
#include "ui/uItemFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

namespace kestrix {

namespace {

// Fill of the preview when colours are switched off in the drawing settings.
constexpr TColor kWhite = 0xFFFFFF;

QComboBox *newList(QWidget *aParent, const char *aName, TResString aHint)
{
    auto *list = new QComboBox(aParent);
    list->setObjectName(QLatin1String(aName));
    list->setToolTip(ResString(aHint));
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Lets a list shrink to about twelve characters instead of growing to its longest veneer name.
    list->setMinimumContentsLength(12);
    return list;
}

QString idText(const QUuid &aID)
{
    // Filling and selecting both go through this function, so the stored data and the searched
    // text always have the same format for findData to match.
    return aID.toString(QUuid::WithBraces);
}

void selectKind(QComboBox *aList, const QString &aID)
{
    // An empty ID clears the selection, and so does an ID that is not in the list, because
    // findData then gives -1.
    aList->setCurrentIndex(aID.isEmpty() ? -1 : aList->findData(aID));
}

QString selectedID(const QComboBox *aList)
{
    // With no current item, the empty string is returned explicitly, so callers can test isEmpty
    // for "nothing selected".
    return aList->currentIndex() < 0 ? QString() : aList->currentData().toString();
}

} // namespace

// ---- TElementVeneerFrame --------------------------------------------------------------------------

TElementVeneerFrame::TElementVeneerFrame(QWidget *aParent)
    : QWidget(aParent),
      TopVeneerComboBox(newList(this, "TopVeneerComboBox", TResString::VeneerTopHint)),
      BottomVeneerComboBox(newList(this, "BottomVeneerComboBox", TResString::VeneerBottomHint)),
      LeftVeneerComboBox(newList(this, "LeftVeneerComboBox", TResString::VeneerLeftHint)),
      RightVeneerComboBox(newList(this, "RightVeneerComboBox", TResString::VeneerRightHint)),
      Preview(new TElementPreview(this)),
      fVeneers(GlobalVeneerList())
{
    auto *group = new QGroupBox(ResString(TResString::VeneersGroup), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group);
    auto *grid = new QGridLayout(group);
    // Places the lists where their edges are: top above the preview, bottom below it, left and
    // right beside it.
    grid->addWidget(TopVeneerComboBox, 0, 1, Qt::AlignHCenter);
    grid->addWidget(LeftVeneerComboBox, 1, 0, Qt::AlignVCenter);
    grid->addWidget(Preview, 1, 1);
    grid->addWidget(RightVeneerComboBox, 1, 2, Qt::AlignVCenter);
    grid->addWidget(BottomVeneerComboBox, 2, 1, Qt::AlignHCenter);
    // The centre column and row take all extra space, so the preview grows with the dialog.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    // Round the element as it is drawn: top, left, right, bottom.
    setTabOrder(TopVeneerComboBox, LeftVeneerComboBox);
    setTabOrder(LeftVeneerComboBox, RightVeneerComboBox);
    setTabOrder(RightVeneerComboBox, BottomVeneerComboBox);
    for (QComboBox *list : {TopVeneerComboBox, BottomVeneerComboBox, LeftVeneerComboBox, RightVeneerComboBox}) {
        // Each list is filled before its signal is connected, so the clear and the additions
        // during filling do not run updatePreview.
        fillList(list);
        connect(list, &QComboBox::currentIndexChanged, this, &TElementVeneerFrame::updatePreview);
    }
}

// The kinds the user may choose: the visible ones, in the list's display order.
void TElementVeneerFrame::fillList(QComboBox *aList) const
{
    aList->clear();
    if (!fVeneers)
        return;
    // Mapper gives the display order as indexes into the list. Without it, positions are used as
    // indexes directly and the count comes from the list itself.
    const IIntegerArrayPtr order = fVeneers->Mapper();
    const int count = order ? order->Length() : fVeneers->Count();
    for (int position = 0; position < count; ++position) {
        const IVeneerPtr veneer = fVeneers->GetVeneerIdx(order ? order->Get(position) : position);
        // Null and hidden veneers are not offered.
        if (veneer && veneer->GetVisible())
            aList->addItem(veneer->GetName(), idText(veneer->GetID()));
    }
    // Filling leaves nothing selected until SetElementVeneer or the user chooses.
    aList->setCurrentIndex(-1);
}

void TElementVeneerFrame::SetElementVeneer(const IElementVeneerPtr &aVeneer)
{
    // One helper for all four edges: it calls the given ID getter on aVeneer, and a null aVeneer
    // yields an empty ID, which clears the list.
    const auto id = [&aVeneer](QUuid (IElementVeneer::*aGet)() const) {
        return aVeneer ? idText(((*aVeneer).*aGet)()) : QString();
    };
    selectKind(TopVeneerComboBox, id(&IElementVeneer::GetTopVeneerGUID));
    selectKind(BottomVeneerComboBox, id(&IElementVeneer::GetBottomVeneerGUID));
    selectKind(LeftVeneerComboBox, id(&IElementVeneer::GetLeftVeneerGUID));
    selectKind(RightVeneerComboBox, id(&IElementVeneer::GetRightVeneerGUID));
}

IVeneerPtr TElementVeneerFrame::SelectedVeneer(const QComboBox *aList) const
{
    const QString id = selectedID(aList);
    // An empty selection or a missing veneer list gives null, which checkList treats as refused.
    if (id.isEmpty() || !fVeneers)
        return nullptr;
    return fVeneers->GetVeneerGUID(QUuid::fromString(id));
}

void TElementVeneerFrame::StoreInto(ICutElement &aElement) const
{
    const IElementVeneerPtr edges = aElement.GetElementVeneer();
    // An element without an edges object stores nothing.
    if (!edges)
        return;
    const auto store = [this](const QComboBox *aList, const std::function<void(const QUuid &)> &aSet) {
        if (const IVeneerPtr veneer = SelectedVeneer(aList))
            aSet(veneer->GetID());
    };
    // The four setters run between BeginUpdateLoop and EndUpdateLoop; a list with nothing selected
    // skips its setter.
    edges->BeginUpdateLoop();
    store(TopVeneerComboBox, [&](const QUuid &aID) { edges->SetTopVeneerGUID(aID); });
    store(BottomVeneerComboBox, [&](const QUuid &aID) { edges->SetBottomVeneerGUID(aID); });
    store(LeftVeneerComboBox, [&](const QUuid &aID) { edges->SetLeftVeneerGUID(aID); });
    store(RightVeneerComboBox, [&](const QUuid &aID) { edges->SetRightVeneerGUID(aID); });
    edges->EndUpdateLoop();
}

// The kinds move by identifier, so two kinds of the same name never trade places by mistake.
void TElementVeneerFrame::TurnQuarter()
{
    // All four IDs are read before any list is changed, because each selectKind below overwrites a
    // value that a later line still needs.
    const QString top = selectedID(TopVeneerComboBox);
    const QString bottom = selectedID(BottomVeneerComboBox);
    const QString left = selectedID(LeftVeneerComboBox);
    const QString right = selectedID(RightVeneerComboBox);
    // Example: top A, left B, bottom C, right D become left C, bottom D, right A and top B.
    selectKind(LeftVeneerComboBox, bottom);
    selectKind(BottomVeneerComboBox, right);
    selectKind(RightVeneerComboBox, top);
    selectKind(TopVeneerComboBox, left);
}

void TElementVeneerFrame::SetDimensions(std::optional<std::int32_t> aLength, std::optional<std::int32_t> aWidth,
                                        TColor aFill)
{
    fLength = aLength;
    fWidth = aWidth;
    fFill = aFill;
    // The preview is redrawn at once with the new size and fill.
    updatePreview();
}

void TElementVeneerFrame::updatePreview()
{
    TElementPreviewData data;
    data.Length = fLength;
    data.Width = fWidth;
    data.Fill = fFill;
    data.Top = SelectedVeneer(TopVeneerComboBox);
    data.Bottom = SelectedVeneer(BottomVeneerComboBox);
    data.Left = SelectedVeneer(LeftVeneerComboBox);
    data.Right = SelectedVeneer(RightVeneerComboBox);
    Preview->SetData(data);
}

bool TElementVeneerFrame::checkList(QComboBox *aList, IValidateUI &aUI) const
{
    // An edge passes only when its list maps to an existing veneer.
    if (SelectedVeneer(aList))
        return true;
    aUI.ShowMessage(aList, ResString(TResString::ChooseVeneerTitle), ResString(TResString::ChooseVeneer));
    return false;
}

bool TElementVeneerFrame::ValidateAll(IValidateUI &aUI)
{
    // The && chain stops at the first refused list, so only that list's message is shown: top,
    // then bottom, left and right.
    return checkList(TopVeneerComboBox, aUI) && checkList(BottomVeneerComboBox, aUI)
           && checkList(LeftVeneerComboBox, aUI) && checkList(RightVeneerComboBox, aUI);
}

bool TElementVeneerFrame::ValidateControl(QWidget *aControl, IValidateUI &aUI)
{
    // A control that is not one of the four lists always passes here.
    for (QComboBox *list : {TopVeneerComboBox, BottomVeneerComboBox, LeftVeneerComboBox, RightVeneerComboBox})
        if (aControl == list)
            return checkList(list, aUI);
    return true;
}

// ---- TElementFrame --------------------------------------------------------------------------------

TElementFrame::TElementFrame(QWidget *aParent)
    : QWidget(aParent),
      ElementValueFrame(new TItemFrame(this)),
      ElementVeneerFrame(new TElementVeneerFrame(this)),
      fElementObserver(New<TCallbackObserver>([this](IInterface *) { elementChanged(); })),
      fDimensionObserver(New<TCallbackObserver>([this](IInterface *) { updatePreview(); }))
{
    setObjectName(QStringLiteral("ElementFrame"));
    ElementValueFrame->setObjectName(QStringLiteral("ElementValueFrame"));
    ElementVeneerFrame->setObjectName(QStringLiteral("ElementVeneerFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ElementValueFrame);
    layout->addWidget(ElementVeneerFrame, 1);
    // Typed dimension changes reach the preview through this observer; the destructor removes it
    // again.
    ElementValueFrame->Observed()->AddObserver(fDimensionObserver.get());
    // When the item frame swaps length and width, the edges turn with it, so each veneer stays on
    // its physical edge.
    connect(ElementValueFrame, &TItemFrame::DimensionsSwapped, ElementVeneerFrame, &TElementVeneerFrame::TurnQuarter);
    // The name drives the preview's fill colour, so typing in it redraws the preview.
    connect(ElementValueFrame->NameEdit, &QLineEdit::textChanged, this, &TElementFrame::updatePreview);
}

TElementFrame::~TElementFrame()
{
    // Both observers are unhooked from what they watch and detached before the frame's members go
    // away, so no callback reaches a frame being destroyed.
    ElementValueFrame->Observed()->RemoveObserver(fDimensionObserver.get());
    fDimensionObserver->Detach();
    if (fElement)
        fElement->RemoveObserver(fElementObserver.get());
    fElementObserver->Detach();
}

QLineEdit *TElementFrame::FirstField() const
{
    return ElementValueFrame->NameEdit;
}

void TElementFrame::SetSheet(const IStorageSheetPtr &aSheet, bool aItsNew)
{
    fSheet = aSheet;
    ElementValueFrame->SetSheet(aSheet, aItsNew);
}

void TElementFrame::SetElement(const ICutElementPtr &aElement)
{
    // The old element is unwatched before the new one is watched, so changes to a replaced element
    // are no longer shown.
    if (fElement)
        fElement->RemoveObserver(fElementObserver.get());
    fElement = aElement;
    if (fElement)
        fElement->AddObserver(fElementObserver.get());
    showElement();
}

void TElementFrame::showElement()
{
    ElementValueFrame->SetItem(fElement);
    ElementVeneerFrame->SetElementVeneer(fElement ? fElement->GetElementVeneer() : nullptr);
    updatePreview();
}

void TElementFrame::elementChanged()
{
    // While GetElement is writing, notifications from the element are ignored instead of reloading
    // fields mid-write.
    if (!fLock)
        showElement();
}

std::optional<int> TElementFrame::TypedCount() const
{
    return ElementValueFrame->GetItemParametrs().Count;
}

ICutElementPtr TElementFrame::GetElement()
{
    // With no element there is nothing to write, and null is returned.
    if (!fElement)
        return nullptr;
    // fLock is set before the bracket opens and cleared only after its scope closes, so any
    // notification raised while the writes finish still finds it set.
    fLock = true;
    {
        TUpdateBracket<ICutElement> bracket(fElement.get());
        // The item frame writes the typed values into its item; the return value is not needed
        // here.
        ElementValueFrame->GetItem();
        ElementVeneerFrame->StoreInto(*fElement);
    }
    fLock = false;
    return fElement;
}

void TElementFrame::SetDoValidateComponentsOnExit(bool aValue)
{
    ElementValueFrame->SetDoValidateComponentsOnExit(aValue);
}

void TElementFrame::updatePreview()
{
    const TItemParametrs typed = ElementValueFrame->GetItemParametrs();
    // Colours are looked up from the element's name only when the drawing settings show colours;
    // otherwise the preview fill is white.
    const bool colours = GetGlobalSettings()->GetDrawingSettings()->GetShowColors();
    // The typed Width is passed as the preview's length and the typed Height as its width.
    ElementVeneerFrame->SetDimensions(typed.Width, typed.Height,
                                      colours ? ColorFromName(ElementValueFrame->NameEdit->text()) : kWhite);
}

} // namespace kestrix
