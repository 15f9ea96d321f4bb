/*
 * Puts different things where a bundle's Info.plist belongs and checks which kind of failure
 * BundleInfoReader reports, and that SystemBundleIdentifierReader then finds no identifier. Each
 * table row carries a function that builds its content in a fresh temporary tree, so rows cannot
 * affect one another. Both readers share one open folder handle and one time limit.
 */
#include "BundleInfoReader.h"
#include "SystemBundleIdentifierReader.h"

#include "FileFacts.h"
#include "FileTreeBuilder.h"
#include "InfoPlistFixture.h"
#include "UniqueFileDescriptor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

TEST(BundleInfoReader, WhatStandsInPlaceOfInfoPlistIsRefusedPromptlyAndTheReCheckFindsNoIdentifier)
{
    using Kind = BundleInfoReader::Failure::Kind;
    const struct
    {
        const char *name;
        std::function<void(FileTreeBuilder &, const QString &)> build;
        std::optional<Kind> failure;
    } table[]{
        {"xml",
         [](FileTreeBuilder &t, const QString &info) { t.file(info, InfoPlistFixture::xml(u"a.b"_qs)); },
         std::nullopt},
        {"missing", [](FileTreeBuilder &, const QString &) {}, Kind::missing},
        {"a named pipe",
         [](FileTreeBuilder &t, const QString &info) {
             // mkfifo does not create parent folders, so Contents has to exist first.
             t.directory(u"Bundle.app/Contents"_qs);
             ASSERT_EQ(::mkfifo(QFile::encodeName(t.path(info)).constData(), 0644), 0);
         },
         Kind::readFailure},
        {"a link to /dev/zero",
         [](FileTreeBuilder &t, const QString &info) { t.symlink(info, u"/dev/zero"_qs); },
         Kind::readFailure},
        {"beyond the limit",
         [](FileTreeBuilder &t, const QString &info) { t.fileOfSize(info, BundleInfoReader::byteLimit + 1); },
         Kind::readFailure},
        {"not a property list", [](FileTreeBuilder &t, const QString &info) { t.file(info, "{ no"); },
         Kind::parseFailure},
    };
    for (const auto &row : table) {
        QTemporaryDir dir;
        FileTreeBuilder tree(dir.path());
        tree.directory(u"Bundle.app"_qs);
        row.build(tree, u"Bundle.app/Contents/Info.plist"_qs);
        const UniqueFileDescriptor bundle = openFolderHandle(tree.path(u"Bundle.app"_qs));
        ASSERT_TRUE(bundle.isValid()) << row.name;
        QElapsedTimer timer;
        timer.start();
        const auto info = BundleInfoReader::read(bundle.get());
        const std::optional<QString> identifier =
            SystemBundleIdentifierReader().bundleIdentifier(bundle.get(), tree.path(u"Bundle.app"_qs));
        // Waiting for a writer on the pipe, or reading /dev/zero to its end, would never finish;
        // the limit turns such a hang into a failure.
        EXPECT_LT(timer.elapsed(), 5000) << row.name;
        // A successful read becomes an empty optional, so success and failure compare with the row
        // in one step.
        EXPECT_EQ(info ? std::nullopt : std::optional(info.error().kind), row.failure) << row.name;
        EXPECT_EQ(identifier, row.failure ? std::nullopt : std::optional(u"a.b"_qs)) << row.name;
    }
}
