/*
 * Holds the program's font choice for ordinary text and for icon text, each either the system font
 * or a custom name and point size. It loads that choice from a section of the ini file, saves it
 * back there, and turns it into font heights and scaled sizes at the current screen resolution.
 * Setters change state and call notify, which tells every registered IFontChangeObserver; while
 * fLock is set, notify only marks a pending notice that EndChange delivers. One manager lives in a
 * function-local static, made by the first GetFontChangeManager and dropped, after an optional
 * save, by ReleaseFontChangeManager.
 */
#include "drawing/uFontChangeManager.h"

#include "drawing/uScaller.h" // MulDiv
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace kestrix {

namespace {

const QString kSection = QStringLiteral("CustomFontForProgram");
const QString kSizeKey = QStringLiteral("CustomFontSizeForProgram");
const QString kNameKey = QStringLiteral("CustomFontNameForProgram");
const QString kUseSystemKey = QStringLiteral("UseSystemFontForProgram");
const QString kIconSizeKey = QStringLiteral("CustomIconFontSizeForProgram");
const QString kIconNameKey = QStringLiteral("CustomIconFontNameForProgram");
const QString kUseIconSystemKey = QStringLiteral("UseSystemIconFontForProgram");

// The character height of an 8-point font at 96 dpi, what sizes without a design height assume.
constexpr std::int32_t kDefaultDesignHeight = -11;
// The platform's face names hold at most 31 characters.
constexpr int kMaxFaceNameLength = 31;

// Falls back to aDefault both when the key is missing and when its text is not an integer, so
// "12pt" reads as aDefault.
std::int32_t readInteger(const TIniFile &aIni, const QString &aKey, std::int32_t aDefault)
{
    bool ok = false;
    const int value = aIni.ReadString(kSection, aKey, QString::number(aDefault)).trimmed().toInt(&ok);
    return ok ? value : aDefault;
}

// A missing key gives aDefault; any stored text other than "1", such as "true", reads as false.
bool readBool(const TIniFile &aIni, const QString &aKey, bool aDefault)
{
    return aIni.ReadString(kSection, aKey, aDefault ? QStringLiteral("1") : QStringLiteral("0")) ==
           QLatin1String("1");
}

QString boolText(bool aValue)
{
    return aValue ? QStringLiteral("1") : QStringLiteral("0");
}

// Shared by GetFontChangeManager and ReleaseFontChangeManager; it stays null until the first
// GetFontChangeManager.
IPtr<TFontChangeManager> &globalManager()
{
    static IPtr<TFontChangeManager> manager;
    return manager;
}

} // namespace

TSystemFontInfo ReadSystemFontInfo()
{
    TSystemFontInfo info;
    info.Font = {QStringLiteral("MS Sans Serif"), kDefaultDesignHeight};
    // Fonts and screens exist only in a GUI application; a console process keeps the defaults.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return info;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int dpi = qRound(screen->logicalDotsPerInch());
        if (dpi > 0)
            info.DPI = dpi;
    }
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    info.Font.FaceName = font.family().left(kMaxFaceNameLength);
    // A negative height is a character height in pixels; a point size converts at the screen's
    // dpi, so 9 pt at 96 dpi gives -qRound(12.0) = -12.
    if (font.pixelSize() > 0)
        info.Font.Height = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        info.Font.Height = -qRound(font.pointSizeF() * info.DPI / 72.0);
    return info;
}

// Maps a Windows code page number to a font character set number; any page not listed, 1252 and 0
// included, gives 1.
std::int32_t FontCharsetForCodePage(std::int32_t aCodePage)
{
    switch (aCodePage) {
    case 874: return 222;  // Thai
    case 932: return 128;  // Shift JIS
    case 936: return 134;  // GB 2312
    case 949: return 129;  // Hangul
    case 950: return 136;  // Big5
    case 1250: return 238; // Eastern Europe
    case 1251: return 204; // Cyrillic
    case 1253: return 161; // Greek
    case 1254: return 162; // Turkish
    case 1255: return 177; // Hebrew
    case 1256: return 178; // Arabic
    case 1257: return 186; // Baltic
    default: return 1;     // the default character set
    }
}

