#include "cli/SolutionOutputs.h"

#include "cli/OutputFile.h"
#include "drawing/uSchemeImage.h"
#include "settings/uGlobalSettings.h"
#include "solution/uCutSolution.h"
#include "storage/uSolutionFile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <algorithm>

namespace kestrix::cli {

namespace {

// A scheme image's size: the longer side of the solution's largest board at kSchemeImageSide, the
// other side in proportion, with room below for the description band and above for the veneer legend.
QSize schemeImageSize(const ICutSolution &aSolution)
{
    const TMaterialSize largest = aSolution.GetMaxMaterial();
    const double width = std::max(1, largest.Width);
    const double height = std::max(1, largest.Height);
    constexpr int kBands = 150;
    if (width >= height)
        return {kSchemeImageSide, int(kSchemeImageSide * height / width) + kBands};
    return {int(kSchemeImageSide * width / height), kSchemeImageSide + kBands};
}

// Encoded whole in memory first, then written as every output is. Encoded straight into a buffered
// file, the last bytes go out only when the file is closed, and a disk that cannot take them leaves a
// cut-off image that is reported as written.
bool writeImage(const QImage &aImage, const QString &aPath, QString &aError)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !aImage.save(&buffer, "PNG")) {
        aError = QStringLiteral("cannot make the image %1").arg(QDir::toNativeSeparators(aPath));
        return false;
    }
    return WriteCliOutput(aPath, png, QStringLiteral("the image"), aError);
}

bool writeSolutionFile(const ICutSolution &aSolution, const QString &aPath, bool aEncipher, QString &aError)
{
    const QString what = aEncipher ? QStringLiteral("the solution file") : QStringLiteral("the solution document");
    return WriteCliOutput(aPath, SolutionFileBytes(aSolution, aEncipher, SolutionFilePassword()), what, aError);
}

} // namespace

QString SchemeFileName(int aIndex, int aCount, const QString &aExtension)
{
    const int digits = std::max(2, int(QString::number(std::max(1, aCount)).size()));
    return QStringLiteral("scheme-%1").arg(aIndex + 1, digits, 10, QLatin1Char('0')) + aExtension;
}

QString SchemeImageName(int aIndex, int aCount)
{
    return SchemeFileName(aIndex, aCount, QStringLiteral(".png"));
}

bool WriteSchemeImages(const ICutSolution &aSolution, const QString &aDir, QString &aError)
{
    if (!QDir().mkpath(aDir)) {
        aError = QStringLiteral("cannot make the folder \"%1\"").arg(QDir::toNativeSeparators(aDir));
        return false;
    }
    const QDir folder(aDir);
    const IDrawingSchemeSettingsPtr settings = GetGlobalSettings()->GetDrawingSettings();
    const QSize size = schemeImageSize(aSolution);
    const int count = aSolution.GetSchemeCount();
    for (int i = 0; i < count; ++i) {
        const QImage image = RenderSchemeImage(aSolution, i, size, *settings);
        if (!writeImage(image, folder.filePath(SchemeImageName(i, count)), aError))
            return false;
    }
    return true;
}

bool WriteSolutionOutputs(const ICutSolution &aSolution, const TSolutionOutputs &aOutputs, QString &aError)
{
    if (!aOutputs.SolFile.isEmpty() && !writeSolutionFile(aSolution, aOutputs.SolFile, true, aError))
        return false;
    if (!aOutputs.XmlFile.isEmpty() && !writeSolutionFile(aSolution, aOutputs.XmlFile, false, aError))
        return false;
    if (!aOutputs.PngDir.isEmpty() && !WriteSchemeImages(aSolution, aOutputs.PngDir, aError))
        return false;
    return true;
}

} // namespace kestrix::cli
