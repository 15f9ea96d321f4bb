#include <gtest/gtest.h>

#ifdef MIRELUNE_TEST_GUI
#include "QuickPreparation.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
#ifdef MIRELUNE_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // A widgets application, like the real one: QtTest casts qApp to it when widgets are linked.
    QApplication application(argc, argv);
    QuickPreparation::prepare();
#else
    QCoreApplication application(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
