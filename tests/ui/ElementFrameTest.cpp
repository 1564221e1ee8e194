/*
 * Checks the element frame, which pairs a value frame (name, dimensions and a swap button) with a
 * veneer frame holding one veneer list per edge and a preview. Its lists offer the visible
 * veneers, matched by ID rather than name; swapping the dimensions turns the edge veneers a
 * quarter; edges without a known veneer are refused; GetElement writes back with one notification;
 * and the frame observes the element it shows, following outside changes and detaching when the
 * element is replaced or the frame destroyed.
 */
#include "UiTestSupport.h"

#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "ui/uCallbackObserver.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uElementFrame.h"
#include "ui/uElementPreview.h"
#include "ui/uItemFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kestrix::test {
namespace {

int observersOf(const ICutElementPtr &aElement)
{
    // The reference dynamic_cast throws if the element is not a TObserved.
    return dynamic_cast<TObserved &>(*aElement).ObserverCount();
}

class ElementFrameTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        oak = AddVeneer(QStringLiteral("Oak"), 0x0000FF);
        beech = AddVeneer(QStringLiteral("Beech"));
        pvc = AddVeneer(QStringLiteral("PVC 2"));
        abs = AddVeneer(QStringLiteral("ABS"));
        // The frame is built after the veneers are added; tests that need one more veneer build a
        // fresh frame after adding it.
        frame = std::make_unique<TElementFrame>();
    }
    void TearDown() override
    {
        // The frame goes before the base TearDown, and destroying it also drops its observer from
        // the element it shows.
        frame.reset();
        UiTest::TearDown();
    }

    ICutElementPtr Veneered(const QUuid &aTop, const QUuid &aBottom, const QUuid &aLeft, const QUuid &aRight)
    {
        const ICutElementPtr element = MakeElement(QStringLiteral("Door"), 700 * kMm, 400 * kMm);
        const IElementVeneerPtr edges = element->GetElementVeneer();
        edges->SetTopVeneerGUID(aTop);
        edges->SetBottomVeneerGUID(aBottom);
        edges->SetLeftVeneerGUID(aLeft);
        edges->SetRightVeneerGUID(aRight);
        return element;
    }
    QUuid Selected(const QComboBox *aList) const
    {
        const IVeneerPtr veneer = frame->ElementVeneerFrame->SelectedVeneer(aList);
        // An empty selection gives a null QUuid.
        return veneer ? veneer->GetID() : QUuid();
    }

    IVeneerPtr oak, beech, pvc, abs;
    std::unique_ptr<TElementFrame> frame;
    // Records the validation messages instead of showing them.
    TRecordingValidateUI ui;
};

TEST_F(ElementFrameTest, TheListsOfferTheVisibleKindsOfTheVeneerList)
{
    const IVeneerPtr hidden = AddVeneer(QStringLiteral("Archived"));
    hidden->SetVisible(false);
    TElementFrame fresh;
    QStringList names;
    for (int i = 0; i < fresh.ElementVeneerFrame->LeftVeneerComboBox->count(); ++i)
        names << fresh.ElementVeneerFrame->LeftVeneerComboBox->itemText(i);
    // Two leading entries come before the veneers, which follow in list order; the hidden one is
    // left out.
    EXPECT_EQ(names, (QStringList{"<no veneer>", "veneer", "Oak", "Beech", "PVC 2", "ABS"}));
}

