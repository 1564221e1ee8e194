#pragma once
// The set document of the XML exchange format: one element set (an order or a library set) with its
// elements, seeds and the name of its text twin, or a sheet's off-cut list. Set files (".xet") hold it
// as plain UTF-8.

#include "model/Kestrix_TLB.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kestrix {

// The document of aList: its SET_OF_ELEMENTS when it is an element set (with its seed block when
// aWithSeeds; aHashSaveSuccess is written as HashFile_SaveSucces) and its LIST_OF_PRODUCTION_WASTE
// when it is an off-cut list.
QByteArray WriteSetXml(const IListOfItems &aList, bool aWithSeeds, bool aHashSaveSuccess);

// What a set document holds; either part is null when the document lacks it. The set is unmodified,
// with fresh solution seeds when the document has no seed block.
struct TSetXmlContent
{
    IListOfElementsPtr Set;
    IListOfWastesPtr Wastes;
};

// Empty when the text is not an XML document or a level of it fails (logged with code 31).
std::optional<TSetXmlContent> ParseSetXml(const QByteArray &aDocument);

// Reads one ".xet" file into a set whose fFileNameXML is the file's name without extension. Null when
// the file cannot be read, is not a set document, a level of it fails or its elements hold more than
// kMaxPiecesInSet pieces in all: logged with code 30, a copy of the file kept in the bad-file folder, and
// named in the library's load report.
IListOfElementsPtr ReadSetXmlFile(const QString &aPath);

} // namespace kestrix
