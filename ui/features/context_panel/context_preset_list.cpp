/*
 * Keeps a list of presets in memory beside the repository's stored ones. Two paths change it:
 * readPresets() replaces it whole, while create, update and delete write to the repository first
 * and then patch a copy of the list. loaded_ holds those three back until the first read has
 * ended. Store changes arrive in storeChanged(), which counts them in following_, so that a read
 * overtaken by a change is repeated before its result is taken.
 */
#include "features/context_panel/context_preset_list.hpp"

#include <QDebug>
#include <QPointer>

#include "core/errors/failure_text.hpp"
#include "core/state/next_event_loop_turn.hpp"

ContextPresetList::ContextPresetList(std::shared_ptr<ContextPresetRepository> repository)
    : repository_(std::move(repository)) {
    // The repository is shared and may outlive this list, so the observer holds a QPointer and
    // does nothing once the list is gone.
    repository_->observe([self = QPointer<ContextPresetList>(this)](const QString& id, bool deleted) {
        if (self) {
            self->storeChanged(id, deleted);
        }
    });
    loadFirstTime();
}

void ContextPresetList::storeChanged(const QString& id, bool deleted) {
    // Counted before anything else, so that a read already under way notices that its result is
    // out of date.
    following_.countChange();
    // A deletion with an empty id counts for whichever preset is active; with an id, only a match
    // clears it.
    if (deleted && activePresetId_ && (id.isEmpty() || id == *activePresetId_)) {
        setActivePresetId(std::nullopt);
    }
    setLoading(true);
    // Until the latch opens no further read is planned: the first one is still ahead or running,
    // and it repeats until no change lands during it.
    if (loaded_.isOpen()) {
        following_.rereadOnNextTurn();
    }
}

QCoro::Task<> ContextPresetList::loadFirstTime() {
    QPointer<ContextPresetList> self(this);
    co_await nextEventLoopTurn();
    if (self) {
        // readPresets() catches its own failures, so the latch opens after a failed read as well;
        // otherwise create, update and delete would wait forever.
        co_await loadPresets();
    }
    if (self) {
        loaded_.open();
    }
}

// Logs "❌ Failed to <what>: <error>" and sets the error "Failed to <what>:
// <error>"; call inside a catch block.
void ContextPresetList::fail(const QString& what) {
    const QString text = QStringLiteral("Failed to ") + what + QStringLiteral(": ") +
                         asyncErrorText(std::current_exception());
    qWarning().noquote() << QStringLiteral("❌ ") + text;
    // Loading ends before the error is set, so a slot on errorChanged finds isLoading() false.
    setLoading(false);
    setError(text);
}

QCoro::Task<> ContextPresetList::loadPresets() {
    setLoading(true);
    setError(std::nullopt);
    co_await readPresets();
}

QCoro::Task<> ContextPresetList::readPresets() {
    QPointer<ContextPresetList> self(this);
    try {
        // The read fills a separate list, so presets_ stays whole until the read has settled, and
        // a failed read leaves the old presets in place.
        auto presets = std::make_shared<QList<ContextPreset>>();
        co_await readSettled(presets);
        if (!self) {
            co_return;
        }
        // Taken before the move, which gives the list's contents away.
        const qsizetype count = presets->size();
        setPresets(std::move(*presets));
        setLoading(false);
        qInfo().noquote() << QStringLiteral("✅ Loaded %1 presets").arg(count);
    } catch (...) {
        if (self) {
            fail(QStringLiteral("load presets"));
        }
    }
}

QCoro::Task<> ContextPresetList::readSettled(std::shared_ptr<QList<ContextPreset>> into) const {
    // The lambda copies the repository and the target pointer instead of capturing this. Each pass
    // overwrites the target, so only the last result remains.
    return following_.readUntilSettled([repository = repository_, into]() -> QCoro::Task<> {
        *into = co_await repository->getAllPresets();
    });
}

