#pragma once
// One column of the progress window: the best candidate of a criterion (or of the latest pass) with its
// figures one under the other, or, as the first column, the captions of those rows. Every column has
// the same rows at the same heights, so the figures of all columns line up with their captions.

#include "engine/uBestScheme.h"

#include <QFrame>

#include <array>

class QLabel;

namespace kestrix {

// The figure rows, top to bottom. The sheet yield and the saw level rows exist but stay hidden.
enum TBestRow : int {
    brNum,
    brYield,
    brYieldM,
    brTrash,
    brMaterials,
    brSheets,
    brSchemes,
    brCutCount,
    brCutLength,
    brSawRotary,
    brPackets,
    brMaterialWidth,
    brMaterialHeight,
};
inline constexpr int kBestRowCount = brMaterialHeight + 1;

class TBestFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TBestFrame(QWidget *aParent = nullptr);
    ~TBestFrame() override;

    // The criterion's caption in the name row.
    void SetCaption(const QString &aCaption);
    QString Caption() const;
    // Turns the column into the captions column: the row captions, left-aligned.
    void ShowRowCaptions();

    // Shows aInfo's figures (lengths through the dimension calculator).
    void SetBestInfo(const TBestInfo &aInfo);
    const TBestInfo &BestInfo() const { return fBestInfo; }

    // The selected column's figures stand on a tint of the highlight colour.
    void SetSelected(bool aSelected);
    bool IsSelected() const { return fSelected; }
    QColor InnerColor() const;

    // Row height and the gap before each group of rows, from the fonts of the window.
    void SetRowMetrics(int aRowHeight, int aGap);
    // The widest text this column shows now, caption included.
    int TextWidth() const;

    QLabel *NameLabel() const { return fNameLabel; }
    QLabel *ValueLabel(TBestRow aRow) const { return fValues.at(std::size_t(aRow)); }
    QString ValueText(TBestRow aRow) const;
    QWidget *InnerPanel() const { return fInnerPanel; }

Q_SIGNALS:
    void Clicked();
    void DoubleClicked();
    // The right mouse button went up over the column, at aGlobalPos.
    void RightButtonReleased(const QPoint &aGlobalPos);

protected:
    void mousePressEvent(QMouseEvent *aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override;
    void mouseReleaseEvent(QMouseEvent *aEvent) override;
    void changeEvent(QEvent *aEvent) override;

private:
    void applyColor();

    QWidget *fNamePanel = nullptr;
    QLabel *fNameLabel = nullptr;
    QWidget *fInnerPanel = nullptr;
    std::array<QLabel *, kBestRowCount> fValues{};
    std::array<QWidget *, 3> fGaps{};
    TBestInfo fBestInfo;
    bool fSelected = false;
};

} // namespace kestrix
