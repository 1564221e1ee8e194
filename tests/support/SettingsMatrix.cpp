#include "support/SettingsMatrix.h"

#include <functional>

namespace kestrix::test {

std::vector<TSettingsCase> SettingsMatrix()
{
    std::vector<TSettingsCase> list;
    const auto add = [&](const char *aLabel, const std::function<void(TSheetSetup &, TEngineSwitches &)> &aChange) {
        TSettingsCase config{aLabel, TSheetSetup(), TEngineSwitches()};
        aChange(config.Sheet, config.Switches);
        list.push_back(config);
    };
    add("plain", [](TSheetSetup &, TEngineSwitches &) {});
    add("grain", [](TSheetSetup &s, TEngineSwitches &) { s.Grain = true; });
    add("trims", [](TSheetSetup &s, TEngineSwitches &) { s.SheetPreCut = Trim(10 * kMm); });
    add("uneven trims", [](TSheetSetup &s, TEngineSwitches &) {
        s.SheetPreCut = TPreCutValues{6 * kMm, 15 * kMm, 12 * kMm, 20 * kMm};
    });
    add("trims, reduced trim cut", [](TSheetSetup &s, TEngineSwitches &e) {
        s.SheetPreCut = Trim(10 * kMm);
        e.ReduceRedundBaseCut = true;
    });
    add("trims, no exact last trim", [](TSheetSetup &s, TEngineSwitches &e) {
        s.SheetPreCut = Trim(10 * kMm);
        e.ExactLastBase = false;
    });
    add("trims moved to strips", [](TSheetSetup &s, TEngineSwitches &e) {
        s.SheetPreCut = Trim(10 * kMm);
        e.MoveBasingToStrip = true;
    });
    add("trims moved to strips, reduced, unused trimmed", [](TSheetSetup &s, TEngineSwitches &e) {
        s.SheetPreCut = Trim(10 * kMm);
        e.MoveBasingToStrip = true;
        e.ReduceRedundBaseCut = true;
        e.ExactBaseOnUnUsedMaterial = true;
    });
    add("left and top trims moved to strips", [](TSheetSetup &s, TEngineSwitches &e) {
        s.SheetPreCut = TPreCutValues{-1000, 15 * kMm, 12 * kMm, -1000};
        e.MoveBasingToStrip = true;
    });
    add("trims narrower than the kerf", [](TSheetSetup &s, TEngineSwitches &) {
        s.SheetPreCut = Trim(2 * kMm);
        s.AddKerfToSheetBase = false;
    });
    add("trims equal to the kerf", [](TSheetSetup &s, TEngineSwitches &) {
        s.SheetPreCut = Trim(4 * kMm);
        s.AddKerfToSheetBase = false;
    });
    add("minimum cut", [](TSheetSetup &s, TEngineSwitches &) {
        s.MinCut = 20 * kMm;
        s.SheetPreCut = Trim(30 * kMm);
    });
    add("maximum cut and rip", [](TSheetSetup &s, TEngineSwitches &) {
        s.MaxCut = 2200 * kMm;
        s.MaxRip = 1500 * kMm;
    });
    add("horizontal strips", [](TSheetSetup &s, TEngineSwitches &) { s.Strips = cskHorizontal; });
    add("horizontal strips, trims", [](TSheetSetup &s, TEngineSwitches &) {
        s.Strips = cskHorizontal;
        s.SheetPreCut = Trim(8 * kMm);
    });
    add("vertical strips", [](TSheetSetup &s, TEngineSwitches &) {
        s.Strips = cskVertical;
        s.Grain = true;
    });
    add("no packets", [](TSheetSetup &s, TEngineSwitches &) { s.Packet = false; });
    add("no packets, trims moved to strips", [](TSheetSetup &s, TEngineSwitches &e) {
        s.Packet = false;
        s.SheetPreCut = Trim(10 * kMm);
        e.MoveBasingToStrip = true;
    });
    add("one scheme per board", [](TSheetSetup &s, TEngineSwitches &) { s.MultiScheme = false; });
    add("no kerf", [](TSheetSetup &s, TEngineSwitches &) { s.Kerf = 0; });
    add("off-cuts", [](TSheetSetup &s, TEngineSwitches &) {
        s.UseOffCuts = true;
        s.OffCutPercent = 35;
        s.WastePreCut = TPreCutValues{5 * kMm, 5 * kMm, -1000, -1000};
        s.OffCuts = {{"A", 1200 * kMm, 800 * kMm, 2, false}, {"B", 900 * kMm, 2070 * kMm, 1, false}};
    });
    add("off-cuts trimmed all round, strips", [](TSheetSetup &s, TEngineSwitches &e) {
        s.UseOffCuts = true;
        s.OffCutPercent = 60;
        s.SheetPreCut = Trim(10 * kMm);
        s.WastePreCut = Trim(6 * kMm);
        s.OffCuts = {{"A", 1500 * kMm, 1000 * kMm, 3, false}, {"C", 700 * kMm, 1900 * kMm, 2, false}};
        e.MoveBasingToStrip = true;
        e.ExactBaseOnUnUsedMaterial = true;
    });
    add("endless reel", [](TSheetSetup &s, TEngineSwitches &) {
        s.Reel = true;
        s.Height = 1250 * kMm;
        s.SheetPreCut = TPreCutValues{-1000, -1000, 8 * kMm, 8 * kMm};
    });
    add("endless reel trimmed all round", [](TSheetSetup &s, TEngineSwitches &) {
        s.Reel = true;
        s.Height = 1300 * kMm;
        s.SheetPreCut = Trim(6 * kMm);
    });
    add("endless reel, unused rest trimmed", [](TSheetSetup &s, TEngineSwitches &e) {
        s.Reel = true;
        s.Height = 1200 * kMm;
        s.SheetPreCut = Trim(6 * kMm);
        e.ExactBaseOnUnUsedMaterial = true;
    });
    add("reel cut in lengths", [](TSheetSetup &s, TEngineSwitches &e) {
        s.Reel = true;
        s.Height = 1600 * kMm;
        s.MaxCut = 3000 * kMm;
        s.SheetPreCut = Trim(5 * kMm);
        e.ExactBaseOnUnUsedMaterial = true;
    });
    add("counted stock", [](TSheetSetup &s, TEngineSwitches &) {
        s.Registry = true;
        s.Stock = 40;
    });
    return list;
}

} // namespace kestrix::test
