#include "drawing/uDxfExport.h"

#include "base/uResourceStrings.h"
#include "drawing/uSchemeDrawer.h"
#include "settings/uCodePages.h"
#include "settings/uGlobalSettings.h"
#include "settings/uSafeFile.h"

#include <QRegularExpression>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace kestrix {

namespace {

struct TLayer
{
    const char *Name;
    int Color; // AutoCAD colour index
};

// Black (white on a dark screen) for the board and the texts, blue parts, green off-cuts, grey waste and
// trims, red cuts.
constexpr std::array<TLayer, 7> kLayers{{{kDxfLayerBoard, 7},
                                         {kDxfLayerParts, 5},
                                         {kDxfLayerOffCuts, 3},
                                         {kDxfLayerWaste, 8},
                                         {kDxfLayerTrim, 9},
                                         {kDxfLayerCuts, 1},
                                         {kDxfLayerText, 7}}};

constexpr std::int64_t kMicrometresPerMm = 1000;
// Texts of a piece: no larger than this, and left out when the piece leaves room only for smaller.
constexpr std::int64_t kMaxPieceText = 25 * kMicrometresPerMm;
constexpr std::int64_t kMinPieceText = 1 * kMicrometresPerMm;
// The title below the board grows with the board between these heights.
constexpr std::int64_t kMinTitleText = 5 * kMicrometresPerMm;
constexpr std::int64_t kMaxTitleText = 50 * kMicrometresPerMm;

// Micrometres as millimetres with three decimals, worked out in integers so that every micrometre
// comes out exactly.
QByteArray millimetres(std::int64_t aMicrometres)
{
    const bool negative = aMicrometres < 0;
    const std::uint64_t value = negative ? 0 - std::uint64_t(aMicrometres) : std::uint64_t(aMicrometres);
    QByteArray text = QByteArray::number(value / 1000) + '.' + QByteArray::number(value % 1000).rightJustified(3, '0');
    return negative ? '-' + text : text;
}

// A length for a text: millimetres without trailing zeros ("720", "720.5").
QString sizeText(std::int64_t aMicrometres)
{
    QString text = QString::fromLatin1(millimetres(aMicrometres));
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// The file's code page: the ANSI code page of the settings when it is one of the Windows code pages
// that DXF names (ANSI_1250 to ANSI_1258), else Windows-1252.
struct TCodePage
{
    QString Codec;      // for the conversion
    QByteArray DxfName; // for $DWGCODEPAGE
};

TCodePage fileCodePage()
{
    static const QRegularExpression windows(QStringLiteral("^(?:windows-|cp)(125[0-8])$"));
    const QString setting = GetGlobalSettings()->GetApplicationSettings()->GetAnsiCodePage().trimmed().toLower();
    const QRegularExpressionMatch match = windows.match(setting);
    const QString number = match.hasMatch() ? match.captured(1) : QStringLiteral("1252");
    const TCodePage page{QStringLiteral("windows-") + number, "ANSI_" + number.toLatin1()};
    if (QStringEncoder(page.Codec.toLatin1().constData()).isValid())
        return page;
    return {QStringLiteral("windows-1252"), QByteArrayLiteral("ANSI_1252")};
}

// A character the file's code page lacks: \U+XXXX with the UTF-16 code unit, as the CAD programs keep
// text in UTF-16; a character beyond U+FFFF is its surrogate pair, two of them.
QByteArray unicodeEscape(char32_t aCode)
{
    const auto unit = [](uint aUnit) -> QByteArray {
        return "\\U+" + QByteArray::number(aUnit, 16).toUpper().rightJustified(4, '0');
    };
    if (aCode <= 0xFFFF)
        return unit(uint(aCode));
    const uint offset = uint(aCode) - 0x10000;
    return unit(0xD800 + (offset >> 10)) + unit(0xDC00 + (offset & 0x3FF));
}

// Whether the characters from aIndex on would start one of the codes a CAD program reads in a text:
// "\U+" and "\M+" (an escaped character), "%%" (a symbol, or underline and overline on or off).
bool startsCode(const std::u32string &aText, std::size_t aIndex)
{
    const auto at = [&](std::size_t i) { return i < aText.size() ? aText[i] : char32_t(0); };
    if (aText[aIndex] == U'%')
        return at(aIndex + 1) == U'%';
    if (aText[aIndex] != U'\\' || at(aIndex + 2) != U'+')
        return false;
    const char32_t letter = at(aIndex + 1);
    return letter == U'U' || letter == U'u' || letter == U'M' || letter == U'm';
}

// A text as R12 keeps it: in the file's code page what that holds, every other character as \U+XXXX
// (which the CAD programs turn back into the character), and no line breaks or other control
// characters that would end the value's line. A name is shown as it is, not read as codes: a "%" that
// would start a "%%" code is written "%%%" (a percent sign), a "\" that would start an escape as
// \U+005C, and "^" (which starts a control character in DXF) as "^ ".
QByteArray dxfText(const QString &aText, const TCodePage &aCodePage)
{
    const std::u32string text = aText.toStdU32String();
    QByteArray out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t code = text[i];
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
            out += ' ';
            continue;
        }
        if (startsCode(text, i)) {
            out += code == U'%' ? QByteArrayLiteral("%%%") : unicodeEscape(code);
            continue;
        }
        if (code == U'^') {
            out += "^ ";
            continue;
        }
        if (code < 0x80) {
            out += char(code);
            continue;
        }
        const QByteArray encoded = EncodeIn(aCodePage.Codec, QString::fromUcs4(&code, 1));
        out += encoded.size() == 1 && encoded != "?" ? encoded : unicodeEscape(code);
    }
    return out;
}

