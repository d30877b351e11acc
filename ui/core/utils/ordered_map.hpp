#pragma once
// A map and a set that keep their keys in insertion order, for state whose
// order is shown and stored (selections, locks, mutes, solos). Changing the
// value of a key keeps its place; removing and adding it again moves it to
// the end.

#include <QHash>
#include <QList>
#include <QString>

template <class Value>
class OrderedMap {
public:
    bool contains(const QString& key) const { return values_.contains(key); }
    const Value* find(const QString& key) const {
        auto found = values_.constFind(key);
        return found == values_.constEnd() ? nullptr : &*found;
    }
    void set(const QString& key, Value value) {
        if (!values_.contains(key)) {
            keys_.append(key);
        }
        values_.insert(key, std::move(value));
    }
    void remove(const QString& key) {
        if (values_.remove(key) > 0) {
            keys_.removeOne(key);
        }
    }
    const QList<QString>& keys() const { return keys_; }
    const Value& at(const QString& key) const { return *find(key); }
    qsizetype size() const { return keys_.size(); }
    bool isEmpty() const { return keys_.isEmpty(); }

private:
    QList<QString> keys_;
    QHash<QString, Value> values_;
};

class OrderedSet {
public:
    bool contains(const QString& key) const { return members_.contains(key); }
    void insert(const QString& key) { members_.set(key, true); }
    void remove(const QString& key) { members_.remove(key); }
    const QList<QString>& values() const { return members_.keys(); }
    qsizetype size() const { return members_.size(); }

private:
    OrderedMap<bool> members_;
};
