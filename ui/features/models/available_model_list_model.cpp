#include "features/models/available_model_list_model.hpp"

#include "core/presentation/keyed_diff.hpp"

namespace {

QString secondLine(const QString& id, const ModelInfo& model) {
    if (model.description) {
        return *model.description;
    }
    return id == model.displayName ? QString() : id;
}

}  // namespace

AvailableModelListModel::AvailableModelListModel(QObject* parent) : QAbstractListModel(parent) {}

void AvailableModelListModel::showLoading() { setStatus(QStringLiteral("loading")); }

void AvailableModelListModel::showFailure() { setStatus(QStringLiteral("error")); }

void AvailableModelListModel::show(const ModelCatalogue& models) {
    std::vector<Row> next;
    next.reserve(models.size());
    for (const auto& [id, model] : models) {
        next.push_back({id, model.displayName, secondLine(id, model)});
    }
    replaceByKey(*this, rows_, std::move(next));
    setStatus(rows_.empty() ? QStringLiteral("empty") : QStringLiteral("list"));
}

void AvailableModelListModel::setStatus(const QString& status) {
    if (status != status_) {
        status_ = status;
        emit statusChanged();
    }
}

int AvailableModelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AvailableModelListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = rows_[index.row()];
    switch (role) {
    case ModelIdRole:
        return row.id;
    case DisplayNameRole:
        return row.displayName;
    case SecondLineRole:
        return row.secondLine;
    default:
        return {};
    }
}

QHash<int, QByteArray> AvailableModelListModel::roleNames() const {
    return {{ModelIdRole, "modelId"}, {DisplayNameRole, "displayName"}, {SecondLineRole, "secondLine"}};
}
