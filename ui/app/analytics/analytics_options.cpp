/*
 * Gathers six build-time macros into the options by position, so their order here must match the
 * order of the members in AnalyticsOptions.
 */
#include "core/platform/usage_analytics.hpp"

AnalyticsOptions AnalyticsOptions::fromBuild() {
    return {QStringLiteral(BREVANTIS_ANALYTICS_API_KEY),     QStringLiteral(BREVANTIS_ANALYTICS_APP_ID),
            QStringLiteral(BREVANTIS_ANALYTICS_SENDER_ID),   QStringLiteral(BREVANTIS_ANALYTICS_PROJECT_ID),
            QStringLiteral(BREVANTIS_ANALYTICS_STORAGE_BUCKET), QStringLiteral(BREVANTIS_ANALYTICS_BUNDLE_ID)};
}
