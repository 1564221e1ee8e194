/*
 * Checks the dimension spin edit with the global spin increment set to 10: arrow steps add or
 * subtract that increment from the typed value, and typing is never blocked, whatever the text.
 */
#include "UiTestSupport.h"

#include "settings/uGlobalSettings.h"
#include "ui/uDimensionSpinEdit.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

class DimensionSpinEditTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The increment is saved here and restored in TearDown, so other tests see the original
        // setting.
        fSavedIncrement = GetGlobalSettings()->GetApplicationSettings()->GetSpinIncrement();
        GetGlobalSettings()->GetApplicationSettings()->SetSpinIncrement(10);
    }
    void TearDown() override
    {
        GetGlobalSettings()->GetApplicationSettings()->SetSpinIncrement(fSavedIncrement);
        UiTest::TearDown();
    }

    TDimensionSpinEdit edit;

private:
    int fSavedIncrement = 0;
};

TEST_F(DimensionSpinEditTest, ArrowsStepByTheIncrementAndNeverBelowNought)
{
    const struct
    {
        const char *Text;
        int Steps;
        const char *Expected;
    } cases[] = {{"12", 1, "22"}, {"12.345", 1, "22.345"}, {"5", -1, "0"}, {"abc", 2, "20"}, {"", -3, "0"}};
    for (const auto &c : cases) {
        edit.SetText(QLatin1String(c.Text));
        edit.stepBy(c.Steps);
        EXPECT_EQ(edit.Text(), QLatin1String(c.Expected)) << c.Text;
    }
}

TEST_F(DimensionSpinEditTest, AnyTextCanBeTypedForTheChecksToJudge)
{
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("12,5 mm"));
    EXPECT_EQ(edit.Text(), QStringLiteral("12,5 mm"));
    QTest::keyClick(&edit, Qt::Key_Up);
    // The typed text does not read as a number, so Up steps from 0 to 10.
    EXPECT_EQ(edit.Text(), QStringLiteral("10"));
}

} // namespace
} // namespace kestrix::test
