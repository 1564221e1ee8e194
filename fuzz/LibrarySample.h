#pragma once
// The sample library as the program's own store writes it, for the fuzz target of the library's text
// readers and for the writer of its seed corpus: the files of each kind that target reads.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace kestrix::fuzz {

// The kinds of file, in the order of the first input byte that chooses them.
enum TLibraryFile : std::uint8_t {
    lfMatrix,     // "Matryca.roz" of a sheet folder
    lfSettings,   // "Matryca.set"
    lfWastes,     // "Material.roz", the off-cuts in stock
    lfSetText,    // an order's set text file ".###"
    lfSetVeneers, // its veneer file ".okl"
    lfSetSeeds,   // its seed file ".naj"
    lfVeneerList, // "veneer.ini"
    lfExporter,   // a set exporter definition
    lfCount
};

// The file name a kind has inside a sheet folder or the work folder.
QString LibraryFileName(TLibraryFile aKind);

struct TLibrarySample
{
    // A sheet folder of the sample with off-cuts and an order with veneers and seeds.
    QString SheetFolder;
    // Every file of each kind in the sample; the first of each kind belongs to SheetFolder.
    std::array<QList<QByteArray>, lfCount> Files;
};

// Writes the sample library with the program's store into aProgramFolder (the settings must be
// configured; its folders are pointed there) and reads its files back. False with aError set on failure.
bool MakeLibrarySample(const QString &aProgramFolder, TLibrarySample &aSample, QString *aError);

} // namespace kestrix::fuzz
