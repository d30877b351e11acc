/*
 * Turns a catalogue of models into dialog rows, kept in the catalogue's own order, and moves the
 * list's status along with them. The rows are replaced before the status changes, so whoever hears
 * statusChanged on a new catalogue finds its rows already in place.
 */
#include "features/models/available_model_list_model.hpp"

namespace {

QString secondLine(const QString& id, const ModelInfo& model) {
    if (model.description) {
        return *model.description;
    }
    return id == model.displayName ? QString() : id;
}

}  // namespace

QVariant AvailableModelRow::data(Role role) const {
    switch (role) {
    case Role::modelId:
        return id;
    case Role::displayName:
        return displayName;
    case Role::secondLine:
        return secondLine;
    }
    return {};
}

AvailableModelListModel::AvailableModelListModel(QObject* parent) : KeyedListModel(parent) {}

void AvailableModelListModel::showLoading() { setStatus(QStringLiteral("loading")); }

void AvailableModelListModel::showFailure() { setStatus(QStringLiteral("error")); }

void AvailableModelListModel::show(const ModelCatalogue& models) {
    std::vector<AvailableModelRow> rows;
    rows.reserve(models.size());
    for (const auto& [id, model] : models) {
        rows.push_back({id, model.displayName, secondLine(id, model)});
    }
    rows_.set(std::move(rows));
    // Counted after the replacement, so a catalogue without models ends in "empty", not in "list".
    setStatus(count() == 0 ? QStringLiteral("empty") : QStringLiteral("list"));
}

void AvailableModelListModel::setStatus(const QString& status) {
    // Showing a second non-empty catalogue keeps "list" and emits nothing here.
    if (status != status_) {
        status_ = status;
        emit statusChanged();
    }
}
