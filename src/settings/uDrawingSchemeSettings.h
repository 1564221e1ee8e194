#pragma once
// What a drawn cutting scheme shows and how: the layers (elements, wastes, cuts, veneers, names,
// dimensions, index numbers, annotations), the font ranges of its texts, its line widths and the
// description band under it. Three objects exist, all reached through the settings root: the screen's,
// the list views' thumbnails' and the printout's (held by the solution print settings).

#include "settings/uSettingsIO.h"
#include "settings/uSettingsTypes.h"
#include "settings/uTSettingsUnit.h"

namespace kestrix {

// The highest line width index the canvas knows; the getters clamp the stored indexes to 0..this.
inline constexpr int kMaxLineWidthIndex = 11;

class IDrawingSchemeSettings : public virtual ISettings
{
public:
    // Wastes and index numbers drawn in black; veneer marks black when printing.
    virtual bool GetDrawLineInBlack() const = 0;
    // Elements filled with a colour derived from their name (else white).
    virtual bool GetShowColors() const = 0;
    // Cuts drawn; pieces then get no frame of their own.
    virtual bool GetShowCut() const = 0;
    virtual bool GetShowWaste() const = 0;
    // Sheet outline as a framed rectangle (else four black lines).
    virtual bool GetShowMaterial() const = 0;
    virtual bool GetShowElements() const = 0;
    // Veneer marks along element edges and the veneer legend.
    virtual bool GetShowVeneer() const = 0;
    virtual bool GetShowDimension() const = 0;
    virtual bool GetShowNames() const = 0;
    // All schemes of a solution drawn at one common scale.
    virtual bool GetScaleDrawing() const = 0;
    // Kept, copied and offered; the drawing does not use it.
    virtual bool GetShowBlocks() const = 0;
    // Big element index number in each element.
    virtual bool GetShowElementIndex() const = 0;
    // Pre-cut annotations around the sheet.
    virtual bool GetShowBaseDescript() const = 0;
    // Repetition mark: the count followed by "x".
    virtual bool GetShowSchemeQty() const = 0;
    // Lightness step 0..10 of the index numbers.
    virtual int GetColorForIndex() const = 0;
    virtual TCutDisplayFontSettings GetNameFontSettings() const = 0;
    virtual TCutDisplayFontSettings GetDimFontSettings() const = 0;
    virtual TCutDisplayFontSettings GetIdxFontSettings() const = 0;
    virtual TDescriptSettings GetDescriptSettings() const = 0;
    virtual TTrimNameKind GetTrimNameKind() const = 0;
    // Line width index of outlines, frames and cuts, clamped to 0..kMaxLineWidthIndex.
    virtual int GetLineWidthIndex() const = 0;
    // Line width index of veneer marks, clamped to 0..kMaxLineWidthIndex.
    virtual int GetVeneerLineWidthIndex() const = 0;
    // Description band at the bottom.
    virtual bool GetShowDescript() const = 0;

    // Every setter stores and tells the observers, except: the setters of ShowDescript, ShowSchemeQty,
    // ShowBaseDescript, ShowElementIndex, ShowBlocks and DrawLineInBlack do nothing for an unchanged
    // value, and SetColorForIndex never tells.
    virtual void SetDrawLineInBlack(bool aValue) = 0;
    virtual void SetShowColors(bool aValue) = 0;
    virtual void SetShowCut(bool aValue) = 0;
    virtual void SetShowWaste(bool aValue) = 0;
    virtual void SetShowMaterial(bool aValue) = 0;
    virtual void SetShowElements(bool aValue) = 0;
    virtual void SetShowVeneer(bool aValue) = 0;
    virtual void SetShowDimension(bool aValue) = 0;
    virtual void SetShowNames(bool aValue) = 0;
    virtual void SetScaleDrawing(bool aValue) = 0;
    virtual void SetShowBlocks(bool aValue) = 0;
    virtual void SetShowElementIndex(bool aValue) = 0;
    virtual void SetShowBaseDescript(bool aValue) = 0;
    virtual void SetShowSchemeQty(bool aValue) = 0;
    virtual void SetColorForIndex(int aValue) = 0;
    virtual void SetNameFontSettings(const TCutDisplayFontSettings &aValue) = 0;
    virtual void SetDimFontSettings(const TCutDisplayFontSettings &aValue) = 0;
    virtual void SetIdxFontSettings(const TCutDisplayFontSettings &aValue) = 0;
    virtual void SetDescriptSettings(const TDescriptSettings &aValue) = 0;
    virtual void SetTrimNameKind(TTrimNameKind aValue) = 0;
    virtual void SetLineWidthIndex(int aValue) = 0;
    virtual void SetVeneerLineWidthIndex(int aValue) = 0;
    virtual void SetShowDescript(bool aValue) = 0;
};

using IDrawingSchemeSettingsPtr = IPtr<IDrawingSchemeSettings>;

// The fields and their notification rules. A new object holds the screen's defaults (the font records
// included), so that any drawing made with it is readable before anything is read or copied into it.
class TAbstractDrawingSchemeSettings : public TSettings, public virtual IDrawingSchemeSettings
{
public:
    TAbstractDrawingSchemeSettings();

