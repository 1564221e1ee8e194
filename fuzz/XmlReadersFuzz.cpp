// Feeds arbitrary bytes to the readers of the XML exchange format: the set document reader, the
// solution document reader, and the solution file path (decipher, then parse). A reader may refuse
// any input, but must never crash, hang, leak or read out of bounds.

#include "FuzzScratch.h"

#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSolutionCipher.h"
#include "storage/uSolutionFile.h"
#include "storage/uXmlSetDocument.h"
#include "storage/uXmlSolutionDocument.h"

#include <QCoreApplication>
#include <QDir>

#include <cstddef>
#include <cstdint>

using namespace kestrix;

extern "C" int LLVMFuzzerInitialize(int *aArgc, char ***aArgv)
{
    static QCoreApplication app(*aArgc, *aArgv);
    // Logging stays off.
    kestrix::fuzz::UseDefaultSettings(QDir::tempPath() + QLatin1Char('/'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aData, std::size_t aSize)
{
    static const QByteArray password = SolutionFilePassword();
    const QByteArray bytes(reinterpret_cast<const char *>(aData), qsizetype(aSize));
    ParseSetXml(bytes);
    ParseSolutionXml(bytes);
    ParseSolutionXml(DecipherSolutionText(bytes, password));
    // Unknown veneers described by the input join the process-wide list; keep it from growing forever.
    if (GlobalVeneerList()->Count() > 64)
        ReleaseVeneerList();
    return 0;
}
