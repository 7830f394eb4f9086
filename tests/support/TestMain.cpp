// Test entry: quiet logging (stderr stays readable), then GoogleTest.
#include <gtest/gtest.h>

#include "engine/base/Log.h"

int main(int argc, char** argv) {
    engine::Trace::setQuiet(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
