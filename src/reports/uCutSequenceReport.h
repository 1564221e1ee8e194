#pragma once
// The cut sequence as a table report: for each scheme it is given, a table of the scheme's cuts in the
// order the saw makes them, so that the operator can tick them off beside the printed scheme.

#include "reports/uCutTableReport.h"

namespace kestrix {

class TCutSequenceReport : public TCutTableReport
{
public:
    TCutSequenceReport();

protected:
    // The schemes are those the scheme printout takes from the same context (the print settings, the
    // current scheme, the selection); a scheme without cuts gets a line that says so.
    void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                     std::vector<TTableSection> &aSections) override;
};

} // namespace kestrix