TEST_F(ElementFrameTest, SwappingTheDimensionsTurnsTheVeneersAQuarter)
{
    const ICutElementPtr element = Veneered(oak->GetID(), beech->GetID(), pvc->GetID(), abs->GetID());
    frame->SetElement(element);
    TElementVeneerFrame &veneers = *frame->ElementVeneerFrame;
    EXPECT_EQ(Selected(veneers.TopVeneerComboBox), oak->GetID());

    // Traced from top oak, bottom beech, left PVC, right ABS: each veneer moves a quarter round,
    // top to right, right to bottom, bottom to left and left to top, while 700 x 400 becomes 400 x
    // 700.
    frame->ElementValueFrame->ChangeDimSpeedButton->click();
    EXPECT_EQ(Selected(veneers.LeftVeneerComboBox), beech->GetID());
    EXPECT_EQ(Selected(veneers.BottomVeneerComboBox), abs->GetID());
    EXPECT_EQ(Selected(veneers.RightVeneerComboBox), oak->GetID());
    EXPECT_EQ(Selected(veneers.TopVeneerComboBox), pvc->GetID());

    frame->GetElement();
    const IElementVeneerPtr edges = element->GetElementVeneer();
    EXPECT_EQ(element->GetWidth(), 400 * kMm);
    EXPECT_EQ(element->GetHeight(), 700 * kMm);
    EXPECT_EQ(edges->GetLeftVeneerGUID(), beech->GetID());
    EXPECT_EQ(edges->GetBottomVeneerGUID(), abs->GetID());
    EXPECT_EQ(edges->GetRightVeneerGUID(), oak->GetID());
    EXPECT_EQ(edges->GetTopVeneerGUID(), pvc->GetID());
}

TEST_F(ElementFrameTest, KindsOfTheSameNameKeepTheirIdentityWhenTurned)
{
    // Two veneers named Oak: after the turn, each must still be the one with its own ID.
    const IVeneerPtr twin = AddVeneer(QStringLiteral("Oak"));
    TElementFrame fresh;
    fresh.SetElement(Veneered(oak->GetID(), kNoVeneerID, twin->GetID(), kNoVeneerID));
    fresh.ElementValueFrame->ChangeDimSpeedButton->click();
    const IVeneerPtr right = fresh.ElementVeneerFrame->SelectedVeneer(fresh.ElementVeneerFrame->RightVeneerComboBox);
    const IVeneerPtr top = fresh.ElementVeneerFrame->SelectedVeneer(fresh.ElementVeneerFrame->TopVeneerComboBox);
    ASSERT_TRUE(right && top);
    EXPECT_EQ(right->GetID(), oak->GetID());
    EXPECT_EQ(top->GetID(), twin->GetID());
}

TEST_F(ElementFrameTest, AnEdgeWithoutAValidKindIsRefused)
{
    // An ID the veneer list does not know leaves that edge's list with no current entry.
    const QUuid lost = QUuid::createUuid();
    const ICutElementPtr element = Veneered(oak->GetID(), kNoVeneerID, lost, lost);
    frame->SetElement(element);
    TElementVeneerFrame &veneers = *frame->ElementVeneerFrame;
    EXPECT_EQ(veneers.LeftVeneerComboBox->currentIndex(), -1);
    EXPECT_FALSE(veneers.ValidateAll(ui));
    // Left and right are both unknown, but only one message is recorded, for the left list.
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Control, veneers.LeftVeneerComboBox);
    EXPECT_EQ(ui.Shown[0].Title, QStringLiteral("Choise veneer from list"));
    EXPECT_EQ(ui.Shown[0].Text, QStringLiteral("You must choise valid veneer."));
    EXPECT_TRUE(veneers.ValidateControl(veneers.TopVeneerComboBox, ui));
    // ValidateControl checks one list alone: top passes, right fails.
    EXPECT_FALSE(veneers.ValidateControl(veneers.RightVeneerComboBox, ui));

    // An edge left unchosen keeps what it had when written back.
    veneers.LeftVeneerComboBox->setCurrentIndex(veneers.LeftVeneerComboBox->findText(QStringLiteral("ABS")));
    frame->GetElement();
    EXPECT_EQ(element->GetElementVeneer()->GetLeftVeneerGUID(), abs->GetID());
    EXPECT_EQ(element->GetElementVeneer()->GetRightVeneerGUID(), lost);
}

