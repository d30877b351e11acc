/*
 * Follows the model list of the named service and offers it to QML as a status word and keyed
 * rows. The rows are rebuilt on the face's own stateChanged signal, which setService emits as
 * well, so changing the service also replaces them.
 */
#include "features/models/presentation/available_models_face.hpp"

namespace {

// A description wins; without one the id is shown, unless it would merely repeat the display name.
QString secondLine(const QString& id, const ModelInfo& model) {
    if (model.description) {
        return *model.description;
    }
    return id == model.displayName ? QString() : id;
}

}  // namespace

AvailableModelsFace::AvailableModelsFace(QObject* parent) : StateFace(parent) {
    connect(this, &StateFace::stateChanged, this, &AvailableModelsFace::showRows);
}

void AvailableModelsFace::setService(const QString& service) {
    if (service == service_) {
        return;
    }
    service_ = service;
    holder_.reset();
    // An unknown name leaves no holder, so status() says "loading" and showRows() empties the
    // list.
    if (const std::optional<ProviderType> type = providerTypeNamed(service)) {
        holder_.emplace(*this, availableModelsHolder(*type));
    }
    emit serviceChanged();
    emit stateChanged();
}

QString AvailableModelsFace::status() const {
    const ModelListNotifier* notifier = holder_ ? holder_->get() : nullptr;
    if (notifier == nullptr) {
        return QStringLiteral("loading");
    }
    const AsyncValue<ModelCatalogue>& models = notifier->state();
    switch (models.status) {
        case AsyncValue<ModelCatalogue>::Status::loading: return QStringLiteral("loading");
        case AsyncValue<ModelCatalogue>::Status::error: return QStringLiteral("error");
        case AsyncValue<ModelCatalogue>::Status::data: break;
    }
    return models.value->empty() ? QStringLiteral("empty") : QStringLiteral("list");
}

void AvailableModelsFace::showRows() {
    std::vector<KeyedRow> rows;
    const ModelListNotifier* notifier = holder_ ? holder_->get() : nullptr;
    // The rows depend on the value being present, not on the status word. A state without a value
    // clears them.
    if (notifier != nullptr && notifier->state().value) {
        for (const auto& [id, model] : *notifier->state().value) {
            rows.push_back({id, {model.displayName, secondLine(id, model)}});
        }
    }
    models_.setRows(std::move(rows));
}
