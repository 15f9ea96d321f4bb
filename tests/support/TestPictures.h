#pragma once

#include <QDir>
#include <QString>

// Where screen tests write pictures a person can look at: the "screens" folder beside the test
// executable in the build folder (MIRELUNE_TEST_OUTPUT_DIR, set for every GUI test target). The
// folder is made on first use.
inline QString testPicturePath(const QString &fileName)
{
    const QString folder = QStringLiteral(MIRELUNE_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    return folder + u'/' + fileName;
}
