/*
 * Exercises the rollback log from outside: a test records lines at a fixed time into a log below a
 * fresh temporary folder, then judges the outcome by what is on disk. The first tests pin the
 * exact bytes of a line, the appending of a second one and the change to UTC. The later ones put
 * an obstacle at the log's path, such as a missing folder, a read-only file or a named pipe, and
 * check that the line is dropped promptly and that what was there stays.
 */
#include "UpdateRollbackLog.h"

#include "StoredFileHazards.h"
#include "UnprivilegedCall.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

// The expected lines spell this instant out as 2025-03-01T08:15:30Z, so changing it means changing
// them too.
const QDateTime rollbackLogTime(QDate(2025, 3, 1), QTime(8, 15, 30), Qt::UTC);

QByteArray rollbackLogContents(const QString &path)
{
    QFile file(path);
    // The marker keeps a log that cannot be opened apart from an empty one, and shows up in the
    // failure message.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// TZ set for the life of the object.
class RollbackLogTimeZone
{
public:
    // Both members are filled before the body overwrites TZ; reading them later would save the new
    // zone as the old one.
    explicit RollbackLogTimeZone(const char *zone)
        : m_previous(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library may go on using the zone it read earlier until tzset() looks at TZ again.
        tzset();
    }
    ~RollbackLogTimeZone()
    {
        // An unset TZ has to be unset again: an empty value is a setting of its own, which the C
        // library does not treat as the system's zone.
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    // Needed beside m_previous because qgetenv() gives an empty array for an unset variable as
    // well as for an empty one.
    bool m_had;
};

} // namespace

TEST(UpdateRollbackLogTest, WritesEachLineAsGivenWithoutEscaping)
{
    const struct
    {
        const char *name;
        QString version;
        qint64 build;
        QString category;
        QString reason;
        UpdateChannel channel;
        // The whole file after one record, final line feed included. The last case shows that a
        // line feed inside the reason goes out as it is, so that one record then covers two lines
        // of the file.
        QByteArray line;
    } cases[] = {
        {"a verifier refusal", QStringLiteral("2.0.0"), 300, QStringLiteral("package-verify-failed"),
         QStringLiteral("更新包校验失败（大小不符）。"), UpdateChannel::rc,
         "2025-03-01T08:15:30Z channel=rc target=2.0.0(300) category=package-verify-failed "
         "reason=更新包校验失败（大小不符）。\n"},
        {"build 0", QStringLiteral("-"), 0, QStringLiteral("manifest-fetch-failed"), QStringLiteral("x"),
         UpdateChannel::internal,
         "2025-03-01T08:15:30Z channel=internal target=-(0) category=manifest-fetch-failed reason=x\n"},
        {"build -5", QStringLiteral("1.0"), -5, QStringLiteral("install-failed"), QStringLiteral("x"),
         UpdateChannel::release,
         "2025-03-01T08:15:30Z channel=release target=1.0(-5) category=install-failed reason=x\n"},
        {"reason holding a line feed and the field name", QStringLiteral("1.0"), 1,
         QStringLiteral("install-failed"), QStringLiteral("a\nb reason=c = (d)"), UpdateChannel::release,
         "2025-03-01T08:15:30Z channel=release target=1.0(1) category=install-failed reason=a\nb reason=c = "
         "(d)\n"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new folder per case, so that the comparison of the whole file sees one record and not
        // those of earlier cases.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("update-rollback.log"));
        UpdateRollbackLog(path).record(testCase.channel, testCase.version, testCase.build, testCase.category,
                                       testCase.reason, rollbackLogTime);
        EXPECT_EQ(rollbackLogContents(path), testCase.line);
    }
}

TEST(UpdateRollbackLogTest, SecondLineFollowsTheFirstUnchanged)
{
    QTemporaryDir folder;
    const UpdateRollbackLog log(folder.filePath(QStringLiteral("update-rollback.log")));
    log.record(UpdateChannel::rc, QStringLiteral("2.0.0"), 300, QStringLiteral("backup-failed"),
               QStringLiteral("一"), rollbackLogTime);
    // Read between the two calls, so that the final comparison also catches a second record that
    // rewrites or cuts the first.
    const QByteArray first = rollbackLogContents(log.filePath());
    // 61 seconds move both the minute and the second: 08:15:30 becomes 08:16:31.
    log.record(UpdateChannel::rc, QStringLiteral("2.0.0"), 300, QStringLiteral("residue-notice"),
               QStringLiteral("二"), rollbackLogTime.addSecs(61));
    EXPECT_EQ(rollbackLogContents(log.filePath()),
              first +
                  "2025-03-01T08:16:31Z channel=rc target=2.0.0(300) category=residue-notice reason=二\n");
}

TEST(UpdateRollbackLogTest, TimeIsWrittenInUtcWhateverTheZone)
{
    // Declared first and so destroyed last: the zone holds until the log and the folder are gone.
    const RollbackLogTimeZone shanghai("Asia/Shanghai");
    QTemporaryDir folder;
    const UpdateRollbackLog log(folder.filePath(QStringLiteral("update-rollback.log")));
    // In this zone, eight hours ahead of UTC, the local time passed in reads 16:15:30. Written
    // without conversion, the line would start with that hour.
    log.record(UpdateChannel::release, QStringLiteral("2.0.0"), 300, QStringLiteral("install-failed"),
               QStringLiteral("x"), rollbackLogTime.toLocalTime());
    EXPECT_TRUE(rollbackLogContents(log.filePath()).startsWith("2025-03-01T08:15:30Z channel=release"));
}

TEST(UpdateRollbackLogTest, LineThatCannotBeWrittenIsLostQuietly)
{
    QTemporaryDir folder;
    // No folder: none is made.
    const QString missingFolder = folder.filePath(QStringLiteral("Mirelune"));
    UpdateRollbackLog(missingFolder + u"/update-rollback.log")
        .record(UpdateChannel::release, QStringLiteral("2.0.0"), 300, QStringLiteral("install-failed"),
                QStringLiteral("x"), rollbackLogTime);
    EXPECT_FALSE(QFileInfo::exists(missingFolder));

    // A folder where the log should be stays an empty folder.
    const QString folderInstead = folder.filePath(QStringLiteral("update-rollback.log"));
    ASSERT_TRUE(QDir().mkpath(folderInstead));
    UpdateRollbackLog(folderInstead)
        .record(UpdateChannel::release, QStringLiteral("2.0.0"), 300, QStringLiteral("install-failed"),
                QStringLiteral("x"), rollbackLogTime);
    EXPECT_TRUE(QFileInfo(folderInstead).isDir());
    // Hidden and system entries are listed as well, so that a dot file left behind would count;
    // "." and ".." are left out because they exist in an empty folder too.
    EXPECT_TRUE(
        QDir(folderInstead).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

TEST(UpdateRollbackLogTest, ReadOnlyLogKeepsItsHistory)
{
    // The folder lets anyone replace files in it; only the log itself is read-only.
    QTemporaryDir folder;
    // The hexadecimal digits are Qt's permission groups, here read, write and execute for owner,
    // user, group and other. Another user could therefore swap the log for a new file, which the
    // inode check below would reveal.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777)));
    const QString path = folder.filePath(QStringLiteral("update-rollback.log"));
    const QByteArray history =
        "2025-02-01T00:00:00Z channel=rc target=1.9(290) category=backup-failed reason=旧\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(history), history.size());
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    struct stat before
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    // Root passes the permission check on a read-only file, so the record has to be made without
    // root's rights for the mode to matter.
    UnprivilegedCall::run([&] {
        UpdateRollbackLog(path).record(UpdateChannel::rc, QStringLiteral("2.0.0"), 300,
                                       QStringLiteral("install-failed"), QStringLiteral("x"),
                                       rollbackLogTime);
    });

    struct stat after
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    // Equal bytes alone would not show a log that was copied and renamed into place; the same
    // inode does.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(rollbackLogContents(path), history);
}

// Only a regular file at the log's own path is appended to. A named pipe there (with or without a
// reader), a link to a device or to an outside file, is never opened for writing: the line is
// dropped at once, the entry stays and nothing outside changes. A regular file keeps its bytes and
// gains the line, whatever it held.
TEST(UpdateRollbackLogTest, OnlyARegularFileAtTheLogsPlaceIsAppendedTo)
{
    const QByteArray line =
        "2025-03-01T08:15:30Z channel=rc target=2.0.0(300) category=install-failed reason=x\n";
    for (const StoredFileHazards::Row &row : StoredFileHazards::documentHazards()) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Mirelune/update-rollback.log"));
        const StoredFileHazards::Placed placed(row, path);
        // A reader on the pipe, so that an open that waits for one would get through.
        const int reader =
            row.hazard == StoredFileHazards::Kind::namedPipe
                ? ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                : -1;
        // Atomic because the writer thread sets it while this thread polls it. It must outlive the
        // thread, which the join below ensures.
        std::atomic<bool> done = false;
        // Recording runs in its own thread so that an open that blocks on a pipe leaves this one
        // free to notice it.
        std::thread writer([&] {
            UpdateRollbackLog(path).record(UpdateChannel::rc, QStringLiteral("2.0.0"), 300,
                                           QStringLiteral("install-failed"), QStringLiteral("x"),
                                           rollbackLogTime);
            done = true;
        });
        QElapsedTimer timer;
        timer.start();
        const bool finished = StoredFileHazards::finishesWithoutHanging([&] { return done.load(); }, path);
        // A std::thread destroyed while still joinable ends the program, so the join comes before
        // the checks and whatever their outcome.
        writer.join();
        EXPECT_TRUE(finished) << row.name;
        EXPECT_LT(timer.elapsed(), 2000) << row.name;
        placed.expectOutsideUntouched();
        if (row.hazard == StoredFileHazards::Kind::sparseGiant) {
            // Compared by size, since reading the file would take 2 GiB of memory: 2147483648
            // bytes plus the 83 of the line. The cast matters, as 2 << 30 does not fit an int.
            EXPECT_EQ(QFileInfo(path).size(), (qint64(2) << 30) + line.size()) << row.name;
        } else if (row.hazard) {
            placed.expectUntouched();
            if (reader >= 0) {
                char buffer[256];
                // The non-blocking read gives 0 when no writer has the pipe open and -1 when one
                // has it open but wrote nothing. A positive count would mean that part of the line
                // went into the pipe.
                EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << row.name;
            }
        } else {
            EXPECT_EQ(rollbackLogContents(path), row.bytes + line) << row.name;
        }
        if (reader >= 0)
            ::close(reader);
    }
}
