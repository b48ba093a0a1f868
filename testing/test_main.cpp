// The one main of every test program: a temporary home, one QApplication on the offscreen platform.
#include "TestEnvironment.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    testenv::setUp();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
