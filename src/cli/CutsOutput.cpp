/*
 * Turns the cut sequence of a solution into a JSON object, and turns that JSON into terminal text.
 * CutSequenceJson takes the solution's kerf once, asks CutSequence for each scheme's cuts in
 * order, and writes every cut with the piece it frees and the piece it leaves. Lengths are
 * converted from the model's integer unit to millimetres on the way in. CutSequenceText reads
 * nothing but that JSON, so the table and the JSON output always show the same numbers.
 */
#include "cli/CutsOutput.h"

#include "cli/ListCommand.h"
#include "cli/TextTable.h"
#include "solution/uCutSequence.h"

#include <QJsonArray>

namespace kestrix::cli {

namespace {

// Dividing by 1000 shows the model length is in thousandths of a millimetre: 720000 becomes 720.0.
double mm(std::int64_t aLength)
{
    return double(aLength) / 1000.0;
}

// Any kind the switch does not name, cpkNone included, ends at the "none" return, so "kind" is
// never empty.
QString kindName(TCutPieceKind aKind)
{
    switch (aKind) {
    case cpkStrip: return QStringLiteral("strip");
    case cpkPart: return QStringLiteral("part");
    case cpkOffcut: return QStringLiteral("offcut");
    case cpkWaste: return QStringLiteral("waste");
    case cpkNone: break;
    }
    return QStringLiteral("none");
}

QJsonObject pieceJson(const TCutPiece &aPiece)
{
    return {{QStringLiteral("kind"), kindName(aPiece.Kind)},
            {QStringLiteral("name"), aPiece.Name},
            {QStringLiteral("width_mm"), mm(aPiece.Width)},
            {QStringLiteral("height_mm"), mm(aPiece.Height)}};
}

// Any orientation other than coVertical is written as "horizontal"; the packet goes out as
// [columns, rows].
QJsonObject cutJson(const TSequenceCut &aCut)
{
    return {{QStringLiteral("n"), aCut.Number},
            {QStringLiteral("direction"),
             aCut.Orientation == coVertical ? QStringLiteral("vertical") : QStringLiteral("horizontal")},
            {QStringLiteral("position_mm"), mm(aCut.Position)},
            {QStringLiteral("length_mm"), mm(aCut.Length)},
            {QStringLiteral("trim"), aCut.Trim},
            {QStringLiteral("packet"), QJsonArray{aCut.PacketColumns, aCut.PacketRows}},
            {QStringLiteral("frees"), pieceJson(aCut.Frees)},
            {QStringLiteral("remainder"), pieceJson(aCut.Remainder)}};
}

QString lengthText(const QJsonValue &aValue)
{
    return MillimetreText(qRound(aValue.toDouble() * 1000.0));
}

// "part Side 720 x 560", "strip 400 x 600", "none".
QString pieceText(const QJsonObject &aPiece)
{
    const QString kind = aPiece.value(u"kind").toString();
    if (kind == u"none")
        return kind;
    QString text = kind;
    // A strip never shows its name; the other kinds show theirs only when it is not empty.
    if (kind != u"strip" && !aPiece.value(u"name").toString().isEmpty())
        text += u' ' + aPiece.value(u"name").toString();
    return text + u' ' + lengthText(aPiece.value(u"width_mm")) + QStringLiteral(" x ")
           + lengthText(aPiece.value(u"height_mm"));
}

QString packetText(const QJsonArray &aPacket)
{
    // A missing entry counts as 1. A product of 1 or less, as [1, 1] for no packet, gives an empty
    // cell, so only real packets show: [3, 2] gives "3 x 2".
    const int columns = aPacket.at(0).toInt(1);
    const int rows = aPacket.at(1).toInt(1);
    if (columns * rows <= 1)
        return QString();
    return QString::number(columns) + QStringLiteral(" x ") + QString::number(rows);
}

} // namespace

// A scheme without a material still appears, with an empty name and a 0 x 0 size. "index" is i +
// 1, so the first scheme is 1.
QJsonObject CutSequenceJson(const ICutSolution &aSolution)
{
    const std::int32_t kerf = SolutionKerf(&aSolution);
    QJsonArray schemes;
    for (int i = 0; i < aSolution.GetSchemeCount(); ++i) {
        const ICutSchemePtr scheme = aSolution.GetScheme(i);
        const ICutMaterialPtr material = scheme->GetMaterial();
        QJsonArray cuts;
        for (const TSequenceCut &cut : CutSequence(scheme.get(), kerf))
            cuts.append(cutJson(cut));
        schemes.append(QJsonObject{{QStringLiteral("index"), i + 1},
                                   {QStringLiteral("material"), material ? material->GetName() : QString()},
                                   {QStringLiteral("width_mm"), mm(material ? material->GetWidth() : 0)},
                                   {QStringLiteral("height_mm"), mm(material ? material->GetHeight() : 0)},
                                   {QStringLiteral("count"), scheme->GetSchemeValues().Count},
                                   {QStringLiteral("cuts"), cuts}});
    }
    return {{QStringLiteral("schemes"), schemes}};
}

QString CutSequenceText(const QJsonObject &aJson)
{
    QString text;
    const QJsonArray schemes = aJson.value(u"schemes").toArray();
    for (const QJsonValue &value : schemes) {
        const QJsonObject scheme = value.toObject();
        // Schemes after the first are set apart by a blank line.
        if (!text.isEmpty())
            text += u'\n';
        text += QStringLiteral("Scheme %1: %2 %3 x %4 mm, count %5\n")
                    .arg(scheme.value(u"index").toInt())
                    .arg(TerminalText(scheme.value(u"material").toString()), lengthText(scheme.value(u"width_mm")),
                         lengthText(scheme.value(u"height_mm")))
                    .arg(scheme.value(u"count").toInt());
        TTextTable table({{QStringLiteral("Cut"), true},
                          {QStringLiteral("Direction")},
                          {QStringLiteral("Position mm"), true},
                          {QStringLiteral("Length mm"), true},
                          {QStringLiteral("Trim")},
                          {QStringLiteral("Packet")},
                          {QStringLiteral("Frees")},
                          {QStringLiteral("Remainder")}});
        for (const QJsonValue &cutValue : scheme.value(u"cuts").toArray()) {
            const QJsonObject cut = cutValue.toObject();
            const QJsonObject remainder = cut.value(u"remainder").toObject();
            // A strip left after the cut is cut on in the lines below; only finished pieces are named.
            table.AddRow({QString::number(cut.value(u"n").toInt()), cut.value(u"direction").toString(),
                          lengthText(cut.value(u"position_mm")), lengthText(cut.value(u"length_mm")),
                          cut.value(u"trim").toBool() ? QStringLiteral("trim") : QString(),
                          packetText(cut.value(u"packet").toArray()), pieceText(cut.value(u"frees").toObject()),
                          remainder.value(u"kind").toString() == u"strip" ? QString() : pieceText(remainder)});
        }
        text += table.Text(2);
    }
    return text;
}

} // namespace kestrix::cli
