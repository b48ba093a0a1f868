/*
 * Defines the logging channels; the last argument is the lowest level that is reported without a
 * rule.
 */
#include "LogCategories.h"

Q_LOGGING_CATEGORY(lcLink, "vkp.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPoll, "vkp.poll", QtWarningMsg)
Q_LOGGING_CATEGORY(lcArchive, "vkp.archive", QtWarningMsg)
Q_LOGGING_CATEGORY(lcConfigurator, "vkp.configurator", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMonitor, "vkp.monitor", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMqtt, "vkp.mqtt", QtInfoMsg)
