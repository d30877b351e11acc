/*
 * Seeds and inspects the application's real context session for a screen test. The store methods
 * only queue documents in a process-wide list; start() empties the store, writes the queue into it
 * and clears the shown weights and overflow, and the session follows the store. Because that takes
 * time, settled() is polled before the getters are trusted to show the new state. Fixtures share
 * the queue, the store root and the clock, so what one has queued or stored is seen by the next.
 */
#include "context_state_fixture.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "app/wiring/application_objects.hpp"
#include "fake_scheduler.hpp"
#include "wait_for_task.hpp"

namespace {

// Shared by every fixture of the process: the application's objects are
// built once over one store root and one clock.
struct Shared {
    QTemporaryDir root;
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    // The documents of the next start(): collection, id and object.
    std::vector<std::tuple<QString, QString, Json>> pending;
};

Shared& shared() {
    // Made on the first call and never deleted, so the store root and the clock stay valid for the
    // application's objects as long as the process runs. The parts must be replaced before the
    // session is first made, which is why the fixture's constructor already calls this.
    static Shared* instance = [] {
        auto* made = new Shared;
        AppParts& parts = applicationObjects().parts();
        parts.store.replace(std::make_shared<LocalStore>([path = made->root.path()] { return path; }));
        parts.scheduler.replace(made->scheduler);
        return made;
    }();
    return *instance;
}

std::shared_ptr<ContextSession> session() { return applicationObjects().contextSession(); }

void put(const QString& relative, const QByteArray& json) {
    try {
        // Splits at the first slash only: "context_sources/a" gives the collection
        // "context_sources" and the id "a", and further slashes stay in the id.
        shared().pending.emplace_back(relative.section('/', 0, 0), relative.section('/', 1),
                                      Json::parse(json.toStdString()));
    } catch (const std::exception& error) {
        // Ends the process, so a typing error in a test's JSON shows at once and not later as a
        // missing document.
        qFatal("not a JSON document for %s: %s", qPrintable(relative), error.what());
    }
}

}  // namespace

ContextStateFixture::ContextStateFixture(QObject* parent) : QObject(parent) { shared(); }

void ContextStateFixture::storeSource(const QString& id, const QString& name, int tokens, const QString& type) {
    QJsonObject source{{"id", id}, {"type", type}, {"path", name}, {"content", "Text of " + name}};
    // A negative count is stored as an explicit null, so the key is present either way.
    source.insert("tokenCount", tokens >= 0 ? QJsonValue(tokens) : QJsonValue());
    put("context_sources/" + id, QJsonDocument(source).toJson(QJsonDocument::Compact));
}

void ContextStateFixture::storePreset(const QString& id, const QString& name, const QStringList& sourceIds) {
    const QJsonObject preset{{"id", id},
                             {"name", name},
                             {"sourceIds", QJsonArray::fromStringList(sourceIds)},
                             {"description", QJsonValue()},
                             {"icon", QJsonValue()},
                             {"createdAt", "2026-01-02T10:00:00.000"},
                             {"updatedAt", "2026-01-02T10:00:00.000"}};
    put("context_presets/" + id, QJsonDocument(preset).toJson(QJsonDocument::Compact));
}

void ContextStateFixture::storeDocument(const QString& relative, const QString& json) { put(relative, json.toUtf8()); }

void ContextStateFixture::start() {
    Shared& state = shared();
    // Made first, so that it follows the store through what comes.
    const std::shared_ptr<ContextSession> context = session();
    const std::shared_ptr<LocalStore> store = applicationObjects().store();
    // Start over as "Delete All Data" does (and once it is done, so that
    // the documents written below come after it), and drop what that keeps.
    waitForTask(applicationObjects().clearStore());
    for (const QString& kept : {QStringLiteral("context_presets"), QStringLiteral("context_source_selections"),
                                QStringLiteral("context_mode_preference")}) {
        store->store().removeCollection(kept);
    }
    // Looks at the queue before the default is added. A mode the test gave, under whatever id,
    // keeps the default out.
    const bool modeStored = std::any_of(state.pending.begin(), state.pending.end(), [](const auto& document) {
        return std::get<0>(document) == QStringLiteral("context_mode_preference");
    });
    if (!modeStored) {
        // Only joins the queue; the loop below writes it together with the test's own documents.
        put("context_mode_preference/mode", R"({"value":"none"})");
    }
    for (const auto& [collection, id, object] : state.pending) {
        store->store().set(collection, id, object);
    }
    // Without this the next start() would write these documents again.
    state.pending.clear();
    context->showWeights({});
    context->showOverflowed({});
}

bool ContextStateFixture::settled(int count) const {
    const std::shared_ptr<ContextSession> context = session();
    const auto& selection = context->mixer();
    const auto& sources = context->sourceList()->sources();
    // Loading must be over in all four parts, and the number must match exactly, so that a list
    // still showing an earlier start's sources doesn't pass unless it has the same length.
    if (selection->isLoading() || context->presetList()->isLoading() ||
        context->contextMode()->isLoading() || context->sourceList()->isLoading() || sources.size() != count) {
        return false;
    }
    // A source can be listed before the mixer holds a selection for it, so each id must be found
    // there too. With a count of 0 this holds at once.
    return std::all_of(sources.begin(), sources.end(),
                       [&](const ContextSource& source) { return selection->settings().selections.contains(source.id); });
}

void ContextStateFixture::setWeights(const QVariantMap& weights) {
    // Starts empty, so the set handed over holds just the ids in the map.
    ContextWeights next;
    for (auto it = weights.begin(); it != weights.end(); ++it) {
        next.set(it.key(), it.value().toDouble());
    }
    session()->showWeights(std::move(next));
}

void ContextStateFixture::setOverflowed(const QStringList& ids) {
    session()->showOverflowed(QList<QString>(ids.begin(), ids.end()));
}

void ContextStateFixture::advanceClock(int milliseconds) {
    shared().scheduler->advance(std::chrono::milliseconds(milliseconds));
}

QStringList ContextStateFixture::includedIds() const {
    return session()->mixer()->settings().includedSourceIds();
}

QVariant ContextStateFixture::lockedRelevance(const QString& id) const {
    const double* locked = session()->mixer()->settings().lockedRelevance.find(id);
    // An invalid QVariant reaches QML as undefined, which keeps an unlocked source apart from one
    // locked at 0.
    return locked != nullptr ? QVariant(*locked) : QVariant();
}

bool ContextStateFixture::isMuted(const QString& id) const {
    return session()->mixer()->settings().isMuted(id);
}

bool ContextStateFixture::isSoloed(const QString& id) const {
    return session()->mixer()->settings().isSoloed(id);
}

QStringList ContextStateFixture::presetNames() const {
    QStringList names;
    for (const ContextPreset& preset : session()->presetList()->presets()) {
        names.append(preset.name);
    }
    return names;
}

QString ContextStateFixture::activePresetName() const {
    const std::optional<ContextPreset> active = session()->presetList()->activePreset();
    return active ? active->name : QString();
}

QString ContextStateFixture::mode() const { return name(session()->contextMode()->mode()); }

void ContextStateFixture::setMode(const QString& mode) {
    // A name that isn't a known mode sets none and raises no error.
    session()->contextMode()->setMode(contextModeNamed(mode).value_or(ContextMode::none));
}