TEST_F(ElementFrameTest, WritingBackChangesTheElementOnceAndIsNotShownBackIntoTheFrame)
{
    const ICutElementPtr element = Veneered(kNoVeneerID, kNoVeneerID, kNoVeneerID, kNoVeneerID);
    frame->SetElement(element);
    int notifications = 0;
    // Counts the element's notifications during the write-back.
    const TCallbackObserverPtr observer = New<TCallbackObserver>([&](IInterface *) { ++notifications; });
    element->AddObserver(observer.get());
    frame->ElementValueFrame->WidthSpinEdit->SetText(QStringLiteral("710"));
    TElementVeneerFrame &veneers = *frame->ElementVeneerFrame;
    veneers.TopVeneerComboBox->setCurrentIndex(veneers.TopVeneerComboBox->findText(QStringLiteral("Oak")));
    veneers.BottomVeneerComboBox->setCurrentIndex(veneers.BottomVeneerComboBox->findText(QStringLiteral("Oak")));
    EXPECT_EQ(frame->GetElement(), element);
    // Width and two veneers change, yet the element notifies once, and GetElement returns the same
    // element object.
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(element->GetWidth(), 710 * kMm);
    // With only top and bottom veneered, symbol 0 reads "=" and symbol 1 stays empty.
    EXPECT_EQ(element->GetElementVeneer()->GetVeneerSymbol(0), QStringLiteral("="));
    EXPECT_EQ(element->GetElementVeneer()->GetVeneerSymbol(1), QString());
    // The observer is removed before it and the counter it captures go out of scope.
    element->RemoveObserver(observer.get());
}

TEST_F(ElementFrameTest, AChangeMadeElsewhereIsShownAndTheFrameLetsGoOfTheElement)
{
    const ICutElementPtr element = Veneered(kNoVeneerID, kNoVeneerID, kNoVeneerID, kNoVeneerID);
    frame->SetElement(element);
    // SetElement attaches one observer; changes made directly on the element then show in the
    // width field and the right list.
    EXPECT_EQ(observersOf(element), 1);
    element->SetWidth(820 * kMm);
    element->GetElementVeneer()->SetRightVeneerGUID(beech->GetID());
    EXPECT_EQ(frame->ElementValueFrame->WidthSpinEdit->Text(), QStringLiteral("820"));
    EXPECT_EQ(Selected(frame->ElementVeneerFrame->RightVeneerComboBox), beech->GetID());

    const ICutElementPtr other = MakeElement(QStringLiteral("Other"), 300 * kMm, 200 * kMm);
    frame->SetElement(other);
    // Replacing the element moves the observer to the new one, and later changes to the old
    // element no longer reach the frame; destroying the frame removes its last observer.
    EXPECT_EQ(observersOf(element), 0);
    EXPECT_EQ(observersOf(other), 1);
    element->SetWidth(830 * kMm);
    EXPECT_EQ(frame->ElementValueFrame->WidthSpinEdit->Text(), QStringLiteral("300"));
    frame.reset();
    EXPECT_EQ(observersOf(other), 0);
}

TEST_F(ElementFrameTest, ThePreviewFollowsTheTypedDimensionsAndTheChosenKinds)
{
    frame->SetElement(Veneered(kNoVeneerID, kNoVeneerID, oak->GetID(), kNoVeneerID));
    const TElementPreview &preview = *frame->ElementVeneerFrame->Preview;
    // The preview takes the element width as Length and the height as Width, in the element's own
    // units.
    EXPECT_EQ(preview.Data().Length, std::optional<std::int32_t>(700 * kMm));
    EXPECT_EQ(preview.Data().Left, oak);
    frame->ElementValueFrame->HeightSpinEdit->SetText(QStringLiteral("450"));
    EXPECT_EQ(preview.Data().Width, std::optional<std::int32_t>(450 * kMm));
    frame->ElementValueFrame->HeightSpinEdit->SetText(QStringLiteral("nothing"));
    // Text that is no number leaves the preview width empty rather than zero.
    EXPECT_FALSE(preview.Data().Width.has_value());
    frame->ElementValueFrame->HeightSpinEdit->SetText(QStringLiteral("450"));
    frame->ElementValueFrame->ChangeDimSpeedButton->click();
    EXPECT_EQ(preview.Data().Length, std::optional<std::int32_t>(450 * kMm));
    EXPECT_EQ(preview.Data().Top, oak);
    // After the swap the left edge holds the no-veneer entry, a veneer with kNoVeneerID rather
    // than null.
    EXPECT_EQ(preview.Data().Left->GetID(), kNoVeneerID);
}

} // namespace
} // namespace kestrix::test
