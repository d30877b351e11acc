#pragma once
// Modal questions that answer a value. A page calls
//   Dialogs.ask({title, text, confirmText, destructive}, answer => ...)
// and the window's DialogHost shows the question; the callback gets true for
// the confirming button, false for "Cancel" and undefined when the dialog is
// closed otherwise (Escape, a click outside). Questions asked while one is
// open wait their turn.

#include <QJSValue>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <deque>

class Dialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The options of the question being shown; empty when none.
    Q_PROPERTY(QVariantMap current READ current NOTIFY currentChanged)

public:
    explicit Dialogs(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void ask(const QVariantMap& options, const QJSValue& onAnswer);
    // The host's answer to the question shown: true, false or undefined.
    Q_INVOKABLE void answer(const QJSValue& value);

    QVariantMap current() const { return questions_.empty() ? QVariantMap() : questions_.front().options; }

signals:
    void currentChanged();

private:
    struct Question {
        QVariantMap options;
        QJSValue onAnswer;
    };
    std::deque<Question> questions_;
};