// A rectangle of the file: y up, the board's bottom-left corner at (0, 0).
struct TDxfRect
{
    std::int64_t Left = 0;
    std::int64_t Bottom = 0;
    std::int64_t Right = 0;
    std::int64_t Top = 0;
};

class TDxfBuilder
{
public:
    TDxfBuilder() : fCodePage(fileCodePage()) {}

    void Group(int aCode, const QByteArray &aValue)
    {
        fOut += QByteArray::number(aCode).rightJustified(3, ' ');
        fOut += "\r\n";
        fOut += aValue;
        fOut += "\r\n";
    }
    void Group(int aCode, int aValue) { Group(aCode, QByteArray::number(aValue)); }
    void Length(int aCode, std::int64_t aMicrometres) { Group(aCode, millimetres(aMicrometres)); }
    void Point(int aCode, std::int64_t aX, std::int64_t aY)
    {
        Length(aCode, aX);
        Length(aCode + 10, aY);
        Group(aCode + 20, QByteArrayLiteral("0.0"));
    }

    void Header(const TDxfRect &aExtents)
    {
        Group(0, "SECTION");
        Group(2, "HEADER");
        Group(9, "$ACADVER");
        Group(1, "AC1009");
        Group(9, "$DWGCODEPAGE");
        Group(3, fCodePage.DxfName);
        Group(9, "$INSUNITS");
        Group(70, 4);
        Group(9, "$EXTMIN");
        Point(10, aExtents.Left, aExtents.Bottom);
        Group(9, "$EXTMAX");
        Point(10, aExtents.Right, aExtents.Top);
        Group(0, "ENDSEC");
    }

