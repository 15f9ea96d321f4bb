/*
 * Makes the property lists by running a Python script into a temporary folder and reads them into
 * memory, pairing each binary file with the XML file of the same name. The first call for the
 * lists does this work; later calls and lookups by name use the kept result.
 */
#include "PlistlibLists.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QList<PlistlibLists::List> plistlibListsMade()
{
    QList<PlistlibLists::List> lists;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        ADD_FAILURE() << "no temporary folder for the plistlib lists";
        return lists;
    }
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(MIRELUNE_PLISTLIB_LISTS_SCRIPT), folder.path()});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 did not write the plistlib lists: " << python.readAllStandardError().toStdString();
        return lists;
    }
    const QDir made(folder.path());
    for (const QString &binaryName : made.entryList({QStringLiteral("*.binary.plist")}, QDir::Files, QDir::Name)) {
        // The size of the literal includes its closing zero, hence the minus one: "a.binary.plist"
        // loses 13 characters and becomes "a".
        const QString name = binaryName.chopped(int(sizeof(".binary.plist") - 1));
        QFile binary(made.filePath(binaryName));
        QFile xml(made.filePath(name + u".xml.plist"));
        if (!binary.open(QIODevice::ReadOnly) || !xml.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read the plistlib list " << name.toStdString();
            continue;
        }
        lists.append({name, binary.readAll(), xml.readAll()});
    }
    // Also catches a script that ends well but writes too few files.
    EXPECT_EQ(lists.size(), 8);
    return lists;
}

} // namespace

namespace PlistlibLists {

QList<List> all()
{
    // Whatever the first call got is kept, even an empty result after a failure, so python3 is not
    // tried again.
    static const QList<List> made = plistlibListsMade();
    return made;
}

List named(const QString &name)
{
    for (const List &list : all()) {
        if (list.name == name)
            return list;
    }
    ADD_FAILURE() << "no plistlib list " << name.toStdString();
    return {};
}

} // namespace PlistlibLists
