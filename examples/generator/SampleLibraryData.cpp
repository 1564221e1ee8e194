/*
 * Holds the fixed content of the sample library as tables built in code: the edge bands, three
 * board kinds with their pieces and orders, the shared part sets, and two exporter definitions
 * given as whole ini texts. Each public accessor keeps its vector in a function-local static, so
 * the vector is built on the first call and the same one is returned by reference after that. The
 * board kinds come from three helpers in an unnamed namespace, and Sheets() calls each of them
 * once. Every part is written as a name, two sizes, a count, a flag and four band entries such as
 * AbsWhite05 or None.
 */
#include "SampleLibraryData.h"

namespace kestrix::sample {

// There are four bands; the second value of each repeats the thickness in its name, for example
// 0.5 for "ABS 0.5 mm white" and 2.0 for both 2 mm bands.
const std::vector<TBandData> &Bands()
{
    static const std::vector<TBandData> bands = {
        {"ABS 0.5 mm white", 0.5, 30, 2, 0x00F0F0F0},
        {"ABS 2 mm white", 2.0, 30, 3, 0x00FFFFFF},
        {"Oak veneer band 0.6 mm", 0.6, 40, 4, 0x004080B0},
        {"ABS 2 mm oak", 2.0, 30, 5, 0x003070A0},
    };
    return bands;
}

namespace {

// White melamine chipboard: carcasses of kitchens and wardrobes, no grain.
TSheetData whiteMelamine()
{
    // The fourth value is false here, where the comment says there is no grain, and true for the
    // oak board, whose comment names a grain; the empty list before the orders holds no pieces.
    // The kitchen order totals 57 parts, and its plinth is stored as two 1600 pieces, the 3200 of
    // its name. In the second order, one drawer front has all four band entries set and the drawer
    // back has none.
    return {
        "White melamine chipboard 18 mm",
        2800, 2070, false, 40, false, 10, 4.4,
        {},
        {
            {"Kitchen base cabinets",
             false,
             {
                 {"Side 720x560", 720, 560, 10, false, AbsWhite05, None, None, None},
                 {"Bottom 564x560", 564, 560, 3, false, AbsWhite05, None, None, None},
                 {"Bottom 764x560", 764, 560, 2, false, AbsWhite05, None, None, None},
                 {"Shelf 562x500", 562, 500, 3, false, AbsWhite05, None, None, None},
                 {"Shelf 762x500", 762, 500, 2, false, AbsWhite05, None, None, None},
                 {"Top rail 564x100", 564, 100, 6, false, AbsWhite05, None, None, None},
                 {"Top rail 764x100", 764, 100, 4, false, AbsWhite05, None, None, None},
                 {"Sink cabinet back rail", 764, 120, 1, false, None, None, None, None},
                 {"Drawer side 500x140", 500, 140, 12, false, AbsWhite05, None, None, None},
                 {"Drawer front-back 528x140", 528, 140, 12, false, None, None, None, None},
                 {"Plinth 3200 part", 1600, 100, 2, false, AbsWhite2, None, None, None},
             }},
            {"Szafa przesuwna Kowalski",
             false,
             {
                 {"Bok zewnętrzny", 2400, 600, 2, false, AbsWhite2, AbsWhite2, AbsWhite05, None},
                 {"Przegroda", 2300, 580, 1, false, AbsWhite2, None, None, None},
                 {"Wieniec górny", 1964, 600, 1, false, AbsWhite2, None, None, None},
                 {"Wieniec dolny", 1964, 600, 1, false, AbsWhite2, None, None, None},
                 {"Półka", 962, 560, 8, false, AbsWhite2, None, None, None},
                 {"Drążek - listwa", 962, 80, 2, false, AbsWhite05, AbsWhite05, None, None},
                 {"Cokół", 1964, 80, 2, false, AbsWhite05, None, None, None},
                 {"Szuflada - bok", 500, 150, 8, false, AbsWhite05, None, None, None},
                 {"Szuflada - czoło", 900, 180, 4, false, AbsWhite2, AbsWhite2, AbsWhite2, AbsWhite2},
                 {"Szuflada - tył", 860, 150, 4, false, None, None, None, None},
             }},
        },
    };
}

// Oak-veneered MDF: fronts and furniture seen from outside, grain along the length.
TSheetData oakMdf()
{
    // Unlike the other two boards, the list before the orders holds three pieces, each a name, two
    // sizes and a count. The name "Oak off-cut" appears twice with different sizes, so a name
    // alone does not tell these pieces apart. Every part of both orders has its flag set, and only
    // the bookcase order has its own flag true.
    return {
        "Oak veneered MDF 19 mm",
        2800, 2070, true, 6, false, 10, 4,
        {
            {"Oak off-cut", 1200, 800, 2},
            {"Oak strip", 2780, 350, 1},
            {"Oak off-cut", 900, 600, 3},
        },
        {
            {"Two bookcases living room",
             true,
             {
                 {"Side", 2000, 320, 4, true, OakBand06, OakBand06, OakBand06, None},
                 {"Top", 1000, 320, 2, true, OakBand06, None, OakBand06, OakBand06},
                 {"Bottom", 962, 320, 2, true, OakBand06, None, None, None},
                 {"Shelf", 960, 300, 10, true, OakBand06, None, None, None},
                 {"Plinth", 962, 80, 2, true, OakBand06, None, None, None},
             }},
            {"Küche Müller Fronten",
             false,
             {
                 {"Tür 713x596", 713, 596, 6, true, AbsOak2, AbsOak2, AbsOak2, AbsOak2},
                 {"Tür 713x396", 713, 396, 4, true, AbsOak2, AbsOak2, AbsOak2, AbsOak2},
                 {"Schubkastenblende", 596, 176, 8, true, AbsOak2, AbsOak2, AbsOak2, AbsOak2},
                 {"Hängeschrank Tür", 713, 496, 6, true, AbsOak2, AbsOak2, AbsOak2, AbsOak2},
                 {"Blende Kühlschrank", 1240, 596, 1, true, AbsOak2, AbsOak2, AbsOak2, AbsOak2},
                 {"Sockelblende", 2400, 100, 2, true, AbsOak2, None, None, None},
                 {"Passleiste", 713, 50, 2, true, AbsOak2, AbsOak2, None, None},
             }},
        },
    };
}

// Birch plywood: drawers, children's furniture, workshop jigs; boards counted in stock.
TSheetData birchPlywood()
{
    // The sixth value is true only for this board, and no part here has a band entry. The batch
    // order totals 40 + 40 + 20 + 30 = 130 parts. Only the drawer bottoms and the spacer have the
    // part flag false.
    return {
        "Birch plywood 18 mm",
        2500, 1250, true, 12, true, 5, 4,
        {},
        {
            {"Two children's desks",
             false,
             {
                 {"Desk top", 1200, 600, 2, true, None, None, None, None},
                 {"Leg panel", 700, 560, 4, true, None, None, None, None},
                 {"Modesty panel", 1100, 300, 2, true, None, None, None, None},
                 {"Drawer side", 450, 120, 8, true, None, None, None, None},
                 {"Drawer front", 380, 120, 8, true, None, None, None, None},
                 {"Drawer bottom", 430, 380, 4, false, None, None, None, None},
                 {"Shelf", 1100, 250, 4, true, None, None, None, None},
             }},
            {"Shoe rack hallway",
             false,
             {
                 {"Side", 1000, 340, 2, true, None, None, None, None},
                 {"Slat shelf", 764, 340, 5, true, None, None, None, None},
                 {"Top", 800, 350, 1, true, None, None, None, None},
                 {"Back rail", 764, 80, 4, true, None, None, None, None},
                 {"Kick board", 764, 60, 1, true, None, None, None, None},
                 {"Hook board", 800, 120, 1, true, None, None, None, None},
                 {"Spacer", 100, 60, 10, false, None, None, None, None},
             }},
            {"Drawer boxes batch",
             false,
             {
                 {"Drawer side 500", 500, 150, 40, true, None, None, None, None},
                 {"Drawer front-back 460", 460, 150, 40, true, None, None, None, None},
                 {"Drawer bottom", 480, 460, 20, false, None, None, None, None},
                 {"Divider", 460, 100, 30, true, None, None, None, None},
             }},
        },
    };
}

} // namespace

// The vector keeps the order white melamine, oak MDF, birch plywood, so an index into it names the
// same board on every run.
const std::vector<TSheetData> &Sheets()
{
    static const std::vector<TSheetData> sheets = {whiteMelamine(), oakMdf(), birchPlywood()};
    return sheets;
}

// These three sets belong to no board, unlike the orders inside each TSheetData. Their parts reuse
// sizes from the white kitchen order; for example, the base cabinet side is 720 by 560 with
// AbsWhite05. The 600 base cabinet totals 2 + 1 + 1 + 2 = 6 parts.
const std::vector<TOrder> &LibrarySets()
{
    static const std::vector<TOrder> sets = {
        {"Standard base cabinet 600",
         false,
         {
             {"Side", 720, 560, 2, false, AbsWhite05, None, None, None},
             {"Bottom", 564, 560, 1, false, AbsWhite05, None, None, None},
             {"Shelf", 562, 500, 1, false, AbsWhite05, None, None, None},
             {"Top rail", 564, 100, 2, false, AbsWhite05, None, None, None},
         }},
        {"Standard wall cabinet 800",
         false,
         {
             {"Side", 720, 320, 2, false, AbsWhite05, None, None, None},
             {"Top-bottom", 764, 320, 2, false, AbsWhite05, None, None, None},
             {"Shelf", 762, 300, 2, false, AbsWhite05, None, None, None},
         }},
        {"Szuflada 500 komplet",
         false,
         {
             {"Bok szuflady", 500, 140, 2, false, AbsWhite05, None, None, None},
             {"Czoło wewnętrzne", 460, 140, 1, false, None, None, None, None},
             {"Tył szuflady", 460, 120, 1, false, None, None, None, None},
         }},
    };
    return sets;
}

// Both write ";"-separated files with "," as decimal separator: a spreadsheet opens a ";"-separated
// file straight away where the decimal comma is the custom (the shops this sample speaks of), and
// there a number must have a comma to be a number. Names come out as quoted CSV fields ("QuoteNames"),
// since a name may hold the separator or a quote, or start like a formula.
const std::vector<TExporterFile> &SetExporters()
{
    // Each entry pairs a file name with its full ini text. Adjacent string literals join at
    // compile time, so a header, foreach or footer line spread over several source lines is still
    // one ini line, ending at its single \r\n. A line that starts with ";" is an ini comment,
    // whereas in "FieldSeparator=;" the semicolon is the value. Placeholders between percent
    // signs, such as %SEPARATOR% or %Ele_Name%, stay in the text exactly as written.
    static const std::vector<TExporterFile> exporters = {
        {"CSV part list.ini",
         "; One line per part of the order, for a spreadsheet: number, name, length, width, count,\r\n"
         "; grain (1 or 0) and the edge band of each edge. Lengths in millimetres.\r\n"
         "[General]\r\n"
         "Name=CSV part list\r\n"
         "ButtonHint=CSV part list|Save the parts of the order as a CSV file for a spreadsheet\r\n"
         "DefaultFileName=%Set_Name%\r\n"
         "FileExtension=.csv\r\n"
         "ExportFilterForDialogForm=CSV file (*.csv)|*.csv|All files (*.*)|*.*\r\n"
         "DoShowExportFileDialog=1\r\n"
         "FieldSeparator=;\r\n"
         "DecimalSeparator=,\r\n"
         "Unit=mm\r\n"
         "QuoteNames=1\r\n"
         "\r\n"
         "[Parts]\r\n"
         "header=No%SEPARATOR%Name%SEPARATOR%Length%SEPARATOR%Width%SEPARATOR%Count%SEPARATOR%Grain"
         "%SEPARATOR%Edge top%SEPARATOR%Edge bottom%SEPARATOR%Edge left%SEPARATOR%Edge right\r\n"
         "foreach_element=%LINE_INDEX%%SEPARATOR%%Ele_Name%%SEPARATOR%%Ele_Width%%SEPARATOR%%Ele_Height%"
         "%SEPARATOR%%Ele_Count%%SEPARATOR%%Ele_Structure%%SEPARATOR%%Ele_TopVeneerName%"
         "%SEPARATOR%%Ele_BottomVeneerName%%SEPARATOR%%Ele_LeftVeneerName%"
         "%SEPARATOR%%Ele_RightVeneerName%\r\n"},
        {"Edge banding list.ini",
         "; The edge bands the order needs: one line per band with its thickness, the number of edges,\r\n"
         "; the length and the length with the allowance for trimming; then the totals. Millimetres.\r\n"
         "[General]\r\n"
         "Name=Edge banding list\r\n"
         "ButtonHint=Edge banding list|Save the edge bands of the order with their lengths\r\n"
         "DefaultFileName=%Set_Name% - edge banding\r\n"
         "FileExtension=.csv\r\n"
         "ExportFilterForDialogForm=CSV file (*.csv)|*.csv|All files (*.*)|*.*\r\n"
         "DoShowExportFileDialog=1\r\n"
         "FieldSeparator=;\r\n"
         "DecimalSeparator=,\r\n"
         "Unit=mm\r\n"
         "QuoteNames=1\r\n"
         "\r\n"
         "[Title]\r\n"
         "header=Edge banding list%SEPARATOR%%Set_Name%%SEPARATOR%%Sheet_Name%\r\n"
         "footer=%EMPTY_LINE%\r\n"
         "\r\n"
         "[Bands]\r\n"
         "header=Edge band%SEPARATOR%Thickness%SEPARATOR%Edges%SEPARATOR%Length%SEPARATOR%Length with allowance\r\n"
         "foreach_veneer=%Veneer_Name%%SEPARATOR%%Veneer_Width%%SEPARATOR%%Veneer_Count%%SEPARATOR%"
         "%Veneer_Length%%SEPARATOR%%Veneer_LengthWithAdditing%\r\n"
         "footer=Total%SEPARATOR%%SEPARATOR%%VeneersCount%%SEPARATOR%%VeneersLength%%SEPARATOR%"
         "%VeneersLengthWidthAdd%\r\n"},
    };
    return exporters;
}

} // namespace kestrix::sample
