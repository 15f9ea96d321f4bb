#pragma once

#include "StoredWords.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the update area of the About page shows: one case and its values. Equal when the case and
// every value are equal; values a case does not carry stay at their defaults. Plain value.
struct UpdatePhase
{
    enum class Kind
    {
        idle,
        checking,
        upToDate,
        found,
        downloading,
        readyToInstall,
        installing,
        installed,
        failed,
        residueNotice,
    };

    Kind kind = Kind::idle;
    // found, readyToInstall, installed: from the manifest.
    QString version;
    // found, readyToInstall.
    qint64 build = 0;
    // found.
    QString notes;
    // downloading: bytes so far and the manifest's package size.
    qint64 received = 0;
    qint64 expected = 0;
    // failed: "检查", "下载" or "安装", and the user's sentence.
    QString stage;
    QString message;
    // residueNotice: the backups beside the installed bundle.
    qint64 count = 0;
    QStringList backupNames;

    static UpdatePhase idle() { return {}; }
    static UpdatePhase checking() { return of(Kind::checking); }
    static UpdatePhase upToDate() { return of(Kind::upToDate); }
    static UpdatePhase installing() { return of(Kind::installing); }
    static UpdatePhase found(QString version, qint64 build, QString notes)
    {
        UpdatePhase phase = of(Kind::found);
        phase.version = std::move(version);
        phase.build = build;
        phase.notes = std::move(notes);
        return phase;
    }
    static UpdatePhase downloading(qint64 received, qint64 expected)
    {
        UpdatePhase phase = of(Kind::downloading);
        phase.received = received;
        phase.expected = expected;
        return phase;
    }
    static UpdatePhase readyToInstall(QString version, qint64 build)
    {
        UpdatePhase phase = of(Kind::readyToInstall);
        phase.version = std::move(version);
        phase.build = build;
        return phase;
    }
    static UpdatePhase installed(QString version)
    {
        UpdatePhase phase = of(Kind::installed);
        phase.version = std::move(version);
        return phase;
    }
    static UpdatePhase failed(QString stage, QString message)
    {
        UpdatePhase phase = of(Kind::failed);
        phase.stage = std::move(stage);
        phase.message = std::move(message);
        return phase;
    }
    static UpdatePhase residueNotice(qint64 count, QStringList backupNames)
    {
        UpdatePhase phase = of(Kind::residueNotice);
        phase.count = count;
        phase.backupNames = std::move(backupNames);
        return phase;
    }

    bool operator==(const UpdatePhase &) const = default;

private:
    static UpdatePhase of(Kind kind)
    {
        UpdatePhase phase;
        phase.kind = kind;
        return phase;
    }
};

template <> struct StoredWords<UpdatePhase::Kind>
{
    static constexpr StoredWord<UpdatePhase::Kind> table[]{
        {UpdatePhase::Kind::idle, u"idle"},
        {UpdatePhase::Kind::checking, u"checking"},
        {UpdatePhase::Kind::upToDate, u"upToDate"},
        {UpdatePhase::Kind::found, u"found"},
        {UpdatePhase::Kind::downloading, u"downloading"},
        {UpdatePhase::Kind::readyToInstall, u"readyToInstall"},
        {UpdatePhase::Kind::installing, u"installing"},
        {UpdatePhase::Kind::installed, u"installed"},
        {UpdatePhase::Kind::failed, u"failed"},
        {UpdatePhase::Kind::residueNotice, u"residueNotice"},
    };
};
