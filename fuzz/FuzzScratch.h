#pragma once
// The folder a fuzz target rewrites its files in for every input: in memory where the system offers it.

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

} // namespace kestrix::fuzz
