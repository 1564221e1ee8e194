#include "storage/uSolutionFile.h"

#include "settings/uCodePages.h"
#include "settings/uGlobalSettings.h"
#include "settings/uSafeFile.h"
#include "storage/uErrorLogFile.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uSolutionCipher.h"
#include "storage/uXmlSolutionDocument.h"

namespace kestrix {

namespace {

// The log code of a solution file whose document does not load.
constexpr int kErrorSolutionFileLoad = 47;

} // namespace

QByteArray SolutionFilePassword()
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    return EncodeIn(settings->GetAnsiCodePage(), settings->GetSolutionFilePassword());
}

QByteArray SolutionFileBytes(const ICutSolution &aSolution, bool aEncipher, const QByteArray &aPassword)
{
    const QByteArray text = WriteSolutionXml(aSolution);
    return aEncipher ? EncipherSolutionText(text, aPassword) : text;
}

bool WriteSolutionFile(const ICutSolution &aSolution, const QString &aPath, bool aEncipher,
                       const QByteArray &aPassword, QString *aError)
{
    return WriteFileAtomically(aPath, SolutionFileBytes(aSolution, aEncipher, aPassword), aError);
}

ICutSolutionPtr ReadSolutionFile(const QString &aPath, const QByteArray &aPassword, bool aEnciphered)
{
    const std::optional<QByteArray> bytes = ReadLibraryFile(aPath);
    bool notLoaded = !bytes;
    ICutSolutionPtr solution;
    if (bytes)
        solution = ParseSolutionXml(aEnciphered ? DecipherSolutionText(*bytes, aPassword) : *bytes, &notLoaded);
    if (notLoaded)
        LogBadFile(kErrorSolutionFileLoad, aPath, aPath);
    return solution;
}

} // namespace kestrix
