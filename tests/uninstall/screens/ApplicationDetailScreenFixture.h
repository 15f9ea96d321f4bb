#pragma once

#include "ChineseLocale.h"
#include "GatedIgnoreRuleRepository.h"
#include "QmlTestHarness.h"
#include "UninstallScreenTestSupport.h"
#include "UninstallerViewModelFixture.h"

#include <QQuickItem>

#include <memory>
#include <optional>

// The application detail pane as the browser shows it, over the real uninstaller model with latched
// scanners and an ignore list over a rule file the test can slow down or break. The owner counts
// the export and uninstall requests and hands in the export feedback. Any QML warning fails the test.
class ApplicationDetailScreenFixture : public UninstallerViewModelFixture
{
public:
    ApplicationDetailScreenFixture();
    void TearDown() override;

    // Loads the pane; the window is tall enough to show every block at once.
    void open(QSize size = QSize(980, 2100));

    QObject *detail() const { return m_detail; }
    QObject *presenter() const;
    QVariantMap content() const;
    QQuickItem *item(const char *objectName) const;
    // Every visible item named `objectName`, in creation order.
    QList<QQuickItem *> visibleItems(const char *objectName) const;
    bool isShown(const char *objectName) const;
    // The visible leftover row of `path`, and a named item inside it.
    QQuickItem *residueRow(const QString &path) const;
    QQuickItem *inResidueRow(const QString &path, const char *objectName) const;
    void click(const char *objectName);
    void click(QQuickItem *target);
    // Waits for the window to draw a frame.
    void settle();
    void picture(const QString &fileName);
    // The popup (dialog, alert or sheet) and whether it is open.
    QObject *popup(const char *objectName) const;
    bool isOpen(const char *objectName) const;

    // Waits until the confirmed ignore add has ended and the list is usable again.
    bool waitUntilListSettled();
    // Adds a rule to the pane's list as another screen would, and waits for the add to end.
    void addRuleToList(const IgnoreRule &rule);
    // Empties the pane's list and waits until it is saved.
    void removeAllRules();

    ChineseLocale chinese;
    std::shared_ptr<GatedIgnoreRuleRepository> repository = std::make_shared<GatedIgnoreRuleRepository>();
    std::unique_ptr<IgnoreListStore> list = std::make_unique<IgnoreListStore>(repository);
    std::optional<QmlTestHarness> harness;

    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    const InstalledApplication borealis = application(QStringLiteral("Borealis"), 12);
    const AppResidueCandidate cache = residue(atlas, AppResidueKind::cache, 21, 300'000'000);
    const AppResidueCandidate logs = residue(atlas, AppResidueKind::logs, 22, 2'000);

private:
    QObject *m_screen = nullptr;
    QObject *m_detail = nullptr;
};
