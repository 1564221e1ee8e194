#include "settings/uDrawingSchemeSettings.h"

#include "settings/uApplicationSettings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kestrix {

namespace {

TCutDisplayFontSettings fontRecord(int aMinimum, int aMaximum, TTextAlign aAlign)
{
    TCutDisplayFontSettings font;
    font.FontName = QStringLiteral("Arial");
    font.MinimalFontSize = aMinimum;
    font.MaxFontSize = aMaximum;
    font.FontSizeCount = 5;
    font.TextAlign = aAlign;
    return font;
}

// Rounds aNumerator ÷ aDenominator (aDenominator > 0) to the nearest integer, halves to the even one.
std::int64_t divideRoundHalfEven(std::int64_t aNumerator, std::int64_t aDenominator)
{
    std::int64_t quotient = aNumerator / aDenominator;
    std::int64_t remainder = aNumerator % aDenominator;
    if (remainder < 0) {
        quotient -= 1;
        remainder += aDenominator;
    }
    const std::int64_t twice = 2 * remainder;
    if (twice > aDenominator || (twice == aDenominator && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

void exchangeFont(TSettingsIO &io, const QString &aSection, TCutDisplayFontSettings &aFont, int aMinimum,
                  int aMaximum)
{
    io.String(aSection, u"FontName"_qs, aFont.FontName, u"Arial"_qs);
    io.Integer(aSection, u"MinFontSize"_qs, aFont.MinimalFontSize, aMinimum);
    io.Integer(aSection, u"MaxFontSize"_qs, aFont.MaxFontSize, aMaximum);
    io.Integer(aSection, u"FontSizeCount"_qs, aFont.FontSizeCount, 5);
    io.Enumeration(aSection, u"TextAlign"_qs, aFont.TextAlign, kTextAlignNames, taLeftCenter, u"taLeftCenter"_qs);
    io.EndSection(aSection);
    if (io.IsReading())
        NormaliseFontSettings(aFont);
}

} // namespace

// ---- TAbstractDrawingSchemeSettings ---------------------------------------------------------------

TAbstractDrawingSchemeSettings::TAbstractDrawingSchemeSettings()
    : fNameFontSettings(fontRecord(6, 12, taLeftCenter))
    , fDimFontSettings(fontRecord(6, 12, taLeftCenter))
    , fIdxFontSettings(fontRecord(6, 24, taLeftCenter))
{
    fDescriptSettings.FontSettings = fontRecord(6, 12, taCenterCenter);
}

int TAbstractDrawingSchemeSettings::GetLineWidthIndex() const
{
    return std::clamp(fLineWidthIndex, 0, kMaxLineWidthIndex);
}

int TAbstractDrawingSchemeSettings::GetVeneerLineWidthIndex() const
{
    return std::clamp(fVeneerLineWidthIndex, 0, kMaxLineWidthIndex);
}

void TAbstractDrawingSchemeSettings::storeIfChanged(bool &aField, bool aValue)
{
    if (aField == aValue)
        return;
    store(aField, aValue);
}

void TAbstractDrawingSchemeSettings::SetDrawLineInBlack(bool aValue)
{
    storeIfChanged(fDrawLineInBlack, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowColors(bool aValue)
{
    store(fShowColors, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowCut(bool aValue)
{
    store(fShowCut, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowWaste(bool aValue)
{
    store(fShowWaste, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowMaterial(bool aValue)
{
    store(fShowMaterial, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowElements(bool aValue)
{
    store(fShowElements, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowVeneer(bool aValue)
{
    store(fShowVeneer, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowDimension(bool aValue)
{
    store(fShowDimension, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowNames(bool aValue)
{
    store(fShowNames, aValue);
}

void TAbstractDrawingSchemeSettings::SetScaleDrawing(bool aValue)
{
    store(fScaleDrawing, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowBlocks(bool aValue)
{
    storeIfChanged(fShowBlocks, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowElementIndex(bool aValue)
{
    storeIfChanged(fShowElementIndex, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowBaseDescript(bool aValue)
{
    storeIfChanged(fShowBaseDescript, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowSchemeQty(bool aValue)
{
    storeIfChanged(fShowSchemeQty, aValue);
}

void TAbstractDrawingSchemeSettings::SetColorForIndex(int aValue)
{
    // The lightness is read at every drawing; a change alone redraws nothing.
    fColorForIndex = aValue;
}

void TAbstractDrawingSchemeSettings::SetNameFontSettings(const TCutDisplayFontSettings &aValue)
{
    store(fNameFontSettings, aValue);
}

void TAbstractDrawingSchemeSettings::SetDimFontSettings(const TCutDisplayFontSettings &aValue)
{
    store(fDimFontSettings, aValue);
}

void TAbstractDrawingSchemeSettings::SetIdxFontSettings(const TCutDisplayFontSettings &aValue)
{
    store(fIdxFontSettings, aValue);
}

void TAbstractDrawingSchemeSettings::SetDescriptSettings(const TDescriptSettings &aValue)
{
    store(fDescriptSettings, aValue);
}

void TAbstractDrawingSchemeSettings::SetTrimNameKind(TTrimNameKind aValue)
{
    store(fTrimNameKind, aValue);
}

void TAbstractDrawingSchemeSettings::SetLineWidthIndex(int aValue)
{
    store(fLineWidthIndex, aValue);
}

void TAbstractDrawingSchemeSettings::SetVeneerLineWidthIndex(int aValue)
{
    store(fVeneerLineWidthIndex, aValue);
}

void TAbstractDrawingSchemeSettings::SetShowDescript(bool aValue)
{
    storeIfChanged(fShowDescript, aValue);
}

// ---- TDrawingSchemeSettings -----------------------------------------------------------------------

TDrawingSchemeSettings::TDrawingSchemeSettings()
{
    TIniFile empty;
    TSettingsIO io(empty, TSettingsIO::Reading, QString(), QString());
    Exchange(io);
}

void TDrawingSchemeSettings::Exchange(TSettingsIO &io)
{
    const QString section(u"DrawingSchemeSettings"_qs);
    io.Boolean(section, u"DrawShowColors"_qs, fShowColors, true);
    io.Boolean(section, u"DrawShowCut"_qs, fShowCut, true);
    io.Boolean(section, u"DrawShowWaste"_qs, fShowWaste, true);
    io.Boolean(section, u"DrawShowMaterial"_qs, fShowMaterial, false);
    io.Boolean(section, u"DrawShowElements"_qs, fShowElements, true);
    io.Boolean(section, u"DrawShowElementsIndex"_qs, fShowElementIndex, false);
    io.Boolean(section, u"ShowBaseDescript"_qs, fShowBaseDescript, true);
    io.Boolean(section, u"DrawShowNames"_qs, fShowNames, true);
    io.Boolean(section, u"DrawShowDimension"_qs, fShowDimension, true);
    io.Boolean(section, u"DrawShowVeneer"_qs, fShowVeneer, true);
    io.Boolean(section, u"DrawScaleDrawing"_qs, fScaleDrawing, true);
    io.Integer(section, u"DrawLineWidthIndex"_qs, fLineWidthIndex, 1);
    io.Integer(section, u"DrawVeneerLineWidthIndex"_qs, fVeneerLineWidthIndex, 1);
    io.Boolean(section, u"DrawShowSchemeQty"_qs, fShowSchemeQty, false);
    io.Enumeration(section, u"DrawTrimNameKind"_qs, fTrimNameKind, kTrimNameKindNames, tkNone, u"tkNone"_qs);
    io.Boolean(section, u"DrawShowDescript"_qs, fShowDescript, true);
    io.EndSection(section);

    exchangeFont(io, u"DrawingSchemeNamesFont"_qs, fNameFontSettings, 6, 12);
    exchangeFont(io, u"DrawingSchemeDimFont"_qs, fDimFontSettings, 6, 12);
    exchangeFont(io, u"DrawingSchemeItemIndexFont"_qs, fIdxFontSettings, 6, 24);
}

// ---- TListViewDrawingSchemeSettings ---------------------------------------------------------------

TListViewDrawingSchemeSettings::TListViewDrawingSchemeSettings()
{
    // Thumbnails are too small for annotations; these have no key of their own.
    fShowBaseDescript = false;
    fShowSchemeQty = false;
    fShowElementIndex = false;
    TIniFile empty;
    TSettingsIO io(empty, TSettingsIO::Reading, QString(), QString());
    Exchange(io);
}

void TListViewDrawingSchemeSettings::Exchange(TSettingsIO &io)
{
    const QString section(u"ListViewDrawingSettings"_qs);
    io.Boolean(section, u"ListViewShowColors"_qs, fShowColors, true);
    io.Boolean(section, u"ListViewShowCut"_qs, fShowCut, false);
    io.Boolean(section, u"ListViewShowWaste"_qs, fShowWaste, true);
    io.Boolean(section, u"ListViewShowMaterial"_qs, fShowMaterial, false);
    io.Boolean(section, u"ListViewShowElements"_qs, fShowElements, true);
    io.Boolean(section, u"ListViewShowNames"_qs, fShowNames, false);
    io.Boolean(section, u"ListViewShowDimension"_qs, fShowDimension, false);
    io.Boolean(section, u"ListViewShowVeneer"_qs, fShowVeneer, false);
    io.Boolean(section, u"ListViewScaleDrawing"_qs, fScaleDrawing, false);
    io.Integer(section, u"ListViewLineWidthIndex"_qs, fLineWidthIndex, 1);
    io.Integer(section, u"ListViewVeneerLineWidthIndex"_qs, fVeneerLineWidthIndex, 1);
    io.Enumeration(section, u"ListViewTrimNameKind"_qs, fTrimNameKind, kTrimNameKindNames, tkNone, u"tkNone"_qs);
    // The key's spelling is the file's.
    io.Boolean(section, u"ListViewShowDescrpit"_qs, fShowDescript, false);
    io.EndSection(section);
}

// ---- TCopyDrawSettings ----------------------------------------------------------------------------

TCopyDrawSettings::TCopyDrawSettings(const IDrawingSchemeSettingsPtr &aSource,
                                     const IDrawingSchemeSettingsPtr &aTarget)
    : fSource(aSource)
    , fTarget(aTarget)
{
    fSource->AddObserver(this);
}

TCopyDrawSettings::~TCopyDrawSettings()
{
    fSource->RemoveObserver(this);
}

void TCopyDrawSettings::SettingsChanged()
{
    CopyDrawSettings(*fSource, *fTarget);
}

void TCopyDrawSettings::CopyDrawSettings(const IDrawingSchemeSettings &aSource, IDrawingSchemeSettings &aTarget)
{
    aTarget.BeginUpdate();
    aTarget.SetShowColors(aSource.GetShowColors());
    aTarget.SetShowCut(aSource.GetShowCut());
    aTarget.SetShowWaste(aSource.GetShowWaste());
    aTarget.SetShowMaterial(aSource.GetShowMaterial());
    aTarget.SetShowElements(aSource.GetShowElements());
    aTarget.SetShowElementIndex(aSource.GetShowElementIndex());
    aTarget.SetShowNames(aSource.GetShowNames());
    aTarget.SetShowDimension(aSource.GetShowDimension());
    aTarget.SetShowVeneer(aSource.GetShowVeneer());
    aTarget.SetShowDescript(aSource.GetShowDescript());
    aTarget.SetDescriptSettings(aSource.GetDescriptSettings());
    aTarget.SetNameFontSettings(aSource.GetNameFontSettings());
    aTarget.SetDimFontSettings(aSource.GetDimFontSettings());
    aTarget.SetIdxFontSettings(aSource.GetIdxFontSettings());
    aTarget.SetTrimNameKind(aSource.GetTrimNameKind());
    aTarget.SetScaleDrawing(aSource.GetScaleDrawing());
    aTarget.SetShowBaseDescript(aSource.GetShowBaseDescript());
    aTarget.SetShowSchemeQty(aSource.GetShowSchemeQty());
    aTarget.EndUpdate();
}

// ---- Font sizes -----------------------------------------------------------------------------------

int FontSizeForIndex(const TCutDisplayFontSettings &aFont, int aIndex)
{
    if (aIndex <= 0)
        return aFont.MinimalFontSize;
    if (aIndex >= aFont.FontSizeCount - 1)
        return aFont.MaxFontSize;
    // Here 0 < aIndex < FontSizeCount − 1, so the count is at least 3.
    const std::int64_t step =
        divideRoundHalfEven(std::int64_t(aFont.MaxFontSize) - aFont.MinimalFontSize, aFont.FontSizeCount);
    const std::int64_t size = aFont.MinimalFontSize + aIndex * step;
    return int(std::clamp<std::int64_t>(size, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace kestrix
