// The set list in its two roles over a copy of the sample library: the orders of a sheet and the
// library of element sets. Rows and commands, adding, renaming, deleting, cutting, copying and pasting
// sets with what that does in the set folders, grouping by cut state, reloading the library, and
// folders that vanished or cannot be written.

#include "SheetWindowsTestSupport.h"

#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSetTextFile.h"
#include "support/TestSupport.h"
#include "ui/uElementSetListForm.h"
#include "ui/uSetNameForm.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

#include <memory>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// Names of sheets and orders in the sample library copy; the Birch sheet holds the three orders
// kDrawers, kShoeRack and kDesks.
const QString kBirch = QStringLiteral("Birch plywood 18 mm");
const QString kOak = QStringLiteral("Oak veneered MDF 19 mm");
const QString kWhite = QStringLiteral("White melamine chipboard 18 mm");
const QString kDrawers = QStringLiteral("Drawer boxes batch");
const QString kShoeRack = QStringLiteral("Shoe rack hallway");
const QString kDesks = QStringLiteral("Two children's desks");

// Fixture helpers that open the set list window either for a sheet's orders or for the library,
// read its rows and headers, select sets by name and answer the set-name dialog.
class ElementSetListFormTest : public SheetWindowsFixture
{
protected:
    // The true argument opens the orders role; the window data carries the sheet and no current
    // set.
    std::unique_ptr<TElementSetListForm> Orders(const QString &aSheet)
    {
        auto window = std::make_unique<TElementSetListForm>(true);
        window->SetWindowData({Sheet(aSheet), nullptr}, false);
        show(*window);
        return window;
    }
    std::unique_ptr<TElementSetListForm> Library()
    {
        // false opens the library role, which needs neither a sheet nor a set.
        auto window = std::make_unique<TElementSetListForm>(false);
        window->SetWindowData({nullptr, nullptr}, false);
        show(*window);
        return window;
    }
    // Sized, shown, made active and given list focus, so key clicks sent to the list view are
    // handled as a user's would be.
    static void show(TElementSetListForm &aWindow)
    {
        aWindow.resize(760, 360);
        aWindow.ShowMe();
        ASSERT_TRUE(ShowActive(aWindow));
        aWindow.ListView()->setFocus();
    }
    // Makes aWindow the shown and active one with the focus in its list, as the window manager and the
    // user leave it.
    static void activate(TElementSetListForm &aWindow)
    {
        aWindow.ShowMe();
        ASSERT_TRUE(ShowActive(aWindow));
        aWindow.ListView()->setFocus();
    }
    static QStringList names(const TElementSetListForm &aWindow)
    {
        QStringList result;
        // ItemRowCount counts only the set rows; RowCount also counts the trailing add row, as a
        // RowCount of 3 for two orders shows.
        for (int row = 0; row < aWindow.ItemRowCount(); ++row)
            result << aWindow.RowCellText(row, 0);
        return result;
    }
    static QStringList captions(const TElementSetListForm &aWindow)
    {
        const QAbstractItemModel *model = aWindow.ListView()->model();
        QStringList result;
        for (int column = 0; column < model->columnCount(); ++column)
            result << model->headerData(column, Qt::Horizontal).toString();
        return result;
    }
    // Plain files only, sorted by name, so lists compare in a fixed order.
    static QStringList filesOf(const QString &aFolder) { return QDir(aFolder).entryList(QDir::Files, QDir::Name); }
    // Answers the next "Element set" dialog with aName (OK) or, for an empty name, Cancel.
    void AnswerSetName(const QString &aName)
    {
        // Any other modal dialog is closed unanswered; the set-name dialog's title and prefilled
        // name are recorded before it is answered.
        WhenModal([this, aName](QWidget *aDialog) {
            auto *form = qobject_cast<TSetNameForm *>(aDialog);
            if (!form) {
                aDialog->close();
                return;
            }
            fDialogTitle = form->windowTitle();
            fDialogName = form->NameFrame->NameEdit->text();
            if (aName.isEmpty()) {
                form->CancelButton->click();
                return;
            }
            // Selecting all first makes the typed name replace the prefilled one.
            form->NameFrame->NameEdit->selectAll();
            QTest::keyClicks(form->NameFrame->NameEdit, aName);
            form->OKButton->click();
        });
    }
    // Clears the selection, selects each named set, focuses the first of them and then refreshes
    // the commands, so the enabled actions match the new selection before a test reads them.
    void SelectNamed(TElementSetListForm &aWindow, const QStringList &aNames)
    {
        aWindow.ClearSelection();
        for (const QString &name : aNames)
            aWindow.SelectItem(SetNamed(aWindow.ElementSetsList(), name).get(), true);
        aWindow.FocusRow(aWindow.RowOf(SetNamed(aWindow.ElementSetsList(), aNames.front()).get()));
        aWindow.UpdateCommands();
    }