    void Tables()
    {
        Group(0, "SECTION");
        Group(2, "TABLES");
        table("LTYPE", 1);
        Group(0, "LTYPE");
        Group(2, "CONTINUOUS");
        Group(70, 0);
        Group(3, "Solid line");
        Group(72, 65);
        Group(73, 0);
        Group(40, "0.0");
        Group(0, "ENDTAB");
        table("LAYER", int(kLayers.size()));
        for (const TLayer &layer : kLayers) {
            Group(0, "LAYER");
            Group(2, layer.Name);
            Group(70, 0);
            Group(62, layer.Color);
            Group(6, "CONTINUOUS");
        }
        Group(0, "ENDTAB");
        table("STYLE", 1);
        Group(0, "STYLE");
        Group(2, "STANDARD");
        Group(70, 0);
        Group(40, "0.0");
        Group(41, "1.0");
        Group(50, "0.0");
        Group(71, 0);
        Group(42, "2.5");
        Group(3, "txt");
        Group(4, "");
        Group(0, "ENDTAB");
        Group(0, "ENDSEC");
    }

    void BeginEntities()
    {
        Group(0, "SECTION");
        Group(2, "ENTITIES");
    }

    void End()
    {
        Group(0, "ENDSEC");
        Group(0, "EOF");
    }

    // A closed polyline round aRect, anticlockwise from its bottom-left corner.
    void Rectangle(const char *aLayer, const TDxfRect &aRect)
    {
        Group(0, "POLYLINE");
        Group(8, aLayer);
        Group(66, 1);
        Point(10, 0, 0);
        Group(70, 1);
        vertex(aLayer, aRect.Left, aRect.Bottom);
        vertex(aLayer, aRect.Right, aRect.Bottom);
        vertex(aLayer, aRect.Right, aRect.Top);
        vertex(aLayer, aRect.Left, aRect.Top);
        Group(0, "SEQEND");
        Group(8, aLayer);
    }

    void Line(const char *aLayer, std::int64_t aX1, std::int64_t aY1, std::int64_t aX2, std::int64_t aY2)
    {
        Group(0, "LINE");
        Group(8, aLayer);
        Point(10, aX1, aY1);
        Point(11, aX2, aY2);
    }

    // A text whose middle lies at (aX, aY), or whose baseline starts there when not aCentred; aAngle in
    // degrees anticlockwise.
    void Text(const QString &aText, std::int64_t aX, std::int64_t aY, std::int64_t aHeight, int aAngle, bool aCentred)
    {
        Group(0, "TEXT");
        Group(8, kDxfLayerText);
        Point(10, aX, aY);
        Length(40, aHeight);
        Group(1, dxfText(aText, fCodePage));
        if (aAngle != 0)
            Group(50, QByteArray::number(aAngle) + ".0");
        if (!aCentred)
            return;
        Group(72, 1); // centred along the baseline ...
        Point(11, aX, aY);
        Group(73, 2); // ... and in the middle of the letters' height
    }

    const QByteArray &Bytes() const { return fOut; }

private:
    void table(const char *aName, int aCount)
    {
        Group(0, "TABLE");
        Group(2, aName);
        Group(70, aCount);
    }
    void vertex(const char *aLayer, std::int64_t aX, std::int64_t aY)
    {
        Group(0, "VERTEX");
        Group(8, aLayer);
        Point(10, aX, aY);
    }

    TCodePage fCodePage;
    QByteArray fOut;
};

// Walks one scheme's tree and writes its pieces, cuts and texts.
class TSchemeDxf
{
public:
    TSchemeDxf(const TCutScheme &aScheme, std::int32_t aKerf, TDxfBuilder &aOut)
        : fScheme(aScheme),
          fBoard(BoardRect(aScheme)),
          fKerf(aKerf),
          fOut(aOut)
    {
    }

    void Entities()
    {
        fOut.Rectangle(kDxfLayerBoard, toDxf(fBoard));
        WalkNodes(fScheme.Root(), fBoard, fKerf, [this](TCutSchemeNode *aNode, const TNodeRect &aRect) {
            if (TCutSchemeCutNode *cut = AsCutNode(aNode))
                this->cut(*cut, aRect);
            else if (TCutSchemeElementNode *element = AsElementNode(aNode))
                this->element(*element, aRect);
            else if (TCutSchemeWasteNode *waste = AsWasteNode(aNode))
                this->waste(*waste, aRect);
        });
    }

private:
    TDxfRect toDxf(const TNodeRect &aRect) const
    {
        return {aRect.Left, fBoard.Bottom - aRect.Bottom, aRect.Right, fBoard.Bottom - aRect.Top};
    }

