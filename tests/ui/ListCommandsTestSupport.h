#pragma once
// What the tests of the item clipboard and the list commands share: the window test settings, a
// temporary folder that holds the library of element sets and the desktop trash, the message routine
// answered and listened to, a window manager that records what it was told to forget, and a fresh
// clipboard for every test.

#include "NullWindowManager.h"
#include "UiTestSupport.h"

#include "model/uCutItem.h"
#include "model/uListOfItems.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"
#include "ui/uMyClipboard.h"
#include "ui/uWindowManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <initializer_list>
#include <vector>

namespace kestrix::test {

// Keeps what the history was told to forget; everything else does nothing.
class TRecordingWindowManager : public TNullWindowManager
{
public:
    std::vector<IListOfElementsPtr> ForgottenSets;

    void ForgetSet(const IListOfElementsPtr &aSet) override { ForgottenSets.push_back(aSet); }
};

class ListCommandsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(fFolder.isValid());
        ReleaseCutClipboard();
        const IGlobalSettingsPtr settings = GetGlobalSettings();
        fOldLibrary = settings->GetDirectories()->GetElementSetsFolder();
        settings->GetDirectories()->SetElementSetsFolder(LibraryFolder());
        fOldTrashHome = qgetenv("XDG_DATA_HOME");
        fHadTrashHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        SetTrashHome(Path(QStringLiteral("xdg")));
        fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            Messages.push_back(aMessage);
            return Answer;
        });
        fOldManager = SetWindowManager(&Manager);
    }

    void TearDown() override
    {
        ReleaseCutClipboard();
        SetWindowManager(fOldManager);
        SetMessageBoxHandler(fOldBox);
        if (fHadTrashHome)
            qputenv("XDG_DATA_HOME", fOldTrashHome);
        else
            qunsetenv("XDG_DATA_HOME");
        GetGlobalSettings()->GetDirectories()->SetElementSetsFolder(fOldLibrary);
        UiTest::TearDown();
    }

    QString Path(const QString &aName) const { return fFolder.filePath(aName); }
    QString LibraryFolder() const { return Path(QStringLiteral("Baza")) + u'/'; }
    // Where the desktop trash of this test keeps the files moved into it.
    QString TrashFiles() const { return fTrashHome + QStringLiteral("/Trash/files/"); }
    void SetTrashHome(const QString &aFolder)
    {
        fTrashHome = aFolder;
        qputenv("XDG_DATA_HOME", aFolder.toLocal8Bit());
    }

    static IListOfElementsPtr MakeSet(const QString &aName, std::initializer_list<ICutElementPtr> aElements)
    {
        const IListOfElementsPtr set = New<TListOfElements>();
        set->SetName(aName);
        for (const ICutElementPtr &element : aElements)
            set->Add(element);
        return set;
    }
    static ICutWastePtr MakeWaste(const QString &aName, int aLength, int aWidth, int aCount = 1)
    {
        return New<TCutWaste>(aName, aLength, aWidth, aCount, true);
    }
    // The names of a list's items in storage order.
    static QStringList Names(const IListOfItems &aList)
    {
        QStringList names;
        for (int i = 0; i < aList.Count(); ++i)
            if (auto *item = dynamic_cast<ICutItem *>(aList.Get(i).get()))
                names << item->GetName();
            else if (auto *set = dynamic_cast<IListOfElements *>(aList.Get(i).get()))
                names << set->GetName();
        return names;
    }

    std::vector<TUserMessage> Messages;
    TMessageResult Answer = mrOK;
    TRecordingWindowManager Manager;

private:
    QTemporaryDir fFolder;
    QString fTrashHome;
    QString fOldLibrary;
    QByteArray fOldTrashHome;
    bool fHadTrashHome = false;
    TMessageBoxHandler fOldBox;
    IWindowManager *fOldManager = nullptr;
};

} // namespace kestrix::test
