// Saving an order through the set exporters: when the save dialog comes, what it proposes, and what is
// written where.

#include "ListCommandsTestSupport.h"

#include "model/uStorageSheet.h"
#include "support/TestSupport.h"
#include "ui/uSetExporterActions.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include <optional>

namespace kestrix::test {
namespace {

// Fixture for the set exporter tests: an output folder "out/" under the test folder, an order
// "Kitchen" holding one element "Door" with a count of 2, and a sheet whose material is "Oak 19".
// Each run's written file is checked against "Door;2".
class SetExporterActionsTest : public ListCommandsTest
{
protected:
    void SetUp() override
    {
        ListCommandsTest::SetUp();
        // The trailing slash lets out stand in for @out in DefaultExportDir and be joined to file
        // names directly.
        out = Path(u"out"_qs) + u'/';
        QDir().mkpath(out);
        order = MakeSet(u"Kitchen"_qs, {MakeElement(u"Door"_qs, 600 * kMm, 400 * kMm, 2)});
        sheet = New<TStorageSheet>(true, true);
        sheet->GetMaterial()->SetName(u"Oak 19"_qs);
    }

    // A definition file; aGeneral holds the "General" keys besides the name, the hint and the format.
    QString Definition(const QByteArray &aGeneral, const QString &aFile = u"csv.ini"_qs)
    {
        const QString path = Path(u"exporters/"_qs + aFile);
        // The Block line writes "name;count" for each element, so the order gives "Door;2\r\n".
        // The filter is given in pipe-separated form and is expected back in Qt's ";;" form with
        // "*" for "*.*".
        WriteFile(path, "[General]\r\nName=CSV list\r\nButtonHint=Export a list|Export the order as a CSV list\r\n"
                        "FileExtension=.csv\r\nExportFilterForDialogForm=CSV file (*.csv)|*.csv|All files (*.*)|*.*\r\n"
                            + aGeneral + "[Block]\r\nforeach_element=%Ele_Name%;%Ele_Count%\r\n");
        return path;
    }

    // The save dialog's stand-in: remembers what it was shown and answers with aAnswer.
    TExportFileChooser Chooser(const QString &aAnswer)
    {
        // Records the request in asked and returns aAnswer unchanged; an empty answer stands for
        // Cancel.
        return [this, aAnswer](QWidget *, const TExportFileRequest &aRequest) {
            asked = aRequest;
            return aAnswer;
        };
    }