    QString fDialogTitle;
    QString fDialogName;
};

TEST_F(ElementSetListFormTest, OrdersShowNameCountAndWhetherTheyWereCut)
{
    auto window = Orders(kOak);
    EXPECT_EQ(captions(*window), (QStringList{"Name", "Count", "Was cut"}));
    EXPECT_EQ(window->TitlePanel()->text(), QStringLiteral("Oders of sheet: ") + kOak);
    // Two orders and the add row; the third column is empty for an uncut order and "+" for a cut
    // one.
    ASSERT_EQ(window->RowCount(), 3);
    EXPECT_EQ(window->RowCellText(0, 0), QStringLiteral("Küche Müller Fronten"));
    EXPECT_EQ(window->RowCellText(0, 1), QStringLiteral("7 pcs"));
    EXPECT_EQ(window->RowCellText(0, 2), QString());
    EXPECT_EQ(window->RowCellText(1, 0), QStringLiteral("Two bookcases living room"));
    EXPECT_EQ(window->RowCellText(1, 2), QStringLiteral("+"));
    EXPECT_EQ(window->RowCellText(2, 0), QStringLiteral("Add Oder"));
    EXPECT_TRUE(window->WasteListAction()->isVisible());
    EXPECT_TRUE(window->GroupWasCutAction()->isVisible());
    EXPECT_FALSE(window->RefreshBaseAction()->isVisible());
    EXPECT_EQ(window->SortPopupMenu()->actions().size(), 4);
    GrabIfAsked(*window, QStringLiteral("set-list-orders"));

    // The time column comes in when the settings ask for it.
    GetGlobalSettings()->GetApplicationSettings()->SetShowTimeColumForSets(true);
    // The setting puts a Time column second and shifts Count to the third column; ShowMe makes the
    // window take it up.
    window->ShowMe();
    EXPECT_EQ(captions(*window), (QStringList{"Name", "Time", "Count", "Was cut"}));
    const QString time = window->RowCellText(0, 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(time).hasMatch())
        << time.toStdString();
    const QFileInfo file(SheetFolder(kOak) + QStringLiteral("Küche Müller Fronten.###"));
    // The time shown is the modification time of the order's .### file, to the second.
    EXPECT_EQ(time, file.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(window->RowCellText(0, 2), QStringLiteral("7 pcs"));
    GrabIfAsked(*window, QStringLiteral("set-list-orders-time"));
}

TEST_F(ElementSetListFormTest, TheLibraryShowsNameAndCountAndOffersReload)
{
    GetGlobalSettings()->GetApplicationSettings()->SetShowTimeColumForSets(true);
    auto window = Library();
    // The library window shows no time column even with the setting on, and offers reload instead
    // of the waste list and grouping.
    EXPECT_EQ(captions(*window), (QStringList{"Name", "Count"}));
    EXPECT_EQ(window->TitlePanel()->text(), QStringLiteral("Library of element sets"));
    EXPECT_EQ(names(*window),
              (QStringList{"Standard base cabinet 600", "Standard wall cabinet 800", "Szuflada 500 komplet"}));
    EXPECT_EQ(window->RowCellText(3, 0), QStringLiteral("Add Set"));
    // The library window works on the same global list object, not a copy.
    EXPECT_EQ(window->ElementSetsList(), GlobalLibrarySets());
    EXPECT_FALSE(window->WasteListAction()->isVisible());
    EXPECT_FALSE(window->GroupWasCutAction()->isVisible());
    EXPECT_TRUE(window->RefreshBaseAction()->isVisible());
    EXPECT_TRUE(window->RefreshBaseAction()->isEnabled());
    EXPECT_EQ(window->WindowCase(), swLibrabrySets);
    window->ShowMe();
    // ShowMe reports the library case to the window manager.
    EXPECT_EQ(fManager.Showed, swLibrabrySets);
    GrabIfAsked(*window, QStringLiteral("set-list-library"));
}

TEST_F(ElementSetListFormTest, CommandsFollowTheSelectionAndTheClipboard)
{
    auto window = Orders(kBirch);
    struct TCase
    {
        const char *Selection;
        QStringList Sets;
        bool Delete, Edit, View, CutCopy;
    };
    // Traced per selection: one set enables every set command; two disable edit and view but keep
    // delete, cut and copy; none disables them all. Add, waste list and grouping stay enabled
    // throughout, and reload stays off for orders.
    const TCase cases[] = {
        {"one order", {kShoeRack}, true, true, true, true},
        {"two orders", {kDrawers, kDesks}, true, false, false, true},
        {"none", {}, false, false, false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Selection);
        if (c.Sets.isEmpty()) {
            window->ClearSelection();
            window->UpdateCommands();
        } else {
            SelectNamed(*window, c.Sets);
        }
        EXPECT_EQ(window->ElementSetDeleteAction()->isEnabled(), c.Delete);
        EXPECT_EQ(window->ElementSetEditAction()->isEnabled(), c.Edit);
        EXPECT_EQ(window->ViewSetAction()->isEnabled(), c.View);
        EXPECT_EQ(window->CutAction()->isEnabled(), c.CutCopy);
        EXPECT_EQ(window->CopyAction()->isEnabled(), c.CutCopy);
        EXPECT_TRUE(window->ElementSetAddAction()->isEnabled());
        EXPECT_TRUE(window->WasteListAction()->isEnabled());
        EXPECT_TRUE(window->GroupWasCutAction()->isEnabled());
        EXPECT_FALSE(window->RefreshBaseAction()->isEnabled());
    }
    // Paste needs element sets on the clipboard: a sheet leaves it disabled, a library set enables
    // it.
    EXPECT_FALSE(window->PasteAction()->isEnabled());
    fClipboard.Take({IInterfacePtr(Sheet(kOak).get())}, nullptr, QString());
    window->UpdateCommands();
    EXPECT_FALSE(window->PasteAction()->isEnabled());
    fClipboard.Take({IInterfacePtr(GlobalLibrarySets()->GetSet(0).get())}, nullptr, QString());
    window->UpdateCommands();
    EXPECT_TRUE(window->PasteAction()->isEnabled());
    EXPECT_EQ(window->CutAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}));
    EXPECT_EQ(window->PasteAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}));
}

