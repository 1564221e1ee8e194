#pragma once
// The program's manual: HTML pages in the folder "manual" beside the program, opened in the user's
// browser. The help commands are enabled only when the manual is there.

#include <QString>
#include <QUrl>

#include <functional>

namespace kestrix {

// <program folder>/manual/index.html
QString HelpFilePath();
bool HelpFileExists();

// Opens the manual at its table of contents (or at aPage, a file name inside the manual folder, with an
// optional #anchor). Returns false when the manual is missing or nothing could open it.
bool OpenHelp(const QString &aPage = {});

// How a URL is opened: QDesktopServices by default; tests install a recorder. Returns the one replaced.
using THelpOpener = std::function<bool(const QUrl &aUrl)>;
THelpOpener SetHelpOpener(THelpOpener aOpener);

} // namespace kestrix
