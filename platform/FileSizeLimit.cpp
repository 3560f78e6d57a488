/*
 * Ignores SIGXFSZ for the whole process, so an oversized write returns an error.
 */
#include "platform/FileSizeLimit.h"
#include <csignal>

void FailWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }
