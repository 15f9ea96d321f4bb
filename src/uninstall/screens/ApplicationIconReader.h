#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>

// Reads the icon an application bundle names in its Info.plist ("CFBundleIconFile") from
// Contents/Resources, ".icns" added when the name has no extension. Every step is opened relative
// to the bundle's handle without following links, and only a regular file of at most byteLimit
// bytes is read, so a named pipe or a link to a device in the icon's place costs one refusal. The
// bytes are decoded from memory (ICNS, PNG and the other formats Qt's plugins read). Blocking: call
// it off the UI thread. Stateless; any thread.
namespace ApplicationIconReader {

// The in-app preview's image cap: no icon file comes near it.
inline constexpr qint64 byteLimit = 16 * 1024 * 1024;

// The icon scaled to fit `requestedSize` (when it is valid), or nothing when the bundle names no
// readable, decodable icon.
std::optional<QImage> read(const QString &bundlePath, QSize requestedSize = {});

} // namespace ApplicationIconReader