    bool GetDrawLineInBlack() const override { return fDrawLineInBlack; }
    bool GetShowColors() const override { return fShowColors; }
    bool GetShowCut() const override { return fShowCut; }
    bool GetShowWaste() const override { return fShowWaste; }
    bool GetShowMaterial() const override { return fShowMaterial; }
    bool GetShowElements() const override { return fShowElements; }
    bool GetShowVeneer() const override { return fShowVeneer; }
    bool GetShowDimension() const override { return fShowDimension; }
    bool GetShowNames() const override { return fShowNames; }
    bool GetScaleDrawing() const override { return fScaleDrawing; }
    bool GetShowBlocks() const override { return fShowBlocks; }
    bool GetShowElementIndex() const override { return fShowElementIndex; }
    bool GetShowBaseDescript() const override { return fShowBaseDescript; }
    bool GetShowSchemeQty() const override { return fShowSchemeQty; }
    int GetColorForIndex() const override { return fColorForIndex; }
    TCutDisplayFontSettings GetNameFontSettings() const override { return fNameFontSettings; }
    TCutDisplayFontSettings GetDimFontSettings() const override { return fDimFontSettings; }
    TCutDisplayFontSettings GetIdxFontSettings() const override { return fIdxFontSettings; }
    TDescriptSettings GetDescriptSettings() const override { return fDescriptSettings; }
    TTrimNameKind GetTrimNameKind() const override { return fTrimNameKind; }
    int GetLineWidthIndex() const override;
    int GetVeneerLineWidthIndex() const override;
    bool GetShowDescript() const override { return fShowDescript; }

    void SetDrawLineInBlack(bool aValue) override;
    void SetShowColors(bool aValue) override;
    void SetShowCut(bool aValue) override;
    void SetShowWaste(bool aValue) override;
    void SetShowMaterial(bool aValue) override;
    void SetShowElements(bool aValue) override;
    void SetShowVeneer(bool aValue) override;
    void SetShowDimension(bool aValue) override;
    void SetShowNames(bool aValue) override;
    void SetScaleDrawing(bool aValue) override;
    void SetShowBlocks(bool aValue) override;
    void SetShowElementIndex(bool aValue) override;
    void SetShowBaseDescript(bool aValue) override;
    void SetShowSchemeQty(bool aValue) override;
    void SetColorForIndex(int aValue) override;
    void SetNameFontSettings(const TCutDisplayFontSettings &aValue) override;
    void SetDimFontSettings(const TCutDisplayFontSettings &aValue) override;
    void SetIdxFontSettings(const TCutDisplayFontSettings &aValue) override;
    void SetDescriptSettings(const TDescriptSettings &aValue) override;
    void SetTrimNameKind(TTrimNameKind aValue) override;
    void SetLineWidthIndex(int aValue) override;
    void SetVeneerLineWidthIndex(int aValue) override;
    void SetShowDescript(bool aValue) override;

protected:
    // Stores and tells the observers.
    template <class T>
    void store(T &aField, const T &aValue)
    {
        aField = aValue;
        Changed();
    }
    // Stores and tells the observers only when the value differs.
    void storeIfChanged(bool &aField, bool aValue);

