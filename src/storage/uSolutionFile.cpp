#include "storage/uSolutionFile.h"

#include "settings/uCodePages.h"
#include "settings/uGlobalSettings.h"
#include "settings/uSafeFile.h"
#include "storage/uErrorLogFile.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uSolutionCipher.h"
#include "storage/uXmlSolutionDocument.h"

#include <algorithm>
#include <vector>

namespace kestrix {

namespace {

// The log code of a solution file whose document does not load.
constexpr int kErrorSolutionFileLoad = 47;

// Every key a solution file may have been written with, aFirst first, each once: the default password's,
// and the ones derived in the configured code page (as before the key ignored it).
std::vector<QByteArray> readingKeys(const QByteArray &aFirst)
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    const QString defaultPassword = QString::fromUtf16(kDefaultSolutionFilePassword);
    const QString codePage = settings->GetAnsiCodePage();
    std::vector<QByteArray> keys{aFirst};
    for (const QByteArray &key :
         {SolutionFileKey(defaultPassword), EncodeIn(codePage, settings->GetSolutionFilePassword()),
          EncodeIn(codePage, defaultPassword)}) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

} // namespace

QByteArray SolutionFileKey(const QString &aPassword)
{
    return EncodeIn(QString::fromUtf16(kDefaultAnsiCodePage), aPassword);
}

QByteArray SolutionFilePassword()
{
    return SolutionFileKey(GetGlobalSettings()->GetApplicationSettings()->GetSolutionFilePassword());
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
    bool notLoaded = true;
    ICutSolutionPtr solution;
    if (bytes && !aEnciphered)
        solution = ParseSolutionXml(*bytes, &notLoaded);
    if (bytes && aEnciphered) {
        // A wrong key deciphers to bytes that are no document at all, so the first key whose text loads
        // is the one the file was written with.
        for (const QByteArray &key : readingKeys(aPassword)) {
            solution = ParseSolutionXml(DecipherSolutionText(*bytes, key), &notLoaded);
            if (!notLoaded)
                break;
        }
    }
    if (notLoaded)
        LogBadFile(kErrorSolutionFileLoad, aPath, aPath);
    return solution;
}

} // namespace kestrix
