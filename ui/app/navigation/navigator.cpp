/*
 * Keeps the list of open route names in step with the window's page stack. Opening a page changes
 * the list first and then asks the window to show it. Closing works the other way round: pop only
 * asks, and the list shrinks once the window reports its new depth through followDepth.
 */
#include "app/navigation/navigator.hpp"

#include <QDebug>
#include <algorithm>
#include <map>

#include "app/navigation/route_logger.hpp"
#include "app/wiring/application_objects.hpp"

std::optional<QUrl> routePage(const QString& route) {
    static const std::map<QString, QUrl> pages{
        {QStringLiteral("/homescreen"), QUrl(QStringLiteral("qrc:/Brevantis/pages/qml/HomeRoute.qml"))},
        {QStringLiteral("/contextbuilder"), QUrl(QStringLiteral("qrc:/Brevantis/pages/qml/ContextBuilderPage.qml"))},
        {QStringLiteral("/settings"), QUrl(QStringLiteral("qrc:/Brevantis/pages/qml/SettingsRoute.qml"))},
    };
    // The match is exact, so a name with another case or a trailing slash has no page.
    const auto found = pages.find(route);
    return found != pages.end() ? std::optional<QUrl>(found->second) : std::nullopt;
}

std::optional<QString> Navigator::top() const {
    return routes_.isEmpty() ? std::nullopt : std::optional<QString>(routes_.last());
}

void Navigator::reportScreen(const QString& route) const {
    applicationObjects().analytics()->logScreenView(route);
}

namespace {

std::optional<QUrl> pageOrWarning(const QString& route) {
    const auto page = routePage(route);
    if (!page) {
        qWarning().noquote() << QStringLiteral("No page for the route ") + route;
    }
    return page;
}

}  // namespace

bool Navigator::push(const QString& route, const QVariantMap& properties) {
    const auto page = pageOrWarning(route);
    if (!page) {
        return false;
    }
    // Read before the append, or the log would name the new route as its own predecessor.
    const auto previous = top();
    routes_.append(route);
    RouteLogger::didPush(route, previous);
    reportScreen(route);
    emit routesChanged();
    emit pageRequested(*page, false, properties);
    return true;
}

bool Navigator::replace(const QString& route) {
    const auto page = pageOrWarning(route);
    if (!page) {
        return false;
    }
    const auto old = top();
    // With no page open there is nothing to remove: old is empty, is logged as "null", and the
    // route becomes the first one.
    if (!routes_.isEmpty()) {
        routes_.removeLast();
    }
    routes_.append(route);
    RouteLogger::didReplace(route, old);
    reportScreen(route);
    emit routesChanged();
    emit pageRequested(*page, true, {});
    return true;
}

void Navigator::pop() {
    if (routes_.size() >= 2) {  // the first page stays
        emit popRequested();
    }
}

void Navigator::followDepth(int depth) {
    // Depth 0 counts as 1, so the first route stays. With /homescreen, /contextbuilder and
    // /settings open, depth 1 logs two pops, the first from /settings to /contextbuilder, and then
    // reports one screen view, for /homescreen.
    const qsizetype kept = std::max(depth, 1);
    if (routes_.size() <= kept) {
        return;
    }
    while (routes_.size() > kept) {
        const QString popped = routes_.takeLast();
        RouteLogger::didPop(popped, top());
    }
    reportScreen(*top());
    emit routesChanged();
}
