#pragma once
// The files of one item of the library (an order's text, veneer and seed files; a sheet's "Matryca.roz",
// "Matryca.set" and "Material.roz") change together: all new or all old, also when the program is killed
// or the disk fills up in the middle of a save.
//
// A unit writes every new file under a temporary name in the item's folder and makes it durable. Then
// it writes a marker that lists what is to be replaced (atomically, so it is there whole or not at all):
// from that moment the save is decided. Then it renames the temporaries over their files in a fixed
// order and removes the marker. Whoever reads or writes the folder next calls RecoverFileUnit first:
// a marker that is there whole has its renames finished; temporaries without one are an interrupted
// save and are removed, so the old files stay.
//
// The marker is data like any other file of the library and is never trusted: it may only name the
// library's own files in its own folder, and recovery neither follows nor writes through a link.

#include <QByteArray>
#include <QList>
#include <QString>

namespace kestrix {

class TFileTransaction
{
public:
    // aFolder must exist.
    explicit TFileTransaction(const QString &aFolder);

    // aName: a file name of the library (no folder) that the unit writes with aContent, or (only the
    // off-cut stock, "Material.roz") removes. The files are replaced in the order they were given.
    void Write(const QString &aName, const QByteArray &aContent);
    void Remove(const QString &aName);

    // Writes the unit. False when nothing was changed (or, rarely, when the unit was decided but a
    // rename failed: it is then finished by the next RecoverFileUnit); FailedName() names the file
    // that failed and Error() says why.
    bool Commit();

    QString FailedName() const { return fFailedName; }
    QString Error() const { return fError; }

private:
    struct TEntry
    {
        QString Name;
        QByteArray Content;
        bool Removes = false;
    };

    bool fail(const QString &aName, const QString &aReason);
    bool checkTargets();
    bool writeTemporaries(const QString &aTag);
    void removeTemporaries(const QString &aTag) const;

    QString fFolder;
    QList<TEntry> fEntries;
    QString fFailedName;
    QString fError;
};

// Finishes what an interrupted unit left in aFolder: renames a decided unit's remaining temporaries
// over their files, or removes an undecided unit's temporaries. Does nothing (and writes nothing) in
// a folder that holds neither. False when a decided unit could not be finished; its marker stays
// for the next try, and no new unit may be written into the folder until then.
bool RecoverFileUnit(const QString &aFolder);

// The name of the marker in a folder.
QString FileUnitMarkerName();

} // namespace kestrix
