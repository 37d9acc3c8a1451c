// When two looks at a file are the same file, and when the same file changed:
// an inode number means nothing without its device.
#include <gtest/gtest.h>

#include <ostream>

#include "machine/file_layer.h"

namespace quillmar {
namespace {

// Holds one fixed identity against each row's other, through same_file and through ==, and expects
// the two answers separately: a different device or inode fails both, while a different size or
// modification time fails only ==.
struct IdentityCase {
    const char* name;
    FileIdentity other;
    bool same_file;
    bool unchanged;
};

// GoogleTest prints a case through this operator; without it a failure would show the struct as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const IdentityCase& c) { return out << c.name; }

constexpr FileIdentity looked_at{.device = 2049, .inode = 77, .size = 40000, .modified_seconds = 1700000000,
                                 .modified_nanoseconds = 5};

class FileIdentityTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(FileIdentityTest, TellsTheFileAndItsChange) {
    const IdentityCase& c = GetParam();
    EXPECT_EQ(looked_at.same_file(c.other), c.same_file);
    EXPECT_EQ(looked_at == c.other, c.unchanged);
}

// The rows give their values in the order looked_at names its fields, so the last row's 6 against
// 5 nanoseconds leaves same_file true and makes == false.
INSTANTIATE_TEST_SUITE_P(
    Pairs, FileIdentityTest,
    ::testing::Values(IdentityCase{"the_same", looked_at, true, true},
                      IdentityCase{"the_inode_on_another_device", {2050, 77, 40000, 1700000000, 5}, false, false},
                      IdentityCase{"another_inode_on_the_device", {2049, 78, 40000, 1700000000, 5}, false, false},
                      IdentityCase{"grown", {2049, 77, 40001, 1700000000, 5}, true, false},
                      IdentityCase{"touched_a_nanosecond_later", {2049, 77, 40000, 1700000000, 6}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
