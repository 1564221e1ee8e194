/*
 * Turns an element set into export text driven by a user-made ini definition file. TSetExporter
 * reads the definition's "General" section whenever its path is set and keeps those options in
 * fields. ExportLines loads the file again on each export, walks its format blocks in file order
 * and expands their template lines with macro tables that TExportMacros builds from the set, its
 * sheet, the elements in shown order and the veneers they use. ExportBytes joins the lines with CR
 * LF and converts them to the ANSI code page, and ExportSet passes those bytes to WriteOutputFile.
 * TListOfSetsExporters makes one exporter for each ini file of a folder.
 */
#include "storage/uSetExporter.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "model/uGlobalLists.h"
#include "settings/uCodePages.h"
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"
#include "settings/uSafeFile.h"
#include "solution/uVeneerUsage.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace kestrix {

namespace {

// Matched without regard to case, both when formatBlocks skips this section and as the section
// that readGeneral reads.
const QString kGeneral = QStringLiteral("General");
// Marker that addLine looks for anywhere in a template line; a line holding it is written as one
// empty line, whatever else it holds.
const QString kEmptyLine = QStringLiteral("%EMPTY_LINE%");
// Every line break the exporter makes is CR LF: the ones expanded from "\n" in templates, the one
// behind %NEW_LINE% and the one after each line in ExportBytes.
const QString kCrLf = QStringLiteral("\r\n");

// The exporter's output reports its own problems with these lines; users and their scripts look for
// them as they stand.
const QString kErrorNoFile =
    QStringLiteral("Procedure TSetExporter.ExportSet Error: source exporter ini file %1 not exist!");
const QString kErrorNoSections =
    QStringLiteral("Procedure TSetExporter.ExportSet Error: sxections with exporeter fromat lines not found in file: %1");
const QString kErrorEmpty =
    QStringLiteral("Procedure TSetExporter.ExportSet Error: List to export is empty on finish export procedure!");

using TMacros = QHash<QString, QString>;

// A template line as the definition file stores it: "\\" is one backslash, "\n" a line break, "\'"
// and "\"" the quotes (which the file could not hold at the ends of a value). Read from left to right,
// so "\\n" is a backslash followed by "n"; any other backslash stays as it is.
QString unescapeTemplate(const QString &aTemplate)
{
    QString text;
    text.reserve(aTemplate.size());
    for (qsizetype i = 0; i < aTemplate.size(); ++i) {
        const QChar c = aTemplate[i];
        // A backslash that is the last character has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == aTemplate.size()) {
            text += c;
            continue;
        }
        const QChar next = aTemplate[i + 1];
        if (next == u'\\' || next == u'\'' || next == u'"')
            text += next;
        else if (next == u'n')
            text += kCrLf;
        else {
            // Unknown escape: keep the backslash and skip the ++i below, so the next character is
            // read normally; "\t" therefore stays as a backslash followed by "t".
            text += c;
            continue;
        }
        ++i;
    }
    return text;
}

// Replaces every "%NAME%" whose NAME has a value. One pass over the template: what a value brings in
// (an element named "%Unit%", say) is never read as a macro again.
QString expandMacros(const QString &aTemplate, const TMacros &aMacros)
{
    QString text;
    qsizetype i = 0;
    while (i < aTemplate.size()) {
        // Worked case with Unit = "mm": "a %b %Unit%" finds "%b %", which is not a macro, so "a %"
        // is written and the search resumes at "b %Unit%", giving "a %b mm".
        const qsizetype open = aTemplate.indexOf(u'%', i);
        if (open < 0)
            break;
        text += QStringView(aTemplate).mid(i, open - i);
        const qsizetype close = aTemplate.indexOf(u'%', open + 1);
        if (close < 0) {
            // An unmatched "%" ends the scan; the text from it to the end is copied unchanged at
            // the end of the function.
            i = open;
            break;
        }
        const auto found = aMacros.constFind(aTemplate.mid(open + 1, close - open - 1));
        if (found == aMacros.constEnd()) {
            // The closing "%" may open the next macro.
            text += u'%';
            i = open + 1;
            continue;
        }
        text += *found;
        i = close + 1;
    }
    text += QStringView(aTemplate).mid(i);
    return text;
}

