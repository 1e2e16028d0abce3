/*
 * Defines the logging category for state messages, under the name kohandezh.state.
 */
#include "state/StateLog.h"

Q_LOGGING_CATEGORY(kohandezh_state_log, "kohandezh.state")