TEST_F(ElementSetListFormTest, AnAddedOrderIsNamedWrittenAtOnceAndOpened)
{
    auto window = Orders(kBirch);
    // A snapshot taken before the Cancel shows that nothing was written.
    const QStringList before = LibrarySnapshot();
    // Enter on the add row asks for a name; Cancel writes nothing.
    window->ClearSelection();
    window->FocusRow(window->PlaceholderRow());
    AnswerSetName(QString());
    QTest::keyClick(window->ListView(), Qt::Key_Return);
    EXPECT_EQ(fDialogTitle, QStringLiteral("Element set"));
    // The dialog opens on the placeholder name Set name.
    EXPECT_EQ(fDialogName, QStringLiteral("Set name"));
    EXPECT_EQ(window->ElementSetsList()->Count(), 3);
    EXPECT_EQ(LibrarySnapshot(), before);
    EXPECT_TRUE(fManager.Shown.empty());

    activate(*window);
    AnswerSetName(QStringLiteral("Kitchen 2"));
    // Insert adds a set too; the new one becomes current and the only selection.
    QTest::keyClick(window->ListView(), Qt::Key_Insert);
    ASSERT_EQ(window->ElementSetsList()->Count(), 4);
    const IListOfElementsPtr added = window->CurrentSet();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetName(), QStringLiteral("Kitchen 2"));
    EXPECT_EQ(window->SelectedCount(), 1);
    const QString folder = SheetFolder(kBirch);
    // The new order gets its .###, .okl and .naj files at once; the .### starts with the name and
    // a CRLF, and the set is then unmodified.
    for (const char *extension : {".###", ".okl", ".naj"})
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Kitchen 2") + QLatin1String(extension))) << extension;
    EXPECT_TRUE(ReadFile(folder + QStringLiteral("Kitchen 2.###")).startsWith("Kitchen 2\r\n"));
    EXPECT_FALSE(added->GetModified());
    // Adding opens the new order's items for the Birch sheet, with no message raised.
    ASSERT_EQ(fManager.Shown.size(), 1u);
    EXPECT_EQ(fManager.Shown[0].Case, swSheetedItems);
    EXPECT_EQ(fManager.Shown[0].Set, added);
    EXPECT_EQ(fManager.Shown[0].Sheet, Sheet(kBirch));
    EXPECT_TRUE(fAsked.empty());
}

