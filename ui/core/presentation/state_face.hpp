#pragma once
// The one way from QML to a state holder. A face shows the holder's current
// state as a value with properties (a Q_GADGET behind the face's `state`
// property, announced by stateChanged), offers the holder's actions as
// invokable methods and turns every failure into errorText and the failed
// signal: no exception crosses into QML. A concrete face derives from
// StateFace, declares its state property and actions, and follows its
// holder with a FollowedHolder (followed_holder.hpp).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <exception>
#include <functional>

class StateFace : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    QString errorText() const { return errorText_; }
    bool busy() const { return pendingTasks_ > 0; }

    // Forgets the last failure (a page calls it when the user dismisses it).
    Q_INVOKABLE void clearError();

    // Takes a failure as the face's error.
    void fail(std::exception_ptr error);

signals:
    void stateChanged();
    void errorTextChanged();
    void busyChanged();
    // Each failure of an action or of a holder's build, with its text.
    void failed(const QString& message);

protected:
    explicit StateFace(QObject* parent = nullptr) : QObject(parent) {}

    // Runs an action now; a failure becomes the face's error.
    void run(const std::function<void()>& action);
    // Starts an asynchronous action; busy until it ends; a failure becomes
    // the face's error.
    void runTask(QCoro::Task<> task);

private:
    QCoro::Task<> settle(QCoro::Task<> task);

    QString errorText_;
    int pendingTasks_ = 0;
};
