#pragma once
// Keeps the native router's registry equal to the included sources: 300 ms
// after the last change of the selection it clears the router and registers
// each included source again, in list order, with its display name and the
// sources directory. Changes that leave the included set as the last
// completed synchronisation left it make no native call.
//
// Runs never overlap: a request made while one runs waits, and all requests
// waiting together are served by one run with the selection of that moment.
// So the router always ends holding exactly the sources of the last
// selection, each once. A forced request (the home page's, before a send
// with context) forgets the record when its run starts, so that run always
// clears and registers again. Failures are logged and never reach callers.
//
// Entering anonymous mode clears the router at once (through the same queue),
// and until the mode changes again every run registers nothing, so that no
// source stays registered while the chat is anonymous.
//
// A send with context takes its turn in the same queue: its run clears the
// router and registers the sources the send was asked with (not the
// selection of that moment), and the router stays so until the send lets
// its hold go; the requests made meanwhile wait and are served after it.

#include <QObject>
#include <QSet>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "features/context_panel/context_router_registry.hpp"
#include "core/state/once_latch.hpp"
#include "core/time/scheduler.hpp"
#include "features/context_panel/context_mode_setting.hpp"
#include "features/context_panel/context_mixer.hpp"
#include "features/context_panel/context_source_listing.hpp"
#include "features/context_panel/router_hold.hpp"

class ContextRouterSync : public QObject {
public:
    static constexpr std::chrono::milliseconds settleTime{300};

    // sourcesDirectory gives the directory of the context-source documents,
    // asked anew before each registration. Starts one synchronisation at once.
    ContextRouterSync(std::shared_ptr<ContextMixer> mixer,
                      std::shared_ptr<ContextSourceListing> sources, std::shared_ptr<ContextModeSetting> mode,
                      std::shared_ptr<ContextRouterRegistry> registry, std::shared_ptr<Scheduler> scheduler,
                      std::function<QString()> sourcesDirectory);

    // Clears the router and registers the included sources now, whatever
    // the last synchronisation did; completes when that is done.
    QCoro::Task<> forceResync();

    // Clears the router and registers exactly these sources, in this order,
    // once the runs before it have ended; the router holds them until the
    // hold given back is let go.
    QCoro::Task<RouterHold> hold(QList<ContextSource> sources);

    // Cancels the pending timer.
    void dispose();

private:
    struct Request {
        bool forced = false;
        std::shared_ptr<OnceLatch> done = std::make_shared<OnceLatch>();
    };
    struct HoldRequest {
        QList<ContextSource> sources;
        std::shared_ptr<OnceLatch> registered = std::make_shared<OnceLatch>();
        std::shared_ptr<OnceLatch> released = std::make_shared<OnceLatch>();
    };

    void onMixerChanged();
    void onModeChanged();
    std::shared_ptr<OnceLatch> request(bool forced);
    void serveWhenIdle();
    QCoro::Task<> serveRequests();
    QCoro::Task<> serveHold(HoldRequest hold);
    QCoro::Task<> syncToRouter(QList<QString> included);
    // Clears the router and registers the sources; whether it got that far.
    QCoro::Task<bool> clearAndRegister(QList<ContextSource> sources);
    QCoro::Task<> pushSourceToRouter(ContextSource source);

    std::shared_ptr<ContextMixer> mixer_;
    std::shared_ptr<ContextSourceListing> sources_;
    std::shared_ptr<ContextModeSetting> mode_;
    std::shared_ptr<ContextRouterRegistry> registry_;
    std::shared_ptr<Scheduler> scheduler_;
    std::function<QString()> sourcesDirectory_;

    std::unique_ptr<ScheduledAction> pendingTimer_;
    std::optional<Request> waiting_;
    // Served before the waiting request, in the order asked.
    std::deque<HoldRequest> holds_;
    bool running_ = false;
    // The ids registered by the last completed synchronisation; none after
    // a forced run has started.
    std::optional<QSet<QString>> record_ = QSet<QString>{};
    bool anonymousEntered_ = false;
};
