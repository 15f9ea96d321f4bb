/*
 * Runs one tool to its end; the input channel is closed after writing, so a tool that reads until
 * end of input can finish within the 30 seconds allowed.
 */
#include "TrashTool.h"

#include <QProcess>

#include <gtest/gtest.h>

QString runTrashTool(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
