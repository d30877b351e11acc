// Every test of this program runs in a network namespace of its own, where the
// fake server can take the model server's fixed port 127.0.0.1:11434 and where
// a real server on the machine can never answer in its place.

#include <gtest/gtest.h>

#include "private_loopback.hpp"

namespace {

class PrivateNetwork : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string failure = quillfen::testing::enter_private_loopback();
        ASSERT_EQ(failure, "") << "cannot make a private network namespace";
    }
};

[[maybe_unused]] const auto* const kPrivateNetwork = ::testing::AddGlobalTestEnvironment(new PrivateNetwork);

}  // namespace
