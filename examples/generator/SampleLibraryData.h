#pragma once
// The content of the sample library: what a small joinery shop really keeps. Lengths in millimetres.

#include <vector>

namespace kestrix::sample {

// Edge bands of the sample veneer list; 0 is "no veneer".
enum TBand { None = 0, AbsWhite05, AbsWhite2, OakBand06, AbsOak2 };

struct TBandData
{
    const char *name;
    double thicknessMm;
    double reportAddMm;
    int designIndex;
    unsigned color; // 0x00BBGGRR
};

struct TPart
{
    const char *name;
    double lengthMm;
    double widthMm;
    int count;
    bool grain;
    TBand top, bottom, left, right;
};

struct TOffCut
{
    const char *name;
    double lengthMm;
    double widthMm;
    int count;
};

struct TOrder
{
    const char *name;
    bool used;
    std::vector<TPart> parts;
};

struct TSheetData
{
    const char *name;
    double lengthMm;
    double widthMm;
    bool grain;
    int stock;
    bool useStock;
    double trimMm;      // sheet pre-cut on every side; negative: none
    double kerfMm;
    std::vector<TOffCut> offCuts;
    std::vector<TOrder> orders;
};

// A set exporter definition of the sample, written as it stands into the exporters folder.
struct TExporterFile
{
    const char *fileName;
    const char *content; // lines end with CR LF, as the definitions users edit on Windows do
};

const std::vector<TBandData> &Bands();
const std::vector<TSheetData> &Sheets();
const std::vector<TOrder> &LibrarySets();
const std::vector<TExporterFile> &SetExporters();

} // namespace kestrix::sample