    bool fDrawLineInBlack = false;
    bool fShowColors = true;
    bool fShowCut = true;
    bool fShowWaste = true;
    bool fShowMaterial = false;
    bool fShowElements = true;
    bool fShowVeneer = true;
    bool fShowDimension = true;
    bool fShowNames = true;
    bool fScaleDrawing = true;
    bool fShowBlocks = false;
    bool fShowElementIndex = false;
    bool fShowBaseDescript = true;
    bool fShowSchemeQty = false;
    int fColorForIndex = 2;
    TCutDisplayFontSettings fNameFontSettings;
    TCutDisplayFontSettings fDimFontSettings;
    TCutDisplayFontSettings fIdxFontSettings;
    TDescriptSettings fDescriptSettings;
    TTrimNameKind fTrimNameKind = tkNone;
    int fLineWidthIndex = 1;
    int fVeneerLineWidthIndex = 1;
    bool fShowDescript = true;
};

// The scheme window's settings: section "DrawingSchemeSettings" and the three font sections
// "DrawingSchemeNamesFont", "DrawingSchemeDimFont", "DrawingSchemeItemIndexFont".
class TDrawingSchemeSettings : public TAbstractDrawingSchemeSettings
{
public:
    // The defaults of an initialisation file without these sections.
    TDrawingSchemeSettings();

    // Reads or writes the four sections; read font records get the usual range correction.
    // Reading sets the fields without telling the observers.
    void Exchange(TSettingsIO &aIO);
};

// The thumbnails of the list views: section "ListViewDrawingSettings".
class TListViewDrawingSchemeSettings : public TAbstractDrawingSchemeSettings
{
public:
    TListViewDrawingSchemeSettings();

    void Exchange(TSettingsIO &aIO);
};

// The printout's settings. Nothing of its own in the file: the solution print settings store its line
// widths, black switch, index lightness and scale switch in "PrintSettings", and the rest is copied from
// the screen's settings (TCopyDrawSettings).
class TPrintDrawingSchemeSettings : public TAbstractDrawingSchemeSettings
{
public:
    TPrintDrawingSchemeSettings() = default;
};

using TDrawingSchemeSettingsPtr = IPtr<TDrawingSchemeSettings>;
using TListViewDrawingSchemeSettingsPtr = IPtr<TListViewDrawingSchemeSettings>;
using TPrintDrawingSchemeSettingsPtr = IPtr<TPrintDrawingSchemeSettings>;

// Keeps the printout's settings following the screen's: whenever the source changes, copies show colours,
// cut, waste, material, elements, element index, names, dimension, veneer, description, the description
// settings, the three font records, the trim kind, scale drawing, pre-cut annotations and repetition mark.
// Line widths, draw-in-black, blocks and index lightness stay the printout's own. Registers itself with
// the source when made and unregisters when destroyed; holds both objects.
class TCopyDrawSettings : public TSafeInterfacedObject, public virtual ISettingsObserver
{
public:
    TCopyDrawSettings(const IDrawingSchemeSettingsPtr &aSource, const IDrawingSchemeSettingsPtr &aTarget);
    ~TCopyDrawSettings() override;

    void SettingsChanged() override;

    // The copy itself, inside one update bracket of the target (one notification there).
    static void CopyDrawSettings(const IDrawingSchemeSettings &aSource, IDrawingSchemeSettings &aTarget);

private:
    IDrawingSchemeSettingsPtr fSource;
    IDrawingSchemeSettingsPtr fTarget;
};

using TCopyDrawSettingsPtr = IPtr<TCopyDrawSettings>;

// The font size that size index aIndex (0 .. FontSizeCount − 1) stands for: the minimum at 0 and below,
// the maximum at FontSizeCount − 1 and above, else minimum + aIndex × the step, the step being
// (maximum − minimum) ÷ FontSizeCount rounded to the nearest integer, halves to the even neighbour.
int FontSizeForIndex(const TCutDisplayFontSettings &aFont, int aIndex);

} // namespace kestrix
