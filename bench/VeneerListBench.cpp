// Reading the veneer list at start-up: a "veneer.ini" of 1,000 to 20,000 kinds (the most a list may
// hold), written once per size into a temporary folder and read into a list of the built-in kinds as
// the program's loader reads it. The time per kind should stay the same as the list grows.

#include "BenchSupport.h"
#include "model/uVeneer.h"
#include "storage/uLibraryLimits.h"
#include "storage/uVeneerListFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <map>

using namespace kestrix;

namespace {

QByteArray veneerList(int aKinds)
{
    QByteArray text;
    for (int i = 0; i < aKinds; ++i) {
        const QUuid id(quint32(i), 0x5b7e, 0x4c11, 0x9a, 0x0d, 0x31, 0x42, 0x53, 0x64, 0x75, 0x86);
        text += '[' + id.toString(QUuid::WithoutBraces).toUpper().toLatin1() + "]\r\n";
        text += "Name=ABS " + QByteArray::number(aKinds - i)
                + " white\r\nWidth=500\r\nReportAddLength=30000\r\n"
                  "DesignIndex=2\r\nUseVeneerWidth=1\r\nColor=00F0F0F0\r\n";
    }
    return text;
}

// The file of each size, written on first use.
QString veneerFile(int aKinds)
{
    static QTemporaryDir folder;
    static std::map<int, QString> written;
    if (const auto found = written.find(aKinds); found != written.end())
        return found->second;
    const QString path = folder.filePath(QStringLiteral("veneer-%1.ini").arg(aKinds));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(veneerList(aKinds)) < 0)
        return {};
    written[aKinds] = path;
    return path;
}

} // namespace

static void BM_VeneerListLoad(benchmark::State &state)
{
    bench::UseBenchSettings();
    const int kinds = int(state.range(0));
    const QString path = veneerFile(kinds);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the veneer list");
        return;
    }
    for (auto _ : state) {
        const IPtr<TListOfVeneer> list = TListOfVeneer::CreateWithBuiltIns();
        if (!ReadVeneerListFile(path, *list) || list->Count() != kinds + 2) {
            state.SkipWithError("the veneer list did not read whole");
            return;
        }
        benchmark::DoNotOptimize(list->Count());
    }
    state.SetItemsProcessed(state.iterations() * kinds);
}
BENCHMARK(BM_VeneerListLoad)->Arg(1000)->Arg(4000)->Arg(10000)->Arg(kMaxVeneerKinds)->Unit(benchmark::kMillisecond);
