// A plug-in's editor open in a host window, driven as a host drives it: the
// editor opcodes, events pumped with effEditIdle every idle interval, host
// parameter changes, user input, and optionally audio in real time so that
// meters move.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "ChannelBuffers.h"
#include "EditorScript.h"
#include "HostWindow.h"
#include "VstHost.h"

namespace vsthost {

class EditorSession {
 public:
  static constexpr int kIdleIntervalMs = 25;

  // The plug-in must be open (effOpen, rate and block size set) and outlive
  // the session. Throws RunError when it reports no editor rectangle.
  explicit EditorSession(VstInstance& plugin);
  // Closes the editor if it is open; the host window goes with the session.
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  bool IsOpen() const { return mOpen; }
  HostWindow& Window() { return *mWindow; }

  // effEditOpen with the host window (made on the first open); throws
  // RunError when the window cannot be made or the plug-in answers 0.
  void Open();
  // effEditClose, when open.
  void Close();
  // The plug-in was closed with its editor open: nothing may be sent to it
  // any more, the host window stays until the session goes.
  void Forget() {
    mOpen = false;
    mAudio = false;
  }

  // Events, idle calls and audio for this long (at least one round of events).
  void Pump(int milliseconds);
  // Queues the action and dispatches what it caused; throws RunError when it
  // cannot be delivered.
  void Send(const UserInput& input);
  // Feeds a 1 kHz sine at this amplitude from now on (switching mains on the
  // first time), or silence when 0.
  void SetAudio(double amplitude);
  // Throws RunError when the pixels cannot be read.
  Picture Capture();
  // One step of a script; the host's signal has this amplitude. A kShot step
  // is the caller's (it only knows where pictures go) and does nothing here.
  void Play(const EditorStep& step, double amplitude = kDefaultAmplitude);
  // Every step of a script (see EditorScript.h); throws UsageError for one
  // it cannot read.
  void Play(const std::string& script, double amplitude = kDefaultAmplitude);

  static constexpr double kDefaultAmplitude = 0.5;

 private:
  typedef std::chrono::steady_clock Clock;

  void ProcessDueAudio();

  VstInstance& mPlugin;
  int mWidth = 0;
  int mHeight = 0;
  std::unique_ptr<HostWindow> mWindow;
  bool mOpen = false;
  Clock::time_point mLastIdle;
  bool mAudio = false;
  double mAmplitude = 0.0;
  double mPhase = 0.0;
  Clock::time_point mAudioStart;
  long long mFramesDone = 0;
  std::unique_ptr<ChannelBuffers<float>> mIn;
  std::unique_ptr<ChannelBuffers<float>> mOut;
};

}  // namespace vsthost
