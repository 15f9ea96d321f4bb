/*
 * Gives each sustained-load state its translated title.
 */
#include "SustainedLoadState.h"

#include <QCoreApplication>

namespace SustainedLoadStates {

QString title(SustainedLoadState state)
{
    switch (state) {
    case SustainedLoadState::sampling:
        return QCoreApplication::translate("SustainedLoadState", "采样中");
    case SustainedLoadState::steady:
        return QCoreApplication::translate("SustainedLoadState", "负载平稳");
    case SustainedLoadState::sustained:
        return QCoreApplication::translate("SustainedLoadState", "持续高负载");
    }
    // The switch has no default, so a compiler can warn when a new state lacks a title.
    return {};
}

} // namespace SustainedLoadStates
