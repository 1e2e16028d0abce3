/*
 * Defines the interface's virtual destructor out of line, anchoring its vtable here.
 */
#include "state/core/OnlineSession.h"

OnlineSession::~OnlineSession() = default;