// Anything other than "cm" or "m" is taken as millimetres, the same fallback that readGeneral
// applies to the Unit key.
TDimensionUnit unitOf(const QString &aUnit)
{
    if (aUnit == u"cm")
        return duCm;
    if (aUnit == u"m")
        return duM;
    return duMm;
}

QString guidText(const QUuid &aID)
{
    // Upper-case GUID without braces, the form that %Veneer_GUID% writes.
    return aID.toString(QUuid::WithoutBraces).toUpper();
}

// The elements of a set in the order the user sees them.
std::vector<ICutElementPtr> shownElements(const IListOfElementsPtr &aSet)
{
    std::vector<ICutElementPtr> elements;
    if (!aSet)
        return elements;
    // Mapper maps a shown position to a storage index. If it is missing or its length differs from
    // Count, the set is exported in storage order. Null elements are skipped either way.
    const IIntegerArrayPtr mapper = aSet->Mapper();
    if (!mapper || mapper->Length() != aSet->Count()) {
        for (int i = 0; i < aSet->Count(); ++i)
            if (ICutElementPtr element = aSet->GetElement(i))
                elements.push_back(element);
        return elements;
    }
    for (int position = 0; position < mapper->Length(); ++position)
        if (ICutElementPtr element = aSet->GetElement(mapper->Get(position)))
            elements.push_back(element);
    return elements;
}

// Characters that no file name may hold, on any system the files travel to.
QString fileNameSafe(QString aText)
{
    // Each of these characters becomes "-", so "A/B: 1" turns into "A-B- 1".
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        aText.replace(c, u'-');
    return aText;
}

// A name as one CSV field that a spreadsheet reads as text: in double quotes with the quotes inside
// doubled, so that a separator or a line break in it stays inside the field; a name that a
// spreadsheet would run as a formula (one starting with "=", "+", "-", "@", a tab or a carriage
// return) gets an apostrophe in front.
QString csvTextField(QString aName)
{
    // Worked cases: =SUM(A1) becomes "'=SUM(A1)", and say "hi" becomes "say ""hi""". The
    // apostrophe goes in before the quotes are doubled.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!aName.isEmpty() && formulaStarts.contains(aName.front()))
        aName.prepend(u'\'');
    aName.replace(u'"', QStringLiteral("\"\""));
    return u'"' + aName + u'"';
}

// Fills the macros of one export: numbers in the exporter's unit with its decimal separator, names as
// they stand or as CSV fields.
class TExportMacros
{
public:
    // The members are set before the body runs, so fillGeneral and fillTotals can already call
    // length, area and name, which use the unit, the dimension calculator and the quoting option.
    TExportMacros(const TSetExporter &aExporter, const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet,
                  const std::vector<ICutElementPtr> &aElements, const TSearchVeneersInList &aVeneers,
                  const QDateTime &aNow)
        : fUnit(unitOf(aExporter.GetUnit())), fDecimalSeparator(aExporter.GetDecimalSeparator()),
          fQuoteNames(aExporter.GetQuoteNames()), fCalc(GetDimensionCalc()), fVeneers(aVeneers),
          fVeneerList(GlobalVeneerList()),
          fPrecision(GetGlobalSettings()->GetEngineSettings()->GetDecimalPlacesPrecisonMachine())
    {
        fillGeneral(aExporter, aSet, aSheet, aNow);
        fillTotals(aElements);
    }

    // Gives each line its own copy of the shared macros plus LINE_INDEX. Headers and footers pass
    // 0; element and veneer lines pass their position counted from 1.
    TMacros General(int aLineIndex) const
    {
        TMacros macros = fGeneral;
        macros.insert(QStringLiteral("LINE_INDEX"), QString::number(aLineIndex));
        return macros;
    }

    TMacros Element(const ICutElement &aElement, int aLineIndex) const;
    TMacros Veneer(const TVeneerReportItem &aVeneer, int aLineIndex) const;

private:
    void fillGeneral(const TSetExporter &aExporter, const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet,
                     const QDateTime &aNow);
    void fillTotals(const std::vector<ICutElementPtr> &aElements);
    QString length(std::int64_t aValue) const { return number(fCalc->LengthTextInUnit64(fUnit, aValue)); }
    QString area(double aValue) const { return number(fCalc->AreaTextInUnit(fUnit, aValue)); }
    // The calculator formats numbers with its own decimal separator, and this swaps in the
    // exporter's one: "12,5" with a "." exporter becomes "12.5".
    QString number(QString aText) const { return aText.replace(fCalc->DecimalSeparator(), fDecimalSeparator); }
    QString name(const QString &aName) const { return fQuoteNames ? csvTextField(aName) : aName; }
    void edge(TMacros &aMacros, const QString &aSide, const QUuid &aID) const;

