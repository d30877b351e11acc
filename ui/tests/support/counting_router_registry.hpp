#pragma once
// Passes each call on to another registry (the real native one) and counts
// the calls that have not answered yet, so that a test or a bench can wait
// until the router synchronisation has nothing in flight.

#include <exception>
#include <memory>

#include "features/context_panel/context_router_registry.hpp"

class CountingRouterRegistry : public ContextRouterRegistry {
public:
    explicit CountingRouterRegistry(std::shared_ptr<ContextRouterRegistry> inner) : inner_(std::move(inner)) {}

    QCoro::Task<> clearContext() override { return counted(inner_->clearContext()); }
    QCoro::Task<> pushContextUpdate(QString sourceId, QString label, QString sourcesDir) override {
        return counted(inner_->pushContextUpdate(sourceId, label, sourcesDir));
    }

    int inFlight() const { return inFlight_; }

private:
    QCoro::Task<> counted(QCoro::Task<> call) {
        ++inFlight_;
        std::exception_ptr failure;
        try {
            co_await std::move(call);
        } catch (...) {
            failure = std::current_exception();
        }
        --inFlight_;
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    std::shared_ptr<ContextRouterRegistry> inner_;
    int inFlight_ = 0;
};
