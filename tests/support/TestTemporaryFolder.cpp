/*
 * Makes either a randomly named folder or, when the environment asks for pictures, a numbered one
 * that this class must remove itself.
 */
#include "TestTemporaryFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Folders made so far by this process, for their numbered names.
int testTemporaryFoldersMade = 0;
} // namespace

TestTemporaryFolder::TestTemporaryFolder()
{
    if (qEnvironmentVariableIsSet("MIRELUNE_TEST_PICTURE_DIR")) {
        const QString numbered = QDir::tempPath() + u'/' + QCoreApplication::applicationName() + u'-' +
                                 QString::number(++testTemporaryFoldersMade);
        // The same number comes back in the next run, so leftovers of an earlier one must go
        // before the folder is made.
        QDir(numbered).removeRecursively();
        if (QDir().mkpath(numbered))
            m_path = numbered;
        return;
    }
    m_random.emplace();
    if (m_random->isValid())
        m_path = m_random->path();
}

TestTemporaryFolder::~TestTemporaryFolder()
{
    if (!m_random && !m_path.isEmpty())
        QDir(m_path).removeRecursively();
}
