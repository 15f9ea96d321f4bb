/*
 * Checks which URLs LocalFileUrl::path accepts as a file of this machine and which it answers with
 * an empty path. An empty host and localhost both count as this machine, the scheme may be in
 * capitals, and percent escapes come back decoded, so %20 becomes a space.
 */
#include "LocalFileUrl.h"

#include <gtest/gtest.h>

TEST(LocalFileUrl, OnlyAFileUrlOfThisMachineWithAnAbsolutePathNamesAFile)
{
    const struct
    {
        const char *url;
        const char16_t *path;
    } cases[]{
        {"file:///home/me/plan.txt", u"/home/me/plan.txt"},
        {"file:///srv/%E7%85%A7%E7%89%87/a%20b.txt", u"/srv/照片/a b.txt"},
        {"file://localhost/tmp/plan.txt", u"/tmp/plan.txt"},
        {"FILE:///tmp/plan.txt", u"/tmp/plan.txt"},
        // Another machine's file, another kind of address, or no proper file URL: no file here.
        {"file://server/share/plan.txt", u""},
        {"sftp://server/plan.txt", u""},
        {"https://example.com/plan.txt", u""},
        {"document:///plan.txt", u""},
        {"file:plan.txt", u""},
        {"file:///tmp/plan.txt?x=1", u""},
        {"file:///tmp/plan.txt#part", u""},
        {"file:///tmp/a%00b.txt", u""},
        {"file:///tmp/a%ZZ.txt", u""},
        {"", u""},
    };
    for (const auto &row : cases) {
        // StrictMode keeps QUrl from repairing bad input; in its tolerant mode the stray % of %ZZ
        // would be corrected to %25.
        EXPECT_EQ(LocalFileUrl::path(QUrl(QString::fromUtf8(row.url), QUrl::StrictMode)),
                  QString::fromUtf16(row.path))
            << row.url;
    }
}
