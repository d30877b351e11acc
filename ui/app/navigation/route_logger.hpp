#pragma once
// The console lines of navigation, one per change of the page stack:
//   "🧭 ROUTE PUSH: <previous> → <pushed>"   "🧭 ROUTE POP: <popped> → <below>"
//   "🧭 ROUTE REPLACE: <old> → <new>"        "🧭 ROUTE REMOVE: <removed>"
// A missing route is named "null".

#include <QString>
#include <optional>

QString routeName(const std::optional<QString>& route);

namespace RouteLogger {

void didPush(const std::optional<QString>& route, const std::optional<QString>& previous);
void didPop(const std::optional<QString>& route, const std::optional<QString>& previous);
void didReplace(const std::optional<QString>& newRoute, const std::optional<QString>& oldRoute);
void didRemove(const std::optional<QString>& route);

}  // namespace RouteLogger
