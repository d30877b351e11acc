#include "context_state_fixture.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

#include "app/providers/context_providers.hpp"
#include "app/providers/store_providers.hpp"
#include "fake_scheduler.hpp"

namespace {

// Shared by every fixture of the process: the application's container is
// overridden once.
struct Shared {
    std::unique_ptr<QTemporaryDir> pending = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QTemporaryDir> current;
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
};

Shared& shared() {
    static Shared* instance = [] {
        auto* made = new Shared;
        ProviderContainer& root = ProviderContainer::root();
        root.overrideWith(localStoreProvider, [made](Ref&) {
            const QString path = made->current ? made->current->path() : made->pending->path();
            return std::make_shared<LocalStore>([path] { return path; });
        });
        root.overrideWith(schedulerProvider, [made](Ref&) { return made->scheduler; });
        return made;
    }();
    return *instance;
}

template <class T>
std::shared_ptr<T> holder(const Provider<T>& provider) {
    return ProviderContainer::root().read(provider);
}

void write(const QString& relative, const QByteArray& bytes) {
    const QString target = shared().pending->filePath(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(target));
    }
}

}  // namespace

ContextStateFixture::ContextStateFixture(QObject* parent) : QObject(parent) { shared(); }

void ContextStateFixture::storeSource(const QString& id, const QString& name, int tokens, const QString& type) {
    QJsonObject source{{"id", id}, {"type", type}, {"path", name}, {"content", "Text of " + name}};
    source.insert("tokenCount", tokens >= 0 ? QJsonValue(tokens) : QJsonValue());
    write("context_sources/" + id, QJsonDocument(source).toJson(QJsonDocument::Compact));
}

void ContextStateFixture::storePreset(const QString& id, const QString& name, const QStringList& sourceIds) {
    const QJsonObject preset{{"id", id},
                             {"name", name},
                             {"sourceIds", QJsonArray::fromStringList(sourceIds)},
                             {"description", QJsonValue()},
                             {"icon", QJsonValue()},
                             {"createdAt", "2026-01-02T10:00:00.000"},
                             {"updatedAt", "2026-01-02T10:00:00.000"}};
    write("context_presets/" + id, QJsonDocument(preset).toJson(QJsonDocument::Compact));
}

void ContextStateFixture::storeDocument(const QString& relative, const QString& json) { write(relative, json.toUtf8()); }

void ContextStateFixture::start() {
    Shared& state = shared();
    if (!QFile::exists(state.pending->filePath("context_mode_preference/mode"))) {
        write("context_mode_preference/mode", R"({"value":"none"})");
    }
    state.current = std::move(state.pending);
    state.pending = std::make_unique<QTemporaryDir>();
    ProviderContainer& root = ProviderContainer::root();
    root.invalidate(localStoreProvider);
    holder(contextWeightsProvider)->updateWeights({});
    holder(overflowedSourcesProvider)->updateOverflowed({});
    // Made now, so that the loads start at once.
    holder(contextSourcesProvider);
}

bool ContextStateFixture::settled(int count) const {
    const auto selection = holder(contextSourceSelectionProvider);
    const auto& sources = holder(contextSourcesProvider)->state().sources;
    if (selection->state().isLoading || holder(contextPresetsProvider)->state().isLoading || sources.size() != count) {
        return false;
    }
    return std::all_of(sources.begin(), sources.end(),
                       [&](const ContextSource& source) { return selection->state().selections.contains(source.id); });
}

void ContextStateFixture::setWeights(const QVariantMap& weights) {
    ContextWeights next;
    for (auto it = weights.begin(); it != weights.end(); ++it) {
        next.set(it.key(), it.value().toDouble());
    }
    holder(contextWeightsProvider)->updateWeights(std::move(next));
}

void ContextStateFixture::setOverflowed(const QStringList& ids) {
    holder(overflowedSourcesProvider)->updateOverflowed(QList<QString>(ids.begin(), ids.end()));
}

void ContextStateFixture::advanceClock(int milliseconds) {
    shared().scheduler->advance(std::chrono::milliseconds(milliseconds));
}

QStringList ContextStateFixture::includedIds() const {
    return holder(contextSourceSelectionProvider)->state().includedSourceIds();
}

QVariant ContextStateFixture::lockedRelevance(const QString& id) const {
    const double* locked = holder(contextSourceSelectionProvider)->state().lockedRelevance.find(id);
    return locked != nullptr ? QVariant(*locked) : QVariant();
}

bool ContextStateFixture::isMuted(const QString& id) const {
    return holder(contextSourceSelectionProvider)->state().isMuted(id);
}

bool ContextStateFixture::isSoloed(const QString& id) const {
    return holder(contextSourceSelectionProvider)->state().isSoloed(id);
}

QStringList ContextStateFixture::presetNames() const {
    QStringList names;
    for (const ContextPreset& preset : holder(contextPresetsProvider)->state().presets) {
        names.append(preset.name);
    }
    return names;
}

QString ContextStateFixture::activePresetName() const {
    const std::optional<ContextPreset> active = holder(contextPresetsProvider)->state().activePreset();
    return active ? active->name : QString();
}

QString ContextStateFixture::mode() const { return name(holder(contextModeProvider)->state()); }

void ContextStateFixture::setMode(const QString& mode) {
    holder(contextModeProvider)->setMode(contextModeNamed(mode).value_or(ContextMode::none));
}
