#pragma once
// The value panels of the scheme window: the values of the current node, scheme or solution as caption,
// value and unit rows, each panel inside a category panel that the user collapses with one click.

#include "ui/uSolutionVirtualFrame.h"

class QTreeWidget;
class QToolButton;

namespace kestrix {

// What a value panel shows.
enum class TSolutionValuesKind { Node, Scheme, Solution };

class TSolutionValuesFrame : public TSolutionVirtualFrame
{
    Q_OBJECT

public:
    explicit TSolutionValuesFrame(TSolutionValuesKind aKind, QWidget *aParent = nullptr);

    // A waste node shows whether it goes to production only in preview-only mode.
    void SetPreviewOnly(bool aValue);
    const std::vector<TPanelRow> &Rows() const { return fRows; }
    QTreeWidget *View() const { return fView; }

protected:
    void CursorChanged(int aKind) override;

private:
    void refresh();

    TSolutionValuesKind fKind;
    bool fPreviewOnly = false;
    std::vector<TPanelRow> fRows;
    QTreeWidget *fView = nullptr;
};

// A caption bar with a fold button above one content widget.
class TCategoryPanel : public QWidget
{
    Q_OBJECT

public:
    TCategoryPanel(const QString &aCaption, QWidget *aContent, QWidget *aParent = nullptr);

    void SetCollapsed(bool aValue);
    bool IsCollapsed() const { return fCollapsed; }
    QToolButton *CaptionButton() const { return fButton; }

Q_SIGNALS:
    void CollapsedChanged(bool aCollapsed);

private:
    QWidget *fContent;
    QToolButton *fButton;
    bool fCollapsed = false;
};

} // namespace kestrix
