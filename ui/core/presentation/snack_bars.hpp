#pragma once
// The window's snack bars: a queue shown one at a time, each for its own
// duration. Any page calls show(); the window's SnackBarHost shows `current`
// and calls finished() when its time is up or the user closes it. The queue
// belongs to the window, so a snack outlives the page that asked for it.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <deque>

class SnackBars : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // {text, kind, durationMs, marked} of the snack being shown; empty when
    // none. A marked text opens with a mark of its own ("✅ Saved"), which
    // stands in for the bar's icon.
    Q_PROPERTY(QVariantMap current READ current NOTIFY currentChanged)
    Q_PROPERTY(int queued READ queued NOTIFY currentChanged)
    // The height at the window's bottom that a snack bar keeps clear of: the
    // page shown sets it while it has its input card there.
    Q_PROPERTY(qreal bottomClearance MEMBER bottomClearance_ NOTIFY bottomClearanceChanged)

public:
    enum Kind { Info, Success, Error };
    Q_ENUM(Kind)

    explicit SnackBars(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void show(const QString& text, Kind kind = Info, int durationMs = 4000);
    // A failed user action: "Failed to " + what + ": " + the error's text, in red.
    Q_INVOKABLE void showFailure(const QString& what, const QString& errorText);
    Q_INVOKABLE void finished();

    QVariantMap current() const;
    static bool opensWithMark(const QString& text);
    int queued() const { return static_cast<int>(queue_.size()); }

signals:
    void currentChanged();
    void bottomClearanceChanged();

private:
    struct Snack {
        QString text;
        Kind kind;
        int durationMs;
    };
    std::deque<Snack> queue_;  // front is shown
    qreal bottomClearance_ = 0;
};