    TDimensionUnit fUnit;
    QString fDecimalSeparator;
    bool fQuoteNames;
    IDimensionCalcPtr fCalc;
    // Held by reference. ExportLines creates the TSearchVeneersInList before this object and keeps
    // it alive for the whole export.
    const TSearchVeneersInList &fVeneers;
    IListOfVeneerPtr fVeneerList;
    int fPrecision;
    // Macros shared by every line: the separators, the unit, the date and time, the set and sheet
    // names, and the totals.
    TMacros fGeneral;
};

void TExportMacros::fillGeneral(const TSetExporter &aExporter, const IListOfElementsPtr &aSet,
                                const IStorageSheetPtr &aSheet, const QDateTime &aNow)
{
    fGeneral.insert(QStringLiteral("SEPARATOR"), aExporter.GetFieldSeparator());
    fGeneral.insert(QStringLiteral("SPACE"), QStringLiteral(" "));
    fGeneral.insert(QStringLiteral("TAB"), QStringLiteral("\t"));
    fGeneral.insert(QStringLiteral("NEW_LINE"), kCrLf);
    fGeneral.insert(QStringLiteral("Unit"), aExporter.GetUnit());
    // Time and date use the current locale's short format, so the same definition can write
    // different text on different machines.
    fGeneral.insert(QStringLiteral("NowTime"), QLocale().toString(aNow.time(), QLocale::ShortFormat));
    fGeneral.insert(QStringLiteral("NowDate"), QLocale().toString(aNow.date(), QLocale::ShortFormat));
    fGeneral.insert(QStringLiteral("Set_Name"), name(aSet ? aSet->GetName() : QString()));
    fGeneral.insert(QStringLiteral("Set_EleCount"), QString::number(aSet ? aSet->Count() : 0));
    // The sheet macros exist only when there is a sheet and it has a material; otherwise
    // %Sheet_Name% and the others stay unexpanded in the output.
    if (const ICutMaterialPtr material = aSheet ? aSheet->GetMaterial() : nullptr) {
        fGeneral.insert(QStringLiteral("Sheet_Name"), name(material->GetName()));
        fGeneral.insert(QStringLiteral("Sheet_Width"), length(material->GetWidth()));
        fGeneral.insert(QStringLiteral("Sheet_Height"), length(material->GetHeight()));
    }
}

void TExportMacros::fillTotals(const std::vector<ICutElementPtr> &aElements)
{
    std::int64_t pieces = 0;
    double areaGross = 0;
    double areaNet = 0;
    std::int64_t peripheryGross = 0;
    std::int64_t peripheryNet = 0;
    for (const ICutElementPtr &element : aElements) {
        // Every total is weighted by the element's count. For example, count 3 with periphery 2000
        // adds 6000 to peripheryGross, and 3 to pieces.
        const std::int64_t count = element->GetCount();
        pieces += count;
        areaGross += element->GetArea() * double(count);
        areaNet += element->AreaNetto(opaDoNothing, fPrecision) * double(count);
        // Multiplied in 64 bits, so a large periphery times a large count does not wrap as an int
        // product could.
        peripheryGross += std::int64_t(element->GetPeriphery()) * count;
        peripheryNet += std::int64_t(element->PeripheryNetto(opaDoNothing, fPrecision)) * count;
    }
    fGeneral.insert(QStringLiteral("ElementsQty"), QString::number(pieces));
    fGeneral.insert(QStringLiteral("ElementsArea"), area(areaGross));
    fGeneral.insert(QStringLiteral("ElementsAreaNetto"), area(areaNet));
    fGeneral.insert(QStringLiteral("ElementsPeriphery"), length(peripheryGross));
    fGeneral.insert(QStringLiteral("ElementsPeripheryNetto"), length(peripheryNet));
    fGeneral.insert(QStringLiteral("VeneersCount"), QString::number(fVeneers.TotalCount()));
    fGeneral.insert(QStringLiteral("VeneersLength"), length(fVeneers.TotalLengthN()));
    fGeneral.insert(QStringLiteral("VeneersLengthWidthAdd"), length(fVeneers.TotalLengthB()));
    // The number of veneer kinds found in the veneer list and the number that are missing from it,
    // which are also the two groups of veneer lines.
    fGeneral.insert(QStringLiteral("VeneersExistCount"), QString::number(fVeneers.Known().size()));
    fGeneral.insert(QStringLiteral("VeneersNoExistCount"), QString::number(fVeneers.Missing().size()));
}

