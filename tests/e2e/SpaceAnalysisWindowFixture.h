#pragma once

#include "ApplicationWindowFixture.h"

class SpaceAnalysisResultsViewModel;
class SpaceAnalysisScopeViewModel;
class SpaceAnalysisTrashViewModel;

// The real window on the space-analysis page, with the models the page shows and the moves that
// tests of the page share: a common folder's button, scrolling a control of either column into view.
class SpaceAnalysisWindowFixture : public ApplicationWindowFixture
{
protected:
    SpaceAnalysisResultsViewModel *results() const;
    SpaceAnalysisScopeViewModel *scopes() const;
    SpaceAnalysisTrashViewModel *trash() const;

    // Opens the cleanup section at its space-analysis page.
    void openSpaceAnalysisPage();
    // The visible item with this name, where another page keeps a hidden one of the same name.
    QQuickItem *shownItem(const char *name) const;
    // The button of the common folder shown with this name.
    QQuickItem *commonScope(const QString &name) const;
    // Scrolls the nearest scrolling column around `target` so that the target is in view.
    void scrollIntoView(QQuickItem *target);
    void clickInView(QQuickItem *target);
    // Starts a scan of the chosen folders with the start button and waits for its result.
    void scanChosenFolders();
};
