/*
 * Draws a scaled board or reel with its four pre-cut strips, and provides the frame where those
 * pre-cuts are entered and checked. TPreCutValuesFrame keeps the sheet's length, width, curf and
 * reel flag from SetSheetValues, and the values last given to SetPreCutValues in fShown. Each text
 * change or curf toggle builds a TPreCutPreviewData and passes it to TPreCutPreview, which paints
 * through PaintPreCutPreview. GetPreCutValues reads the fields back; ValidateAll and
 * ValidateControl check each field's precision and its bound against the board.
 */
#include "ui/uPreCutValuesFrame.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "ui/uDimensionSpinEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace kestrix {

namespace {

// A reel has no length: the picture draws it three times as long as it is wide, open at its end.
constexpr double kReelProportion = 3.0;
// A strip that is there is drawn at least this wide, however thin it is against the board.
constexpr double kThinnestStrip = 2.0;
// The width of a pre-cut field in characters.
constexpr int kFieldCharacters = 9;
// Pixels kept around the picture and between the board and its labels.
constexpr int kMargin = 4;

const QColor kBoardColor(0xF4, 0xE6, 0xC8);
const QColor kStripColor(0xE8, 0xA0, 0x90);
const QColor kHatchColor(0xB0, 0x30, 0x20);
const QColor kOutlineColor(0x40, 0x40, 0x40);

QString lengthTextOf(std::int32_t aValue)
{
    // A zero or negative length gives an empty label, so a missing dimension prints nothing.
    return aValue > 0 ? GetDimensionCalc()->LengthTextWithUnit(aValue) : QString();
}

// The four strips in pixels, each at most half the board across its edge.
struct TStripPixels
{
    double Top = 0;
    double Bottom = 0;
    double Left = 0;
    double Right = 0;
};

double stripPixels(std::int64_t aStrip, double aScale, double aLimit)
{
    // A missing strip (zero or less) draws nothing; otherwise it is scaled, raised to
    // kThinnestStrip and capped at aLimit: 10 at scale 0.05 gives 0.5, raised to 2 px; 5000 at 0.1
    // against a 60 px limit gives 60.
    if (aStrip <= 0)
        return 0;
    return std::min(std::max(double(aStrip) * aScale, kThinnestStrip), aLimit);
}

TStripPixels stripsOf(const TPreCutPreviewData &aData, double aScale, const QRectF &aBoard)
{
    const TPreCutValues &p = aData.PreCuts;
    // Top and bottom are capped at half the board's height and left and right at half its width,
    // so opposite strips never overlap.
    const double across = aBoard.height() / 2;
    const double along = aBoard.width() / 2;
    // Each value goes through EffectivePreCut first, so with AddCurf on the curf widens every
    // non-negative pre-cut, a zero one included.
    return {stripPixels(EffectivePreCut(p.TopWidth, aData.AddCurf, aData.Curf), aScale, across),
            stripPixels(EffectivePreCut(p.BottomWidth, aData.AddCurf, aData.Curf), aScale, across),
            stripPixels(EffectivePreCut(p.LeftWidth, aData.AddCurf, aData.Curf), aScale, along),
            stripPixels(EffectivePreCut(p.RightWidth, aData.AddCurf, aData.Curf), aScale, along)};
}

void paintStrip(QPainter &aPainter, const QRectF &aStrip)
{
    if (aStrip.isEmpty())
        return;
    aPainter.fillRect(aStrip, kStripColor);
    // The hatch is laid over the fill in the same rectangle.
    aPainter.fillRect(aStrip, QBrush(kHatchColor, Qt::BDiagPattern));
}

void paintBoard(QPainter &aPainter, const QRectF &aBoard, const TPreCutPreviewData &aData, double aScale)
{
    aPainter.fillRect(aBoard, kBoardColor);
    const TStripPixels s = stripsOf(aData, aScale, aBoard);
    // Top and bottom strips span the board's full width and left and right its full height, so the
    // corners are painted twice.
    paintStrip(aPainter, QRectF(aBoard.left(), aBoard.top(), aBoard.width(), s.Top));
    paintStrip(aPainter, QRectF(aBoard.left(), aBoard.bottom() - s.Bottom, aBoard.width(), s.Bottom));
    paintStrip(aPainter, QRectF(aBoard.left(), aBoard.top(), s.Left, aBoard.height()));
    paintStrip(aPainter, QRectF(aBoard.right() - s.Right, aBoard.top(), s.Right, aBoard.height()));

    aPainter.setPen(QPen(kOutlineColor, 1));
    aPainter.setBrush(Qt::NoBrush);
    if (!aData.ItsReel) {
        aPainter.drawRect(aBoard);
        return;
    }
    // A reel goes on beyond the picture: its far end is left open.
    aPainter.drawLine(aBoard.topLeft(), aBoard.topRight());
    aPainter.drawLine(aBoard.topLeft(), aBoard.bottomLeft());
    aPainter.drawLine(aBoard.bottomLeft(), aBoard.bottomRight());
    // The open end is drawn last, with a dotted pen of its own.
    aPainter.setPen(QPen(kOutlineColor, 1, Qt::DotLine));
    aPainter.drawLine(aBoard.topRight(), aBoard.bottomRight());
}

} // namespace

