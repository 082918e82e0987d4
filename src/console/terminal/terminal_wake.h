// Signals that end a wait in poll(). A signal that arrives just before poll() starts would
// not interrupt it, and a wait without a deadline would then sleep through it; so every
// handler of an asynchronous signal (the ending ones, a resize, a stop) also writes a byte
// to a pipe that the wait watches. The handlers themselves do what they did.
#pragma once

namespace stip {

// Wraps the handlers installed now for the asynchronous signals (those that are functions;
// ignored and default ones stay as they are) so that each, after doing its work, makes
// WakeFd readable. Call it once curses has put in its own handlers.
void InstallWakeSignals();

// Puts the wrapped handlers back and closes the pipe. Call it before curses takes its
// handlers out.
void RemoveWakeSignals();

// The descriptor that becomes readable after a signal, or -1 when none is installed.
int WakeFd();

// Empties the pipe after a wake-up.
void DrainWake();

// Makes WakeFd readable, from any thread but a signal handler (the sound output's thread
// telling of its device, say); nothing once the pipe is closed.
void WakeNow();

}  // namespace stip
