// The external headers that the test programs include most, precompiled once for all of them
// (mirelune_test_headers). Qt Test's headers stay out: they read QT_TESTCASE_BUILDDIR, which differs
// from one program to the next. So do our own headers, which some programs compile with definitions
// of their own.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <expected>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QPromise>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>

#include <QDBusConnection>
#include <QDBusMessage>

#include <QAccessible>
#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>
#include <QQuickItem>
#include <QQuickWindow>

#include <QCoroFuture>
#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
