#pragma once
// The state of an asynchronous read: loading until it ends, then the value
// or the error's text.

#include <QString>
#include <optional>
#include <utility>

template <class T>
struct AsyncValue {
    enum class Status { loading, data, error };
    Status status = Status::loading;
    std::optional<T> value;
    QString error;

    static AsyncValue loading() { return {}; }
    static AsyncValue data(T value) { return {Status::data, std::move(value), {}}; }
    static AsyncValue failure(QString error) { return {Status::error, std::nullopt, std::move(error)}; }

    bool isLoading() const { return status == Status::loading; }
};