TEST_F(ElementSetListFormTest, TabRenamesTheCurrentSetAndWritesItAtOnce)
{
    auto window = Orders(kBirch);
    SelectNamed(*window, {kDesks});
    AnswerSetName(QStringLiteral("Desks for two"));
    QTest::keyClick(window->ListView(), Qt::Key_Tab);
    // The dialog opens on the current name.
    EXPECT_EQ(fDialogName, kDesks);
    EXPECT_EQ(window->CurrentSet()->GetName(), QStringLiteral("Desks for two"));
    // The set keeps its files; their first line is the new name.
    EXPECT_TRUE(ReadFile(SheetFolder(kBirch) + kDesks + QStringLiteral(".###")).startsWith("Desks for two\r\n"));
    // The file count is unchanged: 2 Matryca files plus 3 files for each of the 3 orders is 11.
    EXPECT_EQ(filesOf(SheetFolder(kBirch)).size(), 11);
}

TEST_F(ElementSetListFormTest, DeletingTwoOrdersAsksWithTheCountAndTrashesTheirFourFilesEach)
{
    auto window = Orders(kBirch);
    const QString folder = SheetFolder(kBirch);
    // Both orders also have an XML twin.
    for (const QString &name : {kDrawers, kShoeRack}) {
        // Setting the XML name and writing the .xet gives each order a fourth file to delete.
        const IListOfElementsPtr set = SetNamed(window->ElementSetsList(), name);
        set->SetFileNameXML(name);
        WriteFile(folder + name + QStringLiteral(".xet"), "<xml/>");
    }
    SelectNamed(*window, {kDrawers, kShoeRack});
    const IListOfElementsPtr drawers = SetNamed(window->ElementSetsList(), kDrawers);
    const IListOfElementsPtr shoeRack = SetNamed(window->ElementSetsList(), kShoeRack);

    // Cancel on the count question deletes nothing.
    fAnswer = mrCancel;
    QTest::keyClick(window->ListView(), Qt::Key_Delete);
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, QStringLiteral("Delete Oders?"));
    EXPECT_EQ(fAsked[0].Text, QStringLiteral("Are You shure delete selected oders: 2 pcs?"));
    EXPECT_EQ(window->ElementSetsList()->Count(), 3);

    fAnswer = mrOK;
    QTest::keyClick(window->ListView(), Qt::Key_Delete);
    EXPECT_EQ(names(*window), QStringList{kDesks});
    // Only the Matryca pair and the desks' three files remain.
    EXPECT_EQ(filesOf(folder), (QStringList{"Matryca.roz", "Matryca.set", "Two children's desks.###",
                                            "Two children's desks.naj", "Two children's desks.okl"}));
    QStringList expected;
    for (const QString &name : {kDrawers, kShoeRack})
        for (const char *extension : {".###", ".naj", ".okl", ".xet"})
            expected << name + QLatin1String(extension);
    expected.sort();
    // The 2 x 4 trashed files are compared sorted; both sets are forgotten by the manager in
    // selection order, and the remaining order becomes current.
    EXPECT_EQ(Trashed(), expected);
    ASSERT_EQ(fManager.ForgottenSets.size(), 2u);
    EXPECT_EQ(fManager.ForgottenSets[0], drawers);
    EXPECT_EQ(fManager.ForgottenSets[1], shoeRack);
    EXPECT_EQ(window->CurrentSet()->GetName(), kDesks);
}

