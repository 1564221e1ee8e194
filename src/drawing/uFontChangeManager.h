#pragma once
// The one place every window takes its fonts from: the system font or a font the user chose, for the
// program font and for the icon font (tool bars, column headers), pixel heights for the current screen
// resolution, scaling of sizes designed for the default font, and the notice to every registered
// window when any of it changes.

#include "base/uSafeInterfacedObject.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kestrix {

// The smallest size, in points, of a font the user chose; smaller sizes are raised to it.
inline constexpr std::int32_t kMinimumCustomFontSize = 8;

// The system's font as the platform gives it: face name and character height in pixels (negative).
struct TLogFont
{
    QString FaceName;
    std::int32_t Height = 0;
    friend bool operator==(const TLogFont &, const TLogFont &) = default;
};

// What the manager reads from the system: its font and the screen's resolution.
struct TSystemFontInfo
{
    TLogFont Font;
    std::int32_t DPI = 96;
};

using TSystemFontReader = std::function<TSystemFontInfo()>;

// The system's general font and the primary screen's logical resolution (96 without a screen).
TSystemFontInfo ReadSystemFontInfo();

// Font character set of an ANSI code page number (windows-1250 is 1250 -> 238); 1 (the default set)
// for any other.
std::int32_t FontCharsetForCodePage(std::int32_t aCodePage);
// The code page number in a name such as "windows-1250" or "cp1250"; 0 when there is none.
std::int32_t CodePageNumber(const QString &aCodePageName);

class IFontChangeObserver : public virtual IInterface
{
public:
    virtual void FontsChanged() = 0;
};

class IFontChangeManager : public virtual IInterface
{
public:
    virtual QString GetCustomFontName() const = 0;
    virtual std::int32_t GetCustomFontSize() const = 0;
    virtual void SetCustomFontName(const QString &aValue) = 0;
    virtual void SetCustomFontSize(std::int32_t aValue) = 0;
    virtual bool GetUseSystemFont() const = 0;
    virtual void SetUseSystemFont(bool aValue) = 0;
    virtual QString GetIconCustomFontName() const = 0;
    virtual std::int32_t GetIconCustomFontSize() const = 0;
    virtual void SetIconCustomFontName(const QString &aValue) = 0;
    virtual void SetIconCustomFontSize(std::int32_t aValue) = 0;
    virtual bool GetUseIconSystemFont() const = 0;
    virtual void SetUseIconSystemFont(bool aValue) = 0;
    virtual QString GetSystemFontFaceName() const = 0;
    virtual TLogFont GetSystemLogFont() const = 0;
    virtual std::int32_t GetFontCharset() const = 0;
    // Observers are not owned; a window registers in its construction and unregisters in its
    // destruction. A repeated registration moves the observer to the end of the order.
    virtual void AddObserver(IInterface *aObserver) = 0;
    virtual void RemoveObserver(IInterface *aObserver) = 0;
    virtual void RefreshSystemFont() = 0;
    virtual std::int32_t GetFontHeight() const = 0;
    virtual QString GetFontName() const = 0;
    virtual std::int32_t GetIconFontHeight() const = 0;
    virtual QString GetIconFontName() const = 0;
    virtual QString GetProgramFontName() const = 0;
    virtual void BeginChange() = 0;
    virtual void EndChange() = 0;
    virtual void SetScreenDPIIfDiffers(std::int32_t aDPI) = 0;
    virtual void SetScreenDPI(std::int32_t aDPI) = 0;
    // aValue × program font height ÷ aDesignHeight (the height aValue was designed for; -11, an
    // 8-point font at 96 dpi, when 0).
    virtual std::int32_t ScaleByFont(std::int32_t aValue, std::int32_t aDesignHeight) const = 0;
    // The same, then × current resolution ÷ 96.
    virtual std::int32_t ScaleByFontAndDPI(std::int32_t aValue, std::int32_t aDesignHeight) const = 0;
    virtual std::int32_t ScaleByFontAgain(std::int32_t aValue, std::int32_t aDesignHeight) const = 0;
    virtual std::int32_t GetCurrentDPI() const = 0;
    virtual std::int32_t GetPreviewDPI() const = 0;
    virtual std::int32_t GetStartDPI() const = 0;
};

