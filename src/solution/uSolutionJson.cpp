/*
 * Copies the totals of a solution into a JSON object, and for each scheme its board count,
 * material, sizes, waste, cuts and element count, converting stored lengths to millimetres on the
 * way.
 */
#include "solution/uSolutionJson.h"

#include <QJsonArray>

namespace kestrix {

namespace {

double millimetres(std::int64_t aLength)
{
    // Divides in floating point, so 2500500 becomes 2500.5.
    return double(aLength) / 1000.0;
}

QJsonObject schemeToJson(const ICutScheme &aScheme)
{
    const TSchemeValues values = aScheme.GetSchemeValues();
    // Without a material the name is empty and both sizes are 0.
    const ICutMaterialPtr material = aScheme.GetMaterial();
    QJsonObject scheme;
    scheme.insert(QStringLiteral("count"), values.Count);
    scheme.insert(QStringLiteral("material"), material ? material->GetName() : QString());
    scheme.insert(QStringLiteral("width_mm"), millimetres(material ? material->GetWidth() : 0));
    scheme.insert(QStringLiteral("height_mm"), millimetres(material ? material->GetHeight() : 0));
    scheme.insert(QStringLiteral("waste_percent"), values.TrashPercent);
    scheme.insert(QStringLiteral("cuts"), values.CutCount);
    scheme.insert(QStringLiteral("cut_length_mm"), millimetres(values.CutLenght));
    scheme.insert(QStringLiteral("elements"), aScheme.GetElementCount());
    return scheme;
}

} // namespace

QJsonObject SolutionToJson(const ICutSolution *aSolution)
{
    // A null solution gives an empty object, not one with zero totals.
    if (!aSolution)
        return {};
    const TSolutionValues values = aSolution->GetSolutionValues();
    QJsonObject json;
    json.insert(QStringLiteral("materials"), values.MaterialCount);
    json.insert(QStringLiteral("sheets"), values.SheetCount);
    json.insert(QStringLiteral("cuts"), values.CutCount);
    json.insert(QStringLiteral("cut_length_mm"), millimetres(values.CutLenght));
    json.insert(QStringLiteral("packets"), values.PackageCount);
    json.insert(QStringLiteral("waste_percent"), aSolution->GetSolutionTrashPercent());
    json.insert(QStringLiteral("yield_percent"), aSolution->GetYieldPercent());
    QJsonArray schemes;
    // The array keeps the solution's scheme order. GetScheme(i) is dereferenced directly, so each
    // index below GetSchemeCount must yield a scheme.
    for (int i = 0; i < aSolution->GetSchemeCount(); ++i)
        schemes.append(schemeToJson(*aSolution->GetScheme(i)));
    json.insert(QStringLiteral("schemes"), schemes);
    return json;
}

} // namespace kestrix
