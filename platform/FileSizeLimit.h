#pragma once
// A process whose files may not grow past a limit (`ulimit -f`) is, by
// default, ended by the system at the first write beyond it, with unsaved
// work and half-written files left behind. Each program calls this first:
// such a write then fails like a full disk (EFBIG), and the writer that made
// it names the failure and keeps what it was replacing.
void FailWritesPastTheFileSizeLimit();
