#pragma once
// The application's objects over a fresh store root, with timers on a fake
// clock and the recording stand-in for the native router; helpers to put documents
// in place before the context session is made and to read what they wrote.

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "app/wiring/app_objects.hpp"
#include "event_wait.hpp"
#include "fake_scheduler.hpp"
#include "recording_router_registry.hpp"
#include "core/store/store_error.hpp"
#include "temp_store_root.hpp"

class ContextFixture {
public:
    ContextFixture() = default;

    // A stored snippet source named name.
    void storeSource(const QString& id, const QString& name, qint64 tokens = 10) {
        root.write("context_sources/" + id,
                   QStringLiteral(R"({"id":"%1","type":"snippet","path":"%2","content":"Text of %2","tokenCount":%3})")
                       .arg(id, name)
                       .arg(tokens)
                       .toUtf8());
    }
    void storeDocument(const QString& relative, const QByteArray& json) { root.write(relative, json); }
    Json storedDocument(const QString& relative) const {
        const QByteArray bytes = root.read(relative);
        return bytes.isNull() ? Json() : Json::parse(bytes.toStdString());
    }

    std::shared_ptr<ContextSession> session() { return objects.contextSession(); }

    // Starts the context session with the stored mode "none" (so that no
    // clearing of an anonymous start runs) and runs the event loop until the
    // mode is read and the source list holds count sources, each with a
    // selection entry.
    bool startWithSources(qsizetype count) {
        storeDocument("context_mode_preference/mode", R"({"value":"none"})");
        auto selection = session()->mixer();
        auto sources = session()->sourceList();
        auto mode = session()->contextMode();
        return processEventsUntil([&] {
            const auto& list = sources->sources();
            return mode->mode() == ContextMode::none && !selection->isLoading() && list.size() == count &&
                   std::all_of(list.begin(), list.end(), [&](const ContextSource& source) {
                       return selection->settings().selections.contains(source.id);
                   });
        });
    }

    TempStoreRoot root;
    std::shared_ptr<bool> storeUnreachable = std::make_shared<bool>(false);
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    std::shared_ptr<RecordingRouterRegistry> registry = std::make_shared<RecordingRouterRegistry>();
    AppObjects objects{{.store = storeOnRoot(), .scheduler = scheduler, .routerRegistry = registry}};

private:
    // The temporary root, unless a test makes the store unreachable. A read
    // still on its way when the fixture goes finds no fixture in it.
    std::shared_ptr<LocalStore> storeOnRoot() const {
        return std::make_shared<LocalStore>([path = root.path(), unreachable = storeUnreachable] {
            if (*unreachable) {
                throw StoreError("Store root unreachable");
            }
            return path;
        });
    }
};
