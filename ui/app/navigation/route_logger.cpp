/*
 * Writes one console line for each navigation change reported to it; where two routes are
 * involved, the one being left stands before the arrow.
 */
#include "app/navigation/route_logger.hpp"

#include <QDebug>

namespace {

void printLine(const QString& line) {
    qInfo().noquote() << line;
}

QString arrow(const std::optional<QString>& from, const std::optional<QString>& to) {
    return routeName(from) + QStringLiteral(" → ") + routeName(to);
}

}  // namespace

QString routeName(const std::optional<QString>& route) {
    return route.value_or(QStringLiteral("null"));
}

namespace RouteLogger {

void didPush(const std::optional<QString>& route, const std::optional<QString>& previous) {
    // The arguments swap places because the arrow runs from old to new: a first push of
    // /homescreen prints "null → /homescreen".
    printLine(QStringLiteral("🧭 ROUTE PUSH: ") + arrow(previous, route));
}

void didPop(const std::optional<QString>& route, const std::optional<QString>& previous) {
    // No swap here, since the popped route is the one being left and previous is the page
    // uncovered below it.
    printLine(QStringLiteral("🧭 ROUTE POP: ") + arrow(route, previous));
}

void didReplace(const std::optional<QString>& newRoute, const std::optional<QString>& oldRoute) {
    printLine(QStringLiteral("🧭 ROUTE REPLACE: ") + arrow(oldRoute, newRoute));
}

void didRemove(const std::optional<QString>& route) {
    printLine(QStringLiteral("🧭 ROUTE REMOVE: ") + routeName(route));
}

}  // namespace RouteLogger
