#pragma once
// The root view's named routes and its page stack. Pages call
// Navigator.push("/contextbuilder") (with the page's properties when it
// takes any) and Navigator.pop(); the window's StackView follows the
// pageRequested/popRequested signals and reports its depth back, so that a
// page that closes itself (StackView.view.pop()) is followed too. Every
// change is logged by the route logger and reported to analytics as a
// screen view.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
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
    Q_INVOKABLE bool push(const QString& route, const QVariantMap& properties = {});
    Q_INVOKABLE bool replace(const QString& route);
    // Asks the stack to close the top page; the first page stays.
    Q_INVOKABLE void pop();
    // The stack now holds depth pages: the routes above them were closed.
    Q_INVOKABLE void followDepth(int depth);

    QStringList routes() const { return routes_; }

signals:
    void pageRequested(const QUrl& page, bool replace, const QVariantMap& properties);
    void popRequested();
    void routesChanged();

private:
    std::optional<QString> top() const;
    void reportScreen(const QString& route) const;

    QStringList routes_;
};