    QString out;
    IListOfElementsPtr order;
    IStorageSheetPtr sheet;
    std::optional<TExportFileRequest> asked;
};

struct TRunCase
{
    const char *Name;
    QByteArray General;
    bool FileThere; // the exporter's own file exists already
    QString Answer; // what the dialog answers (relative to the test folder; empty: Cancel)
    // What RunSetExporter is expected to return.
    TSetExportResult Result;
    // Whether the save dialog, that is the chooser, is expected to be called.
    bool Asked;
    QString AskedFolder; // "out", "desktop"
    QString Written;     // relative to the test folder; empty: nothing
};

TEST_F(SetExporterActionsTest, TheSaveDialogComesWhenAskedForOrWhenTheExportersOwnPlaceWillNotDo)
{
    // The proposed folder when the exporter has no folder or names one that does not exist.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without DoShowExportFileDialog the file goes to DefaultExportDir plus DefaultFileName with
    // its placeholders filled in, "Oak 19 Kitchen.csv". An empty DefaultFileName falls back to
    // "set name.csv". An existing file, a missing folder or no folder at all brings up the dialog
    // instead.
    const TRunCase cases[] = {
        {"the exporter asks for the dialog",
         "DoShowExportFileDialog=1\r\nDefaultExportDir=@out\r\nDefaultFileName=%Sheet_Name% %Set_Name%\r\n", false,
         u"chosen.csv"_qs, TSetExportResult::ExportedChosen, true, u"out"_qs, u"chosen.csv"_qs},
        {"its folder and name are free",
         "DoShowExportFileDialog=0\r\nDefaultExportDir=@out\r\nDefaultFileName=%Sheet_Name% %Set_Name%\r\n",
         false,
         u"chosen.csv"_qs,
         TSetExportResult::Exported,
         false,
         {},
         u"out/Oak 19 Kitchen.csv"_qs},
        {"its file exists already",
         "DoShowExportFileDialog=0\r\nDefaultExportDir=@out\r\nDefaultFileName=%Sheet_Name% %Set_Name%\r\n", true,
         u"chosen.csv"_qs, TSetExportResult::ExportedChosen, true, u"out"_qs, u"chosen.csv"_qs},
        {"its folder does not exist",
         "DoShowExportFileDialog=0\r\nDefaultExportDir=@missing\r\nDefaultFileName=%Set_Name%\r\n", false,
         u"chosen.csv"_qs, TSetExportResult::ExportedChosen, true, u"desktop"_qs, u"chosen.csv"_qs},
        {"it has no folder", "DoShowExportFileDialog=0\r\nDefaultFileName=%Set_Name%\r\n", false, u"chosen.csv"_qs,
         TSetExportResult::ExportedChosen, true, u"desktop"_qs, u"chosen.csv"_qs},
        {"the dialog is cancelled",
         "DoShowExportFileDialog=1\r\nDefaultExportDir=@out\r\nDefaultFileName=%Set_Name%\r\n", false, QString(),
         TSetExportResult::Cancelled, true, u"out"_qs, QString()},
        {"its name comes out empty",
         "DoShowExportFileDialog=0\r\nDefaultExportDir=@out\r\nDefaultFileName=\r\n",
         false,
         u"chosen.csv"_qs,
         TSetExportResult::Exported,
         false,
         {},
         u"out/set name.csv"_qs},
    };
    for (const TRunCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts clean: out is emptied and made again, chosen.csv is removed and the
        // last request is forgotten.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QFile::remove(Path(u"chosen.csv"_qs));
        asked.reset();
        QByteArray general = c.General;
        // The placeholders become absolute paths; @missing names a folder that is never created.
        general.replace("@out", out.toUtf8());
        general.replace("@missing", (Path(u"missing"_qs) + u'/').toUtf8());
        const IPtr<TSetExporter> exporter = New<TSetExporter>(Definition(general));
        if (c.FileThere)
            WriteFile(out + u"Oak 19 Kitchen.csv"_qs, "older");
        // A relative answer is made absolute under the test folder, and an empty one stays empty
        // to mean Cancel.
        const QString answer = c.Answer.isEmpty() ? QString() : Path(c.Answer);
        QString written;
        EXPECT_EQ(RunSetExporter(*exporter, order, sheet, nullptr, Chooser(answer), &written), c.Result);
        ASSERT_EQ(asked.has_value(), c.Asked);
        if (asked) {
            // From the desktop the proposed name is the bare set name "Kitchen"; otherwise it is
            // the exporter's DefaultOutputFileName for the sheet and the set.
            EXPECT_EQ(asked->Folder, c.AskedFolder == u"desktop" ? desktop : out);
            EXPECT_EQ(asked->FileName, c.AskedFolder == u"desktop"
                                           ? u"Kitchen"_qs
                                           : exporter->DefaultOutputFileName(u"Oak 19"_qs, u"Kitchen"_qs));
            EXPECT_EQ(asked->Extension, u".csv"_qs);
            EXPECT_EQ(asked->Filter, u"CSV file (*.csv);;All files (*)"_qs);
            EXPECT_EQ(asked->Caption, u"CSV list"_qs);
        }
        EXPECT_EQ(written, c.Written.isEmpty() ? QString() : Path(c.Written));
        if (!c.Written.isEmpty()) {
            EXPECT_EQ(ReadFile(Path(c.Written)), QByteArray("Door;2\r\n"));
        }
        // An existing file keeps its content "older"; the output goes to the name answered in the
        // dialog.
        if (c.FileThere) {
            EXPECT_EQ(ReadFile(out + u"Oak 19 Kitchen.csv"_qs), QByteArray("older"))
                << "replaced only through the dialog";
        }
        // No case, Cancel included, raises a message.
        EXPECT_TRUE(Messages.empty());
    }
}

TEST_F(SetExporterActionsTest, AMissingDefinitionOrAnUnwritableFileIsToldAndNothingIsWritten)
{
    const QString path = Definition("DoShowExportFileDialog=1\r\n");
    const IPtr<TSetExporter> exporter = New<TSetExporter>(path);
    // The definition is removed after the exporter was built, so the run finds it missing, reports
    // it with the native path and never asks for a file.
    QFile::remove(path);
    EXPECT_EQ(RunSetExporter(*exporter, order, sheet, nullptr, Chooser(Path(u"chosen.csv"_qs))),
              TSetExportResult::MissingDefinition);
    EXPECT_FALSE(asked.has_value());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Caption, u"Kestrix"_qs);
    EXPECT_EQ(Messages[0].Text,
              u"Error: file with set exporter parameters not exists: "_qs + QDir::toNativeSeparators(path) + u'.');

