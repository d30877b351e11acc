#include "app/wiring/application_objects.hpp"

#include <memory>

namespace {

std::unique_ptr<AppObjects>& current() {
    static std::unique_ptr<AppObjects> objects;
    return objects;
}

}  // namespace

AppObjects& applicationObjects() {
    if (!current()) {
        current() = std::make_unique<AppObjects>();
    }
    return *current();
}

void beginApplicationObjects(AppParts parts) {
    endApplicationObjects();
    current() = std::make_unique<AppObjects>(std::move(parts));
}

void endApplicationObjects() {
    // Gone from the process before its objects go: one that reaches back
    // while going does not find it half destroyed.
    const std::unique_ptr<AppObjects> ending = std::move(current());
}
