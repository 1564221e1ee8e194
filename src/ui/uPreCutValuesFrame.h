#pragma once
// The pre-cuts of one kind (of full sheets or of off-cuts): the strip trimmed off each edge, whether
// each trim cut also takes a kerf, and a picture of the board with its trimmed strips.

#include "model/Kestrix_TLB.h"
#include "ui/uValidatingFrame.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QPainter;

namespace kestrix {

enum TPreCutValuesType : std::uint8_t { pcvtSheet, pcvtOffCuts };

// The pre-cut stored for an empty field: any value below 0 means "no pre-cut".
inline constexpr int kNoPreCut = -1000;

// What the picture shows. A pre-cut below 0 is none.
struct TPreCutPreviewData
{
    std::int32_t Length = 0;
    std::int32_t Width = 0;
    bool ItsReel = false;
    std::int32_t Curf = 0;
    bool AddCurf = false;
    TPreCutValues PreCuts{kNoPreCut, kNoPreCut, kNoPreCut, kNoPreCut};
};

// The strip a pre-cut takes off its edge: nothing for none, and one kerf more when every trim cut takes
// one (so a pre-cut of 0 still takes a kerf).
std::int64_t EffectivePreCut(int aPreCut, bool aAddCurf, std::int32_t aCurf);

// Paints the board in its proportions (a reel as an open strip, its length written "Reel") with the
// trimmed strips hatched along their edges, the length above and the width beside it.
void PaintPreCutPreview(QPainter &aPainter, const QRect &aArea, const TPreCutPreviewData &aData);

class TPreCutPreview : public QWidget
{
    Q_OBJECT

public:
    explicit TPreCutPreview(QWidget *aParent = nullptr);

    void SetData(const TPreCutPreviewData &aData);
    const TPreCutPreviewData &Data() const { return fData; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *aEvent) override;

private:
    TPreCutPreviewData fData;
};

class TPreCutValuesFrame : public TValidatingFrame
{
    Q_OBJECT

public:
    explicit TPreCutValuesFrame(TPreCutValuesType aType, QWidget *aParent = nullptr);

    TPreCutValuesType GetType() const { return fType; }

    // The board the pre-cuts are cut from (its length, width, the kerf and whether it is a reel): the
    // bounds of the fields and what the picture shows.
    void SetSheetValues(std::int32_t aLength, std::int32_t aWidth, std::int32_t aCurf, bool aItsReel);
    std::int32_t SheetLength() const { return fSheetLength; }
    std::int32_t SheetWidth() const { return fSheetWidth; }
    std::int32_t Curf() const { return fCurf; }
    bool ItsReel() const { return fItsReel; }

    // Shows the pre-cuts: a value below 0 leaves its field empty.
    void SetPreCutValues(const TPreCutValues &aValues, bool aAddCurf);
    // The pre-cuts as typed: an empty field is no pre-cut (the value it was shown with, when that was
    // none already), a field that is no length keeps the value it was shown with.
    TPreCutValues GetPreCutValues() const;
    bool GetAddCurf() const;

    bool ValidateAll(IValidateUI &aUI) override;
    bool ValidateControl(QWidget *aControl, IValidateUI &aUI) override;

    QGroupBox *const PreCutGroupBox;
    TDimensionSpinEdit *const TopPreCutSpinEdit;
    TDimensionSpinEdit *const BottomPreCutSpinEdit;
    TDimensionSpinEdit *const LeftPreCutSpinEdit;
    TDimensionSpinEdit *const RightPreCutSpinEdit;
    TPreCutPreview *const PaintBox;
    QCheckBox *const AddCurfCheckBox;

Q_SIGNALS:
    // The board's values were set.
    void SheetValuesChanged();

private:
    enum TSide { sdTop, sdBottom, sdLeft, sdRight };

    void buildLayout();
    void updatePreview();
    TDimensionSpinEdit *edit(TSide aSide) const;
    int preCutOf(TSide aSide) const;
    bool checkPreCut(TDimensionSpinEdit *aEdit, IValidateUI &aUI);

    TPreCutValuesType fType;
    std::int32_t fSheetLength = 0;
    std::int32_t fSheetWidth = 0;
    std::int32_t fCurf = 0;
    bool fItsReel = false;
    // The values last shown, by side: what a field that does not read as a length stands for.
    std::array<int, 4> fShown{kNoPreCut, kNoPreCut, kNoPreCut, kNoPreCut};
};

} // namespace kestrix
