#pragma once

#include <QString>
#include <QStringList>

// Where a row of a tree lies as a screen-reader user tells it: a row reads its level ("第 3 层"), and
// the rows above it in reading order at each shallower level are the folders that hold it. Two rows of
// one name under different folders are told apart by that path, as they are in any tree.
class TreeRowPath
{
public:
    // Feed the rows of one tree in reading order. The row's place: the names of the rows that hold it
    // and its own, joined by " › "; just its name when it reads no level.
    QString place(const QString &name, const QString &description);

private:
    QStringList m_rows;
};
