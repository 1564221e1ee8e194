// The manual beside the program: found, opened at a page and anchor, and never left through a page name.

#include "ui/uHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace kestrix {
namespace {

class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fOld = SetHelpOpener([this](const QUrl &aUrl) {
            fOpened.push_back(aUrl);
            return true;
        });
    }
    void TearDown() override { SetHelpOpener(fOld); }

    std::vector<QUrl> fOpened;
    THelpOpener fOld;
};

// The build puts the manual beside the programs, the test programs included.
TEST_F(HelpTest, OpensTheManualBesideTheProgramAtItsContentsOrAtAnAnchor)
{
    ASSERT_TRUE(HelpFileExists()) << HelpFilePath().toStdString();
    EXPECT_EQ(QFileInfo(HelpFilePath()).dir().dirName(), QStringLiteral("manual"));

    ASSERT_TRUE(OpenHelp());
    ASSERT_TRUE(OpenHelp(QStringLiteral("index.html#sheets")));
    ASSERT_EQ(fOpened.size(), 2u);
    EXPECT_EQ(fOpened[0].toLocalFile(), HelpFilePath());
    EXPECT_TRUE(fOpened[0].fragment().isEmpty());
    EXPECT_EQ(fOpened[1].toLocalFile(), HelpFilePath());
    EXPECT_EQ(fOpened[1].fragment(), QStringLiteral("sheets"));
}

TEST_F(HelpTest, APageNameNeverLeavesTheManualFolder)
{
    for (const char *page : {"../CMakeCache.txt", "/etc/passwd", "missing.html"})
        EXPECT_FALSE(OpenHelp(QString::fromUtf8(page))) << page;
    EXPECT_TRUE(fOpened.empty());
}

} // namespace
} // namespace kestrix