TEST_F(ElementSetListFormTest, DeletingALibrarySetAsksWithItsName)
{
    auto window = Library();
    const QString name = QStringLiteral("Szuflada 500 komplet");
    SelectNamed(*window, {name});
    fAnswer = mrCancel;
    window->ElementSetDeleteAction()->trigger();
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, QStringLiteral("Delete Set?"));
    EXPECT_EQ(fAsked[0].Text, QStringLiteral("Are You shure delete current set: Szuflada 500 komplet?"));
    // A single set is asked about by name, and Cancel keeps its file.
    EXPECT_TRUE(QFile::exists(LibraryFolder() + name + QStringLiteral(".###")));

    SelectNamed(*window, {QStringLiteral("Standard base cabinet 600"), name});
    window->ElementSetDeleteAction()->trigger();
    EXPECT_EQ(fAsked.back().Caption, QStringLiteral("Delete Sets?"));
    // Two sets give the plural caption and a count instead of a name.
    EXPECT_EQ(fAsked.back().Text, QStringLiteral("Are You shure delete selected sets: 2 pcs?"));

    fAnswer = mrOK;
    SelectNamed(*window, {name});
    window->ElementSetDeleteAction()->trigger();
    EXPECT_EQ(window->ElementSetsList()->Count(), 2);
    EXPECT_FALSE(QFile::exists(LibraryFolder() + name + QStringLiteral(".###")));
    // A library set has only .### and .okl, and both go to the trash.
    EXPECT_EQ(Trashed(), (QStringList{name + QStringLiteral(".###"), name + QStringLiteral(".okl")}));
    // The last row went: the one before it is current.
    EXPECT_EQ(window->CurrentSet()->GetName(), QStringLiteral("Standard wall cabinet 800"));
}

TEST_F(ElementSetListFormTest, GroupingByCutStateTwiceRestoresTheOrder)
{
    auto window = Orders(kBirch);
    // Marking the drawers as cut needs RefreshList before the rows reflect it.
    SetNamed(window->ElementSetsList(), kDrawers)->SetUsed(true);
    window->RefreshList();
    const QStringList byName{kDrawers, kShoeRack, kDesks};
    EXPECT_EQ(names(*window), byName);
    EXPECT_FALSE(window->GroupWasCutAction()->isChecked());

    window->GroupWasCutAction()->trigger();
    // Grouped, the cut order moves after the uncut ones and the choice is stored in the settings;
    // a second trigger restores name order and clears the setting.
    EXPECT_EQ(names(*window), (QStringList{kShoeRack, kDesks, kDrawers}));
    EXPECT_TRUE(window->GroupWasCutAction()->isChecked());
    EXPECT_TRUE(GetGlobalSettings()->GetApplicationSettings()->GetSetsGrupenCuted());
    window->GroupWasCutAction()->trigger();
    EXPECT_EQ(names(*window), byName);
    EXPECT_FALSE(GetGlobalSettings()->GetApplicationSettings()->GetSetsGrupenCuted());
}