std::int64_t EffectivePreCut(int aPreCut, bool aAddCurf, std::int32_t aCurf)
{
    // A negative pre-cut counts as 0 and gets no curf; otherwise the curf is added in 64 bits when
    // asked: 5 with curf 4 gives 9, and 0 with curf 4 gives 4.
    if (aPreCut < 0)
        return 0;
    return aAddCurf ? std::int64_t(aPreCut) + aCurf : aPreCut;
}

void PaintPreCutPreview(QPainter &aPainter, const QRect &aArea, const TPreCutPreviewData &aData)
{
    // A board needs a positive length and width; a reel needs only a positive width, since its
    // drawn length comes from kReelProportion.
    if (!aData.ItsReel && (aData.Length <= 0 || aData.Width <= 0))
        return;
    if (aData.Width <= 0)
        return;
    // save and restore give the caller its painter back, since the pen and render hint change
    // below.
    aPainter.save();
    aPainter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics = aPainter.fontMetrics();
    const QString lengthText = aData.ItsReel ? ResString(TResString::Reel) : lengthTextOf(aData.Length);
    const QString widthText = lengthTextOf(aData.Width);
    // The room leaves one font line plus a margin at the top for the length label, and the width
    // label's advance plus two margins at the right.
    const QRect room = aArea.adjusted(kMargin, metrics.height() + kMargin,
                                      -(metrics.horizontalAdvance(widthText) + 2 * kMargin), -kMargin);
    // When the room is 8 pixels or less either way, nothing is drawn, but the painter is still
    // restored.
    if (room.width() > 8 && room.height() > 8) {
        const double length = aData.ItsReel ? kReelProportion * aData.Width : double(aData.Length);
        // One scale for both directions keeps the board's proportions, and the smaller one fits: a
        // 2800 by 2070 board in a 300 by 150 room gives min(0.107, 0.0725) = 0.0725.
        const double scale = std::min(room.width() / length, room.height() / double(aData.Width));
        QRectF board(0, 0, length * scale, aData.Width * scale);
        board.moveCenter(QRectF(room).center());
        paintBoard(aPainter, board, aData, scale);

        aPainter.setPen(Qt::black);
        // Centred over the board, however narrow the board is drawn.
        QRectF above(0, board.top() - metrics.height() - 1, metrics.horizontalAdvance(lengthText) + 2 * kMargin,
                     metrics.height());
        // The label is not allowed to start left of the area when the board is narrower than the
        // text.
        above.moveLeft(std::max<double>(aArea.left(), board.center().x() - above.width() / 2));
        aPainter.drawText(above, Qt::AlignCenter, lengthText);
        // The width label stands right of the board, vertically centred along its height.
        aPainter.drawText(QRectF(board.right() + kMargin, board.top(), metrics.horizontalAdvance(widthText) + kMargin,
                                 board.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, widthText);
    }
    aPainter.restore();
}

// ---- TPreCutPreview ---------------------------------------------------------------------------------

TPreCutPreview::TPreCutPreview(QWidget *aParent) : QWidget(aParent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TPreCutPreview::SetData(const TPreCutPreviewData &aData)
{
    fData = aData;
    update();
}

QSize TPreCutPreview::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Preferred size in font units, 30 average characters by 7 lines; the minimum below is 24 by
    // 6.
    return {metrics.averageCharWidth() * 30, metrics.height() * 7};
}

QSize TPreCutPreview::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 24, metrics.height() * 6};
}

void TPreCutPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The widget's font is set on the painter so PaintPreCutPreview measures its labels with it.
    painter.setFont(font());
    PaintPreCutPreview(painter, rect(), fData);
}

// ---- TPreCutValuesFrame -----------------------------------------------------------------------------

