#pragma once

#include <functional>

// Runs a piece of a test the way an ordinary user would: tests run as root in CI, where every
// permission check passes. As root, the call runs on a thread of its own whose file-system user and
// group are "nobody" (which also drops root's power to override file permissions for that thread
// only); as any other user it simply runs. Blocks until the call has returned.
namespace UnprivilegedCall {

void run(const std::function<void()> &call);

// openat as an ordinary user, shaped like a directory-open call that scanners accept, so that a
// folder without permissions really refuses a scan run as root: a descriptor, or -1 with errno set.
int openat(int parent, const char *name, int flags);

} // namespace UnprivilegedCall
