#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a trash-cli tool (trash-list, trash-restore) to its end with `input` on its standard input and
// gives back what it printed; a failing run fails the current test.
QString runTrashTool(const QString &program, const QStringList &arguments, const QByteArray &input = {});