QCoro::Task<std::optional<ContextPreset>> ContextPresetList::createPreset(QString name,
                                                                               QList<QString> sourceIds) {
    QPointer<ContextPresetList> self(this);
    co_await loaded_;
    try {
        // A taken name sets the error without logging a failure, and nothing is written.
        if (co_await repository_->presetNameExists(name)) {
            if (self) {
                setError(QStringLiteral("A preset with this name already exists"));
            }
            co_return std::nullopt;
        }
        ContextPreset preset = co_await repository_->createPreset(name, sourceIds);
        // The preset is stored by now, so it is returned even when there is no list left to add it
        // to.
        if (!self) {
            co_return preset;
        }
        QList<ContextPreset> presets = presets_;
        presets.append(preset);
        sortNewestFirst(presets);
        setError(std::nullopt);
        setPresets(std::move(presets));
        qInfo().noquote() << QStringLiteral("✅ Created preset: ") + name;
        co_return preset;
    } catch (...) {
        if (self) {
            fail(QStringLiteral("create preset"));
        }
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ContextPresetList::updatePreset(ContextPreset preset) {
    QPointer<ContextPresetList> self(this);
    co_await loaded_;
    try {
        const ContextPreset stored = co_await repository_->updatePreset(preset);
        if (!self) {
            co_return true;
        }
        // Copied after the write, so changes made to the list while this coroutine waited are
        // kept. An id that is not in the list changes no entry, yet the result is still true and
        // presetsChanged is emitted.
        QList<ContextPreset> presets = presets_;
        for (ContextPreset& entry : presets) {
            if (entry.id == stored.id) {
                // Takes what the repository returned, not the argument, as the two may differ; the
                // list is sorted again for the same reason.
                entry = stored;
            }
        }
        sortNewestFirst(presets);
        setError(std::nullopt);
        setPresets(std::move(presets));
        qInfo().noquote() << QStringLiteral("✅ Updated preset: ") + stored.name;
        co_return true;
    } catch (...) {
        if (self) {
            fail(QStringLiteral("update preset"));
        }
    }
    co_return false;
}

QCoro::Task<bool> ContextPresetList::deletePreset(QString id) {
    QPointer<ContextPresetList> self(this);
    co_await loaded_;
    try {
        co_await repository_->deletePreset(id);
        if (!self) {
            co_return true;
        }
        QList<ContextPreset> presets = presets_;
        presets.removeIf([&id](const ContextPreset& preset) { return preset.id == id; });
        // Cleared before the shorter list is shown, so that slots on presetsChanged do not meet an
        // active id whose preset has just gone. An empty optional equals no id, so nothing happens
        // when no preset is active.
        if (activePresetId_ == id) {
            setActivePresetId(std::nullopt);
        }
        setError(std::nullopt);
        setPresets(std::move(presets));
        qInfo().noquote() << QStringLiteral("🗑️  Deleted preset: ") + id;
        co_return true;
    } catch (...) {
        if (self) {
            fail(QStringLiteral("delete preset"));
        }
    }
    co_return false;
}

void ContextPresetList::activatePreset(std::optional<QString> id) {
    if (id) {
        qInfo().noquote() << QStringLiteral("✅ Activated preset: ") + *id;
    } else {
        qInfo().noquote() << "✅ Cleared active preset";
    }
    setError(std::nullopt);
    setActivePresetId(std::move(id));
}

std::optional<ContextPreset> ContextPresetList::activePreset() const {
    if (!activePresetId_) {
        return std::nullopt;
    }
    // activatePreset() takes ids unchecked, so an id missing from the list gives none here until a
    // read or a create brings its preset.
    for (const ContextPreset& preset : presets_) {
        if (preset.id == *activePresetId_) {
            return preset;
        }
    }
    return std::nullopt;
}

// Signals on every call, even for an equal list, unlike the three setters below, which signal only
// when the value differs.
void ContextPresetList::setPresets(QList<ContextPreset> presets) {
    presets_ = std::move(presets);
    emit presetsChanged();
}

void ContextPresetList::setActivePresetId(std::optional<QString> id) {
    if (activePresetId_ != id) {
        activePresetId_ = std::move(id);
        emit activePresetChanged();
    }
}

void ContextPresetList::setLoading(bool loading) {
    if (loading_ != loading) {
        loading_ = loading;
        emit loadingChanged();
    }
}

void ContextPresetList::setError(std::optional<QString> error) {
    if (error_ != error) {
        error_ = std::move(error);
        emit errorChanged();
    }
}
