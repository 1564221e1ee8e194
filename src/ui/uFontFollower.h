#pragma once
// Windows take their fonts from the font change manager: the program font for their text, the icon
// font for column headers and tool bars, both again whenever the manager says they changed.

#include <QFont>

#include <functional>

class QWidget;

namespace kestrix {

// The program font and the icon font as the manager describes them; the application's own font when
// the manager uses the system's.
QFont ProgramFont();
QFont ProgramIconFont();

// Gives aWidget the program font now and at every change of the fonts, then calls aAfter (the place
// to apply the icon font and to measure again). The registration with the manager lasts as long as
// aWidget.
void FollowProgramFont(QWidget *aWidget, std::function<void()> aAfter = nullptr);

} // namespace kestrix
