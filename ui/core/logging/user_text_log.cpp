/*
 * Sets warning as the default threshold, which silences info and debug lines.
 */
#include "core/logging/user_text_log.hpp"

Q_LOGGING_CATEGORY(userTextLog, "brevantis.usertext", QtWarningMsg)
