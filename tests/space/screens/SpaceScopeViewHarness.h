#pragma once

#include "RecordingAccessibilityAnnouncer.h"
#include "TestTemporaryFolder.h"
#include "SpaceAnalysisGatedScanner.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"

#include "FileTreeBuilder.h"
#include "QmlTestHarness.h"


#include <deque>
#include <memory>

class QQuickItem;
class QQuickWindow;

// Answers each folder request at once with the next scripted choice.
class SpaceScopeScriptedChooser final : public SpaceAnalysisDirectoryChoosing
{
public:
    QFuture<SpaceAnalysisDirectoryChoice> chooseDirectories() override;

    std::deque<SpaceAnalysisDirectoryChoice> script;
};

// The scope column offscreen over the real scope model (a home folder with Downloads and Documents
// but no Desktop, validated for real) and the real results model over a scanner that answers on
// command. Every scan is answered before the models go.
class SpaceScopeViewHarness
{
public:
    // `chooser` replaces the scripted one; with `liveChooser` the view answers it with its own
    // chooser. The column is 340 wide in a window of `windowSize`.
    explicit SpaceScopeViewHarness(std::shared_ptr<SpaceAnalysisDirectoryChoosing> chooser = nullptr,
                                   QObject *liveChooser = nullptr, QSize windowSize = QSize(340, 1400));
    ~SpaceScopeViewHarness();

    QString home() const { return files.path(QStringLiteral("home")); }
    QUrl url(const QString &relative) const { return QUrl::fromLocalFile(files.path(relative)); }

    QObject *view() const { return m_view; }
    QQuickItem *item(const QString &objectName) const;
    // The item with this name anywhere in the window, popups included; null when there is none.
    QQuickItem *windowItem(const QString &objectName) const;
    QQuickWindow *window() const { return m_qml.window(); }
    // The item with this name inside the scope row of the given index.
    QQuickItem *rowItem(int row, const QString &objectName) const;
    // Clicks the middle of the item the way a mouse does; a disabled item ignores it.
    void click(QQuickItem *item);
    void pressReturn();
    bool enabled(const QString &objectName) const;
    // What assistive technology reads after the name: the hint and the value.
    QString description(const QString &objectName) const;
    QString text(const QString &objectName) const;
    bool shown(const QString &objectName) const;
    QStringList scopePaths() const;
    QStringList warnings() const { return m_qml.warnings(); }
    void savePicture(const QString &fileName);

    TestTemporaryFolder temporary;
    FileTreeBuilder files{temporary.path()};
    std::shared_ptr<SpaceScopeScriptedChooser> scripted = std::make_shared<SpaceScopeScriptedChooser>();
    std::shared_ptr<RecordingAccessibilityAnnouncer> announcer =
        std::make_shared<RecordingAccessibilityAnnouncer>();
    std::shared_ptr<SpaceAnalysisGatedScanner> scanner = std::make_shared<SpaceAnalysisGatedScanner>();
    std::unique_ptr<SpaceAnalysisScopeViewModel> scopes;
    std::unique_ptr<SpaceAnalysisResultsViewModel> results;

private:
    QmlTestHarness m_qml;
    QObject *m_view = nullptr;
};
