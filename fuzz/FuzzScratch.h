#pragma once
// What the fuzz targets set up alike: the folder a target rewrites its files in for every input (in
// memory where the system offers it), and the program's default settings.

#include "settings/uGlobalSettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace kestrix::fuzz {

// A new temporary folder whose name begins with aPrefix, in /dev/shm when there is one.
inline std::unique_ptr<QTemporaryDir> ScratchFolder(const QString &aPrefix)
{
    if (QDir(QStringLiteral("/dev/shm")).exists()) {
        auto folder =
            std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/") + aPrefix + QStringLiteral("-XXXXXX"));
        if (folder->isValid())
            return folder;
    }
    return std::make_unique<QTemporaryDir>();
}

// The settings from an ini in aProgramFolder that does not exist: the defaults, never written.
inline void UseDefaultSettings(const QString &aProgramFolder)
{
    TGlobalSettingsConfig config = DefaultGlobalSettingsConfig();
    config.ProgramFolder = aProgramFolder;
    config.IniFile = aProgramFolder + QStringLiteral("kestrix-fuzz-does-not-exist.ini");
    ConfigureGlobalSettings(config);
}

} // namespace kestrix::fuzz
