#pragma once
// What a fake was asked to do, for a screen test to check. A C++ fake of an
// object or a service records each call (its name and arguments); the test
// reads the log from QML:
//   compare(log.count("sendMessage"), 1)
//   compare(log.argumentsOf("sendMessage", 0)[0], "Hello")

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

class CallLog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList calls READ calls NOTIFY changed)

public:
    explicit CallLog(QObject* parent = nullptr) : QObject(parent) {}

    // Also callable from QML, for fakes written there.
    Q_INVOKABLE void record(const QString& name, const QVariantList& arguments = {});
    Q_INVOKABLE int count(const QString& name) const;
    // The arguments of the index-th call of that name; empty when none.
    Q_INVOKABLE QVariantList argumentsOf(const QString& name, int index) const;
    Q_INVOKABLE void clear();

    QStringList calls() const;

signals:
    void changed();

private:
    struct Call {
        QString name;
        QVariantList arguments;
    };
    std::vector<Call> calls_;
};
