/*
 * Holds the out-of-line virtual destructor that destroying any derived page runs through.
 */
#include "online/HostPage.h"

HostPage::~HostPage() = default;
