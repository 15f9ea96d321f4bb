/*
 * Holds one shared idle value, whose text keeps the language of the first call.
 */
#include "UninstallProgress.h"

#include <QCoreApplication>

const UninstallProgress &UninstallProgress::idle()
{
    static const UninstallProgress value{QCoreApplication::translate("UninstallProgress", "准备卸载"), 0, 0,
                                         0, 0};
    return value;
}
