#pragma once
// The program's splash window, shown while the program starts, and its program information window: the
// program's name, version and a notice on a painted background, centred on the screen.

#include "ui/uShadowForm.h"

class QLabel;

namespace kestrix {

class TWelcomForm : public TShadowForm
{
    Q_OBJECT

public:
    explicit TWelcomForm(QWidget *aParent = nullptr);

    // The program information window: the same window, shown without blocking anything and gone when
    // closed (by a key, a click or a command).
    static TWelcomForm *ShowProgramInformation();

    // "major.minor" with two-digit minor when release and build are 0; "major.minor.release" with a
    // two-digit release, and ".build" when the build is not 0.
    static QString FileVersionText(int aMajor, int aMinor, int aRelease, int aBuild);
    // The program's version as that text (".7.25" when the program carries no readable version).
    static QString ProgramVersionText(const QString &aVersion);
    // "ver" and the program's version.
    static QString VersionCaption();

    QLabel *TitleLabel() const { return fTitle; }
    QLabel *VersionLabel() const { return fVersion; }
    QLabel *NoticeLabel() const { return fNotice; }

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;

private:
    void centreOnScreen();

    QLabel *fTitle = nullptr;
    QLabel *fVersion = nullptr;
    QLabel *fNotice = nullptr;
};

} // namespace kestrix
