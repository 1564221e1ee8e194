#pragma once
// The folders the program keeps its data in: absolute, with a trailing separator.

#include "settings/uSettingsIO.h"
#include "settings/uTSettingsUnit.h"

namespace kestrix {

class TDirectories : public TSettings
{
public:
    // aProgramFolder stands for "%PROGRAM%\" in the defaults.
    explicit TDirectories(const QString &aProgramFolder = QString());

    void Exchange(TSettingsIO &aIO);

    KESTRIX_SETTING(QString, SheetsFolder);
    KESTRIX_SETTING(QString, ElementSetsFolder);
    KESTRIX_SETTING(QString, VeneerListFolder);
    KESTRIX_SETTING(QString, CutToolsFolder);
    KESTRIX_SETTING(QString, CutTasksFolder);
    KESTRIX_SETTING(QString, ArchiwumFolder);
    KESTRIX_SETTING(QString, LogBadFileFolder);
    KESTRIX_SETTING(QString, SetExportersFolder);
};

using IDirectories = TDirectories;
using IDirectoriesPtr = IPtr<TDirectories>;

} // namespace kestrix
