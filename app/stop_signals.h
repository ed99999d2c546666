#pragma once
// SIGTERM and SIGINT (a polite kill, Ctrl+C) end the game at the next frame's start instead of
// on the spot, so it saves and closes its progress as a normal quit does. The first one of each
// is ours; a second one ends the process at once, as it would have without us.
namespace zd::app {

class StopSignals {
 public:
  StopSignals();   // takes both signals
  ~StopSignals();  // gives back what was there before
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked the game to stop; 0 while none did.
  static int received();
  // Ends the process by the signal that was received, as it would have ended without us, so
  // a shell or a parent sees the same status; returns only when none was.
  static void endByIt();
};

}  // namespace zd::app
