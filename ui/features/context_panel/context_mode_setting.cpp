/*
 * Holds one mode in memory and keeps it in step with one stored document. The constructor starts
 * load(), which shows the stored mode unless one was set meanwhile, then opens loaded_;
 * persistMode() and reread() wait on that latch. document_ reports changes made elsewhere through
 * two callbacks: the first marks a read as pending, the second runs reread(). A start whose stored
 * mode is anonymous also clears source selections through the mixer.
 */
#include "features/context_panel/context_mode_setting.hpp"

#include <QDebug>
#include <QPointer>

#include "core/errors/failure_text.hpp"
#include "core/state/next_event_loop_turn.hpp"

namespace {
const QString collection = QStringLiteral("context_mode_preference");
const QString documentId = QStringLiteral("mode");
}  // namespace

ContextModeSetting::ContextModeSetting(std::shared_ptr<LocalStore> store, std::shared_ptr<ContextMixer> mixer,
                                       SourcesReader sources)
    : mixer_(std::move(mixer)),
      sources_(std::move(sources)),
      document_(this, std::move(store), collection, documentId, [this] { rereading_ = true; }, [this] { reread(); }) {
    // Not awaited: load() gives up the turn first, so the constructor ends and the owner can
    // connect to modeChanged before a stored mode is shown.
    load();
}

namespace {

// The mode of the stored document; anonymous when there is none or it names
// no mode. Throws when "value" is there and is not a text.
ContextMode storedMode(const std::optional<Json>& document) {
    // No document, {} and {"value": null} all give anonymous, as does a text that is no mode's
    // name; {"value": 5} throws and is logged by the caller.
    if (!document || !document->contains("value") || (*document)["value"].is_null()) {
        return ContextMode::anonymous;
    }
    const Json& value = (*document)["value"];
    if (!value.is_string()) {
        throw std::runtime_error("\"value\" is not a text");
    }
    return contextModeNamed(fromStd(value.get<std::string>())).value_or(ContextMode::anonymous);
}

}  // namespace

QCoro::Task<> ContextModeSetting::reread() {
    QPointer<ContextModeSetting> self(this);
    co_await loaded_;
    try {
        const std::optional<Json> document = co_await document_.readSettled();
        if (!self) {
            co_return;
        }
        // Dropped before show(), so that a slot on modeChanged already finds isLoading() false. A
        // failed read drops it too but leaves mode_ as it was.
        rereading_ = false;
        show(storedMode(document));
    } catch (...) {
        qWarning().noquote() << QStringLiteral("⚠️ Failed to load context mode preference: ") +
                                    asyncErrorText(std::current_exception());
        if (self) {
            rereading_ = false;
        }
    }
}

void ContextModeSetting::setMode(ContextMode mode) {
    // Has to be noted before the latch opens, since load() checks the flag to decide whether the
    // stored mode may still replace mode_.
    if (!loaded_.isOpen()) {
        setBeforeLoad_ = true;
    }
    show(mode);
    persistMode(mode);
}

void ContextModeSetting::show(ContextMode mode) {
    mode_ = mode;
    emit modeChanged();
}

QCoro::Task<> ContextModeSetting::persistMode(ContextMode mode) {
    co_await loaded_;
    try {
        document_.write(Json{{"value", toStd(name(mode))}});
    } catch (...) {
        qWarning().noquote() << QStringLiteral("⚠️ Failed to persist context mode preference: ") +
                                    asyncErrorText(std::current_exception());
    }
}

QCoro::Task<> ContextModeSetting::load() {
    QPointer<ContextModeSetting> self(this);
    co_await nextEventLoopTurn();
    if (!self) {
        co_return;
    }
    ContextMode stored = ContextMode::anonymous;
    try {
        const std::optional<Json> document = co_await document_.read();
        stored = storedMode(document);
        // Without a document mode_ keeps its initial anonymous and no signal is sent.
        if (document && self && !setBeforeLoad_) {
            show(stored);
        }
    } catch (...) {
        qWarning().noquote() << QStringLiteral("⚠️ Failed to load context mode preference: ") +
                                    asyncErrorText(std::current_exception());
        // A failed read counts as anonymous, so the latch still opens and waiting writes are not
        // held forever.
        stored = ContextMode::anonymous;
    }
    if (!self) {
        co_return;
    }
    loaded_.open();
    // Decided by the stored mode, not by mode_: if anonymous was stored and another mode was set
    // early, the selections are still cleared.
    if (stored == ContextMode::anonymous) {
        clearSelectionsOnAnonymousStart();
    }
}

QCoro::Task<> ContextModeSetting::clearSelectionsOnAnonymousStart() {
    QPointer<ContextModeSetting> self(this);
    co_await nextEventLoopTurn();
    if (!self) {
        co_return;
    }
    try {
        QList<QString> ids;
        for (const ContextSource& source : sources_()) {
            // The two mode entries are left out; files, snippets, presets and the other types are
            // cleared.
            if (source.type != ContextSourceType::globalContext && source.type != ContextSourceType::anonymousMode) {
                ids.append(source.id);
            }
        }
        if (!ids.isEmpty()) {
            // Not awaited; the mixer holds the operation back until its own settings are loaded.
            mixer_->clearAll(ids);
            qInfo().noquote() << QStringLiteral("🧹 Cleared %1 source selections for anonymous mode on startup")
                                     .arg(ids.size());
        }
    } catch (...) {
        qWarning().noquote() << QStringLiteral("⚠️ Failed to clear selections on anonymous mode startup: ") +
                                    asyncErrorText(std::current_exception());
    }
}
