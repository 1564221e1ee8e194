// The import dialog driven from the real element list window: a file read from a temporary folder, the
// guesses corrected with the dialog's own controls, the columns mapped, the parts confirmed into the
// order; rejected lines holding the import back; rows pasted from the clipboard.

#include "UiTestSupport.h"

#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "storage/uUserMessage.h"
#include "support/TestSupport.h"
#include "ui/uItemListForm.h"
#include "ui/uPartsImportForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// Runs aAnswer on the import dialog as soon as it shows (it runs its own loop).
void AnswerImportDialog(std::function<void(TPartsImportForm &)> aAnswer, int aTries = 200)
{
    QTimer::singleShot(10, [aAnswer, aTries] {
        auto *dialog = dynamic_cast<TPartsImportForm *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (aTries > 0)
                AnswerImportDialog(aAnswer, aTries - 1);
            else
                ADD_FAILURE() << "the import dialog did not show";
            return;
        }
        aAnswer(*dialog);
        // A failed check inside the answer leaves the dialog open: closed here, the test goes on.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Picks aText in a combo as a user does: opens it with the keyboard and walks to the entry.
void Choose(QComboBox *aBox, int aIndex)
{
    ASSERT_TRUE(aBox);
    ASSERT_TRUE(aBox->isEnabled());
    aBox->setFocus();
    for (int presses = 0; presses < 20 && aBox->currentIndex() != aIndex; ++presses)
        QTest::keyClick(aBox, aBox->currentIndex() < aIndex ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(aBox->currentIndex(), aIndex);
}

QStringList rejectedTexts(const TPartsImportForm &aForm)
{
    QStringList texts;
    for (int i = 0; i < aForm.RejectedList()->count(); ++i)
        texts << aForm.RejectedList()->item(i)->text();
    return texts;
}

class PartsImportFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            asked.push_back(aMessage);
            return mrOK;
        });
        oak = AddVeneer(QStringLiteral("Oak ABS 2 mm"), 0x1E69D2, 3);
        sheet = MakeSheet(TUiSheet{});
        order = New<TListOfElements>();
        order->SetName(QStringLiteral("Kitchen"));
        order->Add(MakeElement(QStringLiteral("Typed"), 500 * kMm, 300 * kMm));
        order->SetModified(false);
        window = std::make_unique<TItemListForm>(sitSheetedElements);
        window->resize(900, 420);
        window->SetStorageSheet(sheet);
        window->SetCutItems(order);
        window->SetActive(true);
        ASSERT_TRUE(ShowActive(*window));
    }
    void TearDown() override
    {
        window.reset();
        SetMessageBoxHandler(fOldBox);
        UiTest::TearDown();
    }

    QString writeCsv(const QByteArray &aBytes)
    {
        const QString path = dir.filePath(QStringLiteral("parts.csv"));
        WriteFile(path, aBytes);
        return path;
    }

    QStringList orderNames() const
    {
        QStringList names;
        for (int i = 0; i < order->Count(); ++i)
            names << order->GetElement(i)->GetName();
        return names;
    }

    QTemporaryDir dir;
    IVeneerPtr oak;
    IStorageSheetPtr sheet;
    IListOfElementsPtr order;
    std::unique_ptr<TItemListForm> window;
    std::vector<TUserMessage> asked;

private:
    TMessageBoxHandler fOldBox;
};

