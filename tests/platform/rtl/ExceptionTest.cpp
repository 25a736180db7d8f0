/*
 * Checks that what() returns the message an Exception was built with.
 */
#include "platform/rtl/SysUtils.h"
#include <gtest/gtest.h>

TEST(Exception, CarriesItsMessage) {
    try {
        throw Exception("Cannot assign");
    } catch (const std::exception& E) {
        EXPECT_STREQ(E.what(), "Cannot assign");
    }
}
