#pragma once
// The report forms the program has, one maker per report: what a print job starts its table of makers
// with (RegisterReportMaker can still replace one).

#include "reports/uPrintJob.h"

#include <map>

namespace kestrix {

std::map<TReportId, TReportMaker> InstalledReportForms();

} // namespace kestrix
