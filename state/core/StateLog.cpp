/*
 * Holds the single definition behind the category that the header declares.
 */
#include "state/core/StateLog.h"

Q_LOGGING_CATEGORY(kohandezh_state_log, "kohandezh.state")
