// A planner's day in the real program, driven through its windows with keys and clicks on a copy of the
// sample library: open a sheet and an order, type two parts, rename one in place, sort, search, copy a
// part into another order, delete one with the question answered, change the sheet's saw, add a veneer,
// change an option and close. Then the library is read again from disk, as the next start would.

#include "JourneyTestSupport.h"
#include "StartupTestSupport.h"

#include "app/uStartup.h"
#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uLoadReport.h"
#include "storage/uUserMessage.h"
#include "ui/uApplicationPropertisForm.h"
#include "ui/uCutToolFrame.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uElementForm.h"
#include "ui/uElementFrame.h"
#include "ui/uElementSetListForm.h"
#include "ui/uGeneralOptionsFrame.h"
#include "ui/uItemFrame.h"
#include "ui/uItemListForm.h"
#include "ui/uMasterForm.h"
#include "ui/uSheetAndCutToolLightForm.h"
#include "ui/uSheetListForm.h"
#include "ui/uSingleInstance.h"
#include "ui/uVeneerForm.h"
#include "ui/uVeneerFrame.h"
#include "ui/uVeneerListForm.h"
#include "ui/uWindowManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrix::test {
namespace {

constexpr int kMm = 1000;

TItemFrame &ElementValues(TElementForm &aForm)
{
    return *dynamic_cast<TElementFrame &>(*aForm.Frame()).ElementValueFrame;
}

const QString kSheet = QStringLiteral("White melamine chipboard 18 mm");
const QString kOrder = QStringLiteral("Kitchen base cabinets");
const QString kOtherOrder = QStringLiteral("Szafa przesuwna Kowalski");

class JourneyTest : public TProgramJourneyFixture
{
protected:
    void journey();
    void openOrder(const QString &aOrder);
    void typeTwoParts(TItemListForm &aItems);

