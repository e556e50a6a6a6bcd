/*
 * Drives a plug-in editor in a host window. The constructor takes the editor size from the
 * plug-in, Open creates the window once and attaches the editor to it, and Close detaches it. Pump
 * is the main loop: it idles the editor at its interval, feeds the signal due by real time, and
 * sleeps in the window system until the next deadline. Send, Play and Capture all need a window,
 * so Open must run first; SetAudio sets up its buffers and its clock only on its first call.
 */
#include "EditorSession.h"

#include <algorithm>
#include <cmath>

#include "CliArgs.h"
#include "CliAudio.h"
#include "CliPlugin.h"

namespace vsthost {

namespace {

constexpr double kSignalHz = 1000.0;
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

EditorSession::EditorSession(VstInstance& plugin) : mPlugin(plugin) {
  ERect* rect = nullptr;
  // A zero result or a null rectangle both mean the plug-in has no editor, and either one is
  // refused before any window exists.
  if (mPlugin.Dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect) {
    throw RunError("the plug-in reports no editor rectangle");
  }
  mWidth = rect->right - rect->left;
  mHeight = rect->bottom - rect->top;
  if (mWidth <= 0 || mHeight <= 0) throw RunError("the plug-in's editor rectangle is empty");
}

EditorSession::~EditorSession() {
  if (mOpen) mPlugin.Dispatch(effEditClose);
}

void EditorSession::Open() {
  // The window is created on the first Open only; later opens after Close reuse it and its size.
  if (!mWindow) {
    std::string error;
    mWindow = HostWindow::Create(mWidth, mHeight, &error);
    if (!mWindow) throw RunError("no host window: " + error);
  }
  if (mPlugin.Dispatch(effEditOpen, 0, 0, mWindow->ParentHandle()) == 0) {
    throw RunError("the plug-in refused to open its editor");
  }
  mOpen = true;
  // Resets the idle clock so the first idle call comes one interval after opening.
  mLastIdle = Clock::now();
}

void EditorSession::Close() {
  // Calling Close when the editor is not open does nothing, so it can safely be called twice.
  if (!mOpen) return;
  mPlugin.Dispatch(effEditClose);
  mOpen = false;
}

void EditorSession::Pump(int milliseconds) {
  // Even with 0 ms the loop runs once, giving one round of idle, audio and events.
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  const Clock::duration idle = std::chrono::milliseconds(kIdleIntervalMs);
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (mOpen && now - mLastIdle >= idle) {
      mPlugin.Dispatch(effEditIdle);
      mLastIdle = now;
    }
    ProcessDueAudio();
    // Sleep in the window system until an event, the next idle call, the
    // next block of audio or the end, whichever comes first.
    Clock::time_point next = end;
    if (mOpen) next = std::min(next, mLastIdle + idle);
    if (mAudio) next = std::min(next, NextBlockDue());
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
    // A deadline already past becomes a zero wait, so events are only polled.
    mWindow->ProcessEvents(static_cast<int>(std::max<long long>(wait.count(), 0)));
    if (Clock::now() >= end) break;
  }
}

void EditorSession::Send(const UserInput& input) {
  std::string error;
  if (!mWindow || !mWindow->Send(input, &error)) throw RunError("cannot send input: " + error);
  mWindow->ProcessEvents(0);
  // An X editor reads its own events only when idled, as hosts there keep
  // doing; Windows delivers them above and ignores the call.
  if (mOpen) {
    mPlugin.Dispatch(effEditIdle);
    mLastIdle = Clock::now();
  }
}

void EditorSession::SetAudio(double amplitude) {
  if (!mAudio) {
    CheckCanProcess(mPlugin, AudioCallback::kFloat);
    // The buffers are sized to the host's block size, so every block of the signal is exactly that
    // long.
    const int block = mPlugin.Host().BlockSize();
    mIn = std::make_unique<ChannelBuffers<float>>(mPlugin.Effect()->numInputs, block);
    mOut = std::make_unique<ChannelBuffers<float>>(mPlugin.Effect()->numOutputs, block);
    if (!mPlugin.MainsOn()) mPlugin.SetMains(true);
    mAudio = true;
    mAudioStart = Clock::now();
    mFramesDone = 0;
  }
  // Later calls only change the amplitude, so "audio off" followed by "audio on" keeps the
  // original timeline and the phase of the sine.
  mAmplitude = amplitude;
}

EditorSession::Clock::time_point EditorSession::NextBlockDue() const {
  // This is when the next whole block is due: with 4608 frames done, blocks of 512 at 48000 Hz, it
  // comes 0.107 s after the signal started.
  const double seconds =
      static_cast<double>(mFramesDone + mIn->Frames()) / mPlugin.Host().SampleRate();
  return mAudioStart +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// As much audio as real time asks for since the signal started, in blocks.
void EditorSession::ProcessDueAudio() {
  if (!mAudio) return;
  const double rate = mPlugin.Host().SampleRate();
  const double seconds = std::chrono::duration<double>(Clock::now() - mAudioStart).count();
  // Frames due since the start, counted whole. For example, 0.1 s at 48000 Hz makes 4800 due, and
  // with blocks of 512 the loop runs 9 blocks up to 4608, leaving 192 frames for later.
  const long long due = static_cast<long long>(seconds * rate);
  const int block = mIn->Frames();
  // After a long stall this catches up by running every missed block at once, so the processed
  // audio never falls behind real time by a whole block.
  while (due - mFramesDone >= block) {
    for (int i = 0; i < block; ++i) {
      const float x = static_cast<float>(mAmplitude * std::sin(mPhase));
      // Wrapping the phase into one cycle keeps it small, so the sine stays precise over long
      // runs.
      mPhase = std::fmod(mPhase + kTwoPi * kSignalHz / rate, kTwoPi);
      // Every input channel gets the same 1 kHz sine.
      for (int c = 0; c < mIn->Channels(); ++c) mIn->Channel(c)[i] = x;
    }
    mPlugin.ProcessReplacing(mIn->Pointers(), mOut->Pointers(), block);
    mFramesDone += block;
  }
}

void EditorSession::Play(const EditorStep& step, double amplitude) {
  switch (step.kind) {
    case EditorStep::kInput:
      // A key step with a count sends its input that many times, and each send handles events and
      // idles the editor.
      for (int i = 0; i < step.count; ++i) Send(step.input);
      break;
    case EditorStep::kWait:
      Pump(step.milliseconds);
      break;
    case EditorStep::kSet:
      mPlugin.SetParameter(ResolveParameter(mPlugin, step.key), static_cast<float>(step.value));
      break;
    case EditorStep::kAudio:
      // Switching the signal off sets the amplitude to zero, so processing carries on with silence
      // rather than stopping.
      SetAudio(step.on ? amplitude : 0.0);
      break;
    case EditorStep::kClose:
      Close();
      break;
    case EditorStep::kOpen:
      Open();
      break;
    // Does nothing here, because taking the picture needs a file path and is left to the caller.
    case EditorStep::kShot:
      break;
  }
}

// Parses the whole script before playing any step, so a malformed action throws before anything
// runs.
void EditorSession::Play(const std::string& script, double amplitude) {
  for (const EditorStep& step : ParseEditorScript(script)) Play(step, amplitude);
}

Picture EditorSession::Capture() {
  Picture picture;
  std::string error;
  // Throws RunError without a window as well as when the capture itself fails.
  if (!mWindow || !mWindow->Capture(&picture, &error)) throw RunError("cannot capture: " + error);
  return picture;
}

}  // namespace vsthost