// Name and presence of one edge's veneer. A kind missing from the veneer list goes by the name the
// veneer lines give it ("veneer no exist 1", ...), so the two can be matched.
void TExportMacros::edge(TMacros &aMacros, const QString &aSide, const QUuid &aID) const
{
    // Worked case: an ID found at index 4 gives presence "1"; one at index 0 gives "0"; one that
    // is not in the list gives "-1", and its name is taken from the missing kinds.
    const int index = fVeneerList ? fVeneerList->IndexOfVeneerID(aID) : -1;
    QString veneerName;
    if (index >= 0) {
        veneerName = fVeneerList->GetVeneerIdx(index)->GetName();
    } else {
        const auto &missing = fVeneers.Missing();
        const auto found = std::find_if(missing.begin(), missing.end(),
                                        [&](const TVeneerReportItem &aItem) { return aItem.ID == aID; });
        // When the missing kinds do not hold the ID either, the name stays empty (or "" when names
        // are quoted).
        if (found != missing.end())
            veneerName = found->Name;
    }
    const QString presence = index < 0 ? QStringLiteral("-1") : index == 0 ? QStringLiteral("0") : QStringLiteral("1");
    aMacros.insert(QStringLiteral("Ele_%1VeneerName").arg(aSide), name(veneerName));
    aMacros.insert(QStringLiteral("Ele_%1VeneerPresence").arg(aSide), presence);
}

TMacros TExportMacros::Element(const ICutElement &aElement, int aLineIndex) const
{
    // Starts from a copy of the shared macros, so an element line can use every General macro as
    // well.
    TMacros macros = General(aLineIndex);
    macros.insert(QStringLiteral("Ele_Name"), name(aElement.GetName()));
    macros.insert(QStringLiteral("Ele_Count"), QString::number(aElement.GetCount()));
    macros.insert(QStringLiteral("Ele_Width"), length(aElement.GetWidth()));
    macros.insert(QStringLiteral("Ele_Height"), length(aElement.GetHeight()));
    macros.insert(QStringLiteral("Ele_Periphery"), length(aElement.GetPeriphery()));
    macros.insert(QStringLiteral("Ele_WidthNetto"), length(aElement.GetWidthNetto(opaDoNothing, fPrecision)));
    macros.insert(QStringLiteral("Ele_HeightNetto"), length(aElement.GetHeightNetto(opaDoNothing, fPrecision)));
    macros.insert(QStringLiteral("Ele_PeripheryNetto"), length(aElement.PeripheryNetto(opaDoNothing, fPrecision)));
    macros.insert(QStringLiteral("Ele_Area"), area(aElement.GetArea()));
    macros.insert(QStringLiteral("Ele_AreaNetto"), area(aElement.AreaNetto(opaDoNothing, fPrecision)));
    // Written as "1" or "0" depending on whether GetStructure is true.
    macros.insert(QStringLiteral("Ele_Structure"), aElement.GetStructure() ? QStringLiteral("1") : QStringLiteral("0"));

    const IElementVeneerPtr edges = aElement.GetElementVeneer();
    // Without an edge object none of the Ele_*Veneer* macros are set, and they stay as text in the
    // line.
    if (!edges)
        return macros;
    // The element keeps its veneer lengths from when its edges were last set; a kind deleted or edited
    // in the veneer list since would make them disagree with the veneer lines. Counted here afresh.
    // An edge carries a veneer when it names anything but the "no veneer" kind, found or not.
    const IVeneerPtr noVeneer = fVeneerList ? fVeneerList->GetVeneerIdx(0) : nullptr;
    // When there is no veneer list this is the null UUID, so only edges with a null ID count as
    // bare.
    const QUuid noVeneerID = noVeneer ? noVeneer->GetID() : QUuid();
    int widthEdges = 0;
    int heightEdges = 0;
    std::int64_t lengthN = 0;
    std::int64_t lengthB = 0;
    // Worked case: a 600 x 400 element with its top and left edges banded by a kind whose report
    // add is 20 gives lengthN 1000, lengthB 1040, and one width edge and one height edge. A kind
    // that is not in the list adds its length but no report add.
    const auto add = [&](const QUuid &aID, int aLength, int &aEdges) {
        if (aID == noVeneerID)
            return;
        ++aEdges;
        lengthN += aLength;
        const IVeneerPtr veneer = fVeneerList ? fVeneerList->GetVeneerGUID(aID) : nullptr;
        lengthB += aLength + (veneer ? veneer->GetReportAdd() : 0);
    };
    // The top and bottom edges run along the width and the left and right edges along the height,
    // so each pair adds that dimension once per banded edge.
    add(edges->GetTopVeneerGUID(), aElement.GetWidth(), widthEdges);
    add(edges->GetBottomVeneerGUID(), aElement.GetWidth(), widthEdges);
    add(edges->GetLeftVeneerGUID(), aElement.GetHeight(), heightEdges);
    add(edges->GetRightVeneerGUID(), aElement.GetHeight(), heightEdges);
    macros.insert(QStringLiteral("Ele_VeneerLength"), length(lengthN));
    macros.insert(QStringLiteral("Ele_VeneerLengthWithAdditing"), length(lengthB));
    macros.insert(QStringLiteral("Ele_VeneerNumber"), QString::number(widthEdges + heightEdges));
    macros.insert(QStringLiteral("Ele_WidthVeneerNumber"), QString::number(widthEdges));
    macros.insert(QStringLiteral("Ele_HeightVeneerNumber"), QString::number(heightEdges));
    // Filled for every side, bare ones too: the no-veneer kind at index 0 gives presence "0" and
    // its own name.
    edge(macros, QStringLiteral("Top"), edges->GetTopVeneerGUID());
    edge(macros, QStringLiteral("Bottom"), edges->GetBottomVeneerGUID());
    edge(macros, QStringLiteral("Right"), edges->GetRightVeneerGUID());
    edge(macros, QStringLiteral("Left"), edges->GetLeftVeneerGUID());
    return macros;
}