// A file without a header whose first number is the count: the guess takes it for the length, the user
// puts each column right, tries the wrong delimiter on the way, and confirms.
TEST_F(PartsImportFormTest, AFileIsMappedByTheUserAndItsPartsJoinTheOrder)
{
    const QString path = writeCsv("2;Side;720,5;560;Oak ABS 2 mm\r\n"
                                  "3;\"Shelf; inner\";564;300;\r\n");
    ASSERT_TRUE(window->ImportAction()->isVisible());
    ASSERT_TRUE(window->ImportAction()->isEnabled());
    bool answered = false;
    AnswerImportDialog([&](TPartsImportForm &aForm) {
        ASSERT_TRUE(aForm.LoadFile(path));
        EXPECT_EQ(aForm.Format().Delimiter, u';');
        EXPECT_EQ(aForm.Format().Decimal, TImportDecimal::Comma);
        EXPECT_FALSE(aForm.HeaderBox()->isChecked());
        EXPECT_EQ(aForm.Table()->columnCount(), 5);

        // Commas split the rows at the decimal commas only: nothing to import.
        Choose(aForm.DelimiterBox(), 0);
        EXPECT_EQ(aForm.Table()->columnCount(), 2);
        EXPECT_FALSE(aForm.ImportButton()->isEnabled());
        Choose(aForm.DelimiterBox(), 1);
        ASSERT_EQ(aForm.Table()->columnCount(), 5);

        // Count, name, length, width, top veneer (the combos list: ignore, name, length, width, count,
        // grain, top, ...).
        Choose(aForm.ColumnBox(0), 4);
        Choose(aForm.ColumnBox(1), 1);
        Choose(aForm.ColumnBox(2), 2);
        Choose(aForm.ColumnBox(3), 3);
        Choose(aForm.ColumnBox(4), 6);
        EXPECT_TRUE(rejectedTexts(aForm).isEmpty()) << rejectedTexts(aForm).join(u'\n').toStdString();
        EXPECT_EQ(aForm.SummaryLabel()->text(), QStringLiteral("2 parts (5 pieces) ready to import."));
        SaveGrab(aForm, QStringLiteral("manual-parts-import"));
        ASSERT_TRUE(aForm.ImportButton()->isEnabled());
        answered = true;
        QTest::mouseClick(aForm.ImportButton(), Qt::LeftButton);
    });
    window->ImportAction()->trigger();
    ASSERT_TRUE(answered);

    ASSERT_EQ(orderNames(),
              (QStringList{QStringLiteral("Typed"), QStringLiteral("Side"), QStringLiteral("Shelf; inner")}));
    const ICutElementPtr side = order->GetElement(1);
    EXPECT_EQ(side->GetWidth(), 720500);
    EXPECT_EQ(side->GetHeight(), 560 * kMm);
    EXPECT_EQ(side->GetCount(), 2);
    EXPECT_EQ(side->GetElementVeneer()->GetTopVeneerGUID(), oak->GetID());
    EXPECT_EQ(order->GetElement(2)->GetCount(), 3);
    // As parts typed by hand: the order is changed, the window shows them and the new ones are selected.
    EXPECT_TRUE(order->GetModified());
    EXPECT_EQ(window->ItemRowCount(), 3);
    EXPECT_EQ(window->SelectedCount(), 2);
    EXPECT_TRUE(asked.empty());
}

