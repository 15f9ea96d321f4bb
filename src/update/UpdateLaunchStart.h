#pragma once

#include "ApplicationBundle.h"
#include "StandardLocations.h"

#include <QByteArray>
#include <QDateTime>
#include <QtMessageHandler>

#include <optional>
#include <string>
#include <vector>

// What a start of the application does about updates before anything that could crash, first in
// main (a watch run and a check run excepted), and as it learns whether it owns the home.
//
// First, a start of an update's new build is counted (UpdateBootCount), and a start that undoes an
// update is replaced by a start of the old build from the installed path: the new build's start
// past its count of failed starts with no watch left, which starts the old build with the restored
// switch, or a start of the backup whose new build never became ready
// (UpdateInstaller::returnToInstalledPath), which starts over with its own arguments. Only a start
// that may act for its home undoes: none while another copy runs on the home (HomeInstanceLock,
// held from that look to the end of the undo) or while the copy that installed the update runs
// (UpdateJournalHold); such a start goes on as a second launch. From its count on, SIGTERM, SIGHUP
// and SIGINT take the count back before they end the start (UpdateStartWithdrawal).
//
// Then, a start that does not own the home (it hands its request to the running copy, or ends at
// the one-copy messages, or is refused at the relaunch gate) or cannot open a display withdraws its
// count before it ends: only a start that owned the home and ended without the ready mark is a
// failed start. A start that owns the home tells what an undo left to tell (UpdateUndoRecord): it
// writes the undo's log line, and its home's next About page says that the update was undone.
namespace UpdateLaunchStart {

// A start to run in this one's place: the executable and its complete argument list.
struct Restart
{
    QByteArray executable;
    std::vector<std::string> arguments;
};

// `arguments` are the start's own, program path first.
std::optional<Restart> restartInstead(const std::vector<std::string> &arguments, const ApplicationBundle &bundle,
                                      const StandardLocations &locations, const QDateTime &now);

// Replaces this process with the restart; returns only when that failed.
void exec(const Restart &restart);

// This start ends without having owned the home: its count is taken back.
void withdrawCount(const ApplicationBundle &bundle);

// While it lives, a fatal message (what Qt sends as it fails to open the display, before it ends the
// process) takes this start's count back first. Made just before the application object and
// dropped just after it; one at a time, on the main thread.
class DisplayOpening
{
public:
    explicit DisplayOpening(const ApplicationBundle &bundle);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;

private:
    QtMessageHandler m_previous = nullptr;
};

// This start owns the home: the undos recorded beside the bundle are logged and kept for the About
// page (UpdateUndoNotice).
void tellWhatWasUndone(const ApplicationBundle &bundle, const StandardLocations &locations, const QDateTime &now);

} // namespace UpdateLaunchStart
