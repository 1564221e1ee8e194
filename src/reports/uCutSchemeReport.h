#pragma once
// The scheme printout: the cutting schemes of a solution, several to a page, in a grid that gives each
// scheme as much paper as the page allows, with the veneer legend on top and the unit in the footer.

#include "reports/uCutReport.h"

#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace kestrix {

// The schemes to print, from 0, in order: with PrintAllScheme every scheme on a full sheet (with
// PrintSchemeForSheets) or an off-cut (with PrintSchemeForOffCuts); else the selection when there is one
// (indexes outside the solution left out); else the current scheme alone (none when it is not valid).
std::vector<int> SchemesToPrint(const ICutSolution &aSolution, const TPrintSettings &aSettings, int aCurrentScheme,
                                const std::optional<std::vector<int>> &aSelection);

// One page of the printout: its schemes (First and Count in the list of schemes to print) and how many
// cells its grid is laid out for.
struct TSchemePage
{
    int First = 0;
    int Count = 0;
    int GridCount = 0;
    friend bool operator==(const TSchemePage &, const TSchemePage &) = default;
};

// ⌈aSchemeCount ÷ aPerPage⌉ pages of aPerPage schemes (at least 1). The last page is laid out for its own
// number of schemes when aOptimalizeLastSheet and it holds fewer than aPerPage; otherwise for aPerPage.
std::vector<TSchemePage> SchemePages(int aSchemeCount, int aPerPage, bool aOptimalizeLastSheet);

// The number of columns (1 to aCount) whose cells are covered most by a drawing of aMaterial at the
// scale that fits it into every cell of the grid; among equal coverings the larger number. aArea is in
// pixels, aMaterial in micrometres.
int SchemeGridColumns(int aCount, QSize aArea, TMaterialSize aMaterial);

// The cells of aCount schemes in aColumns columns over aArea, row by row, separated by gaps of
// aMarginPercent of the area: a cell is ⌊(1 − 2p(c − 1) ÷ 100c) · width ÷ c⌋ wide, a gap ⌊2p · width ÷
// 100c⌋; heights likewise with the rows.
std::vector<QRect> SchemeGridCells(const QRect &aArea, int aCount, int aColumns, int aMarginPercent);

class TCutSchemeReport : public TCutReport
{
public:
    TCutSchemeReport();

    int PageCount() const override { return int(fPages.size()); }
    void PaintPage(int aIndex, const TPageCanvas &aCanvas) const override;

    // What preparation chose, for the preview and the tests.
    const std::vector<int> &Schemes() const { return fSchemes; }
    const std::vector<TSchemePage> &Pages() const { return fPages; }
    // The drawing settings the pages are painted with: the printout's, taken when prepared, without
    // colours for black-and-white printing.
    IDrawingSchemeSettingsPtr DrawingSettings() const { return fDrawingSettings; }

    // Where the schemes of page aIndex go on aCanvas: the frame (empty without one), the area below the
    // veneer legend and the cells; also used by PaintPage.
    struct TLayout
    {
        QRect Frame;
        QRect Detail;
        QRect Drawing;
        int FooterHeight = 0;
        std::vector<QRect> Cells;
    };
    TLayout LayoutPage(int aIndex, const TPageCanvas &aCanvas, int aLegendHeight) const;

protected:
    void prepare(const TReportContext &aContext) override;

private:
    int paintLegend(int aIndex, const TPageCanvas &aCanvas, const QRect &aArea) const;
    void paintFooter(const TPageCanvas &aCanvas, const TLayout &aLayout) const;

    ICutSolutionPtr fSolution;
    std::vector<int> fSchemes;
    std::vector<TSchemePage> fPages;
    IDrawingSchemeSettingsPtr fDrawingSettings;
    bool fPrintFrame = false;
    int fMarginPercent = 5;
    QString fUnit;
};

} // namespace kestrix
