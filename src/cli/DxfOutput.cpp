/*
 * Writes one DXF drawing per scheme of a solution into a folder, under names from SchemeFileName
 * with a ".dxf" ending, so drawings are numbered as the images are.
 */
#include "cli/DxfOutput.h"

#include "cli/OutputFile.h"
#include "cli/SolutionOutputs.h"
#include "drawing/uDxfExport.h"

#include <QDir>
#include <QFileInfo>

namespace kestrix::cli {

QString SchemeDrawingName(int aIndex, int aCount)
{
    return SchemeFileName(aIndex, aCount, QStringLiteral(".dxf"));
}

bool WriteSchemeDrawings(const ICutSolution &aSolution, const QString &aDir, QString &aError)
{
    const QString shown = QDir::toNativeSeparators(aDir);
    const QFileInfo folder(aDir);
    // A path that exists as a file gets its own reason here, rather than the bare failure of
    // mkpath. mkpath also succeeds when the folder is already there.
    if (folder.exists() && !folder.isDir()) {
        aError = QStringLiteral("cannot write the DXF files into \"%1\": it is a file, not a folder").arg(shown);
        return false;
    }
    if (!QDir().mkpath(aDir)) {
        aError = QStringLiteral("cannot make the folder \"%1\"").arg(shown);
        return false;
    }
    const int count = aSolution.GetSchemeCount();
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(aDir).filePath(SchemeDrawingName(i, count));
        const QByteArray content = SchemeDxf(aSolution, i);
        // An empty drawing means the scheme has no board; the loop stops there and the files
        // already written stay.
        if (content.isEmpty()) {
            aError = QStringLiteral("cannot draw scheme %1 as DXF: it has no board").arg(i + 1);
            return false;
        }
        if (!WriteCliOutput(path, content, QStringLiteral("the DXF file"), aError))
            return false;
    }
    return true;
}

} // namespace kestrix::cli
