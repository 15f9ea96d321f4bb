#pragma once

#include <QString>
#include <QUrl>

// The file of this machine that a URL from outside the application names (a desktop portal's
// answer): only a valid URL with the scheme "file", no host but "localhost", no query or fragment,
// and an absolute path names one. Pure; any thread.
namespace LocalFileUrl {

// The absolute path `url` names, decoded; empty when it names no file of this machine.
QString path(const QUrl &url);

} // namespace LocalFileUrl