TEST_F(ElementSetListFormTest, CutOrdersPastedIntoAnotherSheetMoveWithTheirFiles)
{
    auto birch = Orders(kBirch);
    auto white = Orders(kWhite);
    SelectNamed(*birch, {kDrawers, kDesks});
    const IListOfElementsPtr drawers = SetNamed(birch->ElementSetsList(), kDrawers);
    // The drawers are marked cut before the cut, to check that pasting clears the mark.
    drawers->SetUsed(true);
    activate(*birch);
    QTest::keyClick(birch->ListView(), Qt::Key_X, Qt::ControlModifier);
    // The clipboard records the two sets, their source list and the source sheet folder.
    ASSERT_EQ(fClipboard.Items.size(), 2u);
    EXPECT_EQ(fClipboard.Source.get(), static_cast<IListOfItems *>(birch->ElementSetsList().get()));
    EXPECT_EQ(fClipboard.SourceFolder, SheetFolder(kBirch));
    GrabIfAsked(*birch, QStringLiteral("set-list-cut"));

    activate(*white);
    QTest::keyClick(white->ListView(), Qt::Key_V, Qt::ControlModifier);
    // The pasted orders sort among White's own sets and stay selected, with the desks current.
    EXPECT_EQ(names(*white), (QStringList{kDrawers, "Kitchen base cabinets", "Szafa przesuwna Kowalski", kDesks}));
    EXPECT_EQ(white->SelectedCount(), 2);
    EXPECT_EQ(white->CurrentSet()->GetName(), kDesks);
    EXPECT_FALSE(SetNamed(white->ElementSetsList(), kDrawers)->GetUsed());
    // Files move: each extension exists under White and no longer under Birch.
    for (const QString &name : {kDrawers, kDesks})
        for (const char *extension : {".###", ".naj", ".okl"}) {
            EXPECT_TRUE(QFile::exists(SheetFolder(kWhite) + name + QLatin1String(extension))) << extension;
            EXPECT_FALSE(QFile::exists(SheetFolder(kBirch) + name + QLatin1String(extension))) << extension;
        }
    // Birch keeps only the shoe rack, both moved sets are forgotten, and the paste empties a cut
    // clipboard.
    EXPECT_EQ(names(*birch), QStringList{kShoeRack});
    EXPECT_EQ(fManager.ForgottenSets.size(), 2u);
    EXPECT_TRUE(fClipboard.Items.empty());
}

TEST_F(ElementSetListFormTest, ALibrarySetCopiedIntoOrdersGetsFilesOfItsOwn)
{
    auto library = Library();
    const QStringList libraryFiles = filesOf(LibraryFolder());
    SelectNamed(*library, {QStringLiteral("Standard wall cabinet 800")});
    library->CopyAction()->trigger();
    auto orders = Orders(kOak);
    orders->PasteAction()->trigger();
    // Two orders plus the pasted set.
    ASSERT_EQ(orders->ElementSetsList()->Count(), 3);
    EXPECT_EQ(orders->CurrentSet()->GetName(), QStringLiteral("Standard wall cabinet 800"));
    EXPECT_TRUE(QFile::exists(SheetFolder(kOak) + QStringLiteral("Standard wall cabinet 800.###")));
    EXPECT_TRUE(QFile::exists(SheetFolder(kOak) + QStringLiteral("Standard wall cabinet 800.naj")));
    // A copy leaves the library's files and list untouched while the order gets files of its own.
    EXPECT_EQ(filesOf(LibraryFolder()), libraryFiles);
    EXPECT_EQ(library->ElementSetsList()->Count(), 3);
}

TEST_F(ElementSetListFormTest, AVanishedLibraryFolderIsMadeAgainBySavingAndReloading)
{
    auto window = Library();
    ASSERT_TRUE(QDir(LibraryFolder()).removeRecursively());
    AnswerSetName(QStringLiteral("Bathroom cabinet"));
    window->ElementSetAddAction()->trigger();
    // Saving the new set makes the missing folder again without a message, and the new set's items
    // are opened.
    EXPECT_TRUE(QFile::exists(LibraryFolder() + QStringLiteral("Bathroom cabinet.###")));
    EXPECT_TRUE(fAsked.empty());
    EXPECT_EQ(fManager.Shown.back().Case, swLibraryItems);

    ASSERT_TRUE(QDir(LibraryFolder()).removeRecursively());
    // The old object is kept to check that F5 reads new objects.
    const IListOfElementsPtr old = GlobalLibrarySets()->GetSet(0);
    activate(*window);
    QTest::keyClick(window->ListView(), Qt::Key_F5);
    EXPECT_TRUE(fAsked.empty());
    EXPECT_EQ(names(*window), (QStringList{"Bathroom cabinet", "Standard base cabinet 600", "Standard wall cabinet 800",
                                           "Szuflada 500 komplet"}));
    // F5 saves the sets into the folder made again before reading them: 4 sets with .### and .okl
    // each give 8 files.
    EXPECT_EQ(filesOf(LibraryFolder()).size(), 8);
    // The sets were read again: new objects, and the history forgot the old ones.
    EXPECT_EQ(GlobalLibrarySets()->IndexOf(old.get()), -1);
    // All four old objects are forgotten.
    EXPECT_EQ(fManager.ForgottenSets.size(), 4u);
}