TMacros TExportMacros::Veneer(const TVeneerReportItem &aVeneer, int aLineIndex) const
{
    TMacros macros = General(aLineIndex);
    // The Veneer_* values come as they stand from the TVeneerReportItem, not counted again here.
    macros.insert(QStringLiteral("Veneer_GUID"), guidText(aVeneer.ID));
    macros.insert(QStringLiteral("Veneer_Name"), name(aVeneer.Name));
    macros.insert(QStringLiteral("Veneer_Width"), length(aVeneer.Width));
    macros.insert(QStringLiteral("Veneer_RepAdditing"), length(aVeneer.RepAdd));
    macros.insert(QStringLiteral("Veneer_Count"), QString::number(aVeneer.Count));
    macros.insert(QStringLiteral("Veneer_Length"), length(aVeneer.LengthN));
    macros.insert(QStringLiteral("Veneer_LengthWithAdditing"), length(aVeneer.LengthB));
    return macros;
}

// Adds the expansion of one template line; a line asking for "%EMPTY_LINE%" is one empty line.
void addLine(QStringList &aLines, const QString &aTemplate, const TMacros &aMacros)
{
    if (aTemplate.contains(kEmptyLine))
        aLines << QString();
    else
        aLines << expandMacros(aTemplate, aMacros);
}

// The format blocks: every section but "General", in file order, each once.
QStringList formatBlocks(const TIniFile &aIni)
{
    QStringList blocks;
    // Sections that repeat without regard to case are written once, in the place of their first
    // occurrence.
    for (const QString &section : aIni.Sections())
        if (section.compare(kGeneral, Qt::CaseInsensitive) != 0 && !blocks.contains(section, Qt::CaseInsensitive))
            blocks << section;
    return blocks;
}

// A key with an empty value counts as missing: the file format cannot tell them apart.
QString templateOf(const TIniFile &aIni, const QString &aBlock, const QString &aKey)
{
    // The four keys of a block are read through this, and an empty result means ExportLines skips
    // that part of the block.
    return unescapeTemplate(aIni.ReadString(aBlock, aKey, QString()));
}

} // namespace

