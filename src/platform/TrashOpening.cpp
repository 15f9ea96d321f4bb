#include "TrashOpening.h"

#include <QCoreApplication>

QString TrashOpening::failureText()
{
    return QCoreApplication::translate("TrashOpening", "未能打开废纸篓，请在文件管理器中手动打开。");
}
