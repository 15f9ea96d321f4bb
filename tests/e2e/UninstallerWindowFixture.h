#pragma once

#include "ApplicationWindowFixture.h"

#include <QString>

class UninstallerViewModel;

// The uninstaller section of the real main window over a temporary home whose "Applications"
// holds the fixture applications; neither the system's application folder nor any other is made up.
class UninstallerWindowFixture : public ApplicationWindowFixture
{
protected:
    QObject *page() const;
    UninstallerViewModel *model() const;
    QString sectionKey() const;
    QString library(const QString &inside) const;

    // Opens the section, scans, and waits until `name` is selected with its leftovers, background
    // items and footprint gathered; `pictures` names the pictures kept on the way (none when empty).
    void scanAndSelect(const QString &name, const QString &pictures);
    void scanAndSelect(const QString &name) { scanAndSelect(name, u"e2e-uninstall-" + name); }
    // Whether `name` is the selected application with its leftovers, background items and footprint
    // gathered.
    bool gathered(const QString &name) const;
    // The leftover row of the detail pane that shows `path`.
    QQuickItem *leftoverRow(const QString &path) const;
    void tickLeftover(const QString &path);
    // Exports the plan and answers the save panel with `file`.
    void exportPlanTo(const QString &file);
    // Presses the uninstall button, confirms, and waits for the completion card.
    void confirmUninstall();
};
