#pragma once
// A folder of element sets: a sheet folder (the sheet's orders) or the library of element sets. Sets
// are read from their text files and from their XML files (".xet"), an XML file and its text twin
// being reconciled to one set; sets are saved under names that clash with no other set's files.

#include "model/Kestrix_TLB.h"
#include "storage/uXmlSetDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kestrix {

// Reads one ".xet" file into a set whose fFileNameXML is the file's name without extension; null when
// the file cannot be read (the reader logs why).
using TSetXmlReader = std::function<IListOfElementsPtr(const QString &aPath)>;

// Reads one set text file of the library with its veneer and seed files. A file that gives no set is
// logged with aFailureCode (a copy kept in the bad-file folder) and, like each element line that gives
// no element and a seed file that did not read whole, named in the library's load report. Null when
// the file is missing or damaged.
IListOfElementsPtr ReadLibrarySetText(const QString &aPath, int aFailureCode);

// Reads every set of aFolder (after finishing or undoing a save of the folder that was stopped
// halfway, RecoverFileUnit): first the ".xet" files by name, each reconciled with its text twin (the
// ".###" file its set names); then the other ".###" files, oldest first. A set file that cannot be read
// is left out and logged with aFailureCode, with a copy kept in the bad-file folder; so is a damaged
// seed file, whose set is kept with fresh seeds. Both, and each element line left out, are named in
// the library's load report.
QList<IListOfElementsPtr> ReadSetsOfFolder(const QString &aFolder, int aFailureCode,
                                           const TSetXmlReader &aXmlReader = ReadSetXmlFile);

// The forms a set save writes. This program writes the text form only; when XmlText is given, the XML
// form is written too, with the text it returns (none: the set cannot be written in that form).
struct TSetFileForms
{
    bool Text = true;
    std::function<std::optional<QByteArray>(const IListOfElements &aSet)> XmlText;
};

// Saves the sets into aFolder, which must exist: first the sets that already have files there, then
// the new ones, so that new names never take an existing set's files. A set's text files are written
// only when it is modified; the seed file, for the orders of a sheet (aWithSeeds), whenever the text
// form was written or was not needed. Stops at the first set that fails and returns false.
bool SaveSetsToFolder(const IListOfElementSets &aSets, const QString &aFolder, bool aWithSeeds,
                      const TSetFileForms &aForms = TSetFileForms());

// Saves one set into aFolder (made with its parents when missing) as SaveSetsToFolder saves each of its
// sets; a set without files there gets new names that clash with no file of the folder.
bool SaveSetToFolder(IListOfElements &aSet, const QString &aFolder, bool aWithSeeds,
                     const TSetFileForms &aForms = TSetFileForms());

// Moves the set's files in aFolder to the recycle bin: text, seed and veneer file by its text file
// name, the XML file by its XML file name; each only when it exists. False when one could not be moved.
bool DeleteSetFiles(const QString &aFolder, const IListOfElements &aSet);

} // namespace kestrix
