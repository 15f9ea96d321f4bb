#pragma once

#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"
#include "SpaceAnalysisTrashViewModel.h"
#include "SpaceChangeHistoryStore.h"

#include <QtQml/qqml.h>

// Lets the space-analysis screens name the types of the models they are given. The page receives
// its instances from the application environment; none is made in QML.
struct SpaceAnalysisScopeViewModelType
{
    Q_GADGET
    QML_FOREIGN(SpaceAnalysisScopeViewModel)
    QML_NAMED_ELEMENT(SpaceAnalysisScopeViewModel)
    QML_UNCREATABLE("The page receives the scope model from the application.")
};

struct SpaceAnalysisResultsViewModelType
{
    Q_GADGET
    QML_FOREIGN(SpaceAnalysisResultsViewModel)
    QML_NAMED_ELEMENT(SpaceAnalysisResultsViewModel)
    QML_UNCREATABLE("The page receives the results model from the application.")
};

struct SpaceAnalysisTrashViewModelType
{
    Q_GADGET
    QML_FOREIGN(SpaceAnalysisTrashViewModel)
    QML_NAMED_ELEMENT(SpaceAnalysisTrashViewModel)
    QML_UNCREATABLE("The manual-trash panel receives its model from the application.")
};

struct SpaceChangeHistoryStoreType
{
    Q_GADGET
    QML_FOREIGN(SpaceChangeHistoryStore)
    QML_NAMED_ELEMENT(SpaceChangeHistoryStore)
    QML_UNCREATABLE("The page receives the space-change history from the application.")
};