// Takes the last run of digits, trailing spaces allowed, so "cp1251" gives 1251 and "windows-1250
// " gives 1250; a name that does not end in digits gives 0.
std::int32_t CodePageNumber(const QString &aCodePageName)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)\\s*$"));
    const QRegularExpressionMatch match = digits.match(aCodePageName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

TFontChangeManager::TFontChangeManager(const QString &aIniPath, TSystemFontReader aReader,
                                       std::int32_t aAnsiCodePage)
    : fIniPath(aIniPath), fReader(std::move(aReader)), fAnsiCodePage(aAnsiCodePage)
{
    // A caller may pass its own reader in place of the live system query.
    if (!fReader)
        fReader = ReadSystemFontInfo;
    TIniFile ini;
    // An unreadable file gives the defaults, as a missing one does.
    ini.Load(fIniPath);
    // Sizes below the minimum would give unreadable windows; they read as the minimum.
    fCustomFontSize = std::max(readInteger(ini, kSizeKey, 8), kMinimumCustomFontSize);
    fCustomFontName = ini.ReadString(kSection, kNameKey, QStringLiteral("MS Sans Serif"));
    fUseSystemFont = readBool(ini, kUseSystemKey, true);
    // The icon settings default to the ordinary ones just read, so an ini with only the ordinary
    // keys gives icons the same font.
    fIconCustomFontSize = std::max(readInteger(ini, kIconSizeKey, fCustomFontSize), kMinimumCustomFontSize);
    fIconCustomFontName = ini.ReadString(kSection, kIconNameKey, fCustomFontName);
    fUseIconSystemFont = readBool(ini, kUseIconSystemKey, fUseSystemFont);

    const TSystemFontInfo system = fReader();
    fLogfont = system.Font;
    // All three resolutions start equal, taken from the reader, or 96 when it reports none.
    fPreViewDPI = fCurrentDPI = fStartDPI = system.DPI > 0 ? system.DPI : 96;
}

bool TFontChangeManager::Save(QString *aError) const
{
    TIniFile ini;
    // Loading first keeps the file's other content; a failed load returns before anything is
    // written, with aError as Load set it.
    if (!ini.Load(fIniPath, aError))
        return false;
    ini.WriteString(kSection, kSizeKey, QString::number(fCustomFontSize));
    ini.WriteString(kSection, kNameKey, fCustomFontName);
    ini.WriteString(kSection, kUseSystemKey, boolText(fUseSystemFont));
    ini.WriteString(kSection, kIconSizeKey, QString::number(fIconCustomFontSize));
    ini.WriteString(kSection, kIconNameKey, fIconCustomFontName);
    ini.WriteString(kSection, kUseIconSystemKey, boolText(fUseIconSystemFont));
    return ini.Save(fIniPath, aError);
}

void TFontChangeManager::notify()
{
    if (fLock) {
        fNeedUpdate = true;
        return;
    }
    // A copy, because an observer may unregister (or register another) while it is told; one that
    // left the list meanwhile is not told any more.
    const std::vector<IInterface *> observers = fObservers;
    for (IInterface *observer : observers) {
        if (std::find(fObservers.begin(), fObservers.end(), observer) == fObservers.end())
            continue;
        if (const IPtr<IFontChangeObserver> target = Supports<IFontChangeObserver>(observer))
            target->FontsChanged();
    }
}

// Clears the lock outright, so brackets do not nest: an inner EndChange also ends an outer
// bracket.
void TFontChangeManager::EndChange()
{
    fLock = false;
    if (!fNeedUpdate)
        return;
    // Delivered once: a later empty bracket has nothing to report.
    fNeedUpdate = false;
    notify();
}

void TFontChangeManager::AddObserver(IInterface *aObserver)
{
    if (!aObserver)
        return;
    // Removing first keeps each observer in the list at most once and moves a re-added one to the
    // end.
    RemoveObserver(aObserver);
    fObservers.push_back(aObserver);
}

void TFontChangeManager::RemoveObserver(IInterface *aObserver)
{
    fObservers.erase(std::remove(fObservers.begin(), fObservers.end(), aObserver), fObservers.end());
}

void TFontChangeManager::SetUseSystemFont(bool aValue)
{
    if (fUseSystemFont == aValue)
        return;
    fUseSystemFont = aValue;
    if (aValue)
        readSystemFont();
    notify();
}

void TFontChangeManager::SetUseIconSystemFont(bool aValue)
{
    if (fUseIconSystemFont == aValue)
        return;
    fUseIconSystemFont = aValue;
    if (aValue)
        readSystemFont();
    notify();
}

void TFontChangeManager::SetCustomFontSize(std::int32_t aValue)
{
    // The size is clamped before the comparison, so a too-small size set while already at the
    // minimum changes nothing and tells no one.
    const std::int32_t size = std::max(aValue, kMinimumCustomFontSize);
    if (size == fCustomFontSize)
        return;
    fCustomFontSize = size;
    // Only tells the observers when ordinary text uses the custom font; otherwise neither the
    // reported height nor the name changes.
    if (!fUseSystemFont)
        notify();
}

void TFontChangeManager::SetIconCustomFontSize(std::int32_t aValue)
{
    const std::int32_t size = std::max(aValue, kMinimumCustomFontSize);
    if (size == fIconCustomFontSize)
        return;
    fIconCustomFontSize = size;
    if (!fUseIconSystemFont)
        notify();
}

void TFontChangeManager::SetCustomFontName(const QString &aValue)
{
    if (aValue == fCustomFontName)
        return;
    fCustomFontName = aValue;
    if (!fUseSystemFont)
        notify();
}

void TFontChangeManager::SetIconCustomFontName(const QString &aValue)
{
    if (aValue == fIconCustomFontName)
        return;
    fIconCustomFontName = aValue;
    if (!fUseIconSystemFont)
        notify();
}

void TFontChangeManager::RefreshSystemFont()
{
    readSystemFont();
    if (fUseSystemFont)
        notify();
}

std::int32_t TFontChangeManager::heightOf(bool aUseSystem, std::int32_t aCustomSize) const
{
    // For example, a height of -11 with start 96 and current 144: -11*96 = -1056, /96 = -11, *144
    // = -1584, /96 = -16, since integer division truncates toward zero.
    if (aUseSystem) {
        // The system height at the start resolution, carried to the current one, in integer steps
        // from left to right as the windows were laid out with.
        std::int64_t height = static_cast<std::int64_t>(fLogfont.Height) * 96;
        height /= fStartDPI != 0 ? fStartDPI : 96;
        height *= fCurrentDPI;
        height /= 96;
        return static_cast<std::int32_t>(height);
    }
    // A custom point size becomes a negative pixel height, so 8 pt at 96 dpi is -MulDiv(8, 96,
    // 72), with 8*96/72 about 10.7.
    return -MulDiv(aCustomSize, fCurrentDPI, 72);
}

std::int32_t TFontChangeManager::GetFontHeight() const
{
    return heightOf(fUseSystemFont, fCustomFontSize);
}

std::int32_t TFontChangeManager::GetIconFontHeight() const
{
    return heightOf(fUseIconSystemFont, fIconCustomFontSize);
}

QString TFontChangeManager::GetFontName() const
{
    return fUseSystemFont ? fLogfont.FaceName : fCustomFontName;
}

QString TFontChangeManager::GetIconFontName() const
{
    return fUseIconSystemFont ? fLogfont.FaceName : fIconCustomFontName;
}

void TFontChangeManager::SetScreenDPIIfDiffers(std::int32_t aDPI)
{
    // Compares with the resolution last set through SetScreenDPI, not with the start one, so
    // repeating the same value does nothing.
    if (aDPI != fPreViewDPI)
        SetScreenDPI(aDPI);
}

void TFontChangeManager::SetScreenDPI(std::int32_t aDPI)
{
    BeginChange();
    fCurrentDPI = aDPI;
    EndChange();
    fPreViewDPI = fCurrentDPI;
    readSystemFont();
    notify();
}

// Scales a length laid out for a font of aDesignHeight pixels to the current font height. Both
// heights are negative, so the signs cancel: 100 with design -11 and current -16 gives MulDiv(100,
// -16, -11), about 145. A design height of 0 uses -11.
std::int32_t TFontChangeManager::ScaleByFont(std::int32_t aValue, std::int32_t aDesignHeight) const
{
    return MulDiv(aValue, GetFontHeight(), aDesignHeight != 0 ? aDesignHeight : kDefaultDesignHeight);
}

std::int32_t TFontChangeManager::ScaleByFontAndDPI(std::int32_t aValue, std::int32_t aDesignHeight) const
{
    // Then carries the result from 96 dpi to the current resolution.
    return MulDiv(ScaleByFont(aValue, aDesignHeight), fCurrentDPI, 96);
}

std::int32_t TFontChangeManager::ScaleByFontAgain(std::int32_t aValue, std::int32_t aDesignHeight) const
{
    // The program only ever has one manager, so asking this one gives what the global one would.
    return ScaleByFont(aValue, aDesignHeight);
}

IFontChangeManagerPtr GetFontChangeManager()
{
    IPtr<TFontChangeManager> &manager = globalManager();
    if (!manager) {
        const IGlobalSettingsPtr settings = GetGlobalSettings();
        // The code page number comes from the setting's trailing digits, and is 0 when there are
        // none.
        const std::int32_t codePage = CodePageNumber(settings->GetApplicationSettings()->GetAnsiCodePage());
        manager = New<TFontChangeManager>(settings->Config().IniFile, ReadSystemFontInfo, codePage);
    }
    return IFontChangeManagerPtr(manager);
}

bool ReleaseFontChangeManager(bool aWrite, QString *aError)
{
    // The manager leaves the static first, so the next GetFontChangeManager builds a new one from
    // the ini even when the save fails.
    IPtr<TFontChangeManager> manager = std::exchange(globalManager(), nullptr);
    if (!manager)
        return true;
    return !aWrite || manager->Save(aError);
}

} // namespace kestrix