TEST_F(ElementSetListFormTest, AnUnwritableLibraryFolderIsReportedAndTheSetsStay)
{
    auto window = Library();
    // A folder below a plain file cannot be made, whoever asks (root too).
    const QString blocker = Root() + QStringLiteral("blocker");
    WriteFile(blocker, "not a folder");
    GetGlobalSettings()->GetDirectories()->SetElementSetsFolder(blocker + QStringLiteral("/Baza/"));

    AnswerSetName(QStringLiteral("Bathroom cabinet"));
    window->ElementSetAddAction()->trigger();
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, QStringLiteral("Set not saved"));
    EXPECT_TRUE(fAsked[0].Text.contains(QStringLiteral("Bathroom cabinet")));
    // The unsaved set stays in the list, still modified.
    ASSERT_EQ(window->ElementSetsList()->Count(), 4);
    EXPECT_TRUE(window->CurrentSet()->GetModified());

    fAsked.clear();
    window->RefreshBaseAction()->trigger();
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Text, QStringLiteral("The library was not read again: its sets could not be saved first, and "
                                             "reading would lose them."));
    // Reload is refused with a message so the unsaved set is not lost; the list, the forgotten
    // sets and the action's enabled state are unchanged.
    EXPECT_EQ(window->ElementSetsList()->Count(), 4);
    EXPECT_TRUE(fManager.ForgottenSets.empty());
    EXPECT_TRUE(window->RefreshBaseAction()->isEnabled());
}

TEST_F(ElementSetListFormTest, AnOrderAddedToASheetWhoseFolderVanishedMakesTheSheetFolderAgain)
{
    auto window = Orders(kOak);
    ASSERT_TRUE(QDir(SheetFolder(kOak)).removeRecursively());
    AnswerSetName(QStringLiteral("Hall wardrobe"));
    window->ElementSetAddAction()->trigger();
    EXPECT_TRUE(fAsked.empty());
    const QStringList files = filesOf(SheetFolder(kOak));
    // The sheet folder comes back with its Matryca.roz and Matryca.set as well as the new order's
    // file.
    EXPECT_TRUE(files.contains(QStringLiteral("Matryca.roz")));
    EXPECT_TRUE(files.contains(QStringLiteral("Matryca.set")));
    EXPECT_TRUE(files.contains(QStringLiteral("Hall wardrobe.###")));
}

TEST_F(ElementSetListFormTest, EscapeGoesBackToTheSheetAndF4ShowsItsOffCuts)
{
    auto window = Orders(kOak);
    QTest::keyClick(window->ListView(), Qt::Key_F4);
    QTest::keyClick(window->ListView(), Qt::Key_Escape);
    ASSERT_EQ(fManager.Shown.size(), 2u);
    // F4 shows the sheet's off-cuts and Escape the sheet list, each for the Oak sheet.
    EXPECT_EQ(fManager.Shown[0].Case, swSheetedWastes);
    EXPECT_EQ(fManager.Shown[0].Sheet, Sheet(kOak));
    EXPECT_EQ(fManager.Shown[1].Case, swSheetList);
    EXPECT_EQ(fManager.Shown[1].Sheet, Sheet(kOak));

    // Escape in the search field only ends the search.
    window->SearchAction()->trigger();
    QTest::keyClick(window->SearchEdit(), Qt::Key_Escape);
    // No further window is shown, and the focus goes back to the list.
    EXPECT_EQ(fManager.Shown.size(), 2u);
    EXPECT_TRUE(window->ListView()->hasFocus());

    // What the history records of the window.
    SelectNamed(*window, {QStringLiteral("Two bookcases living room")});
    const TListWindowData data = window->WindowData();
    EXPECT_EQ(data.Sheet, Sheet(kOak));
    EXPECT_EQ(data.Set->GetName(), QStringLiteral("Two bookcases living room"));
}

} // namespace
} // namespace kestrix::test