// ---- TSetExporter ------------------------------------------------------------------------------------

TSetExporter::TSetExporter(const QString &aSourceIniFile)
{
    SetSourceIniFile(aSourceIniFile);
}

void TSetExporter::SetSourceIniFile(const QString &aPath)
{
    fSourceIniFile = aPath;
    // Every path change reads the options again; fields the file does not set fall back to the
    // defaults given in readGeneral.
    readGeneral();
}

void TSetExporter::readGeneral()
{
    TIniFile ini;
    // The result of Load is not checked; a file that cannot be read leaves every key at its
    // default.
    ini.Load(fSourceIniFile);
    const auto read = [&](const char *aKey, const QString &aDefault) {
        return ini.ReadString(kGeneral, QString::fromLatin1(aKey), aDefault);
    };
    fName = read("Name", ResString(TResString::SetExporterName));
    fButtonHint = read("ButtonHint", ResString(TResString::SetExporterButtonHint));
    fDefaultFileName = read("DefaultFileName", ResString(TResString::SetExporterFileName));
    fFileExtension = read("FileExtension", QStringLiteral(".txt"));
    fExportSetFilter = read("ExportFilterForDialogForm", ResString(TResString::SetExporterFilter));
    fDefaultExportDir = read("DefaultExportDir", QString());
    // An empty folder stays empty ("none"): a lone separator would be the root of the drive.
    if (!fDefaultExportDir.isEmpty() && !fDefaultExportDir.endsWith(u'/') && !fDefaultExportDir.endsWith(u'\\'))
        fDefaultExportDir += u'/';
    bool isNumber = false;
    const int showDialog = read("DoShowExportFileDialog", QStringLiteral("1")).toInt(&isNumber);
    // Only a number that is zero turns the dialog off: "0" hides it, while "no" or an empty value
    // shows it.
    fDoShowExportFileDialog = !isNumber || showDialog != 0;
    // Without a decimal separator "12.5" would come out as "125".
    const QString systemSeparator = GetDimensionCalc()->DecimalSeparator();
    fDecimalSeparator = read("DecimalSeparator", systemSeparator);
    if (fDecimalSeparator.isEmpty())
        fDecimalSeparator = systemSeparator;
    fFieldSeparator = read("FieldSeparator", QStringLiteral(";"));
    // Any text that is not a non-zero number, "yes" included, leaves names unquoted.
    fQuoteNames = read("QuoteNames", QStringLiteral("0")).toInt() != 0;
    fUnit = read("Unit", QStringLiteral("mm"));
    if (fUnit != u"mm" && fUnit != u"cm" && fUnit != u"m")
        fUnit = QStringLiteral("mm");
}

QDateTime TSetExporter::now() const
{
    // A clock set through SetClock takes the place of the system time, and both output file names
    // and %NowTime% / %NowDate% use it.
    return fClock ? fClock() : QDateTime::currentDateTime();
}

QString TSetExporter::DefaultOutputFileName(const QString &aSheetName, const QString &aSetName) const
{
    // Read once, so the date and the time in one name come from the same moment.
    const QDateTime time = now();
    TMacros macros;
    macros.insert(QStringLiteral("Set_Name"), fileNameSafe(aSetName));
    macros.insert(QStringLiteral("Sheet_Name"), fileNameSafe(aSheetName));
    macros.insert(QStringLiteral("NowTime"), fileNameSafe(QLocale().toString(time.time(), QLocale::ShortFormat)));
    macros.insert(QStringLiteral("NowDate"), fileNameSafe(QLocale().toString(time.date(), QLocale::ShortFormat)));
    // The values are made safe one by one, and then the whole result again, because the pattern
    // itself may hold characters that a file name cannot. Macros other than these four stay as
    // written.
    const QString name = fileNameSafe(expandMacros(fDefaultFileName, macros)).trimmed();
    // A pattern that comes out empty or all blanks falls back to the built-in default name.
    return name.isEmpty() ? ResString(TResString::SetExporterFileName) : name;
}

