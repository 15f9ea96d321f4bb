#pragma once

// Modes of a pipe end that a process talks to another over. Plain POSIX calls, usable before any
// Qt application exists; any thread.
namespace PipeDescriptor {

// fstat succeeds and reports a FIFO.
bool isPipe(int fd);
// Adds O_NONBLOCK to the descriptor's status flags.
bool addNonBlocking(int fd);
// Makes a write to this descriptor whose reader has gone fail with EPIPE instead of killing the
// process. There is no per-descriptor switch here, so SIGPIPE is ignored for the whole process
// from now on; every other write then also sees EPIPE, which callers already handle as an error.
bool suppressSigpipe(int fd);

} // namespace PipeDescriptor