    // A damaged tree may reach past the board: what lies outside it is not drawn.
    TNodeRect onBoard(const TNodeRect &aRect) const
    {
        return {std::max(aRect.Left, fBoard.Left), std::max(aRect.Top, fBoard.Top), std::min(aRect.Right, fBoard.Right),
                std::min(aRect.Bottom, fBoard.Bottom)};
    }

    void cut(TCutSchemeCutNode &aCut, const TNodeRect &aRect)
    {
        const bool horizontal = aCut.GetOrientation() == coHorizontal;
        const TNodeRect first = FirstPart(aCut, aRect);
        const TNodeRect second = SecondPart(aCut, aRect, fKerf);
        if (aCut.GetIsBaseCut()) {
            const scheme_draw::TPrecutStrip strip =
                scheme_draw::PrecutStripOf(horizontal ? first.Top : first.Left, horizontal ? second.Top : second.Left,
                                           horizontal ? fBoard.Height() : fBoard.Width());
            if (strip == scheme_draw::psFirst)
                fStrips.insert(aCut.Left());
            else if (strip == scheme_draw::psSecond)
                fStrips.insert(aCut.Right());
        }
        const TNodeRect block = onBoard(aRect);
        if (block.Width() <= 0 || block.Height() <= 0)
            return;
        // The saw runs along the middle of its kerf.
        if (horizontal) {
            const std::int64_t y = first.Bottom + fKerf / 2;
            if (y > block.Top && y < block.Bottom)
                fOut.Line(kDxfLayerCuts, block.Left, fBoard.Bottom - y, block.Right, fBoard.Bottom - y);
        } else {
            const std::int64_t x = first.Right + fKerf / 2;
            if (x > block.Left && x < block.Right)
                fOut.Line(kDxfLayerCuts, x, fBoard.Bottom - block.Bottom, x, fBoard.Bottom - block.Top);
        }
    }

    void element(TCutSchemeElementNode &aNode, const TNodeRect &aRect)
    {
        const ICutElementPtr element = aNode.GetElement();
        const TNodeRect piece = onBoard(aRect);
        if (!element || piece.Width() <= 0 || piece.Height() <= 0)
            return;
        fOut.Rectangle(kDxfLayerParts, toDxf(piece));
        // The sizes as the part lies on the board, as the scheme drawing gives them.
        std::int64_t across =
            element->GetWidthNetto(fScheme.GetOverMachinePrecisionAction(), fScheme.GetMachinePrecisionFromMM());
        std::int64_t down =
            element->GetHeightNetto(fScheme.GetOverMachinePrecisionAction(), fScheme.GetMachinePrecisionFromMM());
        if (aNode.GetRotated())
            std::swap(across, down);
        pieceTexts(element->GetName(), across, down, piece);
    }

    void waste(TCutSchemeWasteNode &aNode, const TNodeRect &aRect)
    {
        const ICutWastePtr waste = aNode.GetWaste();
        const TNodeRect piece = onBoard(aRect);
        if (!waste || piece.Width() <= 0 || piece.Height() <= 0)
            return;
        if (fStrips.contains(&aNode) || waste->GetItsPreCutWaste()) {
            fOut.Rectangle(kDxfLayerTrim, toDxf(piece));
        } else if (waste->GetUseInProduction()) {
            fOut.Rectangle(kDxfLayerOffCuts, toDxf(piece));
            pieceTexts(waste->GetName(), waste->GetWidth(), waste->GetHeight(), piece);
        } else {
            fOut.Rectangle(kDxfLayerWaste, toDxf(piece));
        }
    }

