/*
 * Gives the session's destructor its single out-of-line definition, with default behaviour.
 */
#include "state/OnlineSession.h"

OnlineSession::~OnlineSession() = default;
