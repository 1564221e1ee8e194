#pragma once
// What the report window tests share: printers that print into PDF files (the printing fixture), the C
// locale, message boxes answered and kept, the save dialog answered, veneer kinds, and the stored
// placement of both report windows put back after each test.

#include "WindowTestSupport.h"

#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"
#include "ui/uAppReportForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace kestrix::test {

class ReportFormTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(fDir.isValid());
        fSavedLocale = QLocale();
        QLocale::setDefault(QLocale::c());
        fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            Messages.push_back(aMessage);
            return mrOK;
        });
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        fSolutionPlacement = settings->GetSolutionReportWindowSettings();
        fListPlacement = settings->GetSetsReportWindowSettings();
        settings->SetSolutionReportWindowSettings({});
        settings->SetSetsReportWindowSettings({});
    }
    void TearDown() override
    {
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        settings->SetSolutionReportWindowSettings(fSolutionPlacement);
        settings->SetSetsReportWindowSettings(fListPlacement);
        SetMessageBoxHandler(fOldBox);
        QLocale::setDefault(fSavedLocale);
        WindowFixture::TearDown();
    }

    // The save dialog of aForm answers aAnswer (a path, or empty for Cancel) and remembers what it was
    // offered.
    void AnswerSave(TAppReportForm &aForm, const QString &aAnswer)
    {
        aForm.SetSaveFileChooser([this, aAnswer](QWidget *, const QString &aProposed, const QString &aFilter) {
            Proposed = aProposed;
            Filter = aFilter;
            return aAnswer;
        });
    }

    // A veneer kind with aReportAdd micrometres added to each edge's length in the gross figures.
    static IVeneerPtr AddVeneer(const QString &aName, int aReportAdd = 0)
    {
        const IPtr<TVeneer> veneer = New<TVeneer>(QUuid::createUuid(), aName, 500, aReportAdd, -1);
        GlobalVeneerList()->AddVeneer(veneer, false);
        return veneer;
    }

    // Shows aWindow and waits until it is the active window, so that keys reach it.
    static ::testing::AssertionResult ShowActive(QWidget &aWindow)
    {
        aWindow.show();
        QApplication::setActiveWindow(&aWindow);
        aWindow.activateWindow();
        if (!QTest::qWaitForWindowActive(&aWindow))
            return ::testing::AssertionFailure() << "the window did not become active";
        return ::testing::AssertionSuccess();
    }

    QString Path(const QString &aName) const { return fDir.filePath(aName); }
    static QByteArray ReadAll(const QString &aPath)
    {
        QFile file(aPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The lines of a report file, each ended by CR LF.
    static QStringList ReadLines(const QString &aPath)
    {
        QStringList lines = QString::fromUtf8(ReadAll(aPath)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static QString ProgramFolder()
    {
        const QString folder = GetGlobalSettings()->Config().ProgramFolder;
        return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    }

    QTemporaryDir fDir;
    std::vector<TUserMessage> Messages;
    QString Proposed;
    QString Filter;

private:
    QLocale fSavedLocale;
    TMessageBoxHandler fOldBox;
    TWindowSettings fSolutionPlacement;
    TWindowSettings fListPlacement;
};

} // namespace kestrix::test