using IFontChangeManagerPtr = IPtr<IFontChangeManager>;

class TFontChangeManager : public TSafeInterfacedObject, public virtual IFontChangeManager
{
public:
    // Reads section "CustomFontForProgram" of aIniPath (missing file or keys give the defaults) and
    // the system font and resolution through aReader.
    explicit TFontChangeManager(const QString &aIniPath, TSystemFontReader aReader = ReadSystemFontInfo,
                                std::int32_t aAnsiCodePage = 1250);

    // Writes the six values back to the section of the ini; false with aError set when that fails.
    bool Save(QString *aError = nullptr) const;

    QString GetCustomFontName() const override { return fCustomFontName; }
    std::int32_t GetCustomFontSize() const override { return fCustomFontSize; }
    void SetCustomFontName(const QString &aValue) override;
    void SetCustomFontSize(std::int32_t aValue) override;
    bool GetUseSystemFont() const override { return fUseSystemFont; }
    void SetUseSystemFont(bool aValue) override;
    QString GetIconCustomFontName() const override { return fIconCustomFontName; }
    std::int32_t GetIconCustomFontSize() const override { return fIconCustomFontSize; }
    void SetIconCustomFontName(const QString &aValue) override;
    void SetIconCustomFontSize(std::int32_t aValue) override;
    bool GetUseIconSystemFont() const override { return fUseIconSystemFont; }
    void SetUseIconSystemFont(bool aValue) override;
    QString GetSystemFontFaceName() const override { return fLogfont.FaceName; }
    TLogFont GetSystemLogFont() const override { return fLogfont; }
    std::int32_t GetFontCharset() const override { return FontCharsetForCodePage(fAnsiCodePage); }
    void AddObserver(IInterface *aObserver) override;
    void RemoveObserver(IInterface *aObserver) override;
    void RefreshSystemFont() override;
    std::int32_t GetFontHeight() const override;
    QString GetFontName() const override;
    std::int32_t GetIconFontHeight() const override;
    QString GetIconFontName() const override;
    QString GetProgramFontName() const override { return GetFontName(); }
    void BeginChange() override { fLock = true; }
    void EndChange() override;
    void SetScreenDPIIfDiffers(std::int32_t aDPI) override;
    void SetScreenDPI(std::int32_t aDPI) override;
    std::int32_t ScaleByFont(std::int32_t aValue, std::int32_t aDesignHeight) const override;
    std::int32_t ScaleByFontAndDPI(std::int32_t aValue, std::int32_t aDesignHeight) const override;
    std::int32_t ScaleByFontAgain(std::int32_t aValue, std::int32_t aDesignHeight) const override;
    std::int32_t GetCurrentDPI() const override { return fCurrentDPI; }
    std::int32_t GetPreviewDPI() const override { return fPreViewDPI; }
    std::int32_t GetStartDPI() const override { return fStartDPI; }

private:
    void readSystemFont() { fLogfont = fReader().Font; }
    void notify();
    std::int32_t heightOf(bool aUseSystem, std::int32_t aCustomSize) const;

    QString fIniPath;
    TSystemFontReader fReader;
    std::int32_t fAnsiCodePage = 1250;

    bool fLock = false;
    bool fNeedUpdate = false;
    bool fUseSystemFont = true;
    std::int32_t fCustomFontSize = 8;
    QString fCustomFontName;
    bool fUseIconSystemFont = true;
    std::int32_t fIconCustomFontSize = 8;
    QString fIconCustomFontName;
    std::vector<IInterface *> fObservers;
    TLogFont fLogfont;
    std::int32_t fPreViewDPI = 96;
    std::int32_t fCurrentDPI = 96;
    std::int32_t fStartDPI = 96;
};

using TFontChangeManagerPtr = IPtr<TFontChangeManager>;

// The process-wide manager, made on first request from the global settings' ini and the system.
IFontChangeManagerPtr GetFontChangeManager();
// Ends the process-wide manager, writing its values first when aWrite. False (with aError) when the
// write failed; the manager is released either way.
bool ReleaseFontChangeManager(bool aWrite, QString *aError = nullptr);

} // namespace kestrix
