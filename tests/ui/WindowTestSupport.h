#pragma once
// What the window tests share: the printing fixture with the field hints listened to, and a grab of a
// window into the folder named by KESTRIX_GRAB_DIR, for looking at the windows as a user sees them.

#include "reports/PrintTestSupport.h"

#include "ui/uFieldHint.h"

#include <QDir>
#include <QWidget>

namespace kestrix::test {

class WindowFixture : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        fOldHint = SetFieldHintHook([this](QWidget *aField, const QString &aCaption, const QString &aText) {
            fHints.push_back({aField, aCaption, aText});
        });
    }
    void TearDown() override
    {
        SetFieldHintHook(fOldHint);
        PrintFixture::TearDown();
    }

    // Saves aWidget as aName.png into $KESTRIX_GRAB_DIR when that is set.
    static void GrabIfAsked(QWidget &aWidget, const QString &aName)
    {
        const QString folder = qEnvironmentVariable("KESTRIX_GRAB_DIR");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            aWidget.grab().save(QDir(folder).filePath(aName + QStringLiteral(".png")));
    }

    struct THint
    {
        QWidget *Field;
        QString Caption;
        QString Text;
    };
    std::vector<THint> fHints;

private:
    TFieldHintHook fOldHint;
};

} // namespace kestrix::test
