#pragma once
// Enumerations shared by the model, the optimiser and the settings.

#include <cstdint>

namespace kestrix {

// Display units. Only the first three (the metric units) have a base for conversion and rounding.
enum TDimensionUnit : std::uint8_t {
    duMm,
    duCm,
    duM,
    duInches,
    duFeet,
    duYard,
    duServiceNoUnit,
    duSqM,
    duSqYard,
};

// How a length with more decimals than the saw can cut is brought to the machine precision.
enum TOverPrecisionAction : std::uint8_t {
    opaDoNothing,
    opaRoundMath,
    opaRoundDown,
    opaRoundUp,
};

// Sort keys of every list.
enum TCutItemSortKind : std::uint8_t {
    ciskName,
    ciskWidth,
    ciskHeight,
    ciskStructure,
    ciskCount,
    ciskArea,
    ciskCountOfOders,
    ciskTime,
    ciskVeneerTop,
    ciskVeneerBottom,
    ciskVeneerRight,
    ciskVeneerLeft,
    ciskSchemeIndex,
    ciskMaterialName,
    ciskModificationTime,
};

enum TCutStripeKind : std::uint8_t { cskNone, cskHorizontal, cskVertical };
enum TCutOrientation : std::uint8_t { coHorizontal, coVertical };

// The criterion a solution was chosen by; the engine's best-candidate slots use the same ordinals.
enum TOptimalizationType : std::uint8_t {
    otPercent,
    otSchemeCount,
    otCutLenght,
    otCutCount,
    otPackageCount,
    otCurrent,
};

} // namespace kestrix
