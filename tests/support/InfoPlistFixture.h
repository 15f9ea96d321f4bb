#pragma once

#include <QByteArray>
#include <QString>

#include <QMap>
#include <QVariantMap>

#include <optional>

// Info.plist contents of a fixture application bundle, in either form the bundle reader accepts.
// Without an identifier the dictionary has no "CFBundleIdentifier".
namespace InfoPlistFixture {

QByteArray xml(const std::optional<QString> &bundleIdentifier);
QByteArray binary(const QString &bundleIdentifier);

// A dictionary of string entries, in XML or in binary form.
QByteArray strings(const QMap<QString, QString> &entries, bool binaryForm);

// A dictionary of string, integer and boolean entries, in XML form.
QByteArray values(const QVariantMap &entries);

} // namespace InfoPlistFixture
