// Every test program runs with a QApplication (offscreen under CTest), so
// window tests and non-window tests share one main, and with the window side
// of the core library, as the program does.
#include "model/services/WindowServices.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!WindowServicesLoaded())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
