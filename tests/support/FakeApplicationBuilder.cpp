/*
 * Writes the parts of a fake bundle into a shared file tree, prefixing each path with the bundle's
 * own. The constructor makes the Contents folder; after that the calls can be chained in whatever
 * combination a test needs, since each adds its part and returns the builder. The builder keeps
 * only a reference to the tree, which must outlive it.
 */
#include "FakeApplicationBuilder.h"

#include "InfoPlistFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

FakeApplicationBuilder::FakeApplicationBuilder(FileTreeBuilder &tree, QString bundle)
    : m_tree(tree), m_bundle(std::move(bundle))
{
    m_tree.directory(m_bundle + u"/Contents");
}

QString FakeApplicationBuilder::path() const
{
    return m_tree.path(m_bundle);
}

QString FakeApplicationBuilder::path(const QString &inside) const
{
    return m_tree.path(m_bundle + u'/' + inside);
}

FakeApplicationBuilder &FakeApplicationBuilder::info(const QMap<QString, QString> &entries, bool binaryForm)
{
    // Both property list forms end up in rawInfo(), the one place that writes Info.plist.
    return rawInfo(InfoPlistFixture::strings(entries, binaryForm));
}

FakeApplicationBuilder &FakeApplicationBuilder::standardInfo(const QString &bundleIdentifier,
                                                             const QString &name, bool binaryForm)
{
    QMap<QString, QString> entries{{QStringLiteral("CFBundleExecutable"), QStringLiteral("Fixture")},
                                   {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.2.3")},
                                   {QStringLiteral("CFBundleVersion"), QStringLiteral("123")}};
    // An empty identifier or name leaves its key out altogether, which differs from a key with an
    // empty value.
    if (!bundleIdentifier.isEmpty())
        entries.insert(QStringLiteral("CFBundleIdentifier"), bundleIdentifier);
    if (!name.isEmpty())
        entries.insert(QStringLiteral("CFBundleName"), name);
    return info(entries, binaryForm);
}

FakeApplicationBuilder &FakeApplicationBuilder::rawInfo(const QByteArray &contents)
{
    m_tree.file(m_bundle + u"/Contents/Info.plist", contents);
    return *this;
}

FakeApplicationBuilder &FakeApplicationBuilder::executable(const QString &name, qint64 size)
{
    const QString relative = m_bundle + u"/Contents/MacOS/" + name;
    m_tree.fileOfSize(relative, size).mode(relative, 0755);
    return *this;
}

FakeApplicationBuilder &FakeApplicationBuilder::framework(const QString &name, qint64 binarySize)
{
    const QString root = m_bundle + u"/Contents/Frameworks/" + name + u".framework";
    // The real files lie under Versions/A. Link targets are relative to the link's own folder, so
    // for a framework "Kit" the top-level "Kit" leads to Versions/Current/Kit and from there to
    // Versions/A/Kit.
    m_tree.fileOfSize(root + u"/Versions/A/" + name, binarySize)
        .file(root + u"/Versions/A/Resources/Info.plist",
              InfoPlistFixture::xml(u"org.example.framework."_qs + name))
        .symlink(root + u"/Versions/Current", QStringLiteral("A"))
        .symlink(root + u'/' + name, u"Versions/Current/"_qs + name)
        .symlink(root + u"/Resources", QStringLiteral("Versions/Current/Resources"));
    return *this;
}

FakeApplicationBuilder &FakeApplicationBuilder::nestedApplication(const QString &name,
                                                                  const QString &bundleIdentifier)
{
    // A temporary builder on the same tree, rooted inside this bundle: "Helper" in
    // "Applications/Notes.app" goes to
    // "Applications/Notes.app/Contents/Library/LoginItems/Helper.app". What it writes belongs to
    // the tree, so it may go when this call ends.
    FakeApplicationBuilder nested(m_tree, m_bundle + u"/Contents/Library/LoginItems/" + name + u".app");
    nested.standardInfo(bundleIdentifier, name).executable(name);
    return *this;
}

FakeApplicationBuilder &FakeApplicationBuilder::file(const QString &inside, qint64 size)
{
    m_tree.fileOfSize(m_bundle + u'/' + inside, size);
    return *this;
}

FakeApplicationBuilder &FakeApplicationBuilder::unallocatedFile(const QString &inside, qint64 size)
{
    // The file has to exist first, because truncate() doesn't create one.
    m_tree.file(m_bundle + u'/' + inside);
    const QByteArray encoded = QFile::encodeName(path(inside));
    // Growing an empty file this way sets its length without writing data.
    EXPECT_EQ(::truncate(encoded.constData(), off_t(size)), 0) << std::strerror(errno);
    return *this;
}