TPreCutValuesFrame::TPreCutValuesFrame(TPreCutValuesType aType, QWidget *aParent)
    : TValidatingFrame(aParent),
      PreCutGroupBox(new QGroupBox(
          ResString(aType == pcvtSheet ? TResString::SheetPreCutsGroup : TResString::WastePreCutsGroup), this)),
      TopPreCutSpinEdit(new TDimensionSpinEdit(PreCutGroupBox)),
      BottomPreCutSpinEdit(new TDimensionSpinEdit(PreCutGroupBox)),
      LeftPreCutSpinEdit(new TDimensionSpinEdit(PreCutGroupBox)),
      RightPreCutSpinEdit(new TDimensionSpinEdit(PreCutGroupBox)),
      PaintBox(new TPreCutPreview(PreCutGroupBox)),
      AddCurfCheckBox(new QCheckBox(ResString(TResString::AddCurfToPreCuts), PreCutGroupBox)),
      fType(aType)
{
    PreCutGroupBox->setObjectName(QStringLiteral("PreCutGroupBox"));
    TopPreCutSpinEdit->setObjectName(QStringLiteral("TopPreCutSpinEdit"));
    BottomPreCutSpinEdit->setObjectName(QStringLiteral("BottomPreCutSpinEdit"));
    LeftPreCutSpinEdit->setObjectName(QStringLiteral("LeftPreCutSpinEdit"));
    RightPreCutSpinEdit->setObjectName(QStringLiteral("RightPreCutSpinEdit"));
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    AddCurfCheckBox->setObjectName(QStringLiteral("AddCurfCheckBox"));
    // Each field gets the empty-means-none tooltip, a width of nine average characters on top of
    // its own minimum, a preview update on every text change, and validation through WatchField.
    for (TDimensionSpinEdit *field :
         {TopPreCutSpinEdit, BottomPreCutSpinEdit, LeftPreCutSpinEdit, RightPreCutSpinEdit}) {
        field->setToolTip(ResString(TResString::PreCutEmptyHint));
        field->setFixedWidth(field->fontMetrics().averageCharWidth() * kFieldCharacters
                             + field->minimumSizeHint().width());
        connect(field, &TDimensionSpinEdit::TextChanged, this, &TPreCutValuesFrame::updatePreview);
        WatchField(field);
    }
    connect(AddCurfCheckBox, &QCheckBox::toggled, this, &TPreCutValuesFrame::updatePreview);
    buildLayout();
}

void TPreCutValuesFrame::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PreCutGroupBox);

    // The bracketed unit symbol is placed only after the top field.
    const QString unit = QLatin1Char('[') + GetDimensionCalc()->DisplayUnitSymbol() + QLatin1Char(']');
    const auto labelled = [this](TResString aCaption, TDimensionSpinEdit *aEdit, Qt::Orientation aOrientation) {
        auto *label = new QLabel(ResString(aCaption), PreCutGroupBox);
        label->setBuddy(aEdit);
        // Top and bottom put label and field side by side; left and right stack them.
        auto *box = new QBoxLayout(aOrientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        box->addWidget(label);
        box->addWidget(aEdit);
        return box;
    };
    auto *layout = new QGridLayout(PreCutGroupBox);
    auto *top = labelled(TResString::LabelPreCutTop, TopPreCutSpinEdit, Qt::Horizontal);
    top->addWidget(new QLabel(unit, PreCutGroupBox));
    top->insertStretch(0, 1);
    top->addStretch(1);
    auto *bottom = labelled(TResString::LabelPreCutBottom, BottomPreCutSpinEdit, Qt::Horizontal);
    bottom->insertStretch(0, 1);
    bottom->addStretch(1);
    auto *left = labelled(TResString::LabelPreCutLeft, LeftPreCutSpinEdit, Qt::Vertical);
    left->insertStretch(0, 1);
    left->addStretch(1);
    auto *right = labelled(TResString::LabelPreCutRight, RightPreCutSpinEdit, Qt::Vertical);
    right->insertStretch(0, 1);
    right->addStretch(1);
    // A 3 by 3 grid with the picture in the centre cell and each field on its own side; the curf
    // box spans the full width below.
    layout->addLayout(top, 0, 1);
    layout->addLayout(left, 1, 0);
    layout->addWidget(PaintBox, 1, 1);
    layout->addLayout(right, 1, 2);
    layout->addLayout(bottom, 2, 1);
    layout->addWidget(AddCurfCheckBox, 3, 0, 1, 3);
    // Only the centre column and row stretch, so the picture takes the spare room.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
}

TDimensionSpinEdit *TPreCutValuesFrame::edit(TSide aSide) const
{
    switch (aSide) {
    case sdTop: return TopPreCutSpinEdit;
    case sdBottom: return BottomPreCutSpinEdit;
    case sdLeft: return LeftPreCutSpinEdit;
    case sdRight: break;
    }
    // Any side not matched above also gets the right field.
    return RightPreCutSpinEdit;
}

void TPreCutValuesFrame::SetSheetValues(std::int32_t aLength, std::int32_t aWidth, std::int32_t aCurf, bool aItsReel)
{
    fSheetLength = aLength;
    fSheetWidth = aWidth;
    fCurf = aCurf;
    fItsReel = aItsReel;
    updatePreview();
    // SheetValuesChanged is emitted after the preview update, even when the values did not change.
    Q_EMIT SheetValuesChanged();
}

