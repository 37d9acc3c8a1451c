/*
 * Checks that a Fault keeps its own copy of a text, cut to its capacity, that a default one is
 * false, and that an errno value gives the system's message.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "machine/fault.h"

namespace quillmar {
namespace {

TEST(Fault, KeepsItsTextAfterTheTextItWasMadeFromIsGone) {
    Fault fault;
    {
        std::string made_here = "several files match";
        fault = Fault::because(made_here.c_str());
        // Overwriting the string first means a Fault that had kept only the pointer would not pass
        // on leftover memory.
        made_here.assign(made_here.size(), 'x');
    }
    EXPECT_TRUE(fault);
    EXPECT_STREQ(fault.text(), "several files match");
}

TEST(Fault, CutsATextLongerThanItHoldsAndStillEndsIt) {
    const std::string long_text(1000, 'n');
    const Fault fault = Fault::because(long_text.c_str());
    EXPECT_EQ(std::string(fault.text()), std::string(Fault::reason_capacity - 1, 'n'));
}

TEST(Fault, NoneIsTheDefaultAndAnErrnoGivesTheSystemsText) {
    EXPECT_FALSE(Fault{});
    EXPECT_STREQ(Fault::from_errno(ENAMETOOLONG).text(), "File name too long");
}

}  // namespace
}  // namespace quillmar
