// One instance of the plug-in this executable holds, under four host threads
// at once: audio blocks in all three callbacks (which feed the editor's
// meters), parameter automation, program changes with chunk saves and loads,
// and display-text reads; and the editor's window thread painting on its
// timer while the user presses and double-clicks knobs. Every value any thread writes
// comes from a small known set per parameter, so whatever another thread
// reads (a saved chunk, a normalized value, a display text, a program name)
// must be whole and one of the values written: a torn or half-loaded state
// shows as a value outside the set. A watchdog fails the test on a deadlock.
//
// Runs for FERN_STRESS_SECONDS (default 2); scripts/tsan.sh runs it longer
// under ThreadSanitizer, which reports any data race.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessEditor.h"
#include "IBitmapControls.h"
#include "IPlugStateHeader.h"
#include "IPlugVSTEntry.h"
#include "OpenAndResume.h"

namespace {

constexpr int kGridSteps = 8;  // automation writes k / 8
constexpr int kFrames = 256;
const char* const kProgramNames[] = {"stress A", "stress B"};

VstIntPtr SilentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

double StressSeconds() {
  const char* text = std::getenv("FERN_STRESS_SECONDS");
  const double seconds = text ? std::atof(text) : 0.0;
  return seconds > 0.0 ? seconds : 2.0;
}

// What each parameter can hold: the value, normalized value and display text
// of its default and of every grid value.
struct ParamTruth {
  std::vector<double> values;
  std::set<uint64_t> valueBits;
  std::set<float> normalized;
  std::set<std::string> displays;
  std::string name;
  std::string label;
};

uint64_t Bits(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

class InstanceStress : public ::testing::Test {
 protected:
  void SetUp() override {
    effect = VSTPluginMain(SilentHost);
    ASSERT_NE(effect, nullptr);
    plug = static_cast<IPlugVST*>(effect->object);
    OpenAndResume(effect, 48000.0f, kFrames);
    LearnTruth();
  }
  void TearDown() override { Dispatch(effClose); }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
  std::string Text(VstInt32 opcode, VstInt32 index) {
    char text[512];
    std::memset(text, 0x7f, sizeof text);
    Dispatch(opcode, index, 0, text);
    const void* end = std::memchr(text, '\0', 256);
    return end ? std::string(text) : std::string("<unterminated>");
  }
  static float Grid(int k) { return static_cast<float>(k) / kGridSteps; }

  // Single-threaded, before the storm: every value a thread may write, as the
  // instance itself stores, normalizes and shows it. Ends at the defaults.
  void LearnTruth() {
    std::vector<uint8_t> defaults = SaveChunk(1);
    truth.resize(effect->numParams);
    for (int i = 0; i < effect->numParams; ++i) {
      ParamTruth& t = truth[i];
      t.name = Text(effGetParamName, i);
      t.label = Text(effGetParamLabel, i);
      Remember(i);
      // A double-click in the editor sends the default's normalized value back.
      plug->SetParameterFromGUI(i, plug->Param(i)->Normalized());
      Remember(i);
      for (int k = 0; k <= kGridSteps; ++k) {
        effect->setParameter(effect, i, Grid(k));
        Remember(i);
      }
    }
    ASSERT_EQ(LoadChunk(defaults), 1);
  }
  void Remember(int i) {
    ParamTruth& t = truth[i];
    const double v = plug->Param(i)->PlainValue();
    if (t.valueBits.insert(Bits(v)).second) t.values.push_back(v);
    t.normalized.insert(effect->getParameter(effect, i));
    t.displays.insert(Text(effGetParamDisplay, i));
  }

  std::vector<uint8_t> SaveChunk(VstInt32 index) {
    void* data = nullptr;
    const VstIntPtr size = Dispatch(effGetChunk, index, 0, &data);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return size > 0 && bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
  }
  VstIntPtr LoadChunk(std::vector<uint8_t>& bytes, VstInt32 index = 1) {
    return Dispatch(effSetChunk, index, static_cast<VstIntPtr>(bytes.size()), bytes.data());
  }

  // A saved state is whole: its header, its length, and every value one
  // that some thread wrote.
  bool WholeState(const std::vector<uint8_t>& bytes) const {
    if (bytes.size() != 8 + 8 * truth.size()) return false;
    int32_t magic;
    std::memcpy(&magic, bytes.data(), sizeof magic);
    if (magic != kStateMagic) return false;
    for (size_t i = 0; i < truth.size(); ++i) {
      double v;
      std::memcpy(&v, bytes.data() + 8 + 8 * i, sizeof v);
      if (!truth[i].valueBits.count(Bits(v))) return false;
    }
    return true;
  }
  // A state made of known values, chosen by a counter.
  std::vector<uint8_t> MixedState(unsigned seed) const {
    std::vector<uint8_t> bytes(8, 0);
    const int32_t header[2] = {kStateMagic, kStateVersion};
    std::memcpy(bytes.data(), header, sizeof header);
    for (size_t i = 0; i < truth.size(); ++i) {
      const std::vector<double>& values = truth[i].values;
      const double v = values[(seed + i * 7) % values.size()];
      uint8_t raw[8];
      std::memcpy(raw, &v, sizeof raw);
      bytes.insert(bytes.end(), raw, raw + sizeof raw);
    }
    return bytes;
  }
  bool KnownProgramName(const std::string& name) const {
    for (const char* known : kProgramNames) {
      if (name == known) return true;
    }
    int n = 0;
    char rest = 0;
    return (std::sscanf(name.c_str(), "- %d -%c", &n, &rest) == 1 && n >= 1 && n <= effect->numPrograms) ||
           (std::sscanf(name.c_str(), "user preset %d%c", &n, &rest) == 1 && n >= 1 && n <= effect->numPrograms);
  }

  IPlugVST* plug = nullptr;
  AEffect* effect = nullptr;
  std::vector<ParamTruth> truth;
};

// A thread body runs until stop; it counts its rounds and its faults.
struct Worker {
  std::atomic<long> rounds{0};
  std::atomic<long> faults{0};
  std::atomic<bool> done{false};
  std::string firstFault;  // written by its own thread only, read after done

  void Fault(const std::string& what) {
    if (faults.fetch_add(1) == 0) firstFault = what;
  }
};

TEST_F(InstanceStress, FourHostThreadsSeeWholeStates) {
  std::atomic<bool> stop{false};
  Worker audio, automation, programs, displays, window;

  std::thread audioThread([&] {
    std::vector<float> in[2], out[2];
    std::vector<double> inD[2], outD[2];
    for (int c = 0; c < 2; ++c) {
      in[c].resize(kFrames);
      out[c].resize(kFrames);
      inD[c].resize(kFrames);
      outD[c].resize(kFrames);
      for (int k = 0; k < kFrames; ++k) in[c][k] = static_cast<float>(std::sin(0.05 * k + c));
      for (int k = 0; k < kFrames; ++k) inD[c][k] = in[c][k];
    }
    float* inPtrs[2] = {in[0].data(), in[1].data()};
    float* outPtrs[2] = {out[0].data(), out[1].data()};
    double* inDPtrs[2] = {inD[0].data(), inD[1].data()};
    double* outDPtrs[2] = {outD[0].data(), outD[1].data()};
    for (long r = 0; !stop.load(); ++r) {
      bool finite = true;
      switch (r % 3) {
        case 0:
          effect->processReplacing(effect, inPtrs, outPtrs, kFrames);
          break;
        case 1:
          for (auto& channel : out) std::fill(channel.begin(), channel.end(), 0.0f);
          effect->process(effect, inPtrs, outPtrs, kFrames);
          break;
        default:
          effect->processDoubleReplacing(effect, inDPtrs, outDPtrs, kFrames);
          for (auto& channel : outD) {
            for (double v : channel) finite = finite && std::isfinite(v);
          }
          break;
      }
      for (auto& channel : out) {
        for (float v : channel) finite = finite && std::isfinite(v);
      }
      if (!finite) audio.Fault("a block gave non-finite output");
      audio.rounds.fetch_add(1);
    }
    audio.done = true;
  });

  std::thread automationThread([&] {
    for (long r = 0; !stop.load(); ++r) {
      const int i = static_cast<int>(r % effect->numParams);
      effect->setParameter(effect, i, Grid(static_cast<int>((r / 3) % (kGridSteps + 1))));
      const int j = static_cast<int>((r * 13) % effect->numParams);
      const float x = effect->getParameter(effect, j);
      if (!truth[j].normalized.count(x)) automation.Fault("parameter " + std::to_string(j) + " reads " + std::to_string(x));
      automation.rounds.fetch_add(1);
    }
    automation.done = true;
  });

  std::thread programThread([&] {
    for (long r = 0; !stop.load(); ++r) {
      Dispatch(effSetProgram, 0, r % effect->numPrograms);
      if (r % 5 == 0) {
        char name[64];
        std::snprintf(name, sizeof name, "%s", kProgramNames[r % 2]);
        Dispatch(effSetProgramName, 0, 0, name);
      }
      std::vector<uint8_t> saved = SaveChunk(r % 2 == 0 ? 0 : 1);
      if (!WholeState(saved)) programs.Fault("a saved state is not whole");
      std::vector<uint8_t> state = r % 3 == 0 ? saved : MixedState(static_cast<unsigned>(r));
      if (LoadChunk(state, r % 4 == 0 ? 0 : 1) != 1) programs.Fault("a whole state did not load");
      programs.rounds.fetch_add(1);
    }
    programs.done = true;
  });

  std::thread displayThread([&] {
    for (long r = 0; !stop.load(); ++r) {
      const int i = static_cast<int>(r % effect->numParams);
      const std::string display = Text(effGetParamDisplay, i);
      if (!truth[i].displays.count(display)) displays.Fault("parameter " + std::to_string(i) + " shows " + display);
      if (Text(effGetParamName, i) != truth[i].name || Text(effGetParamLabel, i) != truth[i].label) {
        displays.Fault("parameter " + std::to_string(i) + " changed its name or label");
      }
      const std::string current = Text(effGetProgramName, 0);
      const std::string indexed = Text(effGetProgramNameIndexed, static_cast<VstInt32>(r % effect->numPrograms));
      if (!KnownProgramName(current) || !KnownProgramName(indexed)) {
        displays.Fault("program names " + current + " / " + indexed);
      }
      displays.rounds.fetch_add(1);
    }
    displays.done = true;
  });

  // The editor's window thread: timer ticks that paint what the others
  // changed, presses and double-clicks that reset knobs to their defaults,
  // idle calls, and the window closed and opened again now and then.
  std::thread windowThread([&] {
    HeadlessEditor* editor = HeadlessEditor::Of(*plug);
    int parent = 0;
    std::vector<const IControl*> knobs;
    for (int i = 0; editor && i < editor->ControlCount(); ++i) {
      if (dynamic_cast<const IKnobMultiControl*>(editor->Control(i))) knobs.push_back(editor->Control(i));
    }
    if (knobs.empty() || Dispatch(effEditOpen, 0, 0, &parent) != 1) window.Fault("the editor did not open");
    long presented = 0;
    const IMouseKeys left{true, false, false, false, false};
    for (long r = 0; !stop.load() && !knobs.empty(); ++r) {
      const IBounds& b = knobs[r % knobs.size()]->Bounds();
      const int x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
      editor->RouteMouseDown(x, y, left);
      editor->RouteMouseUp(x, y, left);
      editor->RouteDoubleClick(x, y, left);
      editor->RouteMouseUp(x, y, left);
      Dispatch(effEditIdle);
      editor->TimerStep();
      presented += static_cast<long>(editor->presented.size());
      editor->ClearRecords();
      // Boosted bands and gain take a level past full scale (the top frame
      // shows it); what must never appear is a negative or non-finite one.
      for (int meter : {2, 3}) {
        const double v = editor->Control(meter)->Value();
        if (!(v >= 0.0 && std::isfinite(v))) window.Fault("a meter reads " + std::to_string(v));
      }
      if (r % 64 == 63) {
        Dispatch(effEditClose);
        Dispatch(effEditOpen, 0, 0, &parent);
      }
      window.rounds.fetch_add(1);
    }
    Dispatch(effEditClose);
    if (presented == 0) window.Fault("the editor never painted");
    window.done = true;
  });

  const auto seconds = std::chrono::duration<double>(StressSeconds());
  std::this_thread::sleep_for(seconds);
  stop = true;
  // A thread stuck in a lock never finishes: fail rather than hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  Worker* workers[] = {&audio, &automation, &programs, &displays, &window};
  for (Worker* w : workers) {
    while (!w->done && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!w->done) {
      std::fprintf(stderr, "InstanceStress: a thread is still running 30 s after the stop: deadlock\n");
      std::abort();
    }
  }
  for (std::thread* t : {&audioThread, &automationThread, &programThread, &displayThread, &windowThread}) {
    t->join();
  }

  const char* names[] = {"audio", "automation", "programs", "displays", "window"};
  std::printf("rounds: %ld blocks, %ld parameter sets, %ld program and chunk rounds, %ld text rounds, "
              "%ld editor ticks\n",
              audio.rounds.load(), automation.rounds.load(), programs.rounds.load(), displays.rounds.load(),
              window.rounds.load());
  for (int w = 0; w < 5; ++w) {
    EXPECT_GT(workers[w]->rounds.load(), 0) << names[w] << " never ran";
    EXPECT_EQ(workers[w]->faults.load(), 0) << names[w] << ": " << workers[w]->firstFault;
  }
}

}  // namespace
