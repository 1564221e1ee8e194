#include "settings/uDirectories.h"

namespace kestrix {

TDirectories::TDirectories(const QString &aProgramFolder)
{
    TIniFile empty;
    TSettingsIO io(empty, TSettingsIO::Reading, QString(), aProgramFolder);
    Exchange(io);
}

void TDirectories::Exchange(TSettingsIO &io)
{
    const QString section(u"Directories"_qs);
    io.Folder(section, u"Sheets"_qs, fSheetsFolder, u"%PROGRAM%\\"_qs);
    io.Folder(section, u"ElementSets"_qs, fElementSetsFolder, u"%PROGRAM%\\Baza\\"_qs);
    io.Folder(section, u"VeneerList"_qs, fVeneerListFolder, u"%PROGRAM%\\"_qs);
    io.Folder(section, u"CutTools"_qs, fCutToolsFolder, u"%PROGRAM%\\"_qs);
    io.Folder(section, u"CutTasks"_qs, fCutTasksFolder, u"%PROGRAM%\\CutTask\\"_qs);
    io.Folder(section, u"Archiwum"_qs, fArchiwumFolder, u"%PROGRAM%\\Archiwum\\"_qs);
    io.Folder(section, u"LogBadFileFolder"_qs, fLogBadFileFolder, u"%PROGRAM%\\@_LogErrorFile\\"_qs);
    io.Folder(section, u"SetExportersFolder"_qs, fSetExportersFolder, u"%PROGRAM%\\@_SetExporters\\"_qs);
    io.EndSection(section);
}

} // namespace kestrix