void TPreCutValuesFrame::SetPreCutValues(const TPreCutValues &aValues, bool aAddCurf)
{
    // fShown keeps the values as given, negative ones included, so preCutOf can return them for a
    // field left empty or unreadable.
    fShown = {aValues.TopWidth, aValues.BottomWidth, aValues.LeftWidth, aValues.RightWidth};
    for (TSide side : {sdTop, sdBottom, sdLeft, sdRight}) {
        const int value = fShown[side];
        // A negative value shows as an empty field.
        ShowLength(edit(side), value < 0 ? std::nullopt : std::optional<std::int32_t>(value));
    }
    AddCurfCheckBox->setChecked(aAddCurf);
    updatePreview();
}

int TPreCutValuesFrame::preCutOf(TSide aSide) const
{
    TDimensionSpinEdit *field = edit(aSide);
    // An empty field gives back the original negative value if there was one and otherwise
    // kNoPreCut; text that does not read as a length falls back to the shown value.
    if (field->Text().trimmed().isEmpty())
        return fShown[aSide] < 0 ? fShown[aSide] : kNoPreCut;
    return TypedLength(field).value_or(fShown[aSide]);
}

TPreCutValues TPreCutValuesFrame::GetPreCutValues() const
{
    TPreCutValues values;
    values.TopWidth = preCutOf(sdTop);
    values.BottomWidth = preCutOf(sdBottom);
    values.LeftWidth = preCutOf(sdLeft);
    values.RightWidth = preCutOf(sdRight);
    return values;
}

bool TPreCutValuesFrame::GetAddCurf() const
{
    return AddCurfCheckBox->isChecked();
}

void TPreCutValuesFrame::updatePreview()
{
    TPreCutPreviewData data;
    data.Length = fSheetLength;
    data.Width = fSheetWidth;
    data.ItsReel = fItsReel;
    data.Curf = fCurf;
    data.AddCurf = AddCurfCheckBox->isChecked();
    // While typing the picture follows whatever reads as a length.
    const auto typed = [this](TSide aSide) {
        const QString text = edit(aSide)->Text().trimmed();
        // Here AnyTypedLength is used rather than TypedLength; text that gives no value draws no
        // strip.
        return text.isEmpty() ? kNoPreCut : AnyTypedLength(edit(aSide)).value_or(kNoPreCut);
    };
    data.PreCuts.TopWidth = typed(sdTop);
    data.PreCuts.BottomWidth = typed(sdBottom);
    data.PreCuts.LeftWidth = typed(sdLeft);
    data.PreCuts.RightWidth = typed(sdRight);
    PaintBox->SetData(data);
}

bool TPreCutValuesFrame::ValidateAll(IValidateUI &aUI)
{
    // Stops at the first field that fails, in the order top, bottom, left, right.
    for (TSide side : {sdTop, sdBottom, sdLeft, sdRight})
        if (!checkPreCut(edit(side), aUI))
            return false;
    return true;
}

bool TPreCutValuesFrame::ValidateControl(QWidget *aControl, IValidateUI &aUI)
{
    for (TSide side : {sdTop, sdBottom, sdLeft, sdRight})
        if (aControl == edit(side))
            return checkPreCut(edit(side), aUI);
    // Controls other than the four fields are not checked by this frame.
    return true;
}

bool TPreCutValuesFrame::checkPreCut(TDimensionSpinEdit *aEdit, IValidateUI &aUI)
{
    // An empty field means no pre-cut and always passes.
    if (aEdit->Text().trimmed().isEmpty())
        return true;
    const QString title = ResString(TResString::IncorrectPrecutValue);
    if (!CheckPrecision(aEdit, title, aUI))
        return false;
    // Without a board there is nothing to measure a pre-cut against; the board's own fields say so.
    if (fSheetLength <= 0 || fSheetWidth <= 0)
        return true;
    // Top and bottom strips are bounded by the width, left and right by the length, or by the
    // int32 maximum for a reel, which has no length.
    const bool acrossLength = aEdit == TopPreCutSpinEdit || aEdit == BottomPreCutSpinEdit;
    const std::int64_t maximum = acrossLength ? fSheetWidth
                                 : fItsReel   ? std::numeric_limits<std::int32_t>::max()
                                              : fSheetLength;
    const std::int32_t value = *TypedLength(aEdit);
    // The bounds are inclusive: on a 600-wide board a top pre-cut of 600 passes, and 601 is
    // refused with the range 0 to 600.
    if (value >= 0 && value <= maximum)
        return true;
    return RefuseBounds(aEdit, title, ResString(TResString::PrecutOutOfBounds), 0, maximum, aUI);
}

} // namespace kestrix