    // The name above the sizes in the middle of the piece, along its longer side, as large as the piece
    // leaves room for.
    void pieceTexts(const QString &aName, std::int64_t aWidth, std::int64_t aHeight, const TNodeRect &aPiece)
    {
        const QString sizes = sizeText(aWidth) + QStringLiteral(" x ") + sizeText(aHeight);
        const bool upright = aPiece.Height() > aPiece.Width();
        const std::int64_t along = upright ? aPiece.Height() : aPiece.Width();
        const std::int64_t across = upright ? aPiece.Width() : aPiece.Height();
        const qsizetype letters = std::max(aName.size(), sizes.size());
        // A letter of the CAD programs' plain font is about 0.7 of its height wide.
        const std::int64_t height =
            std::min<std::int64_t>({kMaxPieceText, along * 9 / (7 * std::int64_t(letters)), across / 4});
        if (height < kMinPieceText)
            return;
        const std::int64_t x = (aPiece.Left + aPiece.Right) / 2;
        const std::int64_t y = fBoard.Bottom - (aPiece.Top + aPiece.Bottom) / 2;
        const int angle = upright ? 90 : 0;
        if (aName.trimmed().isEmpty()) {
            fOut.Text(sizes, x, y, height * 4 / 5, angle, true);
            return;
        }
        // Two lines either side of the middle; "up" for upright texts is to the left.
        const std::int64_t shift = height * 13 / 20;
        const std::int64_t dx = upright ? -shift : 0;
        const std::int64_t dy = upright ? 0 : shift;
        fOut.Text(aName, x + dx, y + dy, height, angle, true);
        fOut.Text(sizes, x - dx, y - dy, height * 4 / 5, angle, true);
    }

    const TCutScheme &fScheme;
    TNodeRect fBoard;
    std::int32_t fKerf;
    TDxfBuilder &fOut;
    // Waste leaves that a pre-cut trims off the board.
    std::unordered_set<const TCutSchemeNode *> fStrips;
};

std::int64_t titleHeight(const TNodeRect &aBoard)
{
    return std::clamp<std::int64_t>(aBoard.Width() / 70, kMinTitleText, kMaxTitleText);
}

QString titleText(const ICutSolution &aSolution, int aSchemeIndex, const TCutScheme &aScheme)
{
    const ICutMaterialPtr material = aScheme.GetMaterial();
    return ResString(TResString::DxfSchemeTitle)
        .arg(aSchemeIndex + 1)
        .arg(aSolution.GetSchemeCount())
        .arg(material->GetName().trimmed(), sizeText(material->GetWidth()), sizeText(material->GetHeight()))
        .arg(aScheme.GetSchemeValues().Count)
        .simplified(); // a board without a name leaves no double space
}

} // namespace

QByteArray SchemeDxf(const ICutSolution &aSolution, int aSchemeIndex)
{
    const ICutSchemePtr handle = aSolution.GetScheme(aSchemeIndex);
    const TCutScheme *scheme = AsScheme(handle.get());
    if (!scheme || !scheme->GetMaterial())
        return {};
    const TNodeRect board = BoardRect(*scheme);
    if (board.Width() <= 0 || board.Height() <= 0)
        return {};
    const std::int64_t title = titleHeight(board);

    TDxfBuilder out;
    out.Header({0, -title * 5 / 2, board.Right, board.Bottom});
    out.Tables();
    out.BeginEntities();
    TSchemeDxf(*scheme, SolutionKerf(&aSolution), out).Entities();
    out.Text(titleText(aSolution, aSchemeIndex, *scheme), 0, -title * 2, title, 0, false);
    out.End();
    return out.Bytes();
}

bool WriteSchemeDxf(const ICutSolution &aSolution, int aSchemeIndex, const QString &aPath, QString *aError)
{
    const QByteArray content = SchemeDxf(aSolution, aSchemeIndex);
    if (content.isEmpty()) {
        if (aError)
            *aError = ResString(TResString::DxfNoBoard);
        return false;
    }
    return WriteOutputFile(aPath, content, aError);
}

} // namespace kestrix
