#include "TrashOpening.h"

#include <QCoreApplication>

QString TrashOpening::failureText()
{
    return QCoreApplication::translate("TrashOpening", "未能打开废纸篓，请在 Finder 中手动打开。");
}
