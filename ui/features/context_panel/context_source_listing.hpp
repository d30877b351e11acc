#pragma once
// The loaded context sources, and the one tap action of the source list.
// The first load starts as a separate task after it is made; after
// that, every change of the stored sources, whoever made it, and every
// mixer document someone else wrote, loads them again.

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>

#include "features/context_panel/data/context_source_repository.hpp"
#include "features/context_panel/context_mode_setting.hpp"
#include "features/context_panel/context_preset_list.hpp"
#include "features/context_panel/context_mixer.hpp"
#include "features/context_panel/store_following.hpp"

class ContextSourceListing : public QObject {
    Q_OBJECT

public:
    ContextSourceListing(std::shared_ptr<ContextSourceRepository> repository, std::shared_ptr<ContextMixer> mixer,
                         std::shared_ptr<ContextPresetList> presets, std::shared_ptr<ContextModeSetting> mode);

    const QList<ContextSource>& sources() const { return sources_; }
    bool isLoading() const { return loading_; }
    // The last load's failure; a load that starts or ends well clears it.
    const std::optional<QString>& error() const { return error_; }

    // Reads every source again (the project id is ignored), drops stale
    // selections and includes sources never seen before. Failures become
    // the error; the list stays.
    QCoro::Task<> loadSources(std::optional<QString> projectId = std::nullopt);

    // A tap on any entry of the list: a preset entry applies the preset, the
    // two mode entries switch the mode, a source flips its selection (in
    // anonymous mode, where none shows as included, it becomes the only one
    // included). Fails with StateError "Preset not found: <id>" for an
    // unknown preset.
    QCoro::Task<> toggleSource(QString id);

signals:
    void sourcesChanged();
    void loadingChanged();
    void errorChanged();

private:
    void setLoading(bool loading);
    void setError(std::optional<QString> error);
    QCoro::Task<> loadFirstTime();
    // Shows the list as loading from now and loads it again on the next turn.
    void requestReload();
    // Reads the stored sources into into until no change landed during the read.
    QCoro::Task<> readSettled(std::shared_ptr<ContextSourceRepository::Listing> into) const;
    // The ids of the sources other than mode entries, and when asked, other
    // than preset entries too.
    QList<QString> realSourceIds(bool alsoExceptPresetEntries) const;

    std::shared_ptr<ContextSourceRepository> repository_;
    QList<ContextSource> sources_;
    bool loading_ = false;
    std::optional<QString> error_;
    // One load for all the changes of the stored sources made before it starts.
    StoreFollowing following_{this, [this] { loadSources(); }};
    std::shared_ptr<ContextMixer> mixer_;
    std::shared_ptr<ContextPresetList> presets_;
    std::shared_ptr<ContextModeSetting> mode_;
};
