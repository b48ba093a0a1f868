#pragma once
// The programs' diagnostic channels, silent unless enabled (QT_LOGGING_RULES="vkp.poll.debug=true"):
// the link (every request and reply), the polling thread, the archive writer and the configurator's transfers.
// vkp-monitor's own channels (its lines and its broker) report from the information level on, to the journal.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcPoll)
Q_DECLARE_LOGGING_CATEGORY(lcArchive)
Q_DECLARE_LOGGING_CATEGORY(lcConfigurator)
Q_DECLARE_LOGGING_CATEGORY(lcMonitor)
Q_DECLARE_LOGGING_CATEGORY(lcMqtt)
