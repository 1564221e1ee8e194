#pragma once
// `kestrix-cli list`: the sheets of the library with their orders, as a table or as JSON.

#include "model/Kestrix_TLB.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <vector>

namespace kestrix::cli {

struct TOrderSummary
{
    QString Name;
    int Elements = 0;
    qint64 Pieces = 0; // the sum of the element counts
    bool Used = false;
};

struct TSheetSummary
{
    QString Name;
    int Width = 0; // micrometres
    int Height = 0;
    bool Grain = false;
    int Stock = 0;
    qint64 Offcuts = 0; // off-cut pieces in stock: the sum of the off-cut counts
    QString Folder;
    std::vector<TOrderSummary> Orders;
};

struct TListOptions
{
    QString Library; // empty: the folders of the settings
    bool Json = false;
};

// False with aError set to a one-line reason for an unknown or incomplete option.
bool ParseListOptions(const QStringList &aArguments, TListOptions &aOptions, QString &aError);

// The shown sheets and their orders, in the order the program lists them (its sort settings). Reading a
// sheet's orders and off-cuts loads them from its folder.
std::vector<TSheetSummary> SummariseSheets(IListOfStorageSheets &aSheets);

QJsonDocument SheetsJson(const std::vector<TSheetSummary> &aSheets);
QString SheetsTable(const std::vector<TSheetSummary> &aSheets);

// A length as millimetres: whole ones without decimals, otherwise with the digits it needs ("2800.5").
QString MillimetreText(int aLength);

// Runs the command on the settings already read; returns the exit code.
int RunListCommand(const TListOptions &aOptions);

} // namespace kestrix::cli