QStringList TSetExporter::ExportLines(const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet,
                                     QString *aProblem) const
{
    // Each problem sets aProblem and returns a list whose only line is the message, so the problem
    // is written into the output file.
    const auto problem = [&](const QString &aLine) {
        if (aProblem)
            *aProblem = aLine;
        return QStringList{aLine};
    };
    if (aProblem)
        aProblem->clear();
    TIniFile ini;
    // The isFile check also turns away a folder of that name, which Load alone might not do.
    if (!QFileInfo(fSourceIniFile).isFile() || !ini.Load(fSourceIniFile))
        return problem(kErrorNoFile.arg(fSourceIniFile));
    const QStringList blocks = formatBlocks(ini);
    if (blocks.isEmpty())
        return problem(kErrorNoSections.arg(fSourceIniFile));

    const std::vector<ICutElementPtr> elements = shownElements(aSet);
    const TSearchVeneersInList veneers(elements, true);
    // veneers is declared before macros because TExportMacros keeps a reference to it.
    const TExportMacros macros(*this, aSet, aSheet, elements, veneers, now());
    QStringList lines;
    // Output order: blocks in file order, and inside each block the header, one line for each
    // element, the veneer lines and the footer.
    for (const QString &block : blocks) {
        if (const QString header = templateOf(ini, block, QStringLiteral("header")); !header.isEmpty())
            addLine(lines, header, macros.General(0));
        if (const QString line = templateOf(ini, block, QStringLiteral("foreach_element")); !line.isEmpty())
            for (std::size_t i = 0; i < elements.size(); ++i)
                addLine(lines, line, macros.Element(*elements[i], int(i) + 1));
        if (const QString line = templateOf(ini, block, QStringLiteral("foreach_veneer")); !line.isEmpty()) {
            // Missing kinds come before known ones, and each group numbers its lines from 1 again,
            // so LINE_INDEX can repeat inside one block.
            for (std::size_t i = 0; i < veneers.Missing().size(); ++i)
                addLine(lines, line, macros.Veneer(veneers.Missing()[i], int(i) + 1));
            for (std::size_t i = 0; i < veneers.Known().size(); ++i)
                addLine(lines, line, macros.Veneer(veneers.Known()[i], int(i) + 1));
        }
        if (const QString footer = templateOf(ini, block, QStringLiteral("footer")); !footer.isEmpty())
            addLine(lines, footer, macros.General(0));
    }
    // Reached when no block produces any line, for instance when every key is empty; a set with no
    // elements still gets its header and footer lines.
    if (lines.isEmpty())
        return problem(kErrorEmpty);
    return lines;
}

QByteArray TSetExporter::ExportBytes(const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet,
                                     QString *aProblem) const
{
    QString text;
    // Each line gets a CR LF after it, the last one too; line breaks inside a line were already
    // expanded to CR LF.
    for (const QString &line : ExportLines(aSet, aSheet, aProblem))
        text += line + kCrLf;
    return ToAnsi(text);
}

bool TSetExporter::ExportSet(const QString &aOutputPath, const IListOfElementsPtr &aSet,
                             const IStorageSheetPtr &aSheet, QString *aError, QString *aProblem) const
{
    // The bytes are written even when they hold only a problem line; the return value reports only
    // whether writing worked.
    return WriteOutputFile(aOutputPath, ExportBytes(aSet, aSheet, aProblem), aError);
}

// ---- TListOfSetsExporters ----------------------------------------------------------------------------

TListOfSetsExporters::TListOfSetsExporters()
    : TListOfSetsExporters(GetGlobalSettings()->GetDirectories()->GetSetExportersFolder())
{
}

TListOfSetsExporters::TListOfSetsExporters(const QString &aFolder)
{
    Load(aFolder);
}

void TListOfSetsExporters::Load(const QString &aFolder)
{
    fList.clear();
    // An empty path gives no exporters; it is not read as the current folder.
    if (aFolder.isEmpty())
        return;
    const QDir folder(aFolder);
    QStringList names = folder.entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Readable);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // Case is ignored first, and ties are broken by a case-sensitive compare, so "a.ini" and
        // "A.ini" on a case-sensitive system still keep a fixed order.
        const int byName = a.compare(b, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a < b;
    });
    for (const QString &name : names)
        fList.push_back(New<TSetExporter>(folder.filePath(name)));
}

ISetExporterPtr TListOfSetsExporters::Get(int aIndex) const
{
    // Out-of-range indices, negative ones included, give null instead of an error.
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return fList[std::size_t(aIndex)];
}

} // namespace kestrix
