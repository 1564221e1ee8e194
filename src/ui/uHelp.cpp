/*
 * Finds the manual's folder beside the program and opens one of its pages as a local file URL. The
 * page goes through a replaceable opener, or through QDesktopServices while that opener is empty.
 * OpenHelp first needs the manual's index, then the requested page, and opens nothing if either is
 * missing.
 */
#include "ui/uHelp.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace kestrix {

namespace {

THelpOpener &helpOpener()
{
    // A function-local static: built on first use and empty until SetHelpOpener installs one.
    static THelpOpener opener;
    return opener;
}

QString manualFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("manual"));
}

} // namespace

QString HelpFilePath()
{
    return QDir(manualFolder()).filePath(QStringLiteral("index.html"));
}

bool HelpFileExists()
{
    return QFileInfo(HelpFilePath()).isFile();
}

bool OpenHelp(const QString &aPage)
{
    if (!HelpFileExists())
        return false;
    const QString page = aPage.isEmpty() ? QStringLiteral("index.html") : aPage;
    const qsizetype hash = page.indexOf(u'#');
    const QString file = hash < 0 ? page : page.left(hash);
    // Only pages of the manual itself: a page name never walks out of the manual's folder.
    const QString path = QDir(manualFolder()).filePath(QFileInfo(file).fileName());
    if (!QFileInfo(path).isFile())
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    if (helpOpener())
        return helpOpener()(url);
    return QDesktopServices::openUrl(url);
}

THelpOpener SetHelpOpener(THelpOpener aOpener)
{
    // Returns the previous opener so a caller can put it back; installing an empty function
    // restores the default.
    return std::exchange(helpOpener(), std::move(aOpener));
}

} // namespace kestrix
