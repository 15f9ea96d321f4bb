/*
 * Turns the open descriptor of a bundle folder into a parsed property list, and picks the
 * identifier out of such a list. Reading goes through four stages (open the folder, open the file,
 * read the bytes, parse them), and the first stage to fail decides the Failure kind.
 */
#include "BundleInfoReader.h"

#include "ApplicationBundle.h"
#include "StoredFileReader.h"
#include "UniqueFileDescriptor.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <cerrno>
#include <fcntl.h>

namespace BundleInfoReader {

namespace {

Failure systemFailure(int code)
{
    // Only an absent entry counts as missing; a link at Info.plist fails with ELOOP and so becomes
    // readFailure.
    const Failure::Kind kind = code == ENOENT ? Failure::Kind::missing : Failure::Kind::readFailure;
    return {kind, SystemError::fromErrno(code)};
}

} // namespace

QString parseErrorDomain()
{
    return QStringLiteral("PropertyList");
}

std::expected<QVariant, Failure> read(int bundleDirectory)
{
    // O_NOFOLLOW guards only the last path component, so opening "Contents/Info.plist" in one call
    // would follow a link at Contents.
    const UniqueFileDescriptor contents(
        ::openat(bundleDirectory, "Contents", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!contents.isValid())
        return std::unexpected(systemFailure(errno));
    // O_NONBLOCK keeps a named pipe planted in place of the file from blocking the open.
    const UniqueFileDescriptor file(
        ::openat(contents.get(), "Info.plist", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::unexpected(systemFailure(errno));
    std::expected<QByteArray, SystemError> bytes = StoredFileReader::readOpened(file.get(), byteLimit);
    if (!bytes)
        return std::unexpected(Failure{Failure::Kind::readFailure, bytes.error()});
    std::optional<QVariant> info = readPropertyList(*bytes, byteLimit);
    if (!info)
        return std::unexpected(
            Failure{Failure::Kind::parseFailure,
                    {parseErrorDomain(), 1,
                     QCoreApplication::translate("BundleInfoReader", "Info.plist 不是可解析的属性列表")}});
    return *std::move(info);
}

std::optional<QString> bundleIdentifier(const QVariant &info)
{
    if (info.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant identifier = info.toMap().value(QStringLiteral("CFBundleIdentifier"));
    // An absent key yields an invalid QVariant and is rejected here too; a number is refused,
    // though toString() would convert it.
    if (identifier.typeId() != QMetaType::QString)
        return std::nullopt;
    return identifier.toString();
}

} // namespace BundleInfoReader
