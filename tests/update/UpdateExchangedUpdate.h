#pragma once

#include "UpdateBootCount.h"
#include "UpdateInstallerFixture.h"

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>

#include <optional>

// A process of the test's, as a start to count: running, or ended and reaped.
class StartProcess
{
public:
    StartProcess();
    ~StartProcess();

    UpdateBootCount::CountedStart counted() const { return m_start; }
    void end();

private:
    QProcess m_process;
    UpdateBootCount::CountedStart m_start;
};

// The update to build 42 exchanged: the new bundle at the installed path, the old one under the
// backup name, the journal beside it; no watch, no ready mark. Test thread only.
struct ExchangedUpdate
{
    ExchangedUpdate();

    QString backup() const;
    QString count() const;
    QString logPath() const;

    // A start of build `build` counted as `start`; the installed path when it undid the update.
    std::optional<QString> start(const UpdateBootCount::CountedStart &start, qint64 build = 42,
                                 bool watchLives = false, bool homeIsFree = true);
    // What the next start that owns the home does: tells an undo, if there was one.
    bool tell();
    QList<UpdateBootCount::CountedStart> counted() const;

    UpdateInstallerFixture fixture;
    QMap<QString, QString> old;
};
