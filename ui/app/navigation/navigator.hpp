#pragma once
// The root view's named routes and its page stack. Pages call
// Navigator.push("/contextbuilder") and Navigator.pop(); the window's
// StackView follows the pageRequested/popRequested signals. Every change is
// logged by the route logger and reported to analytics as a screen view.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The page of a route, or nothing for an unknown name.
std::optional<QUrl> routePage(const QString& route);

class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList routes READ routes NOTIFY routesChanged)

public:
    explicit Navigator(QObject* parent = nullptr) : QObject(parent) {}

    // False (and a warning) for a route that has no page.
    Q_INVOKABLE bool push(const QString& route);
    Q_INVOKABLE bool replace(const QString& route);
    Q_INVOKABLE void pop();

    QStringList routes() const { return routes_; }

signals:
    void pageRequested(const QUrl& page, bool replace);
    void popRequested();
    void routesChanged();

private:
    std::optional<QString> top() const;
    void reportScreen(const QString& route) const;

    QStringList routes_;
};