    bool fShowUnitBefore = false;
};

// From the orders of the sheet: the order's row, Enter.
void JourneyTest::openOrder(const QString &aOrder)
{
    OpenOrder(kSheet, aOrder);
}

// Ins on the row that adds: the element dialog, typed twice, then Esc.
void JourneyTest::typeTwoParts(TItemListForm &aItems)
{
    ClickRow(aItems, aItems.PlaceholderRow());
    OnNextDialog<TElementForm>([](TElementForm &aForm) {
        TItemFrame &values = ElementValues(aForm);
        TypeInto(values.NameEdit, QStringLiteral("Door 716x396"));
        TypeInto(values.WidthSpinEdit, QStringLiteral("716"));
        TypeInto(values.HeightSpinEdit, QStringLiteral("396"));
        TypeInto(values.CountIntSpinEdit, QStringLiteral("4"));
        // The dialog asks for the next part after this one.
        OnNextDialog<TElementForm>([](TElementForm &aNext) {
            TItemFrame &next = ElementValues(aNext);
            TypeInto(next.NameEdit, QStringLiteral("Drawer front 596x176"));
            TypeInto(next.WidthSpinEdit, QStringLiteral("596"));
            TypeInto(next.HeightSpinEdit, QStringLiteral("176"));
            TypeInto(next.CountIntSpinEdit, QStringLiteral("3"));
            OnNextDialog<TElementForm>([](TElementForm &aThird) { aThird.CancelButton->click(); });
            aNext.OKButton->click();
        });
        aForm.OKButton->click();
    });
    Key(aItems, Qt::Key_Insert);
}

void JourneyTest::journey()
{
    AnswerEveryMessage();

    // Start: the list of sheets. Open the sheet's orders and the order.
    Trace("1");
    auto *sheets = CurrentWindow<TSheetListForm>();
    ASSERT_NE(sheets, nullptr);
    TMasterForm::Instance()->resize(1180, 720);
    const int sheetRow = RowNamed(*sheets, kSheet);
    ASSERT_GE(sheetRow, 0);
    ClickRow(*sheets, sheetRow);
    Grab(TMasterForm::Instance(), "manual-sheet-list");
    Key(*sheets, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(openOrder(kOrder));
    auto *items = CurrentWindow<TItemListForm>();
    const int before = items->ItemRowCount();

    // Two parts typed into the dialog.
    Trace("2");
    ASSERT_NO_FATAL_FAILURE(typeTwoParts(*items));
    ASSERT_EQ(items->ItemRowCount(), before + 2);
    ASSERT_GE(RowNamed(*items, QStringLiteral("Door 716x396")), 0);
    Grab(TMasterForm::Instance(), "manual-element-list");

    // Renamed in place: F2, the new name, Enter.
    Trace("3");
    ClickRow(*items, RowNamed(*items, QStringLiteral("Door 716x396")));
    Key(*items, Qt::Key_F2);
    QLineEdit *editor = items->ListView()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(items->IsEditingName());
    TypeInto(editor, QStringLiteral("Door left 716x396"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20); // the view commits the edit from its event loop
    QTRY_VERIFY(RowNamed(*items, QStringLiteral("Door left 716x396")) >= 0);

    // Sorted by length: a click on the header, the longest part last.
    Trace("4");
    QHeaderView *header = items->ListView()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
    EXPECT_EQ(items->SortKind(), ciskWidth);
    EXPECT_FALSE(items->SortReverse());
    EXPECT_EQ(items->RowCellText(items->ItemRowCount() - 1, 0), QStringLiteral("Plinth 3200 part"));

    // Found by searching: Ctrl+F and a piece of the name.
    Trace("5");
    ClickRow(*items, 0); // the search goes forward from the focused row, without wrapping
    Key(*items, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(items->SearchEdit()->hasFocus());
    QTest::keyClicks(items->SearchEdit(), QStringLiteral("front 596"));
    ASSERT_EQ(items->SelectedCount(), 1);
    ASSERT_EQ(dynamic_cast<ICutItem *>(items->Selects().front().get())->GetName(),
              QStringLiteral("Drawer front 596x176"));
    QTest::keyClick(items->SearchEdit(), Qt::Key_Escape);

    // Copied into the other order: Ctrl+C, Up to the orders, the other order, Ctrl+V.
    Trace("6");
    ASSERT_EQ(items->SelectedCount(), 1);
    Key(*items, Qt::Key_C, Qt::ControlModifier);
    WindowManager()->GoUp();
    ASSERT_NO_FATAL_FAILURE(openOrder(kOtherOrder));
    auto *other = CurrentWindow<TItemListForm>();
    const int otherBefore = other->ItemRowCount();
    ASSERT_TRUE(other->PasteAction()->isEnabled());
    Key(*other, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(other->ItemRowCount(), otherBefore + 1);
    ASSERT_GE(RowNamed(*other, QStringLiteral("Drawer front 596x176")), 0);

    // Deleted, with the question answered: its first part.
    Trace("7");
    const QString deleted = other->RowCellText(0, 0);
    ClickRow(*other, 0);
    fMessages.clear();
    Key(*other, Qt::Key_Delete);
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_TRUE(fMessages[0].contains(QStringLiteral("Do You really want delete current element: ") + deleted))
        << fMessages[0].toStdString();
    EXPECT_EQ(RowNamed(*other, deleted), -1);

    // Up twice: the list of sheets, with the sheet selected. Its saw gets a kerf of 4.4 mm.
    Trace("8");
    WindowManager()->GoUp();
    WindowManager()->GoUp();
    sheets = CurrentWindow<TSheetListForm>();
    ASSERT_NE(sheets, nullptr);
    ASSERT_EQ(sheets->CurrentSheet(), SheetNamed(kSheet));
    OnNextDialog<TSheetAndCutToolLightForm>([](TSheetAndCutToolLightForm &aDialog) {
        TypeInto(aDialog.CutToolFrame->CurfSpinEdit, QStringLiteral("4.4"));
        Grab(&aDialog, "manual-sheet-dialog");
        aDialog.OKButton->click();
    });
    sheets->SheetEditAction()->trigger();

    // A veneer added in the list of veneers (F8), which is closed with Esc.
    Trace("9");
    OnNextDialog<TVeneerListForm>([](TVeneerListForm &aList) {
        OnNextDialog<TVeneerForm>([](TVeneerForm &aEditor) {
            TypeInto(aEditor.Frame->VeneerNameEdit, QStringLiteral("ABS 1 mm grey"));
            TypeInto(aEditor.Frame->VeneerWidthFloatSpinEdit, QStringLiteral("1"));
            aEditor.Frame->VeneerDesignKindComboBox->setCurrentIndex(1);
            aEditor.OKButton->click();
        });
        aList.AddButton->click();
        Grab(&aList, "manual-veneers");
        aList.CloseButton->click();
    });
    Key(*sheets, Qt::Key_F8);

    // An option: the units shown on the lists.
    Trace("10");
    OnNextDialog<TApplicationPropertisForm>([](TApplicationPropertisForm &aOptions) {
        aOptions.General->ShowUnitOnListCheckBox->click();
        Grab(&aOptions, "manual-options");
        aOptions.OKButton->click();
    });
    fShowUnitBefore = GetGlobalSettings()->GetApplicationSettings()->GetShowUnitOnList();
    sheets->OptionsAction()->trigger();

    // The title-bar close, "Close the program?" answered OK.
    Trace("11");
    fMessages.clear();
    TMasterForm::Instance()->close();
    EXPECT_EQ(fMessages.size(), 1);
    fDone = true;
}

TEST_F(JourneyTest, WhatTheUserDidIsOnDiskAfterTheProgramClosed)
{
    const int result = RunJourney([this] { journey(); });
    ASSERT_TRUE(fDone);
    EXPECT_EQ(result, 0);

    // The next start reads what the first one left.
    SetMessageBoxHandler([](const TUserMessage &aMessage) { return SafeAnswer(aMessage.Buttons); });
    ASSERT_TRUE(OpenProgramSettings({fIni, fLibrary}));
    OpenGlobalLists();
    const IStorageSheetPtr sheet = SheetNamed(kSheet);
    ASSERT_NE(sheet, nullptr);
    const QStringList order = ElementNames(SetNamed(sheet, kOrder));
    EXPECT_TRUE(order.contains(QStringLiteral("Door left 716x396"))) << order.join(u',').toStdString();
    EXPECT_TRUE(order.contains(QStringLiteral("Drawer front 596x176")));
    EXPECT_FALSE(order.contains(QStringLiteral("Door 716x396")));
    const QStringList other = ElementNames(SetNamed(sheet, kOtherOrder));
    EXPECT_TRUE(other.contains(QStringLiteral("Drawer front 596x176"))) << other.join(u',').toStdString();
    EXPECT_EQ(sheet->GetCutTool()->GetCurfWidth(), 4400);
    EXPECT_NE(GlobalVeneerList()->GetVeneerFromName(QStringLiteral("ABS 1 mm grey")), nullptr);
    EXPECT_NE(GetGlobalSettings()->GetApplicationSettings()->GetShowUnitOnList(), fShowUnitBefore);
}

} // namespace
} // namespace kestrix::test