TEST_F(PartsImportFormTest, RejectedLinesHoldTheImportBackUntilTheUserSkipsThem)
{
    const QString path = writeCsv("name,length,width,count,top\n"
                                  "Door,600,400,1,\n"
                                  "Nothing,600,400,0,\n"
                                  "Edge,600,400,1,Red PVC\n"
                                  "Back,700,500,2,\n");
    AnswerImportDialog([&](TPartsImportForm &aForm) {
        ASSERT_TRUE(aForm.LoadFile(path));
        EXPECT_EQ(rejectedTexts(aForm),
                  (QStringList{QStringLiteral("Line 3: the count is 0"),
                               QStringLiteral("Line 4: the veneer \"Red PVC\" is not in the veneer list")}));
        EXPECT_FALSE(aForm.ImportButton()->isEnabled());
        // Ctrl+Enter confirms an edit dialog: not while lines are rejected.
        QTest::keyClick(&aForm, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(aForm.isVisible());
        QTest::mouseClick(aForm.SkipBox(), Qt::LeftButton);
        ASSERT_TRUE(aForm.ImportButton()->isEnabled());
        QTest::mouseClick(aForm.ImportButton(), Qt::LeftButton);
    });
    window->ImportAction()->trigger();

    EXPECT_EQ(orderNames(), (QStringList{QStringLiteral("Typed"), QStringLiteral("Door"), QStringLiteral("Back")}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Text, QStringLiteral("2 parts imported; 2 rejected lines skipped."));
}

TEST_F(PartsImportFormTest, CancelAddsNothingAndAnUnreadableFileIsNamed)
{
    AnswerImportDialog([&](TPartsImportForm &aForm) {
        EXPECT_FALSE(aForm.LoadFile(dir.filePath(QStringLiteral("missing.csv"))));
        EXPECT_TRUE(aForm.SummaryLabel()->text().contains(QStringLiteral("missing.csv")));
        EXPECT_FALSE(aForm.ImportButton()->isEnabled());
        QTest::keyClick(&aForm, Qt::Key_Escape);
    });
    window->ImportAction()->trigger();
    EXPECT_EQ(orderNames(), QStringList{QStringLiteral("Typed")});
    EXPECT_FALSE(order->GetModified());
}

TEST_F(PartsImportFormTest, RowsCopiedFromASpreadsheetArePastedWithCtrlV)
{
    QApplication::clipboard()->setText(QStringLiteral("Part\tL\tW\tPcs\tGrain\nPlinth\t1200\t100\t4\tyes\n"));
    AnswerImportDialog([&](TPartsImportForm &aForm) {
        QTest::keyClick(&aForm, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(aForm.Format().Delimiter, u'\t');
        EXPECT_TRUE(aForm.HeaderBox()->isChecked());
        // A pasted text has no encoding to choose.
        EXPECT_FALSE(aForm.EncodingBox()->isEnabled());
        ASSERT_TRUE(aForm.ImportButton()->isEnabled()) << rejectedTexts(aForm).join(u'\n').toStdString();
        // The header row is not read: unticking it makes its words a rejected line.
        QTest::mouseClick(aForm.HeaderBox(), Qt::LeftButton);
        EXPECT_EQ(rejectedTexts(aForm), QStringList{QStringLiteral("Line 1: \"L\" is not a length in millimetres")});
        QTest::mouseClick(aForm.HeaderBox(), Qt::LeftButton);
        QTest::mouseClick(aForm.ImportButton(), Qt::LeftButton);
    });
    window->ImportAction()->trigger();
    ASSERT_EQ(order->Count(), 2);
    EXPECT_EQ(order->GetElement(1)->GetName(), QStringLiteral("Plinth"));
    EXPECT_EQ(order->GetElement(1)->GetCount(), 4);
    EXPECT_TRUE(order->GetElement(1)->GetStructure());
}

TEST_F(PartsImportFormTest, OnlyElementListsImport)
{
    TItemListForm wastes(sitSheetedWastes);
    EXPECT_FALSE(wastes.ImportAction()->isVisible());
    EXPECT_EQ(wastes.ContextMenuEntry(wastes.ImportAction()), nullptr);
    TItemListForm library(sitLibraryELements);
    EXPECT_TRUE(library.ImportAction()->isVisible());
    EXPECT_NE(window->ContextMenuEntry(window->ImportAction()), nullptr);
}

TEST_F(PartsImportFormTest, AnAnsiFileCanBeReadAgainAsUtf8)
{
    // "Tür" in the ANSI code page: no valid UTF-8, so the guess is ANSI.
    const QString path = writeCsv("name;length;width\nT\xFCr;700;400\n");
    TPartsImportForm form;
    ASSERT_TRUE(form.LoadFile(path));
    EXPECT_EQ(form.EncodingBox()->currentIndex(), 1);
    ASSERT_EQ(form.Result().Parts.size(), 1u);
    EXPECT_EQ(form.Result().Parts[0].Name, QStringLiteral("T\u00FCr"));
    // As UTF-8 the byte is no character: the name would be stored with a "?" in its place.
    Choose(form.EncodingBox(), 0);
    EXPECT_TRUE(form.Result().Parts.empty());
    EXPECT_EQ(rejectedTexts(form), QStringList{QStringLiteral("Line 2: the name holds \"\uFFFD\" (U+FFFD), which the "
                                                              "library's code page IBM852 cannot hold")});
}

} // namespace
} // namespace kestrix::test