    Messages.clear();
    const IPtr<TSetExporter> writable = New<TSetExporter>(Definition("DoShowExportFileDialog=1\r\n"));
    // The answer lies in folders that do not exist. The run gives WriteFailed, tells it once, and
    // creates none of those folders.
    EXPECT_EQ(RunSetExporter(*writable, order, sheet, nullptr, Chooser(Path(u"no/such/folder/x.csv"_qs))),
              TSetExportResult::WriteFailed);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].Text.startsWith(u"The file \""_qs)) << Messages[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(u"no"_qs)));
}

TEST_F(SetExporterActionsTest, EachExporterIsACommandThatExportsTheWindowsSet)
{
    // a.ini comes first, which is why its action has index 0. b.ini has no ButtonHint, so its
    // action shows the default hint.
    Definition("DoShowExportFileDialog=1\r\nDefaultFileName=%Set_Name%\r\n", u"a.ini"_qs);
    WriteFile(Path(u"exporters/b.ini"_qs), "[General]\r\nName=Edge list\r\n[Block]\r\nheader=%Set_Name%\r\n");
    QWidget window;
    TSetExporterActions actions(TListOfSetsExporters(Path(u"exporters"_qs)), &window,
                                [&] { return std::make_pair(order, sheet); });
    actions.SetFileChooser(Chooser(Path(u"kitchen.csv"_qs)));
    ASSERT_EQ(actions.Actions().size(), 2u);
    const QAction *csv = actions.Actions()[0];
    EXPECT_EQ(csv->text(), u"CSV list"_qs);
    // The action's data is its index in the exporter list.
    EXPECT_EQ(csv->data().toInt(), 0);
    // The part of ButtonHint before '|' becomes the tool tip, and the part after it the status
    // tip.
    EXPECT_EQ(csv->toolTip(), u"Export a list"_qs);
    EXPECT_EQ(csv->statusTip(), u"Export the order as a CSV list"_qs);
    EXPECT_EQ(actions.Actions()[1]->text(), u"Edge list"_qs);
    EXPECT_EQ(actions.Actions()[1]->toolTip(), u"Export to file"_qs) << "the default hint";

    actions.Actions()[0]->trigger();
    ASSERT_TRUE(asked.has_value());
    // DefaultFileName=%Set_Name% makes the proposed name "Kitchen".
    EXPECT_EQ(asked->FileName, u"Kitchen"_qs);
    EXPECT_EQ(ReadFile(Path(u"kitchen.csv"_qs)), QByteArray("Door;2\r\n"));
    // Running the export leaves the action's text as it was.
    EXPECT_EQ(csv->text(), u"CSV list"_qs);
}

} // namespace
} // namespace kestrix::test
