#include <QObject>
#include <gtest/gtest.h>
#include <memory>

#include "core/presentation/from_application.hpp"

namespace {

class Provided : public QObject {};

// A test replaces the application's parts, or begins a new set of objects,
// after the source was provided: what QML gets next is what the application
// holds then.
TEST(FromApplication, AsksTheApplicationAnewEachTime) {
    auto held = std::make_shared<std::shared_ptr<Provided>>(std::make_shared<Provided>());
    FromApplication<Provided>::provide([held] { return *held; });
    const auto first = *held;
    EXPECT_EQ(FromApplication<Provided>::forQml(), first.get());

    *held = std::make_shared<Provided>();
    EXPECT_EQ(FromApplication<Provided>::forQml(), held->get());
    EXPECT_NE(FromApplication<Provided>::get(), first);
}

}  // namespace
