// Printing and previewing the table of an order or of a sheet's off-cuts from their list windows.

#include "WindowTestSupport.h"

#include "model/uCutItem.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "ui/uItemListCommands.h"
#include "ui/uPreviewForm.h"

#include <QApplication>
#include <QTimer>

namespace kestrix::test {
namespace {

// Adds nothing to WindowFixture; the tests read what was sent to print from its fSystem.
class ListPrintTest : public WindowFixture
{
};

TEST_F(ListPrintTest, AnOrderPrintsAsItsElementTableTitledWithTheSheet)
{
    const IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(u"Kitchen"_qs);
    // One order element "Door", 600 by 400 mm, count 2, so the printed table has exactly one row
    // to look for.
    order->Add(New<TCutElement>(u"Door"_qs, 600 * kMm, 400 * kMm, 2, true));
    const IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
    sheet->GetMaterial()->SetName(u"Oak 19"_qs);
    QWidget owner;
    // Printing succeeds here only if exactly one file reaches the recorded printer; its PDF text
    // must hold both the element's name and the sheet's material name.
    ASSERT_TRUE(PrintItemList(order, sheet, &owner));
    ASSERT_EQ(fSystem->Printed.size(), 1u);
    const QString text = PdfText(fSystem->Printed[0].File);
    EXPECT_TRUE(text.contains(u"Door"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Oak 19"_qs)) << text.toStdString();
}

TEST_F(ListPrintTest, TheOffCutsOfASheetPreviewAsTheirTable)
{
    const IListOfWastesPtr stock = New<TListOfWastes>();
    stock->Add(New<TCutWaste>(u"Rest"_qs, 900 * kMm, 300 * kMm, 1, true));
    int pages = 0;
    // The zero timer fires from the event loop that runs while PreviewItemList shows the preview.
    // It reads the page count and closes the window so that the call can return.
    QTimer::singleShot(0, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<TPreviewForm *>(window); preview && preview->isVisible()) {
                pages = preview->PageCount();
                preview->close();
            }
    });
    // Neither a sheet nor an owner window is given; a single off-cut is expected to fit on one
    // page.
    PreviewItemList(stock, nullptr, nullptr);
    EXPECT_EQ(pages, 1);
}

} // namespace
} // namespace kestrix::test
